// The compile step driven through the real window with the staged LumoCompile: F9 on a clean,
// a faulty and a warning source, the output window in both modes, the marks set on the named
// lines and gone after the fix, the views, and compilers that crash, are missing, cannot start
// or hang; a run cancelled, a second run refused, and the window closed during a run.
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBlock>

#include "ide_fixture.h"

namespace {

constexpr int runWaitMs = 60000;

const QByteArray cleanSource = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT;\n  m : INT;\n"
                               "END_VAR;\nn := 5;\nm := n;\nEND_PROGRAM\n";
// Line 8 holds an unknown name.
const QByteArray faultySource = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT;\n  m : INT;\n"
                                "END_VAR;\nn := 5;\nzz := n;\nEND_PROGRAM\n";
// The option mask of a compile with -c0 -mNO and no finding.
constexpr int cleanCode = 79;
// Line 7 gives a severe warning (a signed value into an unsigned variable).
const QByteArray severeSource = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT; u : UINT;\n"
                                "END_VAR;\nn := 5;\nu := n;\nEND_PROGRAM\n";

QString finishPattern() { return R"(^--- Compilevorgang beendet! \(\d+ sec\.\) ---$)"; }

}  // namespace

Q_DECLARE_METATYPE(KDevice *)

class CompileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;
    const QString compiler = QStringLiteral(VANTIX_STAGE_TOOLS "/LumoCompile");

    // A project with one controller "A" whose source is given, its page open.
    KDevice *project(const QByteArray &text, const QByteArray &type = "KQ3")
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        QByteArray body = text;
        body.replace("\"KQ3\"", "\"" + type + "\"");
        IdeFixture::writeFile(f->path("p/a.lqs"), body);
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        if (dev)
            f->window->showCEditor(dev);
        return dev;
    }
    QStringList output() const { return f->ui()->tE_output->toPlainText().split('\n'); }
    // F9 and the wait for the end of the step; its code.
    int compile(int *signalCount = nullptr)
    {
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        f->ui()->m_actionCompile->trigger();
        if (done.isEmpty() && !done.wait(runWaitMs))
            return INT_MIN;
        if (signalCount)
            *signalCount = int(done.size());
        return done.first().at(1).toInt();
    }
    QString script(const QString &name, const QByteArray &mainRun)
    {
        const QString path = f->path(name);
        IdeFixture::writeFile(path, "#!/bin/sh\nif [ \"$1\" = -v ]; then echo 'Stand-in 1.0' >&2; "
                                    "exit 120; fi\n" + mainRun);
        QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString versionLine() const
    {
        QProcess p;
        p.start(compiler, {"-v"});
        p.waitForFinished(runWaitMs);
        return QString::fromUtf8(p.readAllStandardError()).trimmed();
    }

private slots:
    void initTestCase() { qRegisterMetaType<KDevice *>(); }
    void init()
    {
        f = std::make_unique<IdeFixture>();
        f->window->setCompilerPath(compiler);
    }
    void cleanup()
    {
        f->checkDialogsAnswered();
        f.reset();
    }

    // A clean compile: no box, "Compilieren" green, "Fitten" red, the pin and network views
    // from the new files, the output window with the command and the "Okay" line.
    void cleanCompile()
    {
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), cleanCode);
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(!dev->hasFlag(KDevice::FlagFitted));
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        QCOMPARE(f->ui()->tW_process->topLevelItem(0)->icon(0).cacheKey() != 0, true);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.pin"))));
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.netinfo"))));
        QVERIFY(f->ui()->tE_Errors->toPlainText().isEmpty());
        QVERIFY(dev->editor->errorLines().isEmpty());
        const QStringList out = output();
        QCOMPARE(out.first(), QString("--- Starte Compiler ... ---"));
        QCOMPARE(out.at(1), "Kommando: " + compiler + "  -pKQ3 -f\"" + dev->sourcePath() +
                                "\" -c0 -mNO -lDE");
        QCOMPARE(out.at(2), QString(60, '-'));
        QVERIFY2(out.contains(versionLine()), qPrintable(out.join('\n')));
        QCOMPARE(out.at(out.size() - 3), QString("--- ExitCode: Okay"));
        QVERIFY(QRegularExpression(finishPattern()).match(out.at(out.size() - 2)).hasMatch());
        QCOMPARE(out.last(), QString(60, '-'));
        // The compiler ran beside the source: its log is there.
        QVERIFY(QFile::exists(f->path("p/comp_lumo.log")));
    }

    // The I/O and network views of a KQ3 and a KQ7 controller show the files of their own
    // compile; the equations view keeps its placeholder; a failed compile leaves placeholders.
    void viewsPerType_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("KQ3") << QByteArray("KQ3");
        QTest::newRow("KQ7") << QByteArray("KQ7");
    }
    void viewsPerType()
    {
        QFETCH(QByteArray, type);
        KDevice *dev = project(cleanSource, type);
        QVERIFY(dev);
        f->ui()->tE_Pinout->setPlainText("old");
        f->ui()->tE_NetInfo->setPlainText("old");
        QCOMPARE(compile(), cleanCode);
        const QString pins = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.pin")));
        QVERIFY(pins.contains("Inputpins:"));
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), pins);
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.netinfo"))));
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), QString(" --- keine Ausgabe ---"));

        dev->editor->setPlainText(QString::fromUtf8(QByteArray(faultySource).replace("KQ3", type)));
        f->dialogs.answer(QMessageBox::Yes);  // saved, then compiled
        QCOMPARE(compile(), -1000);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), QString(" --- keine Ausgabe ---"));
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), QString(" --- keine Ausgabe ---"));
        f->dialogs.warnings.clear();
    }

    // The network-variable table across three controllers: an input sent by the controller
    // itself, one sent by two others (in project order), one nobody sends; outputs with and
    // without their width.
    void networkVariableTable()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        const auto src = [](const QByteArray &name, const QByteArray &vars) {
            return "PROGRAM p\n\tPLC_NAME = \"" + name + "\";\n\tPLC_TYPE = \"KQ3\";\n" + vars +
                   "END_PROGRAM;\n";
        };
        IdeFixture::writeFile(f->path("p/a.lqs"),
                              src("A", "VAR_EXTERNAL\n\tx;\n\ty;\n\tz;\nEND_VAR;\n"
                                       "VAR_GLOBAL\n\tx : BOOL;\n\tcnt : INT;\n\td : DWORD;\nEND_VAR;\n"));
        IdeFixture::writeFile(f->path("p/b.lqs"), src("B", "VAR_GLOBAL\n\ty : BOOL;\nEND_VAR;\n"));
        IdeFixture::writeFile(f->path("p/c.lqs"), src("C", "VAR_GLOBAL\n\ty;\nEND_VAR;\n"));
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 3);
        KDevice *a = nullptr;
        for (KDevice *d : f->window->devices())
            if (d->name() == "A")
                a = d;
        QVERIFY(a);
        QStringList order;  // the senders in project order
        for (KDevice *d : f->window->devices())
            if (d->name() != "A")
                order << d->name();
        f->window->updateTorvaneNetvarInfo(a);
        QTableWidget *t = f->ui()->tW_TorvaneNetvars;
        QCOMPARE(t->rowCount(), 3);
        const auto cell = [t](int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : "<none>"; };
        QCOMPARE(cell(0, 0), QString("x\n  (--LOOP--)"));
        QCOMPARE(cell(1, 0), "y\n  (" + order.join(", ") + ")");
        QCOMPARE(cell(2, 0), QString("z\n  (-keine Quelle-)"));
        QCOMPARE(cell(0, 1), QString("x (BOOL)"));
        QCOMPARE(cell(1, 1), QString("cnt (INT:16)"));
        QCOMPARE(cell(2, 1), QString("d (DWORD:32)"));
        f->window->updateTorvaneNetvarInfo(nullptr);
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(f->ui()->dW_TorvaneNet->windowTitle(), QString("TorvaneNet Info"));
    }

    // Detail mode off: the start line, the rule, the version lines, the finish line, the rule.
    void outputWithoutDetail()
    {
        project(cleanSource);
        f->window->setOutputDetail(0);
        QCOMPARE(compile(), cleanCode);
        const QStringList out = output();
        QVERIFY2(out.size() == 5, qPrintable(out.join('\n')));
        QCOMPARE(out.at(0), QString("--- Starte Compiler ... ---"));
        QCOMPARE(out.at(1), QString(60, '-'));
        QCOMPARE(out.at(2), versionLine());
        QVERIFY(QRegularExpression(finishPattern()).match(out.at(3)).hasMatch());
        QCOMPARE(out.at(4), QString(60, '-'));
    }

    // Errors: the box, the listing in the error window, line 8 marked (in both languages),
    // the state flags kept; after the fix and F9 (saving with Yes) the marks are gone.
    void faultyCompileMarksAndFixClears_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("German") << false;
        QTest::newRow("English") << true;
    }
    void faultyCompileMarksAndFixClears()
    {
        QFETCH(bool, english);
        KDevice *dev = project(faultySource);
        QVERIFY(dev);
        if (english)
            f->window->changelang_en();
        const int code = compile();
        QCOMPARE(code, -1000);
        const QString box = english ? "ST compiler | Errors occured during compilation!"
                                    : "ST Compiler | Es sind Fehler beim Compilieren aufgetreten!";
        QCOMPARE(f->dialogs.warnings, QStringList{box});
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        const QString listing = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.err")));
        QVERIFY(listing.contains(english ? "Line 8: E" : "Zeile 8: E"));
        QCOMPARE(f->ui()->tE_Errors->toPlainText(), listing);
        QVERIFY(f->ui()->dW_Errors->isVisible() || !f->window->isVisible());
        QVERIFY(!f->ui()->dW_Errors->isHidden());
        QCOMPARE(dev->editor->errorLines(), QList<int>{8});
        QCOMPARE(dev->editor->textCursor().blockNumber(), 7);
        QVERIFY(output().contains("--- ExitCode: Compiler Error (-1000)"));

        // The fix, then F9: the save question, a clean run, no mark left.
        QTextCursor c(dev->editor->document()->findBlockByNumber(7));
        c.select(QTextCursor::LineUnderCursor);
        c.insertText("m := n;");
        QVERIFY(dev->editor->unsaved);
        f->dialogs.warnings.clear();
        f->dialogs.answer(QMessageBox::Yes);
        QCOMPARE(compile(), cleanCode);
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(dev->editor->errorLines().isEmpty());
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(f->ui()->tE_Errors->toPlainText().isEmpty());
        QVERIFY(f->ui()->dW_Errors->isHidden());
    }

    // Severe warnings: their box, the S line marked, compiled all the same.
    void severeWarnings()
    {
        KDevice *dev = project(severeSource);
        QVERIFY(dev);
        QCOMPARE(compile(), 0x10000);
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"ST Compiler | Es sind wesentliche Warnungen beim Compilieren aufgetreten!"});
        QCOMPARE(dev->editor->errorLines(), QList<int>{7});
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(!f->ui()->dW_Errors->isHidden());
        QVERIFY(output().contains("--- ExitCode: Okay"));
    }

    // Compilers that do not compile: each run is an error, whatever status it leaves, and
    // the controller stays uncompiled.
    void brokenCompilers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");  // a line the output window must show
        QTest::newRow("crash") << "crash" << "--- ExitCode: Compiler Error (-1)";
        QTest::newRow("not executable") << "plain" << "--- ExitCode: Compiler Error (-1)";
        QTest::newRow("missing") << "missing" << "*** Fehler: Compilerprogramm nicht vorhanden! ***";
        QTest::newRow("folder") << "folder" << "*** Fehler: Compilerprogramm nicht vorhanden! ***";
        QTest::newRow("not configured") << "empty"
            << "*** Fehler: Compilerprogramm / Compilerpfad nicht angegeben! ***";
    }
    void brokenCompilers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        QString path;
        if (kind == "crash")
            path = script("crash", "kill -SEGV $$\n");
        else if (kind == "plain")
            IdeFixture::writeFile(path = f->path("plain"), "#!/bin/sh\nexit 67\n");
        else if (kind == "missing")
            path = f->path("none");
        else if (kind == "folder")
            path = f->path("p");
        f->window->setCompilerPath(path);
        QCOMPARE(compile(), -1);
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!"});
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        QVERIFY2(output().contains(line), qPrintable(output().join('\n')));
    }

    // An unknown type is refused before any process starts.
    void unknownTypeRefused()
    {
        KDevice *dev = project(cleanSource, "unknown");
        QVERIFY(dev);
        QCOMPARE(dev->plcType, QString("unknown"));
        f->ui()->tE_output->setPlainText("before");
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        f->dialogs.warnings.clear();  // the load's own warning about the type
        f->ui()->m_actionCompile->trigger();
        // The information box shows rich text, so its line ends are breaks.
        QCOMPARE(f->dialogs.warnings, QStringList{"Compilieren | Der SPS-Typ ist unbekannt, bitte<br>"
                                                  "waehlen Sie einen gueltigen Typ aus!<br>"});
        QCOMPARE(f->ui()->tE_output->toPlainText(), QString("before"));
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
    }

    // A hanging compiler: F9 again is refused while it runs, the window stays responsive,
    // the cancel ends the run as failed.
    void cancelledRunAndSecondRunRefused()
    {
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        f->window->setCompilerPath(script("hang", "exec sleep 60\n"));
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        f->ui()->m_actionCompile->trigger();
        QTRY_VERIFY(f->window->isCompiling());
        QVERIFY(dev->isBusy());
        f->ui()->m_actionCompile->trigger();  // refused: no second run, no question
        f->window->tW_process_doubleClicked(f->ui()->tW_process->topLevelItem(0), 0);
        QVERIFY(done.isEmpty());
        f->window->cancelRunSlot();
        QVERIFY(done.wait(runWaitMs));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1).toInt(), -1);
        QVERIFY(!dev->isBusy());
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!"});
    }

    // The library listing: its own read-only window with the heading, the rule and the
    // compiler's listing in the chosen language; a missing file, a missing compiler and a
    // cancelled choice list nothing.
    void libraryListing()
    {
        const QString lib = QDir::cleanPath(VANTIX_STAGE_TOOLS "/../lib/timer.lib");
        QProcess direct;
        direct.start(compiler, {"-lEN", "-b" + lib});
        QVERIFY(direct.waitForFinished(runWaitMs));
        const QString listing = QString::fromUtf8(direct.readAllStandardError());
        QVERIFY(listing.contains("FUNCTION_BLOCK"));

        f->window->changelang_en();
        f->dialogs.openFile(lib);
        QCOMPARE(f->window->loadLibView(), 0);
        QCOMPARE(f->dialogs.titles, QStringList{"Lbrary selection ..."});
        auto *view = f->window->findChild<QTextEdit *>("libraryView");
        QVERIFY(view);
        QVERIFY(view->isReadOnly() && view->isWindow());
        QCOMPARE(view->geometry(), QRect(100, 100, 600, 400));
        QTRY_VERIFY_WITH_TIMEOUT(view->property("listed").toBool(), runWaitMs);
        QStringList lines = view->toPlainText().split('\n');
        QCOMPARE(lines.takeFirst(), "Content of library " + lib + ":");
        QCOMPARE(lines.takeFirst(), QString(71, '-'));
        QCOMPARE(lines.join('\n').trimmed(), QString(listing).remove('\r').trimmed());
        view->close();
        QTRY_VERIFY(!f->window->findChild<QTextEdit *>("libraryView"));

        f->dialogs.openFile(f->path("none.lib"));
        QCOMPARE(f->window->loadLibView(), -1);
        QCOMPARE(f->dialogs.warnings, QStringList{"Load LQS text | ERROR: The library file\n\n>>> " +
                                                  f->path("none.lib") + " <<<\n\ncould not be opened!"});
        f->dialogs.openFile(QString());
        QCOMPARE(f->window->loadLibView(), -1);
        f->window->setCompilerPath(f->path("none"));
        f->dialogs.openFile(lib);
        QCOMPARE(f->window->loadLibView(), -1);
        view = f->window->findChild<QTextEdit *>("libraryView");
        QVERIFY(view);
        QCOMPARE(view->toPlainText().split('\n').last(),
                 QString("*** Error: Program for compiling is not available! ***"));
        f->dialogs.warnings.clear();
    }

    // The compiler chosen from the process tree's menu (only an executable file is taken) and
    // the detail mode are kept across a restart; "Fitten" has no menu.
    void toolSettingsKeptAcrossRestart()
    {
        QSettings store(f->path("settings.ini"), QSettings::IniFormat);
        const ShellSetup setup{&f->dialogs, &f->appTranslator, &f->qtTranslator, f->path("install"),
                               &store};
        auto w = std::make_unique<mywindow>(setup);
        QCOMPARE(w->outputDetail(), 1);
        QCOMPARE(w->compilerPath(), f->path("install/tools/LumoCompile"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTreeWidget *tree = w->form()->tW_process;
        const QPoint onCompile = tree->visualItemRect(tree->topLevelItem(0)).center();
        const QPoint onFit = tree->visualItemRect(tree->topLevelItem(1)).center();

        w->tW_process_ShowContextMenu(onFit);
        QVERIFY(f->dialogs.menuTexts.isEmpty());

        IdeFixture::writeFile(f->path("plain"), "#!/bin/sh\nexit 67\n");
        f->dialogs.menu("Programm auswählen...");
        f->dialogs.openFile(f->path("plain"));
        w->tW_process_ShowContextMenu(onCompile);
        QCOMPARE(f->dialogs.titles, QStringList{"Compiler auswählen"});
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QCOMPARE(w->compilerPath(), f->path("install/tools/LumoCompile"));

        f->dialogs.menu("Programm auswählen...");
        f->dialogs.openFile(compiler);
        w->tW_process_ShowContextMenu(onCompile);
        QCOMPARE(w->compilerPath(), compiler);
        w->setOutputDetail(0);
        w.reset();

        w = std::make_unique<mywindow>(setup);
        QCOMPARE(w->compilerPath(), compiler);
        QCOMPARE(w->outputDetail(), 0);
        w.reset();
        f->dialogs.warnings.clear();
    }

    // Shift+F12 on a compiled controller runs LumoSim on the Lua program and stimulus that the
    // compile wrote beside the source and leaves the waveform beside it; an edited page is saved and compiled
    // first; a failing, missing or crashing simulator is reported.
    void simulation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("finished") << "finished";
        QTest::newRow("edited first") << "edited";
        QTest::newRow("no stimulus") << "nostimulus";
        QTest::newRow("missing simulator") << "missing";
        QTest::newRow("crash") << "crash";
    }
    void simulation()
    {
        QFETCH(QString, kind);
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), cleanCode);
        // The compile wrote the program's simulation code and its stimulus beside the source.
        QVERIFY(QFile::exists(f->path("p/a.lua")) && QFile::exists(f->path("p/a_in.lua")));
        if (kind == "nostimulus")
            QFile::remove(f->path("p/a_in.lua"));  // the stimulus the compile wrote is gone again
        f->window->setSimulatorPath(kind == "missing" ? f->path("none")
                                    : kind == "crash" ? script("simcrash", "kill -SEGV $$\n")
                                                      : QStringLiteral(VANTIX_STAGE_TOOLS "/LumoSim"));
        if (kind == "edited") {
            dev->editor->appendPlainText("");
            QVERIFY(dev->editor->unsaved);
            f->dialogs.answer(QMessageBox::Yes);
        }
        QSignalSpy compiled(f->window.get(), &mywindow::compileFinished);
        QSignalSpy done(f->window.get(), &mywindow::simulationFinished);
        f->ui()->m_actionSimulate->trigger();
        QVERIFY(done.size() == 1 || done.wait(runWaitMs));
        QCOMPARE(compiled.size(), kind == "edited" ? 1 : 0);
        QVERIFY(!dev->isBusy());
        const QStringList out = output();
        if (kind != "missing") {  // a simulator that is not there never ran: no end lines
            QCOMPARE(out.at(out.size() - 2), QString("--- Simulation beendet! ---"));
            QCOMPARE(out.last(), QString(60, '-'));
        }
        if (kind == "finished" || kind == "edited") {
            QCOMPARE(done.first().at(1).toInt(), 0);
            QVERIFY(f->dialogs.warnings.isEmpty());
            QVERIFY(out.contains("Kommando: " VANTIX_STAGE_TOOLS "/LumoSim  -moffline -i\"" +
                                 f->path("p/a_in.lua") + "\" -o\"" + f->path("p/a.vcd") + "\" \"" +
                                 f->path("p/a.lua") + "\""));
            QVERIFY(out.contains("--- ExitCode: Okay"));
            const QByteArray waves = IdeFixture::readFile(f->path("p/a.vcd"));
            QVERIFY(waves.startsWith("$version LumoSim"));
            QVERIFY(waves.contains(" n [15:0] $end") && waves.contains(" m [15:0] $end"));  // the program's own
            QCOMPARE(dev->luaPath, f->path("p/a.lua"));
            QCOMPARE(dev->stimulusPath, f->path("p/a_in.lua"));
        } else {
            QCOMPARE(done.first().at(1).toInt(), -1);
            QCOMPARE(f->dialogs.warnings, QStringList{"ST Simulator | Die Simulation war fehlerhaft!"});
            if (kind == "missing")
                QVERIFY(out.contains("*** Fehler: Simulatorprogramm nicht vorhanden! ***"));
            else if (kind == "nostimulus")  // LumoSim's own status for a failed run
                QVERIFY(out.contains("--- ExitCode: Simulator Error (3)"));
            else
                QVERIFY(out.contains("--- ExitCode: Simulator Error (-1)"));
            f->dialogs.warnings.clear();
        }
    }

    // A model outside the KQ3 family gets a simulation file of header lines alone: the IDE
    // says there is nothing to simulate and starts no simulator.
    void simulationOutsideTheKq3Family()
    {
        KDevice *dev = project(cleanSource, "KQ7");
        QVERIFY(dev);
        QVERIFY(compile() >= 0);
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(QFile::exists(f->path("p/a.lua")));
        f->window->setSimulatorPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoSim"));
        QSignalSpy done(f->window.get(), &mywindow::simulationFinished);
        f->ui()->m_actionSimulate->trigger();
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"ST Simulator | Es wurde keine LUA-Datei angelegt!\nSimulation nicht möglich!"});
        QVERIFY(!output().contains("--- Starte Simulator ... ---"));
        QVERIFY(done.isEmpty());
        QVERIFY(!QFile::exists(f->path("p/a.vcd")));
        QVERIFY(!dev->isBusy());
        f->dialogs.warnings.clear();
    }

    // A controller whose compile fails is not simulated: the compile's box, then the refusal.
    void simulationAfterFailedCompile()
    {
        KDevice *dev = project(faultySource);
        QVERIFY(dev);
        f->window->setSimulatorPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoSim"));
        QSignalSpy compiled(f->window.get(), &mywindow::compileFinished);
        QSignalSpy simulated(f->window.get(), &mywindow::simulationFinished);
        f->ui()->m_actionSimulate->trigger();
        QVERIFY(compiled.size() == 1 || compiled.wait(runWaitMs));
        QCOMPARE(f->dialogs.warnings,
                 QStringList({"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!",
                              "ST Simulator | Die Simulation konnte nicht gestartet werden!"}));
        QVERIFY(simulated.isEmpty());
        QVERIFY(!QFile::exists(f->path("p/a.vcd")));
        QVERIFY(!dev->isBusy());
        f->dialogs.warnings.clear();
    }

    // Fitting a compiled controller with the fitter stand-in through every outcome: fitted
    // (detail and quiet), the fitter failing, crashing, missing or a folder, not compiled.
    void fitting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("line");  // a line the output window must show
        QTest::newRow("fitted") << "fitted" << true << "--- Exit-Code (Exit-Status): 0(0)";
        QTest::newRow("fitted quietly") << "fitted" << false << "quiet run";
        QTest::newRow("fails") << "fail" << true << "LUMOF: the design does not fit";
        QTest::newRow("crashes") << "crash" << true << "--- Fitter-Vorgang abgebrochen! ---";
        QTest::newRow("missing") << "missing" << true << "*** Fehler: Fitter-Tool nicht vorhanden! ***";
        QTest::newRow("folder") << "folder" << true << "*** Fehler: Fitter-Tool nicht vorhanden! ***";
        QTest::newRow("not compiled") << "uncompiled" << true << "";
    }
    void fitting()
    {
        QFETCH(QString, kind);
        QFETCH(bool, detail);
        QFETCH(QString, line);
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        if (kind != "uncompiled")
            QCOMPARE(compile(), cleanCode);
        f->window->setOutputDetail(detail ? 1 : 0);
        const QString fitter = QStringLiteral(VANTIX_STAGE_TOOLS "/LumoFit");
        f->window->setFitterPath(kind == "missing" ? f->path("none")
                                 : kind == "folder" ? QStringLiteral(VANTIX_STAGE_TOOLS) : fitter);
        if (kind == "fail" || kind == "crash")
            qputenv("VANTIX_STANDIN_FAIL", kind.toLatin1());
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
        QSignalSpy done(f->window.get(), &mywindow::fitFinished);
        f->ui()->m_actionFit->trigger();
        const bool ended = done.size() == 1 || done.wait(runWaitMs);
        qunsetenv("VANTIX_STANDIN_FAIL");
        QVERIFY(ended);
        const int code = done.first().at(1).toInt();
        const QStringList out = output();
        QVERIFY(!dev->isBusy());
        QVERIFY(!f->window->findChild<QProgressDialog *>("fitProgress"));
        if (!line.isEmpty())
            QVERIFY2(out.contains(line), qPrintable(out.join('\n')));
        QVERIFY(!out.join('\n').contains("LUMOF: Step"));  // progress lines stay out
        // The diagnostic log: the arguments as the fitter gets them, then how the run ended.
        const QString log = QString::fromUtf8(IdeFixture::readFile(f->path("diag.log")));
        const QString arguments = "F: Fitter-Aufrufargumente:  -f\"" + f->path("p/a.vhd") + "\" -o\"" +
                                  f->path("p/a.bit") + "\" -l\"" + f->path("p/a.fitlog") + "\"\n";
        QCOMPARE(log.contains(arguments), kind != "uncompiled");
        const QString end = kind == "fitted" ? "F: Fitter-Vorgang mit Wert 0 beendet\n\n"
                            : kind == "fail"  ? "F: Fitter-Vorgang mit Wert 1 beendet\n\n"
                            : kind == "crash" ? "F: Fitter-Vorgang abgebrochen\n\n"
                                              : "";
        if (end.isEmpty())
            QVERIFY(!log.contains("F: Fitter-Vorgang"));
        else
            QVERIFY2(log.endsWith(end), qPrintable(log));
        if (kind == "fitted") {
            QCOMPARE(code, 0);
            QVERIFY(f->dialogs.warnings.isEmpty());
            QVERIFY(dev->hasFlag(KDevice::FlagFitted));
            QVERIFY(out.contains("--- Fitterresultate:  ---"));
            QCOMPARE(out.contains("quiet run"), !detail);
            QCOMPARE(out.contains("Kommando: " + fitter + "  -f\"" + f->path("p/a.vhd") + "\" -o\"" +
                                  f->path("p/a.bit") + "\" -l\"" + f->path("p/a.fitlog") + "\""),
                     detail);
            QCOMPARE(out.contains("LUMOF: fitter stand-in 1.0"), detail);
            QVERIFY(out.filter(QRegularExpression(R"(^--- Fitter-Vorgang beendet! \(\d+ sec\.\) ---$)")).size() == 1);
            return;
        }
        QCOMPARE(code, -1);
        QVERIFY(!dev->hasFlag(KDevice::FlagFitted));
        QVERIFY(!QFile::exists(f->path("p/a.bit")));
        QCOMPARE(f->dialogs.warnings.size(), 1);
        if (kind == "uncompiled")
            QVERIFY(f->dialogs.warnings.first().startsWith("Fitten | Die Steuerung ist nicht compiliert!"));
        else
            QCOMPARE(f->dialogs.warnings.first(), QString("Fitten | Der Fitter-Vorgang ist fehlgeschlagen!"));
        if (kind == "crash")
            QVERIFY(out.filter("Fitter-Vorgang beendet!").isEmpty());
        f->dialogs.warnings.clear();
    }

    // The progress dialog follows the progress lines; Cancel ends the run as cancelled.
    void fittingCancelled()
    {
        KDevice *dev = project(cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), cleanCode);
        f->window->setFitterPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoFit"));
        qputenv("VANTIX_STANDIN_FAIL", "hang");
        QSignalSpy done(f->window.get(), &mywindow::fitFinished);
        f->ui()->m_actionFit->trigger();
        QProgressDialog *progress = f->window->findChild<QProgressDialog *>("fitProgress");
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QString("Fittervorgang..."));
        QTRY_COMPARE_WITH_TIMEOUT(progress->maximum(), 3, runWaitMs);
        QCOMPARE(progress->value(), 1);
        f->ui()->m_actionCompile->trigger();  // refused while the fitter runs
        QVERIFY(f->dialogs.warnings.isEmpty());
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Abbrechen"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        const bool ended = done.wait(runWaitMs);
        qunsetenv("VANTIX_STANDIN_FAIL");
        QVERIFY(ended);
        QCOMPARE(done.first().at(1).toInt(), -1);
        const QStringList out = output();
        QVERIFY(out.contains("--- Fitter-Vorgang abgebrochen! ---"));
        QVERIFY(out.filter("Fitter-Vorgang beendet!").isEmpty());
        QVERIFY(!dev->isBusy());
        QCOMPARE(f->dialogs.warnings, QStringList{"Fitten | Der Fitter-Vorgang ist fehlgeschlagen!"});
        f->dialogs.warnings.clear();
    }

    // Closing during a run asks; No keeps the window and the run, Yes ends the run and then
    // closes the window.
    void closeDuringRun()
    {
        project(cleanSource);
        f->window->setCompilerPath(script("hang", "exec sleep 60\n"));
        f->window->show();
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        f->ui()->m_actionCompile->trigger();
        QTRY_VERIFY(f->window->isCompiling());
        f->dialogs.answer(QMessageBox::No);
        QVERIFY(!f->window->close());
        QVERIFY(f->window->isCompiling());
        QCOMPARE(f->dialogs.questions.size(), 1);
        QVERIFY(f->dialogs.questions.first().startsWith("Compilieren | Der Compiler läuft noch."));
        f->dialogs.answer(QMessageBox::Yes);
        QVERIFY(!f->window->close());
        QVERIFY(done.wait(runWaitMs));
        QTRY_VERIFY(!f->window->isVisible());
        f->dialogs.warnings.clear();
    }
};

QTEST_MAIN(CompileTest)
#include "test_compile.moc"
