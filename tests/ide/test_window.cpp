// Main window: start-up in German, the language switch, layout and view actions, tool paths.
#include <QDirIterator>
#include <QScreen>
#include <QResource>
#include <QXmlStreamReader>

#include "ide_fixture.h"
#include "diag_log.h"
#include "install_paths.h"

using Texts = QList<QPair<QString, QString>>;  // object name, expected text

// Each test slot gets its own window: init() builds a fresh IdeFixture, the slot drives the window
// through its actions and slots, and cleanup() fails the slot if a dialog was left unanswered. No
// state passes from one slot to the next, so the slots can run in any order or alone. Several
// slots leave the window untouched and check the English catalogue, the embedded resources, the
// IDE sources, the log or the install paths instead, though the fixture is still built for them.
class TestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    // Finds an object by name and uses casts to learn which property holds its visible text. A
    // missing name gives a null pointer, for which each qobject_cast also yields null, so the call
    // falls through to the marker: textOf("dW_Foo") would return "<no dW_Foo>", and the comparison
    // then names the missing object instead of crashing.
    QString textOf(const QString &name) const
    {
        QObject *o = f->window->findChild<QObject *>(name);
        if (auto *a = qobject_cast<QAction *>(o))
            return a->text();
        if (auto *m = qobject_cast<QMenu *>(o))
            return m->title();
        if (auto *d = qobject_cast<QDockWidget *>(o))
            return d->windowTitle();
        if (auto *g = qobject_cast<QGroupBox *>(o))
            return g->title();
        if (auto *b = qobject_cast<QPushButton *>(o))
            return b->text();
        return "<no " + name + ">";
    }
    // QCOMPARE returns only from this helper. The first mismatch therefore ends the loop and marks
    // the test as failed, but the calling slot carries on with its next line.
    void compareTexts(const Texts &texts) const
    {
        for (const auto &[name, text] : texts)
            QCOMPARE(textOf(name), text);
    }

