// The settings: the output window's dialog (its texts in both languages, Cancel keeps the
// detail mode, OK sets it, the choice kept across a restart), and a compiler chosen from the
// process tree's menu used by the next compile, the library listing and the about box.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextEdit>
#include <QToolBar>

#include "tool_fixture.h"

using namespace toolfix;

namespace {

struct DialogTexts {
    QString title, help, group, box, buttonTip, buttonHelp;
};

const DialogTexts germanTexts{
    "Ausgabefenster",
    "Konfigurieren Sie in diesem Fenster durch Diagnose-Modus an/aus, ob Sie nur einige oder alle "
    "Meldungen des Compilers und des Fitters im Ausgabefenster sehen wollen.",
    "Textausgaben", "Diagnose-Modus", "Fenster zur Konfiguration der Meldungen im Ausgaben-Fenster",
    "Sie können durch Anwahl des Diagnose-Modus die gesamten Meldungen während des Compiler- und "
    "des Fitter-Laufs im Ausgabe-Fenster sichtbar machen."};
const DialogTexts englishTexts{
    "Output window",
    "By Diagnostic modeoff/ on you may configure the output of compilation and fitting to display "
    "some or all messages inside the output window",
    "Output window", "Diagnostic mode", "Window for conguration of messages inside the output window",
    "By choosing the diagnositc mode, all messages during compilation and fitting are displayed in "
    "the output window."};

// Checks the dialog as shown, sets the box and leaves with OK or Cancel.
void answerSettings(QDialog &d, const DialogTexts &t, bool shownChecked, bool check, bool ok)
{
    QCOMPARE(d.windowTitle(), t.title);
    QCOMPARE(d.size(), QSize(360, 189));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(d.toolTip(), t.help);
    QCOMPARE(d.whatsThis(), t.help);
    auto *group = d.findChild<QGroupBox *>();
    auto *box = d.findChild<QCheckBox *>();
    auto *buttons = d.findChild<QDialogButtonBox *>();
    QVERIFY(group && box && buttons);
    QCOMPARE(group->title(), t.group);
    QCOMPARE(box->text(), t.box);
    QCOMPARE(buttons->toolTip(), t.buttonTip);
    QCOMPARE(buttons->whatsThis(), t.buttonHelp);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box->isChecked(), shownChecked);
    box->setChecked(check);
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;

    // A stand-in compiler that logs every call, answers -v with its own version and otherwise
    // runs the staged compiler.
    QString wrapper()
    {
        return script(*f, "wrapper",
                      "echo \"$*\" >> '" + f->path("calls.log").toUtf8() +
                          "'\nif [ \"$1\" = -v ]; then echo 'Wrapper 2.0' >&2; exit 120; fi\nexec '" +
                          stagedCompiler().toUtf8() + "' \"$@\"\n");
    }
    QStringList calls() const { return QString::fromUtf8(IdeFixture::readFile(f->path("calls.log"))).split('\n'); }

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

    // The dialog from the Settings menu or the control tool bar: Cancel keeps the mode, OK sets
    // it, the window started again shows what was chosen, in English too.
    void settingsDialog()
    {
        QSettings store(f->path("settings.ini"), QSettings::IniFormat);
        const ShellSetup setup{&f->dialogs, &f->appTranslator, &f->qtTranslator, f->path("install"),
                               &store};
        auto w = std::make_unique<mywindow>(setup);
        Ui::MainWindow *ui = w->form();
        QVERIFY(ui->menuSettings->actions().contains(ui->m_actionConfig));
        QVERIFY(ui->tBar_controll->actions().contains(ui->m_actionConfig));
        QCOMPARE(w->outputDetail(), 1);

        f->dialogs.modal([](QDialog &d) { answerSettings(d, germanTexts, true, false, false); });
        ui->m_actionConfig->trigger();
        QCOMPARE(w->outputDetail(), 1);
        f->dialogs.modal([](QDialog &d) { answerSettings(d, germanTexts, true, false, true); });
        ui->m_actionConfig->trigger();
        QCOMPARE(w->outputDetail(), 0);
        QVERIFY(!w->findChild<QDialog *>());  // each dialog is gone once answered
        w.reset();

        w = std::make_unique<mywindow>(setup);
        QCOMPARE(w->outputDetail(), 0);
        w->changelang_en();
        f->dialogs.modal([](QDialog &d) { answerSettings(d, englishTexts, false, true, false); });
        w->form()->m_actionConfig->trigger();
        QCOMPARE(w->outputDetail(), 0);
        f->dialogs.modal([](QDialog &d) { answerSettings(d, englishTexts, false, true, true); });
        w->form()->m_actionConfig->trigger();
        QCOMPARE(w->outputDetail(), 1);
        w.reset();
        QCOMPARE(std::make_unique<mywindow>(setup)->outputDetail(), 1);
        QCOMPARE(f->dialogs.titles, QStringList({"Ausgabefenster", "Ausgabefenster", "Output window",
                                                 "Output window"}));
    }

