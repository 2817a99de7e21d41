// Where the IDE finds its tools and manuals: everything is relative to the directory of the
// IDE's own executable (the installation directory).
#pragma once

#include <QString>
#include <QUrl>

namespace install {

QString compilerPath(const QString &installDir);   // <dir>/tools/LumoCompile
QString simulatorPath(const QString &installDir);  // <dir>/tools/LumoSim
QString fitterPath(const QString &installDir);     // <dir>/tools/LumoFit
// A program of the tools folder, with the platform's executable suffix.
QString toolPath(const QString &installDir, const QString &program);
QString libraryFolder(const QString &installDir);  // <dir>/lib
QUrl manualUrl(const QString &installDir, bool english);

}  // namespace install
