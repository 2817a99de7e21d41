// The tool and manual paths below the IDE's installation directory.
#include "install_paths.h"

#include <QDir>

namespace install {

// cleanPath() folds doubled slashes and dot segments, so installDir may end in a slash:
// "/opt/vantix/" with "lib" gives "/opt/vantix/lib". An empty installDir would give "/lib", at the
// root of the file system.
static QString inDir(const QString &installDir, const QString &relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(installDir + "/" + relative));
}

QString toolPath(const QString &installDir, const QString &program)
{
#ifdef Q_OS_WIN
    return inDir(installDir, "tools/" + program + ".exe");
#else
    return inDir(installDir, "tools/" + program);
#endif
}

QString compilerPath(const QString &installDir) { return toolPath(installDir, "LumoCompile"); }

QString simulatorPath(const QString &installDir) { return toolPath(installDir, "LumoSim"); }

QString fitterPath(const QString &installDir) { return toolPath(installDir, "LumoFit"); }

QString libraryFolder(const QString &installDir)
{
    return inDir(installDir, QStringLiteral("lib"));
}

// Does without the native separators of inDir(): the path becomes a file URL, in which forward
// slashes separate the parts on each platform.
QUrl manualUrl(const QString &installDir, bool english)
{
    const QString file = english ? QStringLiteral("manual/VANTIX_en.pdf")
                                 : QStringLiteral("manual/VANTIX_de.pdf");
    return QUrl::fromLocalFile(QDir::cleanPath(installDir + "/" + file));
}

}  // namespace install
