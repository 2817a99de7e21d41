// A main window with scripted dialogs and real translators, and file helpers, for the IDE
// tests. Each test gets a fresh window and a fresh scratch folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "kdevice.h"
#include "mywindow.h"
#include "scripted_dialogs.h"
#include "codeeditor.h"
#include "ui_mainwindow.h"

struct IdeFixture {
    QTemporaryDir scratch;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    ScriptedDialogs dialogs;
    std::unique_ptr<mywindow> window;

    IdeFixture()
    {
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
        window = std::make_unique<mywindow>(
            ShellSetup{&dialogs, &appTranslator, &qtTranslator, scratch.path() + "/install"});
    }
    ~IdeFixture()
    {
        window.reset();
        QApplication::removeTranslator(&qtTranslator);
        QApplication::removeTranslator(&appTranslator);
    }

    // After a test: no dialog came that the script did not expect, and every answer was used.
    void checkDialogsAnswered()
    {
        QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join("\n")));
        QVERIFY(dialogs.scriptDone());
    }

    Ui::MainWindow *ui() const { return window->form(); }
    QString path(const QString &relative) const { return scratch.path() + "/" + relative; }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray source(const QByteArray &name, const QByteArray &type)
    {
        return "PROGRAM p NN_Name\n\tPLC_NAME = \"" + name + "\";\n\tPLC_TYPE = \"" + type +
               "\";\nVAR_GLOBAL\n\tq : INT;\nEND_VAR;\nEND_PROGRAM;\n";
    }

    // Opens the project folder (creating it with the given sources) through "Projekt öffnen".
    void openProject(const QString &folder, const QString &prjFile)
    {
        dialogs.openFile(folder + "/" + prjFile);
        window->loadProjectSlot();
    }
    void newProject(const QString &folder)
    {
        dialogs.newFolder(folder);
        window->newProjectSlot();
    }
    KDevice *device(int i) const { return window->devices().value(i); }
};
