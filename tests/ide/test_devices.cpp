// Controller model: naming, parse and header, file names, save, import, clean, remove.
#include <QDate>

#include "ide_fixture.h"
#include "plc_types.h"
#include "text_file.h"

using NetList = QStringList;  // "name:type:width" per record

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// Limits the size of files this process writes while it lives; writes beyond fail with EFBIG.
struct FileSizeLimit {
    // Taken before the limit changes; the destructor writes it back whole, so it must hold the
    // process's real values and not the lowered ones.
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
    // The limit covers the whole process, not one file or thread, so an instance should live just
    // around the writes that are meant to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the oversized
        // write returns an error that the code under test can report.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved values keeps the hard limit as it was. Only the soft limit
        // drops, and an unprivileged process may raise that again up to the hard one.
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, while the signal is still ignored. In the reverse order a
        // write between the two calls could end the test process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};
#endif

// Flattens the variables to strings in list order, so one comparison checks names, types, widths
// and order, and a mismatch prints readably. A UDINT named a becomes "a:UDINT:32"; an entry with
// no type and width 0 becomes "in1::0".
static NetList records(const std::vector<std::unique_ptr<NetVar>> &list)
{
    NetList out;
    for (const auto &v : list)
        out << v->name + ":" + v->type + ":" + QString::number(v->width);
    return out;
}

// Qt Test calls the private slots one by one, with init and cleanup around each test function and
// each data row. Tests therefore share no controllers, files or queued dialog answers. Answers are
// queued on f->dialogs before the call that opens the dialog, since that call does not return
// until the dialog is settled.
class TestDevices : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    // Both files must exist before openProject reads the folder. The project file holds just "x"
    // and does not name the source, so the controller at index 0 comes from the source file
    // itself.
    KDevice *projectWithSource(const QByteArray &text, const QString &file = "a.lqs")
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/" + file), text);
        f->openProject(f->path("p"), "p.prj");
        return f->device(0);
    }