private slots:
    // Qt Test calls init() before each test slot and cleanup() after it, also when the slot has
    // failed.
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        // The failures live in the fixture, so they must be read before the reset below. A slot
        // that leaves a dialog unanswered on purpose has to clear the list itself.
        QVERIFY2(f->dialogs.failures.isEmpty(), qPrintable(f->dialogs.failures.join("\n")));
        // Without this reset, the next init() would construct a second fixture before its
        // assignment destroyed this one.
        f.reset();
    }

    void startsInGerman()
    {
        QCOMPARE(f->window->windowTitle(), QString("VANTIX 5"));
        // Large enough for the layout, but never beyond the screen.
        const QSize available = f->window->screen()->availableGeometry().size();
        // boundedTo takes the smaller value for each dimension separately. With 1920x900 available
        // the bound is 1728x810, so the window must be 1440x810: the full width, but a reduced
        // height.
        QCOMPARE(f->window->size(), QSize(1440, 900).boundedTo(available * 0.9));
        QVERIFY(f->ui()->m_actionLang_de->isChecked() && !f->ui()->m_actionLang_en->isChecked());
        // Paths starting with ":/" are Qt resources built into the program, so these checks
        // separate a catalogue that was not embedded from one that was not applied.
        QVERIFY(QFile::exists(":/lang/Language/nvantix_de.qm"));
        QVERIFY(QFile::exists(":/lang/Language/nvantix_en.qm"));
        QVERIFY2(!f->qtTranslator.isEmpty(), "Qt's German texts (qttranslations5-l10n) not loaded");
        QCOMPARE(f->ui()->tabWidget->tabText(0), QString("Übersicht"));
        QCOMPARE(f->ui()->cB_devType->count(), 19);
        QCOMPARE(f->ui()->cB_devType->itemText(0), QString("KQ3"));
        // isHidden() reports the dock's own state. isVisible() would be false for each dock as
        // long as the window is not on screen, and so would prove nothing here.
        QVERIFY(f->ui()->dW_Bool->isHidden());
        // For a QAction, isVisible() is a property of the action itself and does not need a shown
        // window.
        QVERIFY(!f->ui()->m_actionBoolFunction->isVisible());
        // This slot has opened no project, so the actions that need one must be disabled.
        QVERIFY(!f->ui()->m_actionNewDevice->isEnabled() && !f->ui()->m_actionSave->isEnabled());
        QCOMPARE(f->ui()->m_actionExit->shortcut(), QKeySequence("Alt+F4"));
        QCOMPARE(f->ui()->m_actionHelp->shortcut(), QKeySequence("Shift+F1"));
        // The window returns paths with the separators of the platform, so the expected path needs
        // the same conversion to match on Windows too.
        QCOMPARE(f->window->compilerPath(), QDir::toNativeSeparators(f->path("install/tools/LumoCompile")));
        QCOMPARE(f->window->simulatorPath(), QDir::toNativeSeparators(f->path("install/tools/LumoSim")));
        QCOMPARE(f->window->outputDetail(), 1);
        // Object names need not match the shown text: m_actionSave reads "Projekt schließen", so
        // look an action up by its text before relying on its name.
        compareTexts({{"menuFile", "Datei"}, {"menuTools", "Compilieren/Programmieren"}, {"m_actionSave", "Projekt schließen"},
                      {"dW_Project", "Gerätemanager"}, {"m_actionLang_de", "Deutsch"}});
    }

    // The project and its device exist before the language changes, so the slot also covers texts
    // that were already put into the tree and the project information, not just the static menus
    // and docks.
    void switchesToEnglishAndBack()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        f->window->changelang_en();
        QVERIFY(f->ui()->m_actionLang_en->isChecked() && !f->ui()->m_actionLang_de->isChecked());
        QVERIFY(f->qtTranslator.isEmpty());  // Qt's built-in English
        // m_actionOutputWindow and m_actionConfig share the text "Output window"; only the tool
        // tips checked below tell them apart.
        compareTexts({
            {"menuFile", "File"}, {"menuEdit", "Edit"}, {"menuTools", "Compile/Program"}, {"menuLibrary", "Library"},
            {"menuView", "View"}, {"menuToolbars", "Toolbar"}, {"menuWindows", "Window"}, {"menuSettings", "Settings"},
            {"menuLanguage", "Language"}, {"menuHelp", "Help"},
            {"m_actionNew", "New project ..."}, {"m_actionLoad", "Open project"}, {"m_actionNewDevice", "New PLC ..."},
            {"m_actionOpenST", "Open PLC"}, {"m_actionSaveST", "Save PLC"}, {"m_actionSaveSTas", "Save PLC as ..."},
            {"m_actionSave", "Close project"}, {"m_actionPrint", "Print ..."}, {"m_actionExit", "Exit"},
            {"m_actionUndo", "Undo"}, {"m_actionRedo", "Redo"}, {"m_actionCut", "Cut"}, {"m_actionCopy", "Copy"},
            {"m_actionPaste", "Paste"}, {"m_actionSelectAll", "Mark all"}, {"m_actionSearch", "Find ..."},
            {"m_actionReplace", "Replace"}, {"m_actionCompile", "Compile"}, {"m_actionFit", "Fit"},
            {"m_actionProgramm", "Program PLC"}, {"m_actionSimulate", "m_actionSimulate"},
            {"m_actionShowLibContent", "Content of library ..."}, {"m_actionProjektleiste", "Standard"},
            {"m_actionAnsichtleiste", "Window"}, {"m_actionKontrolleiste", "Info"}, {"m_actionProzessleiste", "Process"},
            {"m_actionProjektManager", "Device Manager"}, {"m_actionProzess_Ansicht", "Process Window"},
            {"m_actionPinout", "I/O Assignments"}, {"m_actionBoolFunction", "Boolean functions"},
            {"m_actionNetworkInfo", "Network information"}, {"m_actionTorvaneNetInfo", "TorvaneNet information"},
            {"m_actionOutputWindow", "Output window"}, {"m_actionErrorMessages", "Error messages"},
            {"m_actionConfig", "Output window"}, {"m_actionLang_de", "German"}, {"m_actionLang_en", "English"},
            {"m_actionHelp", "Display help"}, {"m_actionAbout", "About ..."},
            {"dW_Project", "Device Manager"}, {"dW_Process", "Process Window"}, {"dW_Output", "Output window"},
            {"dW_Bool", "Boolean equations"}, {"dW_Pinout", "I/O Assignments"}, {"dW_NetInfo", "Network information"},
            {"dW_TorvaneNet", "TorvaneNet Info"}, {"dW_Errors", "Error messages"},
            {"gB_projInfo", "Project information"}, {"gB_projDesc", "Description"}, {"pB_projDescSave", "Save"}});
        QCOMPARE(f->ui()->m_actionOutputWindow->toolTip(), QString("Output window on/off"));
        QCOMPARE(f->ui()->m_actionConfig->toolTip(), QString("Configure output window"));
        QCOMPARE(f->ui()->tB_remDevice->toolTip(), QString("Delete PLC"));
        QCOMPARE(f->ui()->tabWidget->tabText(0), QString("Overview"));
        // The process tree is addressed by position here, so inserting a step before the third
        // entry breaks this line.
        QCOMPARE(f->ui()->tW_process->topLevelItem(2)->text(0), QString("Program PLC"));
        QCOMPARE(f->ui()->m_actionNew->shortcut(), QKeySequence("Ctrl+N"));
        // The same pointer is used again after the switch back to German, so a language change
        // must update the existing items of the device and not rebuild the device.
        KDevice *dev = f->device(0);
        QCOMPARE(dev->sourceItem->text(0), QString("Open *new*"));
        QCOMPARE(dev->typeItem->text(0), QString("Type: KQ3"));
        QVERIFY(f->ui()->l_projInfo->text().contains("Project name:"));
        QVERIFY(f->ui()->l_projInfo->text().contains("PLCs (1):"));
        // The folder name for removed devices depends on the language: "removed_PLCs" in English,
        // "geloeschte_Steuerungen" in German. Code that needs the path has to ask for it again
        // after a switch.
        QVERIFY(f->window->deletedFolderPath().endsWith("removed_PLCs"));
        f->window->ProjectInfo_createNew("x");
        // The text after "Last modified: " varies, so the head of the description and its tail are
        // compared separately.
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().contains("Project name: x\nAuthor: xxx\nLast modified: "));
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().endsWith("*** Project description ***\n" + QString(47, '-') +
                                                             "\n*** Tasks of the PLCs ***\n"));
        // No answer is scripted for the folder dialog, which the window takes as a cancel. That
        // leads to the warning, and the fixture also notes the unanswered dialog as a failure.
        f->window->newProjectSlot();  // cancelled: the warning in English
        QCOMPARE(f->dialogs.warnings.last(),
                 QString("Create new project | ERROR: No project name was chosen. Process is canceled."));
        QCOMPARE(f->dialogs.titles.last(), QString("Create new project folder"));
        // cleanup() would otherwise fail on this entry. The call drops everything recorded so far
        // in the slot, so dialog steps whose failures should count belong after it.
        f->dialogs.failures.clear();  // the folder dialog had no scripted answer on purpose

        // The language is now chosen by name, where the first switch went through the
        // changelang_en() slot; both ways must reach the same texts.
        f->window->setLanguage("Deutsch");
        QCOMPARE(dev->sourceItem->text(0), QString("Öffne *neu*"));
        QCOMPARE(f->ui()->m_actionLang_de->text(), QString("Deutsch"));
        QVERIFY(f->window->deletedFolderPath().endsWith("geloeschte_Steuerungen"));
        QVERIFY(!f->qtTranslator.isEmpty());
        f->window->setLanguage("English");
        QVERIFY(f->window->isEnglish());
    }

    // Every text has its English form, except shortcuts and the few kept as in the source.
    void englishCatalogueIsComplete()
    {
        QFile ts(VANTIX_EN_TS);
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QStringList kept = {"English", "dd.MM.yyyy hh:mm", "Datei nicht gespeichert!"};
        // Matches texts such as "Ctrl+N", "Shift+F1", "F9" or a single capital letter. "Ctrl+Del"
        // does not match, so it would need a translation or an entry in the list above.
        const QRegularExpression shortcut("^((Ctrl|Shift|Alt)\\+)*(F\\d+|[A-Z])$");
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                // In a .ts file the source comes before the translation within a message, so the
                // stored text belongs to the next translation element.
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                // The attribute must be read before readElementText(), which moves the reader on
                // to the end tag, where no attributes are available.
                const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
                const QString text = xml.readElementText();
                const bool keep = kept.contains(source) || shortcut.match(source).hasMatch();
                // The check works both ways. A normal text fails when its translation is empty or
                // unfinished, and a kept text or shortcut fails when it has a finished one:
                // "Ctrl+N" with a translation gives true == false.
                QVERIFY2(keep == (unfinished || text.isEmpty()), qPrintable(source));
            }
        }
        // atEnd() is also true after a parse error, so a broken file would end the loop early and
        // look complete without this check.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Guards against a pass in which the loop found hardly any messages to check.
        QVERIFY(messages > 100);
    }

    void viewActionsFollowDocks()
    {
        // isVisible() is true only when the parents are shown as well, so the dock checks below
        // need the window on screen.
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QVERIFY(f->ui()->m_actionProjektManager->isChecked());
        // Tests both directions: closing the dock must uncheck its action, and triggering the
        // action must bring the dock back.
        f->ui()->dW_Project->close();
        QVERIFY(!f->ui()->m_actionProjektManager->isChecked());
        f->ui()->m_actionProjektManager->trigger();
        QVERIFY(f->ui()->dW_Project->isVisible());
        f->ui()->m_actionProzessleiste->trigger();
        QVERIFY(f->ui()->tBar_Process->isHidden());
        // The output and error actions follow their docks like the others.
        QVERIFY(f->ui()->dW_Output->isVisible());
        QVERIFY(f->ui()->m_actionOutputWindow->isChecked());
        f->ui()->m_actionOutputWindow->trigger();
        QVERIFY(!f->ui()->dW_Output->isVisible());
        QVERIFY(!f->ui()->m_actionOutputWindow->isChecked());
        // Showing the dock directly, without its action, proves that the check mark follows the
        // dock and not just the user's clicks.
        f->ui()->dW_Errors->show();  // as a failed compile does
        QVERIFY(f->ui()->m_actionErrorMessages->isChecked());
        f->ui()->m_actionErrorMessages->trigger();
        QVERIFY(f->ui()->dW_Errors->isHidden());
        QCOMPARE(f->window->dockWidgetArea(f->ui()->dW_TorvaneNet), Qt::RightDockWidgetArea);
        QCOMPARE(f->window->dockWidgetArea(f->ui()->dW_Errors), Qt::BottomDockWidgetArea);
        QCOMPARE(f->window->toolBarArea(f->ui()->tBar_views), Qt::TopToolBarArea);
        // The overview page has no close button.
        QVERIFY(!f->ui()->tabWidget->tabBar()->tabButton(0, QTabBar::RightSide));
    }

    // Qt's German dialog texts are embedded, compressed with zlib, so that the IDE does not
    // depend on the translations installed where it runs.
    void qtGermanTextsAreEmbedded()
    {
        for (const char *file : {":/lang/Language/qtbase_de.qm", ":/lang/Language/qt_de.qm"})
            QVERIFY2(QFile::exists(file), file);
        // rcc can also compress with zstd, and a Qt built without zstd support cannot unpack such
        // a resource.
        QCOMPARE(QResource(":/lang/Language/qtbase_de.qm").compressionAlgorithm(), QResource::ZlibCompression);
        QTranslator t;
        // QTranslator adds ".qm" itself when the plain name is not found.
        QVERIFY(t.load(":/lang/Language/qtbase_de"));
        QVERIFY(!t.isEmpty());
        // No English file is embedded, since Qt's own source texts are English already; the
        // translator simply stays empty for that language.
        QVERIFY(!t.load(":/lang/Language/qtbase_en"));
    }

    // Every message box, file dialog, text input, menu and print dialog goes through Dialogs,
    // so that the tests can answer it: no IDE source outside the Qt implementation opens one
    // directly.
    void noDialogBypassesTheInterface()
    {
        // The alternatives cover, in order, static message boxes, static file and input dialogs, a
        // dialog declared as a variable, one made with new, and a menu opened by exec or popup.
        // "QFileDialog dlg(this);" and "fileMenu->exec(" match; an include or a forward
        // declaration does not.
        const QRegularExpression direct(
            R"(QMessageBox::(warning|information|question|critical|about\w*)\s*\()"
            R"(|Q(FileDialog|InputDialog)::get\w+\s*\()"
            R"(|\bQ(MessageBox|FileDialog|InputDialog|PrintDialog)\s+\w+\s*[({;])"
            R"(|\bnew\s+Q(MessageBox|FileDialog|InputDialog|PrintDialog)\b)"
            R"(|\b(menu|\w*Menu)\w*\s*(\.|->)\s*(exec|popup)\s*\()");
        QDirIterator it(VANTIX_IDE_DIR, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            // The one source allowed to open dialogs, as it implements the interface with Qt.
            if (file.endsWith("/shell/qt_dialogs.cpp"))
                continue;
            ++files;
            const QStringList lines = QString::fromUtf8(IdeFixture::readFile(file)).split('\n');
            // Lines are matched one at a time so that a failure can name the file and the line;
            // the index starts at 0, hence the + 1.
            for (int i = 0; i < lines.size(); ++i)
                QVERIFY2(!direct.match(lines[i]).hasMatch(),
                         qPrintable(file + ":" + QString::number(i + 1) + ": " + lines[i].trimmed()));
        }
        // With a wrong source folder the loop would find nothing and pass, so a minimum number of
        // files is required.
        QVERIFY(files > 10);
    }

    // One "C: text" line per call, written at once; nothing without an open log.
    void diagnosticLog()
    {
        DiagLog log;
        // The return value tells whether the text was written: 0 before open() and after close(),
        // 1 in between. Text written too early is dropped, not kept for later, as the check for
        // "vorher" below confirms.
        QCOMPARE(log.write('P', "vorher\n"), 0);
        const QString file = f->path("vantix_system.log");
        QVERIFY(log.open(file, "5.0"));
        QCOMPARE(log.write('P', "Netzinfo gelesen\n"), 1);
        QCOMPARE(log.write('F', "Fitter: 100%\n"), 1);
        const QByteArray bytes = IdeFixture::readFile(file);  // flushed while still open
        // The operating system, date and time differ between runs, so only the fixed parts of the
        // header are compared.
        QVERIFY(bytes.startsWith("System information:\nOperating System: "));
        QVERIFY(bytes.contains("\n\nVANTIX version and build: 5.0\n\nDate and time: "));
        QVERIFY(bytes.contains("\n" + QByteArray(43, '-') + "\n"));
        QVERIFY(bytes.endsWith("P: Netzinfo gelesen\nF: Fitter: 100%\n"));
        QVERIFY(!bytes.contains("vorher"));
        log.close();
        QCOMPARE(log.write('P', "danach\n"), 0);
    }

    void toolPathsAndManual()
    {
        // These functions build paths from a given folder and need no window. A root with or
        // without a trailing slash must give a single separator, and the flag of manualUrl()
        // selects the English manual.
        QCOMPARE(install::compilerPath("/opt/v"), QString("/opt/v/tools/LumoCompile"));
        QCOMPARE(install::simulatorPath("/opt/v/"), QString("/opt/v/tools/LumoSim"));
        QCOMPARE(install::manualUrl("/opt/v", false).toString(), QString("file:///opt/v/manual/VANTIX_de.pdf"));
        QCOMPARE(install::manualUrl("/opt/v", true).toString(), QString("file:///opt/v/manual/VANTIX_en.pdf"));
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
