// An acceptance check of the outside tools started from the real window: the fitter's lines,
// states, progress and cancel, the programming decisions with every answer and the RAM test, and
// the simulation with its result. Every expected text is written out here.
#include "tools_check_fixture.h"

using namespace checkfix;

// Runs the fitter, programmer and simulator steps through the real main window and checks what the
// user, the caller and the diagnostic log get to see. QtTest calls init() and cleanup() around
// every data row, so each row starts with its own window behind f. A test typically creates a
// project, compiles it, swaps in a tool path or a prepared file, starts the step and then compares
// the result code, the output lines, the recorded dialogs and the device's flags. The order
// matters: fitting and simulating build on the compiled project, and the programming rows plant
// their file only after the fit.
class ToolRunsCheckTest : public ToolsCheckBase {
    Q_OBJECT

private slots:
    // The pointer type has to be known to the meta-object system before a QSignalSpy can store a
    // signal argument of that type.
    void initTestCase() { qRegisterMetaType<KDevice *>(); }
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // ---- fitting ----

    void fitting_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("mode");  // the stand-in's failure mode, or empty
        QTest::addColumn<bool>("fitted");
        // The text "<finish>" is no real output. It stands for the line holding "Fitter-Vorgang
        // beendet!" once finishLine() has rewritten it, while the crash row names its end line
        // literally.
        QTest::addColumn<QString>("endLine");
        QTest::newRow("detail") << 1 << "" << true << "<finish>";
        QTest::newRow("short") << 0 << "" << true << "<finish>";
        QTest::newRow("fails") << 1 << "fail" << false << "<finish>";
        QTest::newRow("crashes") << 1 << "crash" << false << "--- Fitter-Vorgang abgebrochen! ---";
    }
    // One body serves success, failure and crash: fitted and endLine carry the expected outcome,
    // and detail decides which extra lines must be present.
    void fitting()
    {
        QFETCH(int, detail);
        QFETCH(QString, mode);
        QFETCH(bool, fitted);
        QFETCH(QString, endLine);
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
        QCOMPARE(compile(), toolfix::cleanCode);
        f->window->setOutputDetail(detail);
        // The variable reaches the fitter through the inherited environment. It is set after the
        // compile and removed right after the fit, so that no other step or row sees the failure
        // mode.
        if (!mode.isEmpty())
            qputenv("VANTIX_STANDIN_FAIL", mode.toLatin1());
        const int code = fit();
        qunsetenv("VANTIX_STANDIN_FAIL");
        // Only the sign of the code counts here: zero or more means fitted, a negative value means
        // failure, and the device flag has to agree with it.
        QCOMPARE(code >= 0, fitted);
        QCOMPARE(dev->hasFlag(KDevice::FlagFitted), fitted);
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        // The fitting step shows its own run from the rule before the start line on.
        QStringList out = output();
        // Stepping back one line takes in the rule. Without a start line the index becomes -2,
        // mid() returns the whole list, and the comparison of the second line fails.
        out = out.mid(out.indexOf("--- Starte Fitter ... ---") - 1);
        // Guards the fixed positions 0 to 2 read below, since at() must not be called beyond the
        // end of the list.
        QVERIFY2(out.size() > 3, qPrintable(output().join('\n')));
        for (QString &line : out)
            line = finishLine(line, "Fitter-Vorgang beendet!");
        QCOMPARE(out.at(0), rule);
        QCOMPARE(out.at(1), QString("--- Starte Fitter ... ---"));
        const QString fitter = f->window->fitterPath();
        // In detail mode the command follows the start line. Otherwise the end line must follow at
        // once, which proves that nothing was printed in between.
        if (detail)
            QVERIFY2(out.at(2).startsWith("Kommando: " + fitter + " "), qPrintable(out.join('\n')));
        else
            QCOMPARE(out.at(2), endLine);
        // Has to hold before the index arithmetic below, because indexOf() would give -1 for a
        // line that is not there.
        QVERIFY(out.contains(endLine));
        QCOMPARE(out.at(out.indexOf(endLine) + 1), rule);
        // Reads as an implication: where the finish line is expected, the cancelled line must be
        // absent. The crash row passes through the second half of the condition.
        QVERIFY(!out.contains("--- Fitter-Vorgang abgebrochen! ---") || endLine != "<finish>");
        // Step lines are meant for the progress dialog, so none may show up in the text output.
        for (const QString &line : out)
            QVERIFY2(!line.contains("LUMOF: Step"), qPrintable(line));
        if (detail)
            QVERIFY(out.at(out.indexOf(endLine) - 1).startsWith("--- Exit-Code (Exit-Status): "));
        if (fitted) {
            // The end line is followed by its rule and then by the results heading, hence the
            // distance of 2. In the short row that is finish at 2, rule at 3, heading at 4 and the
            // report from 5 on.
            const int results = int(out.indexOf("--- Fitterresultate:  ---"));
            QCOMPARE(results, int(out.indexOf(endLine)) + 2);
            // Everything after the heading is compared with the whole report file, so an extra
            // line at the end would fail as well.
            QCOMPARE(out.mid(results + 1).join('\n'),
                     QString::fromUtf8(IdeFixture::readFile(f->path("p/a.fitlog"))));
            QVERIFY(f->dialogs.warnings.isEmpty());
        } else {
            QCOMPARE(f->dialogs.warnings.size(), 1);
        }
        const QString log = diagText();
        QVERIFY2(log.contains("F: Fitter-Aufrufargumente: "), qPrintable(log));
        // The fitter's own status (the stand-in fails with 1), not the step's result.
        QVERIFY2(log.contains(endLine == "<finish>"
                                  ? QString("F: Fitter-Vorgang mit Wert %1 beendet\n\n").arg(fitted ? 0 : 1)
                                  : QString("F: Fitter-Vorgang abgebrochen\n\n")),
                 qPrintable(log));
        f->dialogs.warnings.clear();
    }

    // A fitter that is not configured or not there: the rule and the framed line, no start.
    void fitterNotThere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("not configured") << "" << "*** Fehler: Fitter-Tool nicht angegeben! ***";
        QTest::newRow("missing") << "none" << "*** Fehler: Fitter-Tool nicht vorhanden! ***";
    }
    void fitterNotThere()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), toolfix::cleanCode);
        // An empty path is handed on unchanged, as it is the "not configured" case itself. The
        // other row becomes a path inside the fixture's directory at which this test creates no
        // file.
        f->window->setFitterPath(path.isEmpty() ? path : f->path(path));
        QCOMPARE(fit(), -1);
        QStringList out = output();
        QVERIFY(!out.contains("--- Starte Fitter ... ---"));
        // The framed error is the very last line: unlike a run that was started, this one gets no
        // closing rule.
        QCOMPARE(out.mid(out.size() - 2), (QStringList{rule, line}));
        QVERIFY(!dev->hasFlag(KDevice::FlagFitted));
        QCOMPARE(f->dialogs.warnings.size(), 1);
        f->dialogs.warnings.clear();
    }

    // Outside detail mode the fitter is told to be quiet ("-q" last); in detail mode not.
    void fitterArguments_data()
    {
        QTest::addColumn<int>("detail");
        QTest::newRow("detail") << 1;
        QTest::newRow("short") << 0;
    }
    void fitterArguments()
    {
        QFETCH(int, detail);
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), toolfix::cleanCode);
        const QString calls = f->path("fitcalls");
        // The script appends its arguments to a file, one per line, and closes each run with "==".
        // A version run thus leaves "-v" and "==", and several runs can be told apart afterwards.
        // Its last command is an echo, so it exits with 0 and the fit counts as successful.
        f->window->setFitterPath(toolfix::script(
            *f, "fitter", "for a in \"$@\"; do echo \"$a\"; done >> '" + calls.toUtf8() + "'\n"
                          "echo == >> '" + calls.toUtf8() + "'\n"));
        f->window->setOutputDetail(detail);
        QCOMPARE(fit(), 0);
        const QStringList runs = QString::fromUtf8(IdeFixture::readFile(calls)).split("==\n", Qt::SkipEmptyParts);
        QCOMPARE(runs.size(), detail ? 2 : 1);  // the version run first in detail mode
        if (detail)
            QCOMPARE(runs.first(), QString("-v\n"));
        // The last entry is the real fit in both modes. Comparing with !detail checks both
        // directions at once: "-q" must be at the end in short mode and must not be there in
        // detail mode.
        QCOMPARE(runs.last().endsWith("-q\n"), !detail);
        QVERIFY(!runs.last().contains("-v\n"));
    }

    // A progress line sets the dialog (and is not shown); Cancel ends the fit with the
    // cancelled line, never the finish line.
    void fitCancelled()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QCOMPARE(compile(), toolfix::cleanCode);
        // The version call answers and exits at once, while the real call stays busy long enough
        // to be cancelled. exec turns the shell into the sleep, so ending the process leaves no
        // child behind that would keep the output pipes open.
        f->window->setFitterPath(toolfix::script(
            *f, "fitter", "if [ \"$1\" = -v ]; then echo 'Fitter 9'; exit 0; fi\n"
                          "echo 'LUMOF: Step 3 of 7' >&2; echo 'placing' >&2; exec sleep 60\n"));
        // The action is triggered directly instead of through fit(), because the test has to act
        // while the run is still going. The spy must exist before the trigger, or an early signal
        // would be missed.
        QSignalSpy done(f->window.get(), &mywindow::fitFinished);
        f->ui()->m_actionFit->trigger();
        QProgressDialog *progress = nullptr;
        // The lookup is repeated until the dialog exists and is shown. The null check has to stand
        // first, as the early rounds may find nothing.
        QTRY_VERIFY((progress = f->window->findChild<QProgressDialog *>()) && progress->isVisible());
        QCOMPARE(progress->labelText(), QString("Fittervorgang..."));
        QVERIFY(!progress->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(progress->parentWidget(), f->window.get());
        // The tool's output arrives through the event loop, so the value has to be waited for.
        // "Step 3 of 7" must give value 3 and maximum 7.
        QTRY_COMPARE(progress->value(), 3);
        QCOMPARE(progress->maximum(), 7);
        // The script writes "placing" after the step line on the same stream. Once it is visible
        // the step line has been handled too, which gives the check for its absence below a
        // meaning.
        QTRY_VERIFY(output().contains("placing"));
        // The script says this only when called with -v, so the line shows that the version run
        // took place. No detail level is set here; the test relies on the window starting in
        // detail mode.
        QVERIFY(output().contains("Fitter 9"));
        QVERIFY(!f->ui()->tE_output->toPlainText().contains("LUMOF: Step"));
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Abbrechen"));
        cancel->click();
        // The signal may already have come during the click. wait() only reacts to a new emission
        // and would then run into its time limit, so the count is looked at first. The other spies
        // in this class are read in the same way.
        QVERIFY(done.size() == 1 || done.wait(runWaitMs));
        QCOMPARE(done.first().at(1).toInt(), -1);
        const QStringList out = output();
        QCOMPARE(out.at(out.size() - 2), QString("--- Fitter-Vorgang abgebrochen! ---"));
        QCOMPARE(out.last(), rule);
        QVERIFY(!f->ui()->tE_output->toPlainText().contains("Fitter-Vorgang beendet!"));
        QVERIFY(!dev->hasFlag(KDevice::FlagFitted));
        // The dialog may be deleted only on a later pass of the event loop, so its disappearance
        // is polled.
        QTRY_VERIFY(!f->window->findChild<QProgressDialog *>());
        f->dialogs.warnings.clear();
    }

    // ---- programming ----

    void programming_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("state");  // 1 current, 0 old, -1 missing
        QTest::addColumn<int>("answer"); // to the old-file question
        QTest::addColumn<bool>("programmed");
        // True if the planted file still has its old content at the end. That includes the abort
        // row, where nothing is programmed but the file is not replaced either.
        QTest::addColumn<bool>("oldFileUsed");
        // The number that plcGroup() must report for the type: 1 for KQ3, 6 for KQ4 and 2 for KQ7.
        // The log has to name the same number.
        QTest::addColumn<int>("group");
        QTest::newRow("XSVF current") << QByteArray("KQ3") << 1 << 0 << true << true << 1;
        QTest::newRow("XSVF old, use it") << QByteArray("KQ3") << 0 << int(QMessageBox::Yes) << true << true << 1;
        QTest::newRow("XSVF old, anew") << QByteArray("KQ3") << 0 << int(QMessageBox::No) << true << false << 1;
        QTest::newRow("XSVF old, abort") << QByteArray("KQ3") << 0 << int(QMessageBox::Abort) << false << true << 1;
        QTest::newRow("XSVF missing") << QByteArray("KQ4") << -1 << 0 << true << false << 6;
        QTest::newRow("BIN current") << QByteArray("KQ7") << 1 << 0 << true << true << 2;
        QTest::newRow("BIN old, use it") << QByteArray("KQ7") << 0 << int(QMessageBox::Yes) << true << true << 2;
        QTest::newRow("BIN missing") << QByteArray("KQ7") << -1 << 0 << true << false << 2;
    }
    // The state of the file decides whether a question comes up, and the answer decides whether
    // the old file is used, a new one is made or the run ends.
    void programming()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, state);
        QFETCH(int, answer);
        QFETCH(bool, programmed);
        QFETCH(bool, oldFileUsed);
        QFETCH(int, group);
        // The replacement works on a copy, so the shared source text stays as it is for the other
        // tests. For KQ3 it changes nothing.
        KDevice *dev = toolfix::project(*f, QByteArray(toolfix::cleanSource).replace("KQ3", type));
        QVERIFY(dev);
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
        QCOMPARE(compile(), toolfix::cleanCode);
        QVERIFY(fit() >= 0);
        const bool bin = type == "KQ7";
        const QString file = f->path(bin ? "p/a.bin" : "p/a.xsvf");
        // The file is planted after the fit, and its time is then shifted by 30 or -30, so that it
        // counts as current or old however quickly the steps ran. With state -1 no file is
        // planted.
        if (state >= 0) {
            IdeFixture::writeFile(file, "OLD FILE\n");
            setTime(file, state == 1 ? 30 : -30);
        }
        const QString word = bin ? "BIN" : "XSVF";
        // The answer must be queued before program(), because the question comes up inside that
        // call. The other rows expect no question and so queue nothing.
        if (state == 0)
            f->dialogs.answer(QMessageBox::StandardButton(answer));
        const int code = program();
        QCOMPARE(code == 0, programmed);
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        QCOMPARE(f->window->plcGroup(), group);
        if (state == 0) {
            QCOMPARE(f->dialogs.questions,
                     QStringList{"Programmierfile | Es wurde nicht neu übersetzt. Soll das alte "
                                 "Programmierfile (" + word + "-Datei) benutzt werden?"});
            // The first 36 characters cover exactly these two labels with their separator; any
            // further button is left out of the comparison. value(0) gives an empty string if no
            // dialog was recorded, so the check fails instead of asserting.
            QCOMPARE(f->dialogs.buttonLabels.value(0).left(36), QString("Alte Datei benutzen / Neu übersetzen"));
        } else {
            QVERIFY(f->dialogs.questions.isEmpty());
        }
        // The planted text serves as a marker: a newly generated file has other content, so
        // equality tells whether the old one survived.
        QCOMPARE(IdeFixture::readFile(file) == "OLD FILE\n", oldFileUsed);
        const QString log = diagText();
        // Lists the log texts in the order they must appear. Some are only the beginning of a
        // line, because what follows them is not part of the check.
        const QStringList expected = [&] {
            QStringList l{"P: Programmieren beginnt mit Setzen des Devices",
                          "P: Netinfo-Datei: ", "P: Gefilterter SPS-Typ: " + type + "\n",
                          QString("P: Festgestellte Gruppe: %1\n\n").arg(group),
                          "P: Programmieren wird mit Check der Programmdatei fortgesetzt\n"};
            if (state == 1)
                l << (bin ? "P: Bin-Datei ist bereit" : "P: XSVF-Datei ist bereit");
            else if (state == 0)
                l << (bin ? "P: Bin-Datei ist alt, Nachfrage, ob neu generiert werden soll"
                          : "P: Alte XSVF-Datei existiert, Nachfrage, ob neu übersetzt werden soll");
            else
                l << (bin ? "P: Bin-Datei existiert nicht, wird neu generiert"
                          : "P: XSVF-Datei existiert nicht, wird neu generiert");
            if (programmed)
                l << "P: Dialog zur Programmierung beginnt" << "P: Programmieren ist beendet";
            return l;
        }();
        // Each search starts behind the previous hit, so a text that is present but too early
        // counts as missing. Other log lines may stand in between.
        int at = 0;
        for (const QString &line : expected) {
            const int found = int(log.indexOf(line, at));
            QVERIFY2(found >= 0, qPrintable("missing in order: " + line + "\n" + log));
            at = found + int(line.size());
        }
        if (!programmed)  // Abort ends the run at once: no dialog, no end line
            QVERIFY(!log.contains("Dialog zur Programmierung beginnt") &&
                    !log.contains("Programmieren ist beendet"));
    }

    // A controller whose type is no known family passes the checks and ends without a dialog.
    void programmingUnknownFamily()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
        // The type is changed on the device itself, not in the source. Nothing is compiled or
        // fitted here, which is why the log must report the Netinfo file as absent, and yet the
        // run has to reach its end line.
        dev->plcType = "unknown";
        program();
        const QString log = diagText();
        QVERIFY2(log.contains("P: Programmieren ist beendet"), qPrintable(log));
        QVERIFY(!log.contains("Dialog zur Programmierung beginnt"));
        QVERIFY(log.contains("P: Netinfo-File existiert nicht!"));
        // -1 is the group of a type that belongs to no family.
        QCOMPARE(f->window->plcGroup(), -1);
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
    }

    // The test design: a KQ3 generates its ".rsvf" and loads it in test mode; a KQ7 gets the
    // information box and no tool runs.
    void ramTest_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("KQ3") << QByteArray("KQ3");
        QTest::newRow("KQ7") << QByteArray("KQ7");
    }
    void ramTest()
    {
        QFETCH(QByteArray, type);
        KDevice *dev = toolfix::project(*f, QByteArray(toolfix::cleanSource).replace("KQ3", type));
        QVERIFY(dev);
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
        QCOMPARE(compile(), toolfix::cleanCode);
        QVERIFY(fit() >= 0);
        QAction *ram = nullptr;
        // The action is found by its visible text, so renaming the menu entry makes the check
        // below fail.
        for (QAction *a : f->window->findChildren<QAction *>())
            if (a->text() == "Programm auf Steuerung testen")
                ram = a;
        QVERIFY(ram);
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        ram->trigger();
        // The box must have been recorded by the time trigger() returns, so this branch does not
        // wait for a signal.
        if (type == "KQ7") {
            QCOMPARE(f->dialogs.warnings,
                     QStringList{"Test Programm | Die Funktion Programm auf Steuerung testen steht "
                                 "aktuell für die KQ7, KQ7A, KQ7B und KQ7C nicht zur Verfügung!<br><br>"
                                 "Bitte wählen Sie Steuerung programmieren."});
            QVERIFY(!diagText().contains("Dialog zum Testen beginnt"));
            f->dialogs.warnings.clear();
        } else {
            QVERIFY(done.size() == 1 || done.wait(runWaitMs));
            QCOMPARE(done.first().at(1).toInt(), 0);
            QVERIFY(QFile::exists(f->path("p/a.rsvf")));
            const QString text = diagText();
            const int generated = int(text.indexOf("P: Programmierfile (Test) wird generiert\n"));
            const int chosen = int(text.indexOf("P: SPS wird fuer Test (KQ3-Familie) ausgewaehlt\n"));
            const int dialog = int(text.indexOf("Dialog zum Testen beginnt\n"));
            // The strict order also proves that all three texts exist: an absent one has index -1
            // and breaks one of the comparisons.
            QVERIFY2(generated >= 0 && generated < chosen && chosen < dialog, qPrintable(text));
            QVERIFY(f->dialogs.warnings.isEmpty());
        }
        // Polled, since the flag may be cleared only after the finished signal has been sent.
        QTRY_VERIFY(!dev->hasFlag(KDevice::FlagInProgress));
    }

    // ---- simulation ----

    void simulation()
    {
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        f->window->setSimulatorPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoSim"));
        QCOMPARE(compile(), toolfix::cleanCode);
        // Remembers how many lines the compile left, so that the simulation's own output can be
        // cut out below.
        const int before = int(output().size());
        // Created after the explicit compile, so it would only catch one started by the simulate
        // action.
        QSignalSpy compiled(f->window.get(), &mywindow::compileFinished);
        QSignalSpy done(f->window.get(), &mywindow::simulationFinished);
        f->ui()->m_actionSimulate->trigger();
        QVERIFY(done.size() == 1 || done.wait(runWaitMs));
        QCOMPARE(done.first().at(1).toInt(), 0);
        QVERIFY(compiled.isEmpty());  // already compiled: not compiled again
        const QStringList out = output().mid(before);
        QCOMPARE(out.at(0), QString("--- Starte Simulator ... ---"));
        // The command is compared character by character, including the two spaces after the
        // program name and the quotes around the paths.
        QCOMPARE(out.at(1), "Kommando: " VANTIX_STAGE_TOOLS "/LumoSim  -moffline -i\"" +
                                f->path("p/a_in.lua") + "\" -o\"" + f->path("p/a.vcd") + "\" \"" +
                                f->path("p/a.lua") + "\"");
        QCOMPARE(out.at(out.size() - 3), QString("--- ExitCode: Okay"));
        QCOMPARE(out.at(out.size() - 2), QString("--- Simulation beendet! ---"));
        QCOMPARE(out.last(), rule);
        // In a VCD file this keyword closes the declarations, so its presence shows that the
        // simulator got through the whole header.
        QVERIFY(IdeFixture::readFile(f->path("p/a.vcd")).contains("$enddefinitions"));
        QCOMPARE(dev->luaPath, f->path("p/a.lua"));
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));

        // Outside detail mode only the start and the end lines.
        f->window->setOutputDetail(0);
        const int second = int(output().size());
        f->ui()->m_actionSimulate->trigger();
        // The same spy goes on counting, so the second run is recognised by a size of 2 and its
        // result stands at index 1.
        QVERIFY(done.size() == 2 || done.wait(runWaitMs));
        QCOMPARE(done.at(1).at(1).toInt(), 0);
        QCOMPARE(output().mid(second),
                 (QStringList{"--- Starte Simulator ... ---", "--- Simulation beendet! ---", rule}));
    }

    // A simulator that is missing (only the framed line), fails with a status or crashes: the
    // failure box; a run that ended shows its status and the end lines.
    void simulatorFails_data()
    {
        QTest::addColumn<QString>("kind");
        // The lines the output must end with. Only as many lines as the row lists are compared, so
        // earlier output does not matter.
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("missing") << "missing"
                                 << QStringList{"*** Fehler: Simulatorprogramm nicht vorhanden! ***"};
        QTest::newRow("status 5") << "status"
                                  << QStringList{"sim says no", "--- ExitCode: Simulator Error (5)",
                                                 "--- Simulation beendet! ---", rule};
        // A run killed by a signal has no exit status of its own and is shown as -1, whereas the
        // row above shows the script's real status 5.
        QTest::newRow("crash") << "crash"
                               << QStringList{"sim says no", "--- ExitCode: Simulator Error (-1)",
                                              "--- Simulation beendet! ---", rule};
    }
    void simulatorFails()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, tail);
        KDevice *dev = toolfix::project(*f, toolfix::cleanSource);
        QVERIFY(dev);
        // Both scripts first write to the error stream, which checks that this text reaches the
        // output before the status line. For the crash the shell sends the signal to itself
        // through $$.
        f->window->setSimulatorPath(
            kind == "missing" ? f->path("none")
                              : toolfix::script(*f, "sim", "echo 'sim says no' >&2\n" +
                                                               QByteArray(kind == "crash" ? "kill -SEGV $$\n"
                                                                                          : "exit 5\n")));
        QCOMPARE(compile(), toolfix::cleanCode);
        QSignalSpy done(f->window.get(), &mywindow::simulationFinished);
        f->ui()->m_actionSimulate->trigger();
        QVERIFY(done.size() == 1 || done.wait(runWaitMs));
        // The signal reports -1 for all three kinds; the status 5 appears only in the output text.
        QCOMPARE(done.first().at(1).toInt(), -1);
        const QStringList out = output();
        QCOMPARE(out.mid(out.size() - tail.size()), tail);
        QCOMPARE(f->dialogs.warnings, QStringList{"ST Simulator | Die Simulation war fehlerhaft!"});
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
        f->dialogs.warnings.clear();
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and must be complete at that
// point.
QTEST_MAIN(ToolRunsCheckTest)
#include "test_tools_check_runs.moc"
