// The tool and manual paths below the IDE's installation directory.
#include "install_paths.h"

#include <QDir>

namespace install {

static QString inDir(const QString &installDir, const QString &relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(installDir + "/" + relative));
}

QString compilerPath(const QString &installDir)
{
#ifdef Q_OS_WIN
    return inDir(installDir, QStringLiteral("tools/LumoCompile.exe"));
#else
    return inDir(installDir, QStringLiteral("tools/LumoCompile"));
#endif
}

QString simulatorPath(const QString &installDir)
{
#ifdef Q_OS_WIN
    return inDir(installDir, QStringLiteral("tools/LumoSim.exe"));
#else
    return inDir(installDir, QStringLiteral("tools/LumoSim"));
#endif
}

QString fitterPath(const QString &installDir)
{
#ifdef Q_OS_WIN
    return inDir(installDir, QStringLiteral("tools/LumoFit.exe"));
#else
    return inDir(installDir, QStringLiteral("tools/LumoFit"));
#endif
}

QString libraryFolder(const QString &installDir)
{
    return inDir(installDir, QStringLiteral("lib"));
}

QUrl manualUrl(const QString &installDir, bool english)
{
    const QString file = english ? QStringLiteral("manual/VANTIX_en.pdf")
                                 : QStringLiteral("manual/VANTIX_de.pdf");
    return QUrl::fromLocalFile(QDir::cleanPath(installDir + "/" + file));
}

}  // namespace install
