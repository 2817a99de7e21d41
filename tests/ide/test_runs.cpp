// Runs from the window: the cancel action ends a compile, a fit or a simulation as failed;
// closing the window during a fit or a simulation asks first; saving or importing during a
// run keeps the controller busy; a legacy controller compiles and shows its device report.
#include <QAction>
#include <QFile>
#include <QTextEdit>

#include "exit_codes.h"
#include "tool_fixture.h"

using namespace toolfix;

namespace {

const QString compileFailed = QStringLiteral("ST Compiler | Es sind Fehler beim Compilieren aufgetreten!");
const QString noOutput = QStringLiteral(" --- keine Ausgabe ---");

}  // namespace

class RunsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;

    QAction *cancelControl() const { return f->window->findChild<QAction *>("m_actionCancelRun"); }

    // Starts a run of the kind ("compile", "fit", "simulation") that does not end by itself,
    // for a controller compiled first where the run needs it; the spy of its end.
    std::unique_ptr<QSignalSpy> startHangingRun(const QString &kind, KDevice *dev)
    {
        if (kind != "compile" && compile(*f) != cleanCode)
            return nullptr;
        std::unique_ptr<QSignalSpy> done;
        if (kind == "compile") {
            f->window->setCompilerPath(script(*f, "hang", "exec sleep 60\n"));
            done = std::make_unique<QSignalSpy>(f->window.get(), &mywindow::compileFinished);
            f->ui()->m_actionCompile->trigger();
        } else if (kind == "fit") {
            f->window->setFitterPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoFit"));
            qputenv("VANTIX_STANDIN_FAIL", "hang");
            done = std::make_unique<QSignalSpy>(f->window.get(), &mywindow::fitFinished);
            f->ui()->m_actionFit->trigger();
            qunsetenv("VANTIX_STANDIN_FAIL");
        } else {
            f->window->setSimulatorPath(script(*f, "hang", "exec sleep 60\n"));
            done = std::make_unique<QSignalSpy>(f->window.get(), &mywindow::simulationFinished);
            f->ui()->m_actionSimulate->trigger();
        }
        if (!dev->isBusy() || !f->window->isRunningTool())
            return nullptr;
        return done;
    }
    static QString failureBox(const QString &kind)
    {
        return kind == "compile" ? compileFailed
               : kind == "fit"   ? QStringLiteral("Fitten | Der Fitter-Vorgang ist fehlgeschlagen!")
                                 : QStringLiteral("ST Simulator | Die Simulation war fehlerhaft!");
    }

