// VantixIde: the IDE's entry point.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

#include "dialogs.h"
#include "mywindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Every local 8-bit conversion, the project and source files included, is UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
#endif
    QTranslator appTranslator;
    QTranslator qtTranslator;
    QApplication::installTranslator(&appTranslator);
    QApplication::installTranslator(&qtTranslator);

    const QString installDir = QCoreApplication::applicationDirPath();
    // Plug-ins are looked for beside the program, never in the current directory.
    QCoreApplication::addLibraryPath(installDir);

    // The window's size, place and docks are kept in the user's settings between runs.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Torvane"),
                       QStringLiteral("VantixIde"));
    QtDialogs dialogs;
    mywindow window({&dialogs, &appTranslator, &qtTranslator, installDir, &settings});
    // The diagnostic log of the tool runs goes to the user's data folder.
    const QString logFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              QStringLiteral("/Torvane/VantixIde");
    if (QDir().mkpath(logFolder))
        window.openDiagLog(logFolder + QStringLiteral("/vantix_system.log"));
    window.show();
    return app.exec();
}