private slots:
    // A new fixture for each run also restarts the numbering, which is why tests can count on
    // SPS_01 as the first name.
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        // Needs the living fixture, so it comes before the reset that destroys it.
        f->checkDialogsAnswered();
        f.reset();
    }

    void namesCountFromLargestNumber()
    {
        f->newProject(f->path("p"));
        // Gives SPS_01, SPS_02 and SPS_03 at indexes 0 to 2.
        for (int i = 0; i < 3; ++i)
            f->window->add_newDeviceSlot();
        QCOMPARE(f->device(2)->name(), QString("SPS_03"));
        QCOMPARE(f->device(0)->typeItem->text(0), QString("Typ: KQ3"));
        QCOMPARE(f->device(0)->sourceItem->text(0), QString("Öffne *neu*"));
        f->window->remDevice(f->device(2));  // never saved: no file question
        // SPS_02 is left and moves to index 0, so the next controller lands at index 1. A number
        // taken from the count of controllers would be 1 + 1 = 2 and give SPS_02 twice.
        f->window->remDevice(f->device(0));
        f->window->add_newDeviceSlot();
        QCOMPARE(f->device(1)->name(), QString("SPS_03"));  // SPS_02 remains: 2 + 1
        QVERIFY(f->ui()->tB_remDevice->isEnabled());
    }

    // Each row pairs a source text with what parse() must find in it. SPS_01 and KQ3 in the
    // expected columns are the values a new controller already has, so they show that the text set
    // nothing.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("program");
        QTest::addColumn<NetList>("outputs");
        QTest::addColumn<NetList>("inputs");
        // VAR_GLOBAL entries become outputs. The untyped b counts as BOOL with width 1 and does
        // not take over the UDINT of the entry before it.
        QTest::newRow("widths") << "PROGRAM main\nPLC_NAME = \"Mixer\";\nPLC_TYPE = \"KQ7A\";\n"
                                   "VAR_GLOBAL\n a : UDINT; b; c : USINT;\nEND_VAR;\n"
                                << "Mixer" << "KQ7A" << "main"
                                << NetList{"a:UDINT:32", "b:BOOL:1", "c:USINT:8"} << NetList{};
        // A type outside the known list is stored as "unknown", it does not fall back to the KQ3
        // the controller had.
        QTest::newRow("unknown type") << "PROGRAM x\nPLC_TYPE = \"ZZ9\";\n" << "SPS_01" << "unknown"
                                      << "x" << NetList{} << NetList{};
        // Header lines count only with a PROGRAM line. The text says Other and KQ4, yet name and
        // type stay as they were and the program name is empty.
        QTest::newRow("no PROGRAM line") << "PLC_NAME = \"Other\";\nPLC_TYPE = \"KQ4\";\n"
                                         << "SPS_01" << "KQ3" << "" << NetList{} << NetList{};
        // A PLC_NAME inside a comment is skipped, while a comment in front of the real one on the
        // same line does not hide it. In "x, y : INT := 5" both names get INT and the start value
        // is dropped, as is the address after AT. Inputs from VAR_EXTERNAL carry neither type nor
        // width, even where the text gives one: "in2 : BOOL" yields "in2::0".
        QTest::newRow("comments and name lists")
            << "(* PLC_NAME = \"Fake\"; *)\nPROGRAM m\n(* note *)PLC_NAME = \"Real\";\n"
               "VAR_GLOBAL\n x, y : INT := 5; (* out *)\n w : DWORD; z := 1; k AT %Q1 : BYTE;\nEND_VAR;\n"
               "VAR_EXTERNAL\n in1; in2 : BOOL;\nEND_VAR;\n"
            << "Real" << "KQ3" << "m" << NetList{"x:INT:16", "y:INT:16", "w:DWORD:32", "z:BOOL:1", "k:BYTE:8"}
            << NetList{"in1::0", "in2::0"};
        // The EXTERN forms feed the same two lists: VAR_OUTPUT acts like VAR_GLOBAL and VAR_INPUT
        // like VAR_EXTERNAL.
        QTest::newRow("extern blocks")
            << "PROGRAM m\nEXTERN VAR_OUTPUT\n s : SINT;\nEND_VAR;\nEXTERN VAR_INPUT\n r;\nEND_VAR;\n"
            << "SPS_01" << "KQ3" << "m" << NetList{"s:SINT:8"} << NetList{"r::0"};
    }
    void parse()
    {
        QFETCH(QString, text);
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        // Set directly, with no editor open, so parse() has just this text to work from.
        dev->sourceText = text;
        dev->parse();
        QTEST(dev->name(), "name");
        QTEST(dev->plcType, "type");
        QTEST(dev->programName, "program");
        QTEST(records(dev->outputs), "outputs");
        QTEST(records(dev->inputs), "inputs");
        // Each output must point back to the controller that declares it.
        for (const auto &v : dev->outputs)
            QCOMPARE(v->owner, dev);
    }

    void templateParsesBack()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        const QString t = dev->makeTemplate();
        QVERIFY(t.startsWith("(* *********************************** *)\n(* Generated ST-File by VANTIX 5     *)\n"));
        QVERIFY(t.contains("\nPROGRAM neu\n\tPLC_NAME = \"SPS_01\";\n\tPLC_TYPE = \"KQ3\";\n\n\tVAR_COMM = TRUE;\n"));
        QVERIFY(t.endsWith("AUSGANG := EINGANG;\n\nEND_PROGRAM;\n"));
        dev->sourceText = t;
        dev->parse();
        QCOMPARE(dev->programName, QString("neu"));
        // The template does declare EINGANG and AUSGANG, but in plain VAR_INPUT and VAR_OUTPUT
        // blocks. Those are local; without EXTERN they must not show up as network variables.
        QVERIFY(dev->outputs.empty() && dev->inputs.empty());
    }

    // The whole template of a new controller, line by line.
    void templateIsExact()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        const QString rule = "(* *********************************** *)";
        // The update line carries the current day, so the expected text is built at run time
        // instead of being a fixed string.
        const QStringList expected = {
            rule, "(* Generated ST-File by VANTIX 5     *)", rule, "",
            "Last Update: " + QDate::currentDate().toString("dd.MM.yyyy"), "",
            "PROGRAM neu", "\tPLC_NAME = \"SPS_01\";", "\tPLC_TYPE = \"KQ3\";",
            "", "\tVAR_COMM = TRUE;", "\tVAR_COMM_CYCLE = 200;", "", "",
            rule, "(* *** generated list of variables *** *)", rule,
            "(* local *)", "VAR_INPUT", "\tEINGANG;", "END_VAR;", "",
            "VAR_OUTPUT", "\tAUSGANG;", "END_VAR;", "",
            "VAR", "END_VAR;", "",
            "(* external/network based *)", "VAR_EXTERNAL", "(* Input from network *)", "END_VAR;", "",
            "VAR_GLOBAL", "(* Output to network *)", "END_VAR;", "",
            rule, "(* *** logic part *** *)", rule,
            "AUSGANG := EINGANG;", "", "END_PROGRAM;"};
        // join puts line ends only between the entries; the last one after END_PROGRAM is added by
        // hand.
        QCOMPARE(f->device(0)->makeTemplate(), expected.join('\n') + '\n');
    }

    void applyHeader()
    {
        // The type line is written without blanks around the equals sign on purpose. The rewritten
        // line has them, while its indentation and the lines around it stay untouched.
        const QString text = "(* x *)\nPROGRAM p\n  PLC_NAME = \"Old\";\n  PLC_TYPE=\"KQ3\";\nEND_PROGRAM;\n";
        QCOMPARE(KDevice::applyHeader(text, "Neu", "KQ7"),
                 QString("(* x *)\nPROGRAM p\n  PLC_NAME = \"Neu\";\n  PLC_TYPE = \"KQ7\";\nEND_PROGRAM;\n"));
        // Without a PROGRAM line the text comes back unchanged, in step with parse(), which
        // ignores such header lines too.
        const QString noProgram = "PLC_NAME = \"Old\";\nPLC_TYPE = \"KQ3\";\n";
        QCOMPARE(KDevice::applyHeader(noProgram, "Neu", "KQ7"), noProgram);
    }

    void typeWidthsAndFamilies()
    {
        const std::pair<const char *, int> widths[] = {{"DWORD", 32}, {"UDINT", 32}, {"BYTE", 8}, {"USINT", 8},
                                                       {"WORD", 16},  {"UINT", 16},  {"BOOL", 1}, {"BIT", 1}};
        for (const auto &[type, width] : widths)
            QCOMPARE(plc::typeWidth(type), width);
        // A fixed count: adding or dropping a controller type has to be matched here.
        QCOMPARE(plc::typeList().size(), 19);
        QVERIFY(plc::isKQ3Family("KQ3M") && plc::isKQ4Family("KQ4P") && plc::isKQ7Family("KQ7E"));
        QVERIFY(!plc::isKQ7Family("KQ3"));
        for (const char *legacy : {"RL1", "RL2", "RL1_E", "RL2_E", "RL2_KQ1", "RL2_KQ1E"})
            QVERIFY(plc::isKnownType(legacy) && plc::isLegacyFamily(legacy));
        // RL3 shows that the legacy test goes by the listed names and does not accept just
        // anything that starts with RL.
        QVERIFY(!plc::isLegacyFamily("KQ3") && !plc::isLegacyFamily("RL3"));
        // The group is wider than the type: KQ7C belongs to the group named KQ7BC. Number 0 below
        // is the answer for a type that is in no group.
        QCOMPARE(plc::groupOf("KQ7C").number, 4);
        QCOMPARE(plc::groupOf("KQ7C").name, QString("KQ7BC"));
        QCOMPARE(plc::groupOf("KQ3M").number, 7);
        QCOMPARE(plc::groupOf("XYZ").number, 0);
    }

    // Result names never name the source itself, and only the final extension is replaced.
    void derivedNames()
    {
        QCOMPARE(plc::derivedPath("/w/a.lqs", ".err"), QString("/w/a.err"));
        // The extension is matched without regard to case, here and in numberedName, which also
        // keeps the original spelling.
        QCOMPARE(plc::derivedPath("/w/A.LQS", ".err"), QString("/w/A.err"));
        // The folder is called x.lqs as well. Replacing the first match instead of the final
        // extension would point the result into another folder.
        QCOMPARE(plc::derivedPath("/w/x.lqs/a.lqs", "_in.lua"), QString("/w/x.lqs/a_in.lua"));
        QCOMPARE(plc::derivedPath("/w/motor", ".err"), QString("/w/motor.err"));
        // The number is appended to the whole base name, an earlier number is not counted up: x_1
        // with 2 gives x_1_2, not x_2.
        QCOMPARE(plc::numberedName("x_1.lqs", 2), QString("x_1_2.lqs"));
        QCOMPARE(plc::numberedName("X.LQS", 1), QString("X_1.LQS"));
        QCOMPARE(plc::numberedName("motor", 1), QString("motor_1"));
    }

    void cleanDeletesResultsOnly()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"), "a.lqs");
        // Uses the program's own list, so an extension added there is covered without a change
        // here. The .bin file is written apart from it because cleaning has to spare it.
        for (const QString &ext : plc::cleanableExtensions())
            IdeFixture::writeFile(f->path("p/a" + ext), "r");
        IdeFixture::writeFile(f->path("p/a.bin"), "keep");
        // The files were written behind the controller's back; its flags follow the disk only
        // after this refresh.
        dev->updateFileStates();
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        f->window->makeClean(dev);
        for (const QString &ext : plc::cleanableExtensions())
            QVERIFY2(!QFileInfo::exists(f->path("p/a" + ext)), qPrintable(ext));
        QVERIFY(QFileInfo::exists(f->path("p/a.lqs")));
        QVERIFY(QFileInfo::exists(f->path("p/a.bin")));
        // No refresh is called here, so makeClean has to bring the flags up to date itself.
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(dev->hasFlag(KDevice::FlagBin));
        QVERIFY(f->ui()->dW_Errors->isHidden());

        // A source without ".lqs" keeps itself: its results are named by appending.
        IdeFixture::writeFile(f->path("p/motor"), "src");
        IdeFixture::writeFile(f->path("p/motor.err"), "r");
        dev->setFile(f->path("p/motor"));
        f->window->makeClean(dev);
        QCOMPARE(IdeFixture::readFile(f->path("p/motor")), QByteArray("src"));
        QVERIFY(!QFileInfo::exists(f->path("p/motor.err")));
    }

    void saveNewControllerAddsExtension()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        // The page opens at index 1, as index 0 is the page that remains when no source is open.
        f->window->showCEditor(dev);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("SPS_01: *neu*"));
        // A controller without a file counts as unsaved from the start, even before the first
        // keystroke.
        QVERIFY(dev->editor->unsaved);
        // Chosen without an extension; the save has to add ".lqs" and bind the controller to that
        // longer name.
        f->dialogs.saveFile(f->path("p/motor"));
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(f->dialogs.titles.last(), QString("LQS-Text speichern (PLC_NAME: SPS_01 , PROGRAMM=neu)"));
        QCOMPARE(dev->sourcePath(), QDir::toNativeSeparators(f->path("p/motor.lqs")));
        QVERIFY(IdeFixture::readFile(f->path("p/motor.lqs")).contains("PLC_NAME = \"SPS_01\";"));
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("SPS_01: motor.lqs"));
        QCOMPARE(dev->sourceItem->text(0), QString("Öffne motor.lqs"));
        QVERIFY(!dev->editor->unsaved);

        // Save as writes a copy; the controller stays bound to its file.
        f->dialogs.saveFile(f->path("p/kopie.lqs"));
        QVERIFY(f->window->saveSTas(dev));
        QVERIFY(QFileInfo::exists(f->path("p/kopie.lqs")));
        QCOMPARE(dev->fileName(), QString("motor.lqs"));

        // No file chosen: nothing written, the text stays.
        f->window->add_newDeviceSlot();
        // An empty path is what a cancelled file dialog returns. The save then reports false, so a
        // caller can tell that nothing was stored.
        f->dialogs.saveFile(QString());
        QVERIFY(!f->window->saveSTDevice(f->device(1)));
        QCOMPARE(f->dialogs.warnings.last(),
                 QString("LQS-Text speichern | Fehler: Keine Datei gewählt! ST-Änderungen nicht gespeichert!"));
    }

    // Bytes that are not UTF-8 and CR LF line ends come back unchanged.
    void foreignBytesSurviveSave()
    {
        // The byte E4 followed by "h" is not valid UTF-8, so the file has to be read one character
        // per byte. E4 then becomes "ä" and the name reads "Mähe".
        const QByteArray original = "PROGRAM p\r\n\tPLC_NAME = \"M\xE4he\";\r\n(* \xFC\xDF *)\r\n";
        KDevice *dev = projectWithSource(original);
        QCOMPARE(dev->name(), QString::fromUtf8("M\xC3\xA4he"));
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* neu *)");
        QVERIFY(f->window->saveSTDevice(dev));
        // The original ends with a line end and appendPlainText starts a new paragraph, hence the
        // blank line in between. The new line end is CR LF as well, as in the rest of the file.
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), original + "\r\n(* neu *)");

        QString text;
        TextFormat format;
        IdeFixture::writeFile(f->path("u.txt"), "gr\xC3\xBC\xC3\x9F\n");
        QVERIFY(readTextFile(f->path("u.txt"), text, format));
        QVERIFY(!format.bytewise && !format.crlf);
        QCOMPARE(text, QString::fromUtf8("gr\xC3\xBC\xC3\x9F\n"));
        // The folder "none" does not exist; the write must return false and not create it.
        QVERIFY(!writeTextFile(f->path("none/u.txt"), text, format));
        // A lead byte that announces a second byte, with the text ending right there.
        QVERIFY(!isValidUtf8("\xC3"));
        QVERIFY(!isValidUtf8("\xED\xA0\x80"));  // surrogate
        QVERIFY(isValidUtf8("\xF0\x9F\x98\x80"));
    }

    // Characters the editor would rewrite (no-break space, line separator) and a byte-order
    // mark come back byte for byte after an edit and a save.
    void unusualCharactersSurviveSave_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFPROGRAM p\n(* x *)");
        // The literal is split because a hex escape takes every hex digit that follows; joined,
        // the "b" would become part of the escape.
        QTest::newRow("utf-8 no-break space") << QByteArray("PROGRAM p\n(* a\xC2\xA0" "b *)");
        QTest::newRow("utf-8 line separator") << QByteArray("PROGRAM p\n(* a\xE2\x80\xA8" "b *)");
        QTest::newRow("8-bit no-break space") << QByteArray("PROGRAM p\n(* M\xE4he\xA0\xFC *)");
        QTest::newRow("byte-order mark and CR LF") << QByteArray("\xEF\xBB\xBFPROGRAM p\r\n(* \xC2\xA0 *)");
    }
    void unusualCharactersSurviveSave()
    {
        QFETCH(QByteArray, original);
        KDevice *dev = projectWithSource(original);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* neu *)");
        QVERIFY(f->window->saveSTDevice(dev));
        // The appended line must use the file's own line end. None of the originals ends with one,
        // so exactly one stands before the new text.
        const QByteArray lineEnd = original.contains("\r\n") ? "\r\n" : "\n";
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), original + lineEnd + "(* neu *)");

        // Saved without an editor (as Save All does for a closed page) nothing changes either.
        f->window->tabW_closeRequestedSlot(1);
        QVERIFY(!dev->editor);
        // With the page closed the text comes from the controller and not from an editor, so its
        // special characters must have survived the closing too.
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), original + lineEnd + "(* neu *)");
    }

    // A refused move into the deleted-controllers folder keeps the controller and its files.
    void removeWhoseMoveFailsKeepsController()
    {
        const QByteArray text = IdeFixture::source("X", "KQ3");
        KDevice *dev = projectWithSource(text, "x.lqs");
        // A plain file takes the folder's name, so the folder cannot be created and the move has
        // to fail.
        IdeFixture::writeFile(f->path("p/geloeschte_Steuerungen"), "a file, not a folder");
        IdeFixture::writeFile(f->path("p/x.bin"), "b");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->remDevice(dev);
        QCOMPARE(f->window->devices().size(), 1);
        QCOMPARE(IdeFixture::readFile(f->path("p/x.lqs")), text);
        // The result files may go only after the source has been moved; deleting them first would
        // lose x.bin although the controller stays.
        QVERIFY(QFileInfo::exists(f->path("p/x.bin")));
        const QString path = QDir::toNativeSeparators(f->path("p/x.lqs"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Steuerung löschen | FEHLER: Die ST-Datei\n\n >>> " + path +
                                                  " <<<\n\nkonnte nicht verschoben werden!"});

        // The project folder has vanished: it is not created again, the controller stays.
        QVERIFY(QDir(f->path("p")).removeRecursively());
        f->dialogs.answer(QMessageBox::Yes);
        f->window->remDevice(dev);
        QCOMPARE(f->window->devices().size(), 1);
        // Creating the deleted-controllers folder with all its parents would bring the project
        // folder back, which this rules out.
        QVERIFY(!QFileInfo::exists(f->path("p")));
        QCOMPARE(f->dialogs.warnings.size(), 2);

        // Keeping the file drops the controller.
        f->dialogs.answer(QMessageBox::No);
        f->window->remDevice(dev);
        QVERIFY(f->window->devices().isEmpty());
    }

    // Two controllers never share one source file: saving onto the other's file is refused.
    void saveOntoAnotherControllersFileIsRefused()
    {
        const QByteArray text = IdeFixture::source("A", "KQ3");
        projectWithSource(text);
        f->window->add_newDeviceSlot();
        KDevice *fresh = f->device(1);
        f->window->showCEditor(fresh);
        const QString other = QDir::toNativeSeparators(f->path("p/a.lqs"));
        const QString refused = "LQS-Text speichern | FEHLER: Die ST-Datei\n\n >>> " + other +
                                " <<<\n\ngehört bereits zur Steuerung A!";
        f->dialogs.saveFile(f->path("p/a.lqs"));
        QVERIFY(!f->window->saveSTDevice(fresh));
        QCOMPARE(f->dialogs.warnings, QStringList{refused});
        // A refused save must not bind the new controller to the path, or both would write to
        // a.lqs from then on.
        QVERIFY(fresh->sourcePath().isEmpty());
        QVERIFY(fresh->editor->unsaved);
        f->dialogs.saveFile(f->path("p/a.lqs"));
        QVERIFY(!f->window->saveSTas(fresh));
        QCOMPARE(f->dialogs.warnings.last(), refused);
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), text);

        // Its own file and a free name are fine.
        f->dialogs.saveFile(f->path("p/b.lqs"));
        QVERIFY(f->window->saveSTDevice(fresh));
        // The check is about other controllers' files, so "save as" onto the controller's own file
        // passes without a warning.
        f->dialogs.saveFile(f->path("p/b.lqs"));
        QVERIFY(f->window->saveSTas(fresh));
        QCOMPARE(f->dialogs.warnings.size(), 2);
    }