private slots:
    void initTestCase() { qRegisterMetaType<KDevice *>(); }
    void init()
    {
        f = std::make_unique<IdeFixture>();
        f->window->setCompilerPath(stagedCompiler());
    }
    void cleanup()
    {
        f->checkDialogsAnswered();
        f.reset();
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("compile") << "compile";
        QTest::newRow("fit") << "fit";
        QTest::newRow("simulation") << "simulation";
    }

    // The cancel action in the process tool bar and the tools menu is enabled only while a
    // run goes; it ends the run as failed, with the run's own box.
    void cancelAction_data() { kinds_data(); }
    void cancelAction()
    {
        QFETCH(QString, kind);
        KDevice *dev = project(*f, cleanSource);
        QVERIFY(dev);
        QAction *cancel = cancelControl();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Lauf abbrechen"));
        QVERIFY(f->ui()->tBar_Process->actions().contains(cancel));
        QVERIFY(f->ui()->menuTools->actions().contains(cancel));
        QVERIFY(!cancel->isEnabled());
        auto done = startHangingRun(kind, dev);
        QVERIFY(done);
        QVERIFY(cancel->isEnabled());
        cancel->trigger();
        QVERIFY(!done->isEmpty() || done->wait(runWaitMs));
        QCOMPARE(done->size(), 1);
        QCOMPARE(done->first().at(1).toInt(), -1);
        QVERIFY(!cancel->isEnabled());
        QVERIFY(!dev->isBusy());
        QCOMPARE(f->dialogs.warnings, QStringList{failureBox(kind)});
        f->dialogs.warnings.clear();
        f->window->changelang_en();
        QCOMPARE(cancel->text(), QString("Cancel run"));
    }

    // Closing the window during a fit or a simulation asks: No keeps the window and the run,
    // Yes ends the run and then closes the window.
    void closeDuringRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("question");
        QTest::newRow("fit") << "fit" << "Fitten | Der Fitter läuft noch.";
        QTest::newRow("simulation") << "simulation" << "ST Simulator | Der Simulator läuft noch.";
    }
    void closeDuringRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, question);
        KDevice *dev = project(*f, cleanSource);
        QVERIFY(dev);
        f->window->show();
        auto done = startHangingRun(kind, dev);
        QVERIFY(done);
        f->dialogs.answer(QMessageBox::No);
        QVERIFY(!f->window->close());
        QVERIFY(f->window->isRunningTool() && f->window->isVisible());
        QCOMPARE(f->dialogs.questions.size(), 1);
        QVERIFY2(f->dialogs.questions.first().startsWith(question), qPrintable(f->dialogs.questions.first()));
        f->dialogs.answer(QMessageBox::Yes);
        QVERIFY(!f->window->close());
        QVERIFY(!done->isEmpty() || done->wait(runWaitMs));
        QCOMPARE(done->first().at(1).toInt(), -1);
        QTRY_VERIFY(!f->window->isVisible());
        QVERIFY(f->window->devices().isEmpty());  // the project was closed with the window
        f->dialogs.warnings.clear();
    }

    // Ctrl+S during a compile saves the page and keeps the controller busy; an import is
    // refused before its file dialog; the run ends once, and since the text it compiled is no
    // longer the saved one, the controller stays uncompiled.
    void saveAndImportDuringRun()
    {
        KDevice *dev = project(*f, cleanSource);
        QVERIFY(dev);
        // The compiler waits for a sign from the test, then compiles.
        f->window->setCompilerPath(script(*f, "waiting", "while [ ! -e '" + f->path("go").toUtf8() +
                                                              "' ]; do sleep 0.05; done\nexec '" +
                                                              stagedCompiler().toUtf8() + "' \"$@\"\n"));
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        f->ui()->m_actionCompile->trigger();
        QVERIFY(f->window->isCompiling());
        dev->editor->appendPlainText("(* more *)");
        f->ui()->m_actionSaveST->trigger();
        QVERIFY(!dev->editor->unsaved);
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* more *)"));
        QVERIFY(dev->hasFlag(KDevice::FlagInProgress));
        f->window->loadSTFileSlot();  // no dialog is scripted: none may come
        f->window->importInto(dev, true);
        QVERIFY(dev->hasFlag(KDevice::FlagInProgress));
        QVERIFY(f->window->isCompiling());
        IdeFixture::writeFile(f->path("go"), "");
        QVERIFY(done.wait(runWaitMs));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1).toInt(), cleanCode);
        QVERIFY(!dev->isBusy());
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(f->dialogs.warnings.isEmpty());
        // The next F9 compiles the saved text.
        QCOMPARE(compile(*f), cleanCode);
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
    }

    // A legacy controller (RL2) compiles from the window: the equations view shows its device
    // report and comes up, the I/O and network views have no files to show; after a failed
    // compile the equations view shows the placeholder again.
    void legacyController()
    {
        QByteArray text = IdeFixture::readFile(QStringLiteral(VANTIX_IDE_DIR "/../examples/legacy_counter.lqs"));
        QVERIFY(text.contains("PLC_TYPE = \"RL2\";"));
        KDevice *dev = project(*f, text);
        QVERIFY(dev);
        QCOMPARE(dev->plcType, QString("RL2"));
        QVERIFY(f->ui()->dW_Bool->isHidden());
        QCOMPARE(compile(*f), cleanCode);
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        const QString report = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.zw")));
        QVERIFY(report.contains("top = q0 & q1 & q2"));
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), report);
        QVERIFY(!f->ui()->dW_Bool->isHidden());
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), noOutput);
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(), noOutput);
        QVERIFY(output(*f).contains("Kommando: " + stagedCompiler() + "  -pRL2 -f\"" +
                                    dev->sourcePath() + "\" -c0 -mNO -lDE"));
        // The compiled state follows the device report, also when the files are looked at again.
        QVERIFY(!QFile::exists(f->path("p/a.vhd")));
        dev->updateFileStates();
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));

        dev->editor->setPlainText(QString::fromUtf8(text.replace("top AT A4;", "top AT A99;")));
        f->dialogs.answer(QMessageBox::Yes);  // saved, then compiled
        QCOMPARE(exit_codes::classify(compile(*f)), exit_codes::CompileClass::Errors);
        QCOMPARE(f->dialogs.warnings, QStringList{compileFailed});
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), noOutput);
        QCOMPARE(dev->editor->errorLines(), QList<int>{16});
        f->dialogs.warnings.clear();
    }
};

QTEST_MAIN(RunsTest)
#include "test_runs.moc"
