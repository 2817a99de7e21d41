// VantixIde: the IDE's entry point.
#include <QApplication>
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

    QtDialogs dialogs;
    mywindow window({&dialogs, &appTranslator, &qtTranslator, installDir});
    window.show();
    return app.exec();
}
