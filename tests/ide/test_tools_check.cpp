// An acceptance check of the compile and the views through the real window: the compile's
// output lines in both modes and both languages, the exit statuses and their classes, the
// listing and the marks it sets, the result views, the English texts, the settings dialog and
// the process tree. Every expected text is written out here, character for character.
#include "tools_check_fixture.h"

using namespace checkfix;

// Drives the real main window through compiles, view updates, menus and dialogs, and compares what
// the user would see. Each test gets its own window from the init slot, opens a project, picks
// either the staged compiler or a small script that plays one with a given listing and exit
// status, then compiles and looks at output lines, flags, marks and docks. Answers to dialogs have
// to be queued before the action that opens them. Message boxes are recorded in a list shared
// through the fixture, and tests that expect some empty it after comparing.
class ToolsCheckTest : public ToolsCheckBase {
    Q_OBJECT

private slots:
    // A signal spy can record the controller pointer in compileFinished only when its type is
    // registered.
    void initTestCase() { qRegisterMetaType<KDevice *>(); }
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // ---- compile: output lines ----

    void compileOutputLines_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");  // "<cmd>" is the command, "<finish>" the time line
        // Detail mode gives ten lines: the version lines of the -v query come first, then both
        // channels of the main run, then the exit code line.
        QTest::newRow("detail, German")
            << 1 << false
            << QStringList{"--- Starte Compiler ... ---", "Kommando: <cmd>", rule, "Stand-in 1.0",
                           "second line", "out line", "err line", "--- ExitCode: Okay", "<finish>", rule};
        // Outside detail mode six lines remain. The command, the main run's own output and the
        // exit code line are left out, while the version lines stay.
        QTest::newRow("short, German")
            << 0 << false
            << QStringList{"--- Starte Compiler ... ---", rule, "Stand-in 1.0", "second line",
                           "<finish>", rule};
        // The language changes the window's own lines only; what the compiler prints is passed on
        // as it is.
        QTest::newRow("detail, English")
            << 1 << true
            << QStringList{"--- Start compiler ... ---", "Command: <cmd>", rule, "Stand-in 1.0",
                           "second line", "out line", "err line", "--- ExitCode: Okay", "<finish>", rule};
    }
    void compileOutputLines()
    {
        QFETCH(int, detail);
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        const QString compiler = toolfix::script(*f, "cc", standinCompiler({}, toolfix::cleanCode));
        f->window->setCompilerPath(compiler);
        f->window->setOutputDetail(detail);
        if (english)
            f->window->changelang_en();
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), toolfix::cleanCode);
        // The shown command has two spaces after the program and quotes around the source path.
        // Its last option follows the language of the window, -lEN or -lDE, so the compiler writes
        // its listing in the same language.
        const QString cmd = compiler + "  -pKQ3 -f\"" + f->path("p/a.lqs") + "\" -c0 -mNO " +
                            (english ? "-lEN" : "-lDE");
        QStringList got;
        const QString finish = english ? "Compiling has been finished" : "Compilevorgang beendet!";
        // The finish line varies from run to run and the command holds a temporary path, so both
        // are replaced by fixed marks before the lists are compared.
        for (const QString &line : output())
            got << finishLine(line, finish).replace(cmd, "<cmd>");
        QCOMPARE(got, expected);
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    // The real compiler outside detail mode: its version line (stderr, no line end) and
    // nothing of the main run.
    void realCompilerShortOutput()
    {
        // The version is asked for in a separate run, so the expected lines follow whatever the
        // staged compiler reports and need no change when its version does.
        QProcess version;
        version.start(toolfix::stagedCompiler(), {"-v"});
        QVERIFY(version.waitForFinished(runWaitMs));
        const QStringList lines = QString::fromUtf8(version.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        f->window->setOutputDetail(0);
        QCOMPARE(compile(), toolfix::cleanCode);
        QStringList got;
        for (const QString &line : output())
            got << finishLine(line, "Compilevorgang beendet!");
        const QStringList expected = QStringList{"--- Starte Compiler ... ---", rule} + lines +
                                     QStringList{"<finish>", rule};
        QCOMPARE(got, expected);
    }

    // ---- compile: exit statuses and listing marks ----

    void exitStatuses_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("status");      // negative: the compiler crashes
        // The code is the status after mapping back: 79 stays 79, while 200 becomes 0x10000 and
        // 207 becomes -1000. The exit line prints this code, not the raw status.
        QTest::addColumn<int>("code");        // what the compile step reports
        QTest::addColumn<QString>("exitLine");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("compiled");
        QTest::addColumn<QList<int>>("marks");
        const QString errors = "ST Compiler | Es sind Fehler beim Compilieren aufgetreten!";
        QTest::newRow("clean") << QByteArray() << 79 << 79 << "--- ExitCode: Okay" << QString()
                               << true << QList<int>{};
        // A plain warning changes nothing for the user: no box, no mark, and the listing is not
        // shown although the compiler wrote one.
        QTest::newRow("warnings only") << QByteArray("a.lqs:\nZeile 3: W402  w\n") << 79 << 79
                                       << "--- ExitCode: Okay" << QString() << true << QList<int>{};
        QTest::newRow("severe warnings")
            << QByteArray("a.lqs:\nZeile 4: S300  s\nZeile 5: E015  e\nZeile 6: W402  w\n") << 200
            << 0x10000 << "--- ExitCode: Okay"
            << "ST Compiler | Es sind wesentliche Warnungen beim Compilieren aufgetreten!" << true
            << QList<int>{4};
        QTest::newRow("errors, one past the end")
            << QByteArray("a.lqs:\r\nZeile 2: E015  a\r\nZeile 5: E015  b\nZeile 99: E015  c\n"
                          "Zeile 4: S300  s\nZeile 7: W402  w\nE041  no line\n")
            << 207 << -1000 << "--- ExitCode: Compiler Error (-1000)" << errors << false
            << QList<int>{2, 5};
        QTest::newRow("errors, only the run's word and letter")
            << QByteArray("a.lqs:\nzeile 2: E015  a\nLine 3: E015  b\nZeile 0: E015  c\n"
                          "Zeile 6: E015  d\nZeile 7 E015  e\n")
            << 207 << -1000 << "--- ExitCode: Compiler Error (-1000)" << errors << false
            << QList<int>{6};
        // Codes with the top bit set are printed as signed numbers, so 0x80000000 appears as
        // -2147483648.
        QTest::newRow("unknown parameter") << QByteArray() << 201 << int(0x80000000)
                                           << "--- ExitCode: Compiler Error (-2147483648)" << errors
                                           << false << QList<int>{};
        // Status 206 maps to 0x80000081, which is -2147483648 + 129 = -2147483519. The listing has
        // text but no line number, so it is shown without any mark.
        QTest::newRow("nothing compiled")
            << QByteArray("a.lqs:\nE805  Fehler beim Oeffnen der Datei.\n") << 206 << int(0x80000081)
                                          << "--- ExitCode: Compiler Error (-2147483519)" << errors
                                          << false << QList<int>{};
        // A crashed process has no usable status, so the step reports -1 and takes the same path
        // as a compile with errors.
        QTest::newRow("crash") << QByteArray() << -1 << -1 << "--- ExitCode: Compiler Error (-1)"
                               << errors << false << QList<int>{};
    }
    void exitStatuses()
    {
        QFETCH(QByteArray, listing);
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, exitLine);
        QFETCH(QString, warning);
        QFETCH(bool, compiled);
        QFETCH(QList<int>, marks);
        f->window->setCompilerPath(toolfix::script(*f, "cc", standinCompiler(listing, status)));
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // Starting from the end of the text makes the cursor checks below meaningful, as a fresh
        // page would already have its cursor at position 0.
        dev->editor->moveCursor(QTextCursor::End);
        QCOMPARE(compile(), code);
        QCOMPARE(f->dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        const QStringList out = output();
        // The run closes with the exit code line, the finish line and a rule, so the exit code is
        // the third from the end. With ten lines that is index 7.
        QCOMPARE(out.at(out.size() - 3), exitLine);
        QCOMPARE(dev->hasFlag(KDevice::FlagCompiled), compiled);
        // The in-progress flag has to be gone after every kind of end, the crash included.
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        // The I/O view follows a compile that counts (also with severe warnings) only.
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(),
                 compiled ? QString::fromUtf8(IdeFixture::readFile(f->path("p/a.pin"))) : noOutput);
        QVERIFY(dev->editor);
        QCOMPARE(dev->editor->errorLines(), marks);
        // The listing appears only together with a warning box, so the row with plain warnings
        // expects an empty view.
        const bool listingShown = !warning.isEmpty() && !listing.isEmpty();
        // The text widget keeps its lines without carriage returns, so they are taken out of the
        // expected text too.
        QCOMPARE(f->ui()->tE_Errors->toPlainText(),
                 listingShown ? QString::fromUtf8(listing).remove('\r') : QString());
        // The window is not shown in this test, so isVisible() would be false either way.
        // isVisibleTo() tells whether the dock would appear along with its window.
        QCOMPARE(f->ui()->dW_Errors->isVisibleTo(f->window.get()), !warning.isEmpty());
        // Block numbers count from 0 and the marks from 1. For marks 2 and 5 the cursor has to
        // stand in block 1.
        if (!marks.isEmpty())
            QCOMPARE(dev->editor->textCursor().blockNumber() + 1, marks.first());
        else if (listingShown)  // a listing without a marked line: the cursor at the start
            QCOMPARE(dev->editor->textCursor().position(), 0);
        f->dialogs.warnings.clear();
    }

    // A compiler that is missing or not configured: only the framed line, then the error path.
    void compilerMissing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << "none" << "*** Fehler: Compilerprogramm nicht vorhanden! ***";
        QTest::newRow("not configured")
            << "" << "*** Fehler: Compilerprogramm / Compilerpfad nicht angegeben! ***";
    }
    void compilerMissing()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // The empty string is handed over unchanged, so that row tests a path that was not set and
        // not a file that is missing.
        f->window->setCompilerPath(path.isEmpty() ? path : f->path(path));
        QCOMPARE(compile(), -1);
        // The message is the whole output: no start line, no rule and no finish line, since the
        // step ends before a run begins.
        QCOMPARE(output(), QStringList{line});
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!"});
        QVERIFY(f->ui()->dW_Errors->isVisibleTo(f->window.get()));
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        f->dialogs.warnings.clear();
    }

    // The real compiler: both faulty lines marked after a German and after an English run, the
    // cursor on the first; after the fix, a compile clears marks, listing and error dock.
    void marksFromRealListing()
    {
        KDevice *dev = toolfix::project(*f, twoFaults);
        QVERIFY(dev);
        QCOMPARE(compile(), -1000);
        QCOMPARE(dev->editor->errorLines(), (QList<int>{10, 7}));
        QCOMPARE(dev->editor->textCursor().blockNumber(), 9);
        QCOMPARE(f->ui()->tE_Errors->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.err"))));
        QVERIFY(f->ui()->tE_Errors->toPlainText().contains("Zeile 10: E"));
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));

        // The listing now says "Line" where it said "Zeile". The same marks prove that the word
        // searched for changes along with the language.
        f->window->changelang_en();
        QCOMPARE(compile(), -1000);
        QVERIFY(f->ui()->tE_Errors->toPlainText().contains("Line 10: E"));
        QCOMPARE(dev->editor->errorLines(), (QList<int>{10, 7}));
        // The marks stay until the next compile or save.
        dev->editor->moveCursor(QTextCursor::End);
        // The line is added at the very end, below both faults, so their numbers stay valid.
        // Editing alone must not remove the marks.
        dev->editor->insertPlainText("\n");
        QCOMPARE(dev->editor->errorLines(), (QList<int>{10, 7}));
        // Saving clears the marks without a compile. The text on disk still holds both faults, so
        // the next compile finds them again.
        f->window->saveSTSlot();
        QVERIFY(dev->editor->errorLines().isEmpty());
        QCOMPARE(compile(), -1000);  // marked again
        QCOMPARE(dev->editor->errorLines(), (QList<int>{10, 7}));

        dev->editor->setPlainText(QString::fromUtf8(toolfix::cleanSource));
        // The page now differs from the saved file, so the compile asks before it starts. The
        // answer must be queued first, because the question comes up during the call.
        f->dialogs.answer(QMessageBox::Yes);  // save before the compile
        QCOMPARE(compile(), toolfix::cleanCode);
        QVERIFY(dev->editor->errorLines().isEmpty());
        QVERIFY(f->ui()->tE_Errors->toPlainText().isEmpty());
        QVERIFY(!f->ui()->dW_Errors->isVisibleTo(f->window.get()));
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        // One box for each of the three failed compiles, the first in German and the others in
        // English, as the language was changed in between. The clean compile adds none.
        QCOMPARE(f->dialogs.warnings,
                 QStringList({"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!",
                              "ST compiler | Errors occured during compilation!",
                              "ST compiler | Errors occured during compilation!"}));
        f->dialogs.warnings.clear();
    }

    // A compile starts with the nine result files removed; the others stay. A faulty compile
    // opens the page when none is open, with its marks.
    void compileCleansAndOpensPage()
    {
        f->window->setCompilerPath(toolfix::script(
            *f, "cc", standinCompiler("a.lqs:\nZeile 3: E015  x\n", 207)));
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        const QStringList cleaned{".err", ".mem", ".pin", ".scn", ".vhd", ".zw", ".mcs", ".svf", ".bit"};
        const QStringList kept{".netinfo", ".xsvf", ".rsvf", ".bin", ".lua", "_in.lua"};
        // Every file starts with the same known text, so a file that was left alone can be told
        // from one that was removed or written anew.
        for (const QString &ext : cleaned + kept)
            IdeFixture::writeFile(f->path("p/a" + ext), "stale\n");
        // Closing the page drops the editor but keeps the controller in the project, so the
        // compile must create a new editor before it can set marks.
        f->window->closePage(dev);
        QVERIFY(!dev->editor);
        QCOMPARE(compile(), -1000);
        for (const QString &ext : cleaned) {
            const QByteArray now = IdeFixture::readFile(f->path("p/a" + ext));
            QVERIFY2(now != "stale\n", qPrintable(ext));  // gone, or written by this run
        }
        for (const QString &ext : kept)
            QCOMPARE(IdeFixture::readFile(f->path("p/a" + ext)), QByteArray("stale\n"));
        QVERIFY(dev->editor);
        QCOMPARE(dev->editor->errorLines(), QList<int>{3});
        f->dialogs.warnings.clear();
    }

    // A long line that wraps on the shown page does not shift the marks; the page wraps at its
    // width afterwards.
    void marksOnWrappedPage()
    {
        f->window->setCompilerPath(toolfix::script(
            *f, "cc", standinCompiler("a.lqs:\nZeile 3: E015  x\nZeile 5: E015  y\n", 207)));
        // The first line holds 600 words of five characters, 3000 in all, and takes up many rows
        // on the screen. It is still one block, so counting rows instead of blocks would put the
        // marks on the wrong lines.
        const QByteArray text = "(* " + QByteArray("word ").repeated(600) + "*)\n" + toolfix::cleanSource;
        KDevice *dev = toolfix::project(*f, text);
        QVERIFY(dev);
        // The page gets its real width only once the window is exposed; without that the long line
        // would not wrap as it does for a user.
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QCOMPARE(compile(), -1000);
        QCOMPARE(dev->editor->errorLines(), (QList<int>{3, 5}));
        QCOMPARE(dev->editor->textCursor().blockNumber(), 2);
        QCOMPARE(dev->editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        f->dialogs.warnings.clear();
    }

    // A controller of type "unknown" is refused before any process starts.
    void unknownTypeRefused()
    {
        // The script creates this file when it runs, so its absence afterwards proves that no
        // process was started.
        const QString calls = f->path("calls");
        f->window->setCompilerPath(toolfix::script(*f, "cc", "echo run >> '" + calls.toUtf8() + "'\n"));
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        dev->plcType = "unknown";
        // The text must survive the call: a refused compile does not even clear the output window.
        f->ui()->tE_output->setPlainText("before");
        QCOMPARE(f->window->compileST(dev), -1);
        QVERIFY(!QFile::exists(calls));
        QCOMPARE(output(), QStringList{"before"});
        QCOMPARE(f->dialogs.warnings.size(), 1);
        // A rich-text box: the two line ends are breaks.
        QCOMPARE(f->dialogs.warnings.first(),
                 QString("Compilieren | Der SPS-Typ ist unbekannt, bitte<br>waehlen Sie einen gueltigen Typ aus!<br>"));
        f->dialogs.warnings.clear();
    }

    // A controller without a source file: the "keine ST-Datei" warning, then the error path
    // without a listing; no process starts.
    void noSourceFile()
    {
        const QString calls = f->path("calls");
        f->window->setCompilerPath(toolfix::script(*f, "cc", "echo run >> '" + calls.toUtf8() + "'\n"));
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // The file name is taken away after the project was opened, which leaves a controller in
        // the tree without a source.
        dev->setFile(QString());
        // The spy has to exist before the call. The result -1 is returned at once, but the signal
        // may come later through the event loop, so its count is polled at the end.
        QSignalSpy done(f->window.get(), &mywindow::compileFinished);
        QCOMPARE(f->window->compileST(dev), -1);
        QVERIFY(!QFile::exists(calls));
        // Both boxes are expected in this order: the specific reason first, then the general
        // message that every failed compile ends with.
        QCOMPARE(f->dialogs.warnings,
                 QStringList({"ST Compiler | Es wurde keine ST-Datei angelegt!\n\nCompilevorgang nicht möglich!",
                              "ST Compiler | Es sind Fehler beim Compilieren aufgetreten!"}));
        QVERIFY(f->ui()->dW_Errors->isVisibleTo(f->window.get()));
        QVERIFY(f->ui()->tE_Errors->toPlainText().isEmpty());
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), noOutput);
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        QTRY_COMPARE(done.size(), 1);
        f->dialogs.warnings.clear();
    }

    // ---- views ----

    // After a KQ3 compile the I/O and network views show the files as they are; the equations
    // view keeps the placeholder. A legacy controller shows its device report there.
    void resultViews()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // Old text in the equations view shows that the placeholder is really written by the
        // compile and is not just left over from the start.
        f->ui()->tE_Bool->setPlainText("old");
        QCOMPARE(compile(), toolfix::cleanCode);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.pin"))));
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(),
                 QString::fromUtf8(IdeFixture::readFile(f->path("p/a.netinfo"))));
        QVERIFY(f->ui()->tE_NetInfo->toPlainText().startsWith("PLC_TYPE: KQ3"));
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), noOutput);
        QCOMPARE(f->ui()->dW_Pinout->windowTitle(), QString("I/O-Belegung"));
        QCOMPARE(f->ui()->dW_NetInfo->windowTitle(), QString("Netzwerk Information"));
        QCOMPARE(f->ui()->dW_Bool->windowTitle(), QString("Boolsche Gleichungen"));
        QVERIFY(!f->ui()->dW_Bool->isVisibleTo(f->window.get()));  // hidden from the start
    }
    // The views follow the selected controller: its own files, or the placeholders.
    void viewsFollowSelection()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), toolfix::cleanSource);
        IdeFixture::writeFile(f->path("p/b.lqs"), toolfix::cleanSource);
        f->openProject(f->path("p"), "p.prj");
        KDevice *a = nullptr;
        KDevice *b = nullptr;
        // The controllers are told apart by file name, so the test does not depend on the order in
        // which the project lists them.
        for (KDevice *d : f->window->devices())
            (d->fileName() == "a.lqs" ? a : b) = d;
        QVERIFY(a && b);
        // The first controller is selected before the compile, so the result files and the filled
        // views belong to the same one.
        f->ui()->tW_project->setCurrentItem(a);
        QCOMPARE(compile(), toolfix::cleanCode);
        const QString pins = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.pin")));
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), pins);
        // Selecting the second controller must replace this text as well, or equations of one
        // controller would appear under another.
        f->ui()->tE_Bool->setPlainText("equations of another controller");
        f->ui()->tW_project->setCurrentItem(b);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), noOutput);
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(), noOutput);
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), noOutput);
        // Going back brings the pins again without a new compile, so the view is filled from the
        // result file on each selection.
        f->ui()->tW_project->setCurrentItem(a);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), pins);
        // A new controller has no source path from which names of result files could be formed.
        // The views must show the placeholder and not the files of the controller selected before.
        KDevice *fresh = f->window->add_newDevice(f->window->projectItem(), "KQ3");
        QVERIFY(fresh && fresh->sourcePath().isEmpty());
        f->ui()->tW_project->setCurrentItem(fresh);
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), noOutput);
        QCOMPARE(f->ui()->tE_NetInfo->toPlainText(), noOutput);
    }

    // The source is an example from the source tree whose type begins with "RL". For this kind the
    // equations dock becomes visible and shows the .zw report, while the I/O view keeps the
    // placeholder.
    void legacyEquations()
    {
        QByteArray text = IdeFixture::readFile(QStringLiteral(VANTIX_IDE_DIR "/../examples/legacy_counter.lqs"));
        // The fixture returns this text when a file cannot be found, so a missing example fails
        // here and not later with a puzzling compile error.
        QVERIFY(text != "<missing>");
        KDevice *dev = toolfix::project(*f, text);
        QVERIFY(dev);
        QCOMPARE(dev->plcType.left(2), QString("RL"));
        // The exact code does not matter here. Errors met elsewhere in these tests, such as -1 and
        // -1000, are negative and would fail.
        QVERIFY(compile() >= 0);
        const QString report = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.zw")));
        QVERIFY(report.contains("DEVICE:"));
        QCOMPARE(f->ui()->tE_Bool->toPlainText(), report);
        QVERIFY(f->ui()->dW_Bool->isVisibleTo(f->window.get()));
        QCOMPARE(f->ui()->tE_Pinout->toPlainText(), noOutput);
    }

    // The network-variable table across three controllers, from the dock's action.
    void networkTable()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        // Builds a small program around the given declarations, so that the three sources differ
        // only in name and variables.
        const auto src = [](const QByteArray &name, const QByteArray &vars) {
            return "PROGRAM p\n\tPLC_NAME = \"" + name + "\";\n\tPLC_TYPE = \"KQ3\";\n" + vars +
                   "END_PROGRAM;\n";
        };
        // A: receives its own x (loop), w (from B and C), z (nobody; "Z" in C is another name);
        // sends seven outputs, more rows than inputs.
        IdeFixture::writeFile(f->path("p/a.lqs"),
                              src("A", "VAR_EXTERNAL\n\tx;\n\tw;\n\tz;\nEND_VAR;\n"
                                       "VAR_GLOBAL\n\tx : BOOL;\n\tcnt : INT;\n\td : DWORD;\n"
                                       "\tb8 : BYTE;\n\tu : UDINT;\n\ts : USINT;\n\tplain;\n"
                                       "END_VAR;\n"));
        // B declares w as BOOL and C declares it as INT, yet both count as sources of A's w. Names
        // alone decide the match, and upper and lower case are different.
        IdeFixture::writeFile(f->path("p/b.lqs"), src("B", "VAR_GLOBAL\n\tw : BOOL;\nEND_VAR;\n"));
        IdeFixture::writeFile(f->path("p/c.lqs"), src("C", "VAR_GLOBAL\n\tw : INT;\n\tZ : BOOL;\nEND_VAR;\n"));
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 3);
        // The other names are gathered in the project's own order, since the table joins its
        // senders in that order and the test does not fix it.
        QStringList others;
        KDevice *a = nullptr;
        for (KDevice *d : f->window->devices()) {
            if (d->name() == "A")
                a = d;
            else
                others << d->name();
        }
        QVERIFY(a);
        f->ui()->tW_project->setCurrentItem(a);
        // The dock is hidden first, so the next check proves that the action shows it.
        f->ui()->dW_TorvaneNet->hide();
        f->ui()->m_actionTorvaneNetInfo->trigger();
        QVERIFY(f->ui()->dW_TorvaneNet->isVisibleTo(f->window.get()));
        QTableWidget *t = f->ui()->tW_TorvaneNetvars;
        QCOMPARE(t->columnCount(), 2);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("Eingabevariablen"));
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QString("Ausgabevariablen"));
        // The row count is the larger of three inputs and seven outputs. The shorter column stays
        // empty below its last entry.
        QCOMPARE(t->rowCount(), 7);
        // A cell without an item reads as empty text, so the checks for empty cells hold whether
        // the table leaves them out or fills them with nothing.
        const auto cell = [t](int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); };
        QCOMPARE(cell(0, 0), QString("x\n  (--LOOP--)"));
        QCOMPARE(cell(1, 0), "w\n  (" + others.join(", ") + ")");
        QCOMPARE(cell(2, 0), QString("z\n  (-keine Quelle-)"));
        QCOMPARE(cell(3, 0), QString());
        QCOMPARE(cell(0, 1), QString("x (BOOL)"));
        // Types wider than one bit carry their size in bits after the colon, as in INT:16, whereas
        // BOOL stands alone. The variable declared without a type is listed as BOOL.
        QCOMPARE(cell(1, 1), QString("cnt (INT:16)"));
        QCOMPARE(cell(2, 1), QString("d (DWORD:32)"));
        QCOMPARE(cell(3, 1), QString("b8 (BYTE:8)"));
        QCOMPARE(cell(4, 1), QString("u (UDINT:32)"));
        QCOMPARE(cell(5, 1), QString("s (USINT:8)"));
        QCOMPARE(cell(6, 1), QString("plain (BOOL)"));
        QCOMPARE(cell(6, 0), QString());
        f->window->updateTorvaneNetvarInfo(nullptr);  // no controller: empty, the plain title
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(f->ui()->dW_TorvaneNet->windowTitle(), QString("TorvaneNet Info"));
    }

    // ---- the English texts of the tool runs, as the catalogue gives them ----

    void englishTexts()
    {
        QFile ts(VANTIX_EN_TS);
        QVERIFY(ts.open(QIODevice::ReadOnly));
        // The same German text can occur in several contexts with different translations, so all
        // of them are kept under one key.
        QMultiHash<QString, QString> english;
        QXmlStreamReader xml(&ts);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // In a translation file the source element comes before its translation within a
            // message. The last source read is therefore the key for the translation that follows.
            if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation"))
                english.insert(source, xml.readElementText());
        }
        // Both sides must match to the character, line ends included. The German text about
        // choosing a valid type ends with a line break, for example, and its English counterpart
        // does not.
        const QList<QPair<QString, QString>> pairs = {
            {"Compilieren", "Compile"},
            {"Der SPS-Typ ist unbekannt, bitte\n", "The PLC type is unknown, please\n"},
            {"waehlen Sie einen gueltigen Typ aus!\n", "select a correct PLC type!"},
            {"keine Ausgabe", "No output"},
            {"ST Compiler", "ST compiler"},
            {"Es wurde keine ST-Datei angelegt!\n\nCompilevorgang nicht möglich!",
             "No ST file has been created!\n\nCompiling is not possible!"},
            {"Es sind wesentliche Warnungen beim Compilieren aufgetreten!",
             "Severe warnings have occured during compilation!"},
            {"Es sind Fehler beim Compilieren aufgetreten!", "Errors occured during compilation!"},
            {"Fehler: Compilerprogramm / Compilerpfad nicht angegeben!",
             "ERROR: Compiler program / compiler path has not been selected"},
            {"Fehler: Compilerprogramm nicht vorhanden!", "Error: Program for compiling is not available!"},
            {"Starte Compiler ...", "Start compiler ..."},
            {"Kommando: ", "Command: "},
            {"Compilevorgang beendet!", "Compiling has been finished"},
            {"Bibliothek auswählen ...", "Lbrary selection ..."},
            {"LQS-Text laden", "Load LQS text"},
            {"FEHLER: Die Lib-Datei\n\n >>> %1 <<<\n\nkonnte nicht geoeffnet werden!",
             "ERROR: The library file\n\n>>> %1 <<<\n\ncould not be opened!"},
            {"Inhalt der Bibliothek ", "Content of library "},
            {"Fehler: Fitter-Tool nicht angegeben!", "ERROR: Fitting tool is not available!"},
            {"Fehler: Fitter-Tool nicht vorhanden!", "ERROR: Fitting tool is not available!"},
            {"Fittervorgang...", "Fitting ..."},
            {"Abbrechen", "Cancel"},
            {"Starte Fitter ...", "Start fitting ..."},
            {"Fitter-Vorgang abgebrochen!", "Fitting was cancelled!"},
            {"Fitter-Vorgang beendet!", "Fitting has been finished"},
            {"Programmierfile", "Programming file"},
            {"Es wurde nicht neu übersetzt. Soll das alte Programmierfile (XSVF-Datei) benutzt werden?",
             "No re-compiling has been done. Shall the former program-file (XSVF-file) be used?"},
            {"Es wurde nicht neu übersetzt. Soll das alte Programmierfile (BIN-Datei) benutzt werden?",
             "No re-compiling has been done. Shall the former program-file (Bin-file) be used?"},
            {"Alte Datei benutzen", "Use former file"},
            {"Neu übersetzen", "Re-compile"},
            {"Test Programm", "Testing program"},
            {"Die Funktion Programm auf Steuerung testen steht aktuell für die KQ7, KQ7A, KQ7B und "
             "KQ7C nicht zur Verfügung!\n\nBitte wählen Sie Steuerung programmieren.",
             "The function for testing a program is not available for KQ7, KQ7A, KQ7B and KQ7C at "
             "the moment.\n\nPlease select PLC programming."},
            {"Steuerung programmieren", "Program PLC"},
            {"ST Simulator", "ST Simulator"},
            {"Die Simulation konnte nicht gestartet werden!", "Simulation could not be started!"},
            {"Es wurde keine LUA-Datei angelegt!\nSimulation nicht möglich!",
             "No LUA file was created! Simulation is not possible!"},
            {"Die Simulation war fehlerhaft!", "Errors have occured in simulation!"},
            {"Fehler: Simulatorprogramm / Simulatorpfad nicht angegeben!",
             "ERROR: Simulation program / simulation path has not been selected"},
            {"Fehler: Simulatorprogramm nicht vorhanden!", "Error: Program for simulation is not available!"},
            {"Starte Simulator ...", "Start simulation ..."},
            {"Simulation beendet!", "Simulation has finished!"},
            {"I/O-Belegung", "I/O Assignments"},
            {"Netzwerk Information", "Network information"},
            {"Boolsche Gleichungen", "Boolean equations"},
            {"Eingabevariablen", "Input variables"},
            {"Ausgabevariablen", "Output variables"},
            {"-keine Quelle-", "- no source -"},
            {"Ausgabefenster", "Output window"},
            {"Textausgaben", "Output window"},
            {"Diagnose-Modus", "Diagnostic mode"},
            {"Konfigurieren Sie in diesem Fenster durch Diagnose-Modus an/aus, ob Sie nur einige oder "
             "alle Meldungen des Compilers und des Fitters im Ausgabefenster sehen wollen.",
             "By Diagnostic modeoff/ on you may configure the output of compilation and fitting to "
             "display some or all messages inside the output window"},
            {"Fenster zur Konfiguration der Meldungen im Ausgaben-Fenster",
             "Window for conguration of messages inside the output window"},
            {"Sie können durch Anwahl des Diagnose-Modus die gesamten Meldungen während des Compiler- "
             "und des Fitter-Laufs im Ausgabe-Fenster sichtbar machen.",
             "By choosing the diagnositc mode, all messages during compilation and fitting are "
             "displayed in the output window."},
            {"Programm auswählen...", "Select program ..."},
            {"Compiler auswählen", "Select Compiler"},
        };
        // Mismatches are collected and reported together, so one run names every wrong text. A
        // pair passes when any context of the catalogue holds the expected translation.
        QStringList wrong;
        for (const auto &[german, text] : pairs)
            if (!english.values(german).contains(text))
                wrong << german + " -> [" + english.values(german).join("|") + "] expected " + text;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // ---- settings ----

    void settingsDialog_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("after");
        // Each start value is left once with OK and once with Cancel. From 1, unticking and OK
        // gives 0, while Cancel leaves 1; the rows from 0 mirror this.
        QTest::newRow("on, untick, OK") << 1 << true << 0;
        QTest::newRow("on, untick, Cancel") << 1 << false << 1;
        QTest::newRow("off, tick, OK") << 0 << true << 1;
        QTest::newRow("off, tick, Cancel") << 0 << false << 0;
    }
    void settingsDialog()
    {
        QFETCH(int, start);
        QFETCH(bool, ok);
        QFETCH(int, after);
        f->window->setOutputDetail(start);
        // The handler is queued before the action is triggered and runs while the dialog is open.
        // It may refer to local variables because the dialog is answered before trigger() returns,
        // which the final check relies on as well.
        f->dialogs.modal([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("Ausgabefenster"));
            const QString help = "Konfigurieren Sie in diesem Fenster durch Diagnose-Modus an/aus, "
                                 "ob Sie nur einige oder alle Meldungen des Compilers und des "
                                 "Fitters im Ausgabefenster sehen wollen.";
            QCOMPARE(d.toolTip(), help);
            QCOMPARE(d.whatsThis(), help);
            QCOMPARE(d.size(), QSize(360, 189));
            QVERIFY(!d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
            QGroupBox *group = d.findChild<QGroupBox *>();
            QVERIFY(group);
            QCOMPARE(group->title(), QString("Textausgaben"));
            QCheckBox *box = d.findChild<QCheckBox *>();
            QVERIFY(box);
            QCOMPARE(box->text(), QString("Diagnose-Modus"));
            // Detail mode 1 is a ticked box and 0 an empty one, so the box must show the mode that
            // was set before the dialog opened.
            QCOMPARE(box->isChecked(), start == 1);
            // A click turns the box over from whatever it was. Every row therefore changes it, and
            // Cancel really has something to discard.
            box->click();
            QDialogButtonBox *buttons = d.findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            QCOMPARE(buttons->toolTip(), QString("Fenster zur Konfiguration der Meldungen im Ausgaben-Fenster"));
            QCOMPARE(buttons->whatsThis(),
                     QString("Sie können durch Anwahl des Diagnose-Modus die gesamten Meldungen während "
                             "des Compiler- und des Fitter-Laufs im Ausgabe-Fenster sichtbar machen."));
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        f->ui()->m_actionConfig->trigger();
        QCOMPARE(f->window->outputDetail(), after);
    }

    // A double click on "Compilieren" compiles, on "Fitten" fits the compiled design (the
    // page is open, so the run's save comes first).
    void processTreeStarts()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QTreeWidget *tree = f->ui()->tW_process;
        QSignalSpy compiled(f->window.get(), &mywindow::compileFinished);
        f->window->tW_process_doubleClicked(processItem(tree, "Compilieren"), 0);
        // The signal may already have come during the call. wait() only sees later ones, so the
        // count is looked at first to avoid waiting for a signal that is past.
        QVERIFY(compiled.size() == 1 || compiled.wait(runWaitMs));
        QCOMPARE(compiled.first().at(1).toInt(), toolfix::cleanCode);
        QSignalSpy fitted(f->window.get(), &mywindow::fitFinished);
        // Fitting needs the compiled design from the step above, so the two double clicks cannot
        // change places.
        f->window->tW_process_doubleClicked(processItem(tree, "Fitten"), 0);
        QVERIFY(fitted.size() == 1 || fitted.wait(runWaitMs));
        // The second argument of the signal is the result code, and for the fitter 0 means
        // success, unlike the compiler, whose status 0 is an error.
        QCOMPARE(fitted.first().at(1).toInt(), 0);
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(dev->hasFlag(KDevice::FlagFitted));
        QVERIFY(QFile::exists(f->path("p/a.bit")));
    }

    // The process tree's menu comes only on "Compilieren"; its choice is the next compiler.
    void processTreeMenu()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // Item rectangles are only meaningful once the tree has been laid out, so the window is
        // shown before the menu positions are taken from it.
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QTreeWidget *tree = f->ui()->tW_process;
        // Gives the middle of the entry with this text, or (-1, -1) when there is none. The loop
        // below checks for that value, as a misspelt entry would otherwise pass by showing no
        // menu.
        const auto at = [tree](const QString &text) {
            QTreeWidgetItem *item = processItem(tree, text);
            return item ? tree->visualItemRect(item).center() : QPoint(-1, -1);
        };
        for (const QString &other : {QString("Fitten"), QString("Steuerung programmieren")}) {
            QVERIFY2(at(other) != QPoint(-1, -1), qPrintable(other));
            f->window->tW_process_ShowContextMenu(at(other));  // no menu: the script stays empty
        }
        QVERIFY(f->dialogs.failures.isEmpty());
        const QString other = toolfix::script(*f, "cc", standinCompiler({}, toolfix::cleanCode));
        // The menu choice and the file are queued in the order in which they are asked for:
        // choosing the entry opens the file dialog.
        f->dialogs.menu("Programm auswählen...");
        f->dialogs.openFile(other);
        f->window->tW_process_ShowContextMenu(at("Compilieren"));
        // The list holds one text in total, which shows that the menu has a single entry and that
        // the two other tree entries opened none.
        QCOMPARE(f->dialogs.menuTexts, QStringList{"Programm auswählen..."});
        QCOMPARE(f->dialogs.titles.last(), QString("Compiler auswählen"));
        QCOMPARE(f->window->compilerPath(), other);
        // The setting alone would not prove much; the version line in the output shows that the
        // chosen program was the one that ran.
        QCOMPARE(compile(), toolfix::cleanCode);
        QVERIFY(output().contains("Stand-in 1.0"));
    }
};

QTEST_MAIN(ToolsCheckTest)
#include "test_tools_check.moc"
