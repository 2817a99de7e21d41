// The programming flow driven through the real window with the staged programming stand-ins
// (generators and programming dialog) in the installation's tools folder: a current file goes
// straight to the dialog, an old one asks first, a missing one is generated; generators and
// dialogs that fail, crash or are missing; the group read from the network information; the
// RAM test; the process icon; the busy mark; and the whole cycle from compile to programming.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

#include "ide_fixture.h"
#include "plc_types.h"

namespace {

constexpr int runWaitMs = 60000;

const QString stageTools = QStringLiteral(VANTIX_STAGE_TOOLS);
const QStringList stagedTools = {"LumoCompile", "LumoFit", "LumoSvf", "LumoXsvf", "LumoProm",
                                 "LumoProgrammer"};

const QByteArray cleanSource = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT;\n  m : INT;\n"
                               "END_VAR;\nn := 5;\nm := n;\nEND_PROGRAM\n";

const QString iconRed = QStringLiteral(":/Torvane/Images/TorvaneIcons/roterProzeskreis.png");
const QString iconYellow = QStringLiteral(":/Torvane/Images/TorvaneIcons/gelberProzesspfeil.png");
const QString iconGreen = QStringLiteral(":/Torvane/Images/TorvaneIcons/grünerProzeeskreis.png");

void setAge(const QString &path, int secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                             QFileDevice::FileModificationTime));
}

}  // namespace

Q_DECLARE_METATYPE(KDevice *)

class ProgramTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;

    // A project with one controller "a" of the type, its source an hour old and its fitted
    // design and network information beside it, now.
    KDevice *project(const QByteArray &type)
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("a", type));
        setAge(f->path("p/a.lqs"), 3600);
        IdeFixture::writeFile(f->path("p/a.bit"), "BIT 42\n");
        IdeFixture::writeFile(f->path("p/a.netinfo"), "PLC_TYPE: " + type + "\nNET: none\n");
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        if (dev)
            f->ui()->tW_project->setCurrentItem(dev);
        return dev;
    }
    // Links the staged tools into the installation's tools folder.
    void installTools()
    {
        QDir().mkpath(f->path("install/tools"));
        for (const QString &tool : stagedTools)
            QVERIFY(QFile::link(stageTools + "/" + tool, f->path("install/tools/" + tool)));
    }
    // Starts a flow and waits for its end; the code, or INT_MIN when none came.
    int run(const std::function<void()> &start, const QByteArray &failMode = {})
    {
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        if (!failMode.isEmpty())
            qputenv("VANTIX_STANDIN_FAIL", failMode);
        start();
        const bool ended = !done.isEmpty() || done.wait(runWaitMs);
        qunsetenv("VANTIX_STANDIN_FAIL");
        if (!ended)
            return INT_MIN;
        return done.first().at(1).toInt();
    }
    int programPlc(const QByteArray &failMode = {})
    {
        return run([this] { f->ui()->m_actionProgramm->trigger(); }, failMode);
    }
    QString output() const { return f->ui()->tE_output->toPlainText(); }
    // The lines of the diagnostic log after its header.
    QString logLines() const
    {
        const QString text = QString::fromUtf8(IdeFixture::readFile(f->path("diag.log")));
        const QString rule = QString(43, '-') + "\n";
        return text.mid(text.indexOf(rule) + rule.size());
    }
    static QString log(const QStringList &texts)
    {
        QString all;
        for (const QString &t : texts)
            all += "P: " + t;
        return all;
    }
    QString groupLog(const QString &type) const
    {
        return log({"Netinfo-Datei: " + f->path("p/a.netinfo") + "\n",
                    "Gefilterter SPS-Typ: " + type + "\n",
                    "Festgestellte Gruppe: " + QString::number(plc::groupOf(type).number) + "\n\n"});
    }
    bool programIcon(const QString &icon) const
    {
        const QIcon shown = f->ui()->tW_process->topLevelItem(2)->icon(0);
        return shown.pixmap(16).toImage() == QIcon(icon).pixmap(16).toImage();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<KDevice *>();
        qunsetenv("VANTIX_STANDIN_FAIL");
    }
    void init()
    {
        f = std::make_unique<IdeFixture>();
        QVERIFY(f->window->openDiagLog(f->path("diag.log")));
    }
    void cleanup()
    {
        if (f)
            f->checkDialogsAnswered();
        f.reset();
    }

    // F11 through every path: the file of the family current, old (used, generated anew, or
    // the run abandoned) or missing (generated); generators and dialogs that fail, crash or
    // are missing; a type with no programming file.
    void programming_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("state");     // the programming file: none, current, old
        QTest::addColumn<int>("answer");        // to the old-file question
        QTest::addColumn<QByteArray>("fail");   // VANTIX_STANDIN_FAIL, or "missing" tools
        QTest::addColumn<QString>("decision");  // the log line of the choice
        QTest::addColumn<QString>("content");   // the file handed over begins with it
        QTest::addColumn<QString>("warning");
        const QString ready = "XSVF-Datei ist bereit\n";
        const QString old = "Alte XSVF-Datei existiert, Nachfrage, ob neu übersetzt werden soll\n";
        const QString none = "XSVF-Datei existiert nicht, wird neu generiert\n";
        const QString notGenerated = "Programmierfile | Das Programmierfile konnte nicht erzeugt werden!";
        const QString notProgrammed = "Steuerung programmieren | Die Steuerung wurde nicht programmiert!";
        const int noAnswer = QMessageBox::NoButton;
        QTest::newRow("current") << QByteArray("KQ3") << "current" << noAnswer << QByteArray() << ready << "OLD" << "";
        QTest::newRow("old, used") << QByteArray("KQ3C") << "old" << int(QMessageBox::Yes) << QByteArray() << old << "OLD" << "";
        QTest::newRow("old, generated") << QByteArray("KQ3") << "old" << int(QMessageBox::No) << QByteArray() << old << "XSVF 13\nSVF 7\nBIT 42" << "";
        QTest::newRow("old, abandoned") << QByteArray("KQ3") << "old" << int(QMessageBox::Abort) << QByteArray() << old << "" << "";
        QTest::newRow("missing, generated") << QByteArray("KQ4P") << "none" << noAnswer << QByteArray() << none << "XSVF 13\nSVF 7\nBIT 42" << "";
        QTest::newRow("generator fails") << QByteArray("KQ3") << "none" << noAnswer << QByteArray("fail") << none << "" << notGenerated;
        QTest::newRow("generator crashes") << QByteArray("KQ3") << "old" << int(QMessageBox::No) << QByteArray("crash") << old << "" << notGenerated;
        QTest::newRow("generator missing") << QByteArray("KQ3") << "none" << noAnswer << QByteArray("missing") << none << "" << notGenerated;
        QTest::newRow("dialog fails") << QByteArray("KQ3") << "current" << noAnswer << QByteArray("fail") << ready << "" << notProgrammed;
        QTest::newRow("dialog crashes") << QByteArray("KQ3") << "current" << noAnswer << QByteArray("crash") << ready << "" << notProgrammed;
        QTest::newRow("dialog missing") << QByteArray("KQ3") << "current" << noAnswer << QByteArray("missing") << ready << "" << notProgrammed;
        QTest::newRow("KQ7 current") << QByteArray("KQ7") << "current" << noAnswer << QByteArray() << "Bin-Datei ist bereit\n" << "OLD" << "";
        QTest::newRow("KQ7 old, used") << QByteArray("KQ7D") << "old" << int(QMessageBox::Yes) << QByteArray() << "Bin-Datei ist alt, Nachfrage, ob neu generiert werden soll\n" << "OLD" << "";
        QTest::newRow("KQ7 missing") << QByteArray("KQ7A") << "none" << noAnswer << QByteArray() << "Bin-Datei existiert nicht, wird neu generiert\n" << "BIN 7\nBIT 42" << "";
        QTest::newRow("unknown type") << QByteArray("unknown") << "none" << noAnswer << QByteArray() << "" << "" << "";
    }
    void programming()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, state);
        QFETCH(int, answer);
        QFETCH(QByteArray, fail);
        QFETCH(QString, decision);
        QFETCH(QString, content);
        QFETCH(QString, warning);
        if (fail != "missing")
            installTools();
        KDevice *dev = project(type);
        QVERIFY(dev);
        f->dialogs.warnings.clear();  // an unknown type is reported at opening
        const bool kq7 = type.startsWith("KQ7");
        const QString file = f->path(kq7 ? "p/a.bin" : "p/a.xsvf");
        if (state != "none") {
            IdeFixture::writeFile(file, "OLD\n");
            if (state == "old")
                setAge(file, 7200);
        }
        if (answer != QMessageBox::NoButton)
            f->dialogs.answer(QMessageBox::StandardButton(answer));
        const int code = programPlc(fail == "missing" ? QByteArray() : fail);
        const bool programmed = !content.isEmpty();
        QCOMPARE(code, programmed ? 0 : -1);
        QVERIFY(!dev->isBusy());
        QCOMPARE(f->window->plcGroup(), plc::groupOf(QString::fromLatin1(type)).number);

        // The question only for an old file, with its own button texts.
        const QString word = kq7 ? "BIN" : "XSVF";
        QCOMPARE(f->dialogs.questions,
                 state == "old" ? QStringList{"Programmierfile | Es wurde nicht neu übersetzt. Soll das alte "
                                              "Programmierfile (" + word + "-Datei) benutzt werden?"}
                                : QStringList());
        if (state == "old")
            QCOMPARE(f->dialogs.buttonLabels, QStringList{"Alte Datei benutzen / Neu übersetzen"});
        QCOMPARE(f->dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});

        // The dialog got the file, which begins as expected; nothing else was handed over.
        const bool dialogRan = output().contains("LUMOP: programming ");
        QCOMPARE(dialogRan, programmed || (warning.contains("programmiert") && fail != "missing"));
        if (programmed) {
            QVERIFY2(output().contains("LUMOP: programming " + file), qPrintable(output()));
            QVERIFY(QString::fromUtf8(IdeFixture::readFile(file)).startsWith(content));
            QCOMPARE(dev->hasFlag(kq7 ? KDevice::FlagBin : KDevice::FlagXsvf), content != "OLD" || state == "current");
        }
        if (answer == QMessageBox::Abort)
            QCOMPARE(IdeFixture::readFile(file), QByteArray("OLD\n"));
        QVERIFY(programIcon(programmed ? iconGreen : iconRed));

        // The log: the group, the check, the decision, the dialog, the end.
        QString expected = log({"Programmieren beginnt mit Setzen des Devices\n"}) +
                           groupLog(QString::fromLatin1(type)) +
                           log({"Programmieren wird mit Check der Programmdatei fortgesetzt\n"});
        if (!decision.isEmpty())
            expected += log({decision});
        const bool dialogStarted = programmed || warning.contains("programmiert");
        if (dialogStarted)
            expected += log({"Dialog zur Programmierung beginnt\n"});
        if (dialogStarted || type == "unknown")
            expected += log({"Programmieren ist beendet\n\n"});
        QCOMPARE(logLines(), expected);
    }

    // The group comes from the PLC_TYPE line of the network information, wherever it stands;
    // without one it is -1. A busy controller is left alone after the group is read.
    void groupFromNetworkInformation_data()
    {
        QTest::addColumn<QByteArray>("netinfo");  // "-" for none
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("type");        // as logged
        QTest::newRow("KQ7C") << QByteArray("PLC_TYPE: KQ7C\nNET: x\n") << 4 << "KQ7C";
        QTest::newRow("KQ7E, CR LF") << QByteArray("PLC_TYPE: KQ7E\r\nNET: x\r\n") << 5 << "KQ7E";
        QTest::newRow("KQ3M, second line") << QByteArray("NET: x\nPLC_TYPE: KQ3M\n") << 7 << "KQ3M";
        QTest::newRow("KQ4C, last line") << QByteArray("PLC_TYPE: KQ4C") << 6 << "KQ4C";
        QTest::newRow("no type") << QByteArray("NET: x\n") << -1 << "";
        QTest::newRow("no file") << QByteArray("-") << -1 << "";
    }
    void groupFromNetworkInformation()
    {
        QFETCH(QByteArray, netinfo);
        QFETCH(int, group);
        QFETCH(QString, type);
        installTools();
        KDevice *dev = project("KQ3");
        QVERIFY(dev);
        if (netinfo == "-")
            QVERIFY(QFile::remove(f->path("p/a.netinfo")));
        else
            IdeFixture::writeFile(f->path("p/a.netinfo"), netinfo);
        dev->setFlag(KDevice::FlagInProgress);
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        f->ui()->m_actionProgramm->trigger();
        QTest::qWait(200);
        QCOMPARE(f->window->plcGroup(), group);
        QString expected = log({"Programmieren beginnt mit Setzen des Devices\n"});
        if (netinfo == "-")
            expected += log({"Netinfo-File existiert nicht!\n"});
        else if (!type.isEmpty())
            expected += groupLog(type);
        QCOMPARE(logLines(), expected);  // busy: nothing after the group
        QVERIFY(done.isEmpty());
        QVERIFY(!output().contains("LUMOP"));
        dev->clearFlag(KDevice::FlagInProgress);
    }

    // The RAM test: a KQ3 controller's test design is generated when it is not current and
    // loaded with the test flag; a failed generation loads nothing; KQ7 has no RAM test.
    void ramTest_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QByteArray>("fail");
        QTest::addColumn<QString>("warning");
        QTest::newRow("generated") << QByteArray("KQ3") << false << QByteArray() << "";
        QTest::newRow("current") << QByteArray("KQ4") << true << QByteArray() << "";
        QTest::newRow("stale, generation fails")
            << QByteArray("KQ3") << false << QByteArray("fail")
            << "Programmierfile | Das Programmierfile konnte nicht erzeugt werden!";
        QTest::newRow("KQ7")
            << QByteArray("KQ7B") << false << QByteArray()
            << "Test Programm | Die Funktion Programm auf Steuerung testen steht aktuell für die KQ7, "
               "KQ7A, KQ7B und KQ7C nicht zur Verfügung!<br><br>Bitte wählen Sie Steuerung programmieren.";
    }
    void ramTest()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, current);
        QFETCH(QByteArray, fail);
        QFETCH(QString, warning);
        installTools();
        KDevice *dev = project(type);
        QVERIFY(dev);
        const QString rsvf = f->path("p/a.rsvf");
        IdeFixture::writeFile(rsvf, "OLD\n");
        if (!current)
            setAge(rsvf, 7200);
        QAction *ram = f->window->findChild<QAction *>("m_actionProgrammRam");
        QVERIFY(ram);
        QCOMPARE(ram->text(), QString("Programm auf Steuerung testen"));
        QVERIFY(f->ui()->menuTools->actions().contains(ram));
        const int code = run([ram] { ram->trigger(); }, fail);
        const bool loaded = warning.isEmpty();
        QCOMPARE(code, loaded ? 0 : -1);
        QVERIFY(!dev->isBusy());
        QCOMPARE(f->dialogs.warnings, loaded ? QStringList() : QStringList{warning});
        QCOMPARE(output().contains("LUMOP: testing in RAM " + rsvf), loaded);
        QVERIFY(!output().contains("LUMOP: programming"));
        if (!loaded) {
            QCOMPARE(IdeFixture::readFile(rsvf), QByteArray("OLD\n"));
            QVERIFY(programIcon(iconRed));
            return;
        }
        QVERIFY(programIcon(iconGreen));
        if (current) {
            QCOMPARE(IdeFixture::readFile(rsvf), QByteArray("OLD\n"));
            QCOMPARE(logLines(), log({"SPS wird fuer Test (KQ3-Familie) ausgewaehlt\n",
                                      "Dialog zum Testen beginnt\n", "Programmieren ist beendet\n\n"}));
        } else {
            QVERIFY(IdeFixture::readFile(rsvf).startsWith("XSVF 17\nSVF RAM 7\nBIT 42"));
            QCOMPARE(logLines(), log({"Programmierfile (Test) wird generiert\n",
                                      "SPS wird fuer Test (KQ3-Familie) ausgewaehlt\n",
                                      "Dialog zum Testen beginnt\n", "Programmieren ist beendet\n\n"}));
        }
    }

    // The programming icon: green once the device took the design, red for another
    // controller and after the source has changed; yellow while the dialog runs, which
    // leaves the window working and refuses other runs meanwhile.
    void programmingIcon()
    {
        installTools();
        IdeFixture::writeFile(f->path("p/b.lqs"), IdeFixture::source("b", "KQ3"));
        KDevice *dev = project("KQ3");
        QVERIFY(dev);
        KDevice *other = f->device(0) == dev ? f->device(1) : f->device(0);
        QVERIFY(other);
        QVERIFY(programIcon(iconRed));
        IdeFixture::writeFile(f->path("p/a.xsvf"), "OLD\n");
        QCOMPARE(programPlc(), 0);
        QVERIFY(programIcon(iconGreen));
        f->ui()->tW_project->setCurrentItem(other);
        QVERIFY(programIcon(iconRed));
        f->ui()->tW_project->setCurrentItem(dev);
        QVERIFY(programIcon(iconGreen));
        // A save makes the programmed file old.
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("// x");
        f->ui()->m_actionSaveST->trigger();
        QVERIFY(!dev->editor->unsaved);
        QVERIFY(programIcon(iconRed));

        // A dialog that does not end.
        IdeFixture::writeFile(f->path("p/a.xsvf"), "OLD\n");
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        qputenv("VANTIX_STANDIN_FAIL", "hang");
        f->ui()->m_actionProgramm->trigger();
        qunsetenv("VANTIX_STANDIN_FAIL");
        QTest::qWait(300);  // the window goes on while the dialog runs
        QVERIFY(programIcon(iconYellow));
        QVERIFY(dev->isBusy());
        f->ui()->m_actionCompile->trigger();  // refused meanwhile
        f->ui()->m_actionProgramm->trigger();
        f->ui()->tW_project->setCurrentItem(other);
        f->ui()->m_actionProgramm->trigger();  // another controller: one run at a time
        QVERIFY(programIcon(iconRed));
        f->ui()->tW_project->setCurrentItem(dev);
        QVERIFY(programIcon(iconYellow));
        QTest::qWait(100);
        QVERIFY(done.isEmpty());
        QVERIFY(!output().contains("Starte Compiler"));
        QCOMPARE(output().count("LUMOP: programming"), 2);
        // Closing the window asks first; Yes ends the dialog at once.
        const QString question = "Steuerung programmieren | Die Programmierung läuft noch.\n\n"
                                 "Soll sie abgebrochen und das Programm beendet werden?";
        f->dialogs.answer(QMessageBox::No);
        QVERIFY(!f->window->close());
        QCOMPARE(f->dialogs.questions, QStringList{question});
        QVERIFY(done.isEmpty());
        f->dialogs.answer(QMessageBox::Yes);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f->window->close());
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1).toInt(), -1);
        QVERIFY(output().contains("--- Programm abgebrochen! ---"));
        QVERIFY(f->window->devices().isEmpty());  // the project was closed after the run
    }

    // The run control ends a programming dialog that does not return: the run fails with its
    // warning, the controller is free again and the control is off.
    void cancelledFromTheRunControl()
    {
        installTools();
        KDevice *dev = project("KQ3");
        QVERIFY(dev);
        IdeFixture::writeFile(f->path("p/a.xsvf"), "OLD\n");
        QAction *cancel = f->window->findChild<QAction *>("m_actionCancelRun");
        QVERIFY(cancel);
        QVERIFY(!cancel->isEnabled());
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        qputenv("VANTIX_STANDIN_FAIL", "hang");
        f->ui()->m_actionProgramm->trigger();
        qunsetenv("VANTIX_STANDIN_FAIL");
        QTRY_VERIFY(output().contains("LUMOP: programming"));
        QVERIFY(cancel->isEnabled());
        QVERIFY(done.isEmpty());
        cancel->trigger();
        QVERIFY(!done.isEmpty() || done.wait(runWaitMs));
        QCOMPARE(done.first().at(1).toInt(), -1);
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"Steuerung programmieren | Die Steuerung wurde nicht programmiert!"});
        QVERIFY(output().contains("--- Programm abgebrochen! ---"));
        QVERIFY(!dev->isBusy());
        QVERIFY(!cancel->isEnabled());
        QVERIFY(programIcon(iconRed));
    }

    // "Steuerung programmieren" in the process tree: the icon turns yellow at once, unsaved
    // edits are saved first, and the run goes on as with F11.
    void fromProcessTree()
    {
        installTools();
        KDevice *dev = project("KQ3");
        QVERIFY(dev);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("// edited");
        f->dialogs.answer(QMessageBox::Yes);  // save the changes
        QTreeWidgetItem *item = f->ui()->tW_process->topLevelItem(2);
        QVERIFY(item->text(0) == "Steuerung programmieren");
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        f->window->tW_process_doubleClicked(item, 0);
        QVERIFY(programIcon(iconYellow));
        QVERIFY(done.size() == 1 || done.wait(runWaitMs));
        QCOMPARE(done.first().at(1).toInt(), 0);
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("// edited"));
        QVERIFY(IdeFixture::readFile(f->path("p/a.xsvf")).startsWith("XSVF "));
        QVERIFY(programIcon(iconGreen));
        QCOMPARE(logLines(), log({"Programmieren beginnt mit Setzen des Devices\n"}) + groupLog("KQ3") +
                                 log({"Programmieren wird mit Testen der Binaerdatei fortgesetzt\n",
                                      "XSVF-Datei existiert nicht, wird neu generiert\n",
                                      "Dialog zur Programmierung beginnt\n",
                                      "Programmieren ist beendet\n\n"}));
    }

    // A controller without a source file has nothing to program or test: no tool runs.
    void withoutSourceFile()
    {
        installTools();
        f->newProject(f->path("n"));
        KDevice *dev = f->window->add_newDevice(f->window->projectItem(), "KQ3");
        QVERIFY(dev);
        QVERIFY(dev->sourcePath().isEmpty());
        f->ui()->tW_project->setCurrentItem(dev);
        QCOMPARE(programPlc(), -1);
        QAction *ram = f->window->findChild<QAction *>("m_actionProgrammRam");
        QCOMPARE(run([ram] { ram->trigger(); }), -1);
        QVERIFY(!output().contains("Kommando"));
        QVERIFY(!dev->isBusy());
        QVERIFY(logLines().endsWith(log({"Programmieren wird mit Check der Programmdatei fortgesetzt\n",
                                         "Programmieren ist beendet\n\n"})));
    }

    // In English the question and its buttons read in English.
    void englishQuestion()
    {
        installTools();
        KDevice *dev = project("KQ7");
        QVERIFY(dev);
        f->window->changelang_en();
        IdeFixture::writeFile(f->path("p/a.bin"), "OLD\n");
        setAge(f->path("p/a.bin"), 7200);
        f->dialogs.answer(QMessageBox::Abort);
        QCOMPARE(programPlc(), -1);
        QCOMPARE(f->dialogs.questions,
                 QStringList{"Programming file | No re-compiling has been done. Shall the former "
                             "program-file (Bin-file) be used?"});
        QCOMPARE(f->dialogs.buttonLabels, QStringList{"Use former file / Re-compile"});
        QAction *ram = f->window->findChild<QAction *>("m_actionProgrammRam");
        QCOMPARE(ram->text(), QString("Test program on PLC"));
        QCOMPARE(run([ram] { ram->trigger(); }), -1);
        QCOMPARE(f->dialogs.warnings,
                 QStringList{"Testing program | The function for testing a program is not available "
                             "for KQ7, KQ7A, KQ7B and KQ7C at the moment.<br><br>Please select PLC "
                             "programming."});
    }

    // The Qt form of the old-file question: fixed size, the button texts given, Abort in Qt's
    // own (German) text; the pressed button comes back.
    void labelledQuestionBox()
    {
        QtDialogs dialogs;
        QStringList texts;
        bool fixed = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                texts << b->text();
            fixed = box->layout()->sizeConstraint() == QLayout::SetFixedSize;
            box->button(QMessageBox::No)->click();
        });
        const auto pressed = dialogs.labelledQuestion(
            nullptr, "Programmierfile", "Text", QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort,
            {"Alte Datei benutzen", "Neu übersetzen"});
        QCOMPARE(pressed, QMessageBox::No);
        QVERIFY(fixed);
        texts.sort();
        QCOMPARE(texts, (QStringList{"Abbrechen", "Alte Datei benutzen", "Neu übersetzen"}));
    }

    // The whole cycle with the real compiler and the fitter: compile, fit, program.
    void compileFitProgram()
    {
        installTools();
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), cleanSource);
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        QVERIFY(dev);
        f->ui()->tW_project->setCurrentItem(dev);
        QSignalSpy compiled(f->window.get(), &mywindow::compileFinished);
        f->ui()->m_actionCompile->trigger();
        QVERIFY(compiled.size() == 1 || compiled.wait(runWaitMs));
        QSignalSpy fitted(f->window.get(), &mywindow::fitFinished);
        f->ui()->m_actionFit->trigger();
        QVERIFY(fitted.size() == 1 || fitted.wait(runWaitMs));
        QCOMPARE(fitted.first().at(1).toInt(), 0);
        QCOMPARE(programPlc(), 0);
        QCOMPARE(f->window->plcGroup(), 1);
        QVERIFY(IdeFixture::readFile(f->path("p/a.xsvf")).contains("BIT "));
        QVERIFY(output().contains("LUMOP: programming " + f->path("p/a.xsvf")));
        QVERIFY(programIcon(iconGreen));
    }
};

QTEST_MAIN(ProgramTest)
#include "test_program.moc"