#ifdef Q_OS_UNIX
    // A write that runs out of room (here: a file-size limit, as on a full disk) reports the
    // failure and leaves the old file and the editor's text as they were.
    void failedWriteKeepsOldFile()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        f->window->showCEditor(dev);
        // 64 KiB against a limit of 4096 bytes, so both writes fail no matter how short the rest
        // of the text is.
        const QString big = QString(64 * 1024, 'x');
        dev->editor->appendPlainText(big);
        f->ui()->pTE_projDesc->appendPlainText(big);
        {
            // The inner block lifts the limit before the checks, so it holds for the two saves
            // alone.
            FileSizeLimit limit(4096);
            QVERIFY(!f->window->saveSTDevice(dev));
            QVERIFY(!f->window->ProjectInfo_save());
        }
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), QByteArray("x\n"));
        QVERIFY(editorText(dev->editor).endsWith(big));
        QVERIFY(dev->editor->unsaved);
        QCOMPARE(f->dialogs.warnings.size(), 2);
        QVERIFY(f->dialogs.warnings[0].contains("konnte nicht geschrieben werden!"));
        QVERIFY(f->dialogs.warnings[1].startsWith("Projektinfo speichern | "));
        // The two are p.prj and a.lqs. Hidden files are listed too, because a leftover temporary
        // file could be one.
        QVERIFY(QDir(f->path("p")).entryList(QDir::Files | QDir::Hidden).size() == 2);  // no stray temporary file
    }