    // The compiler chosen from the process tree's menu runs the next compile, the library
    // listing and the about box's version query.
    void chosenCompilerUsedEverywhere()
    {
        KDevice *dev = project(*f, cleanSource);
        QVERIFY(dev);
        const QString chosen = wrapper();
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QTreeWidget *tree = f->ui()->tW_process;
        f->dialogs.menu("Programm auswählen...");
        f->dialogs.openFile(chosen);
        f->window->tW_process_ShowContextMenu(tree->visualItemRect(tree->topLevelItem(0)).center());
        QCOMPARE(f->window->compilerPath(), chosen);

        QCOMPARE(compile(*f), cleanCode);
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        const QStringList out = output(*f);
        QVERIFY2(out.at(1).startsWith("Kommando: " + chosen + "  -pKQ3 "), qPrintable(out.at(1)));
        QVERIFY(out.contains("Wrapper 2.0"));
        QCOMPARE(calls().mid(0, 2), QStringList({"-v", "-pKQ3 -f" + dev->sourcePath() + " -c0 -mNO -lDE"}));

        const QString lib = QDir::cleanPath(VANTIX_STAGE_TOOLS "/../lib/timer.lib");
        f->dialogs.openFile(lib);
        QCOMPARE(f->window->loadLibView(), 0);
        auto *view = f->window->findChild<QTextEdit *>("libraryView");
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("listed").toBool(), runWaitMs);
        QVERIFY(view->toPlainText().contains("FUNCTION_BLOCK"));
        QVERIFY(calls().filter("-b" + lib).size() == 1);
        view->close();

        f->ui()->m_actionAbout->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(f->dialogs.warnings.size(), 1, runWaitMs);
        QVERIFY(f->dialogs.warnings.first().endsWith("<br />Compiler Version: Wrapper 2.0"));
        QCOMPARE(calls().filter(QRegularExpression("^-v$")).size(), 2);
        f->dialogs.warnings.clear();
    }

    // The about box asks the compiler for its version without blocking the window: a
    // compiler that hangs is ended after the version limit, a missing one gives no version;
    // the box comes once per request.
    void aboutBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("staged") << "staged";
        QTest::newRow("missing") << "missing";
        QTest::newRow("hangs") << "hangs";
    }
    void aboutBox()
    {
        QFETCH(QString, kind);
        QString version;
        if (kind == "staged") {
            QProcess p;
            p.start(stagedCompiler(), {"-v"});
            QVERIFY(p.waitForFinished(runWaitMs));
            version = QString::fromUtf8(p.readAllStandardError()).remove('\r').remove('\n');
            QVERIFY(version.contains("VANTIX_5"));
        } else {
            f->window->setCompilerPath(kind == "missing" ? f->path("none")
                                                         : script(*f, "hang", "exec sleep 60\n"));
        }
        f->ui()->m_actionAbout->trigger();
        f->ui()->m_actionAbout->trigger();  // while the first query runs: no second box
        QTRY_COMPARE_WITH_TIMEOUT(f->dialogs.warnings.size(), 1, runWaitMs);
        QCOMPARE(f->dialogs.warnings.first(),
                 "Info | <img src=\":/Icon/Images/logo_216x64.png\"/><br /><b>VANTIX 5</b><br />GUI Version " +
                     QString(VANTIX_GUI_VERSION_TEXT) + "<br />Compiler Version: " + version.toHtmlEscaped());
        QTest::qWait(50);
        QCOMPARE(f->dialogs.warnings.size(), 1);
        f->dialogs.warnings.clear();
    }
};

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