#endif

    // "No" before a tool run: the tool gets the saved file, the page keeps the user's text.
    void saveChangesNoKeepsEdits()
    {
        const QByteArray onDisk = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(onDisk);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* unsaved *)");
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        f->dialogs.answer(QMessageBox::No);
        // True means the caller may go on with its run, not that something was saved: after "No"
        // the file and the edits both stay as they are.
        QVERIFY(f->window->saveChanges(dev));
        QCOMPARE(f->dialogs.questions.last(), QString("Struktuierter Text verändert | Sollen die Änderungen am "
                                                      "Strukturierten Text gespeichert werden?"));
        QVERIFY(dev->editor->toPlainText().contains("(* unsaved *)"));
        QVERIFY(dev->editor->unsaved);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), onDisk);
        QCOMPARE(f->window->findChanges(), 1);

        f->dialogs.answer(QMessageBox::Yes);
        QVERIFY(f->window->saveChanges(dev));
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* unsaved *)"));
        QVERIFY(!dev->editor->unsaved);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs"));
    }

    void importReplacesOrKeepsFile()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        QDir().mkpath(f->path("unlesbar.lqs"));  // exists, but cannot be read as a file
        f->dialogs.openFile(f->path("unlesbar.lqs"));
        f->dialogs.answer(QMessageBox::Yes);
        f->window->importInto(dev, false);
        // The chosen file must prove readable before the old one is touched, even though the user
        // agreed to replace it.
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(f->dialogs.warnings[0].contains("konnte nicht geöffnet werden!"));
        QVERIFY(!dev->hasFlag(KDevice::FlagChanged));

        f->dialogs.openFile(f->path("fehlt.lqs"));
        f->window->importInto(dev, false);
        QCOMPARE(f->dialogs.warnings.size(), 2);

        const QByteArray other = IdeFixture::source("B", "KQ4");
        IdeFixture::writeFile(f->path("b.lqs"), other);
        f->dialogs.openFile(f->path("b.lqs"));
        f->dialogs.answer(QMessageBox::Yes);
        f->window->importInto(dev, true);
        // The import replaces the content but not the binding: the controller still uses a.lqs,
        // while name and type now come from the imported header.
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), other);
        QCOMPARE(dev->name(), QString("B"));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ4"));
        QVERIFY(dev->hasFlag(KDevice::FlagChanged));
        QVERIFY(!dev->isBusy());
    }

    // An import asked for while a tool run holds the controller is ignored and leaves the
    // run's in-progress flag alone.
    void importIgnoredWhileBusy()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        // Stands in for a running tool, as no tool is started here.
        dev->setFlag(KDevice::FlagInProgress);
        f->dialogs.menu("Datei importieren...");
        f->window->showItemMenu(dev, QPoint());
        QVERIFY(dev->hasFlag(KDevice::FlagInProgress));
        // The request has to end before the file dialog opens, so no file is scripted for it.
        QVERIFY(!f->dialogs.titles.contains("LQS-Text laden"));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);
        // The flag was set by hand and no run will clear it, so the test does it before the
        // fixture is taken down.
        dev->clearFlag(KDevice::FlagInProgress);
    }

    void renameAndRetypeRewriteHeader()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->dialogs.menu("Umbenennen");
        f->dialogs.text("Förderband");
        f->window->showItemMenu(dev, QPoint());
        QCOMPARE(f->dialogs.menuTexts, (QStringList{"Datei importieren...", "Umbenennen", "-", "Bereinigen", "-", "Löschen"}));
        QCOMPARE(f->dialogs.titles.last(), QString("Neuer Gerätename | Alter Name: A | A"));
        // Renaming opens the page and changes the header in its text. The file follows with the
        // next save, which the star in the tab title shows.
        QVERIFY(dev->editor);
        QVERIFY(dev->editor->toPlainText().contains("PLC_NAME = \"Förderband\";"));
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("Förderband: a.lqs *"));
        QVERIFY(dev->hasFlag(KDevice::FlagChanged));

        f->dialogs.menu("KQ7D");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->showItemMenu(dev->typeItem, QPoint());
        QCOMPARE(f->dialogs.questions.last(),
                 QString("Typ ändern | Soll der Steuerungstyp wirklich geändert werden?\n\n  KQ3 -> KQ7D"));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ7D"));
        QVERIFY(dev->editor->toPlainText().contains("PLC_TYPE = \"KQ7D\";"));

        // A quote would break the PLC_NAME line.
        f->dialogs.text("a\"b");
        // The name is refused with a warning and the old one stays in force.
        f->window->renameDevice(dev);
        QCOMPARE(dev->name(), QString("Förderband"));
        QCOMPARE(f->dialogs.warnings.size(), 1);
    }

    void removeMovesSourceToDeletedFolder()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("X", "KQ3"), "x.lqs");
        // Both x.lqs and x_1.lqs are taken in the target folder. The first attempt gives x_1.lqs,
        // and the second puts its number behind that name, which leads to x_1_2.lqs. Neither older
        // file may be overwritten.
        IdeFixture::writeFile(f->path("p/geloeschte_Steuerungen/x.lqs"), "1");
        IdeFixture::writeFile(f->path("p/geloeschte_Steuerungen/x_1.lqs"), "2");
        IdeFixture::writeFile(f->path("p/x.bin"), "b");
        IdeFixture::writeFile(f->path("p/x.err"), "e");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->remDevice(dev);
        const QString path = QDir::toNativeSeparators(f->path("p/x.lqs"));
        QCOMPARE(f->dialogs.questions, QStringList{"Steuerung löschen | Soll auch die ST-Datei aus dem "
                                                   "Projektordner entfernt werden?\n\n>>> " + path + " <<<"});
        QCOMPARE(IdeFixture::readFile(f->path("p/geloeschte_Steuerungen/x_1_2.lqs")), IdeFixture::source("X", "KQ3"));
        QVERIFY(!QFileInfo::exists(f->path("p/x.lqs")));
        // Removal deletes the .bin but leaves the .err in place, so it is not the same as
        // cleaning, which does the reverse.
        QVERIFY(!QFileInfo::exists(f->path("p/x.bin")));
        QVERIFY(QFileInfo::exists(f->path("p/x.err")));
        QVERIFY(f->window->devices().isEmpty());
        QVERIFY(!f->ui()->tB_remDevice->isEnabled());
        // The current controller must be cleared along with the list, or it would still refer to
        // the removed one.
        QVERIFY(!f->window->currentDevice());
    }

    // Closing a page with "No" drops its edits; the file's text comes back.
    void closePageWithNoReloadsFile()
    {
        const QByteArray onDisk = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(onDisk);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* weg *)");
        f->dialogs.answer(QMessageBox::No);
        f->window->tabW_closeRequestedSlot(1);
        QVERIFY(!dev->editor);
        QCOMPARE(f->ui()->tabWidget->count(), 1);
        // Later saves without a page write sourceText, so edits left in it would reach the file
        // after all.
        QCOMPARE(dev->sourceText, QString::fromUtf8(onDisk));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// below; without it the Q_OBJECT class does not link.
QTEST_MAIN(TestDevices)
#include "test_devices.moc"
