// The main window with its editor pages: every action's text, shortcut and enabled state per
// situation, opening, editing and closing pages with each answer, printing into a PDF read
// back with pdftotext, the new controller's template compiled by LumoCompile, the keys of
// the project tree, and the layout kept between runs.
#include <QContextMenuEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "ide_fixture.h"
#include "source_print.h"

namespace {

// One expected action: the object name to look it up by, its UTF-8 text, its shortcut and a string
// of four state letters. The situation number passed to check() is the index into that string, so
// "nnyn" means enabled in situation 2 alone, and a row with fewer letters would be read past its
// end.
struct ActionRow {
    const char *name;
    const char *text;
    const char *shortcut;
    const char *enabled;  // no project, project without page, page shown, overview shown
};

// Enabled states: y = enabled, n = disabled.
const ActionRow actionRows[] = {
    {"m_actionNew", "Neues Projekt ...", "Ctrl+N", "yyyy"},
    {"m_actionLoad", "Projekt öffnen", "Ctrl+O", "yyyy"},
    {"m_actionNewDevice", "Neue Steuerung ...", "", "nyyy"},
    {"m_actionOpenST", "Steuerung öffnen", "", "nyyy"},
    {"m_actionSaveST", "Steuerung speichern", "Ctrl+S", "nyyy"},
    {"m_actionSaveSTas", "Steuerung speichern unter ...", "", "nyyy"},
    {"m_actionSave", "Projekt schließen", "Ctrl+W", "nyyy"},
    {"m_actionPrint", "Drucken ...", "Ctrl+P", "nnyn"},
    {"m_actionExit", "Beenden", "Alt+F4", "yyyy"},
    {"m_actionUndo", "Rückgängig", "Ctrl+Z", "nnnn"},
    {"m_actionRedo", "Wiederherstellen", "Ctrl+Y", "nnnn"},
    {"m_actionCut", "Ausschneiden", "Ctrl+X", "nnnn"},
    {"m_actionCopy", "Kopieren", "Ctrl+C", "nnnn"},
    {"m_actionPaste", "Einfügen", "Ctrl+V", "nnyn"},
    {"m_actionSelectAll", "Alles markieren", "Ctrl+A", "nnyn"},
    {"m_actionSearch", "Suchen ...", "Ctrl+F", "nnyn"},
    {"m_actionReplace", "Ersetzen", "Ctrl+H", "nnyn"},
    {"m_actionCompile", "Compilieren", "F9", "yyyy"},
    {"m_actionFit", "Fitten", "F10", "yyyy"},
    {"m_actionProgramm", "Steuerung programmieren", "F11", "yyyy"},
    {"m_actionSimulate", "m_actionSimulate", "Shift+F12", "yyyy"},
    {"m_actionShowLibContent", "Bibliotheksinhalt ...", "", "yyyy"},
    {"m_actionProjektleiste", "Standard", "", "yyyy"},
    {"m_actionAnsichtleiste", "Fenster", "", "yyyy"},
    {"m_actionKontrolleiste", "Info", "", "yyyy"},
    {"m_actionProzessleiste", "Prozess", "", "yyyy"},
    {"m_actionProjektManager", "Gerätemanager", "", "yyyy"},
    {"m_actionProzess_Ansicht", "Prozess-Ansicht", "", "yyyy"},
    {"m_actionPinout", "I/O-Belegung", "", "yyyy"},
    {"m_actionBoolFunction", "Boolsche Funktionen", "", "nnnn"},  // invisible
    {"m_actionNetworkInfo", "Netzwerk Information", "", "yyyy"},
    {"m_actionTorvaneNetInfo", "TorvaneNet Information", "", "yyyy"},
    {"m_actionOutputWindow", "Ausgabefenster", "", "yyyy"},
    {"m_actionErrorMessages", "Fehlermeldungen", "", "yyyy"},
    {"m_actionConfig", "Ausgabefenster", "", "yyyy"},
    {"m_actionLang_de", "Deutsch", "", "yyyy"},
    {"m_actionLang_en", "English", "", "yyyy"},
    {"m_actionHelp", "Hilfe anzeigen", "Shift+F1", "yyyy"},
    {"m_actionAbout", "Über ...", "", "yyyy"},
};

}  // namespace

// Each test drives a real main window through the fixture. Replies to dialogs are queued in
// f->dialogs before the step that asks, in the order in which the questions will come, because the
// call under test runs through its questions before it returns.
class TestPages : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    // The project file holds nothing but a description line, so the controllers come from the .lqs
    // files beside it. These have to be written before the project is opened. Returns the first
    // controller; tests that need a particular one of several look it up with byName().
    KDevice *openWithSources(const QStringList &names)
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        for (const QString &n : names)
            IdeFixture::writeFile(f->path("p/" + n + ".lqs"), IdeFixture::source(n.toUtf8(), "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        return f->device(0);
    }
    // Looks through the controllers as they are now, so a renamed one is found under its new name
    // only; nullptr when none matches.
    KDevice *byName(const QString &name) const
    {
        for (KDevice *dev : f->window->devices())
            if (dev->name() == name)
                return dev;
        return nullptr;
    }
    // Inserts directly into the document rather than by key events, so neither focus nor an active
    // window is needed. The cursor goes to the end first, so repeated calls append in order.
    static void type(CodeEditor *page, const QString &text)
    {
        page->moveCursor(QTextCursor::End);
        page->insertPlainText(text);
    }
    QString tab(int i) const { return f->ui()->tabWidget->tabText(i); }
    QAction *action(const char *name) const { return f->window->findChild<QAction *>(name); }
    // Keyboard focus takes effect only in the active window, so the tests that send keys call this
    // before setFocus().
    void showActive()
    {
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
    }

private slots:
    // Qt Test calls init() and cleanup() around every test function and every data row, so no
    // project, page or queued reply passes from one row to the next.
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        // Has to come before the reset, since the dialogs it checks belong to the fixture.
        f->checkDialogsAnswered();
        f.reset();
    }

    void actionsPerSituation()
    {
        // Compares the whole table with the window as it stands; the situation number only selects
        // the letter of the enabled column, while texts and shortcuts must be the same in all
        // situations.
        auto check = [this](int situation) {
            for (const ActionRow &row : actionRows) {
                QAction *a = action(row.name);
                QVERIFY2(a, row.name);
                QCOMPARE(a->text(), QString::fromUtf8(row.text));
                // An empty string gives an empty QKeySequence, so a row with "" demands that the
                // action has no shortcut.
                QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
                QVERIFY2(a->isEnabled() == (row.enabled[situation] == 'y'),
                         qPrintable(QString("%1 in situation %2").arg(row.name).arg(situation)));
            }
        };
        check(0);
        KDevice *dev = openWithSources({"a"});
        check(1);
        f->window->showCEditor(dev);
        check(2);
        // Tab 0 is the overview. The page stays open behind it, yet every row expects the same
        // state as in situation 1: what counts is the page shown, not the page open.
        f->ui()->tabWidget->setCurrentIndex(0);
        check(3);
        // On the page: undo after an edit, copy and cut with a selection, redo after undo.
        f->window->showCEditor(dev);
        type(dev->editor, "x");
        QVERIFY(action("m_actionUndo")->isEnabled());
        // Cut and copy are "n" in all four situations because nothing is selected there; selecting
        // the text is what enables them.
        action("m_actionSelectAll")->trigger();
        QVERIFY(action("m_actionCopy")->isEnabled() && action("m_actionCut")->isEnabled());
        action("m_actionUndo")->trigger();
        QVERIFY(action("m_actionRedo")->isEnabled());
        QVERIFY(!editorText(dev->editor).endsWith("x"));
        // Queued first, because closeProjectSlot() asks during the call.
        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
        // After the close the window must be back in the first situation, so the project's
        // actions, such as m_actionSaveST, have to be disabled again.
        check(0);
    }

    // Every action of the window can be reached from the keyboard: it has a shortcut or sits
    // in a menu of the menu bar.
    void everyActionReachableByKeyboard()
    {
        // The name pattern limits the check to the window's own actions and leaves out those that
        // Qt's widgets create for themselves.
        for (QAction *a : f->window->findChildren<QAction *>(QRegularExpression("^m_action"))) {
            bool inMenu = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            // Qt 6 returns the places of an action as objects, Qt 5 as widgets. Only a QMenu among
            // them counts; an action that sits in a tool bar alone still needs a shortcut.
            for (QObject *w : a->associatedObjects())
#else
            for (QWidget *w : a->associatedWidgets())
#endif
                inMenu = inMenu || qobject_cast<QMenu *>(w);
            QVERIFY2(inMenu || !a->shortcut().isEmpty(), qPrintable(a->objectName()));
        }
    }

    // Alt alone opens the menu bar, from which the arrows reach every menu and entry.
    void menuBarFromTheKeyboard()
    {
        openWithSources({"a"});
        f->window->showCEditor(f->device(0));
        showActive();
        f->device(0)->editor->setFocus();
        // Sent to the editor, where the focus is while somebody types, and not to the menu bar,
        // which has to notice the key from there.
        QTest::keyClick(f->device(0)->editor, Qt::Key_Alt);
        QCOMPARE(f->ui()->menubar->activeAction(), f->ui()->menuFile->menuAction());
        QTest::keyClick(f->ui()->menubar, Qt::Key_Escape);
    }

    // A page closed with each answer of the question, and without one when unchanged.
    void closePageAnswers_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");      // 0: no question
        QTest::addColumn<bool>("failSave");
        QTest::addColumn<bool>("pageStays");
        // Whether a.lqs contains the typed text after the close.
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("unchanged") << false << 0 << false << false << false;
        QTest::newRow("Yes saves") << true << int(QMessageBox::Yes) << false << false << true;
        QTest::newRow("No drops the edit") << true << int(QMessageBox::No) << false << false << false;
        // The page has to survive a failed save, as it holds the only copy of the edit.
        QTest::newRow("Yes, failed save keeps the page") << true << int(QMessageBox::Yes) << true << true << false;
    }
    void closePageAnswers()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(bool, failSave);
        QFETCH(bool, pageStays);
        QFETCH(bool, onDisk);
        KDevice *dev = openWithSources({"a"});
        f->window->showCEditor(dev);
        QCOMPARE(tab(1), QString("a: a.lqs"));
        const QString typed = "(* getippt *)";
        if (edit) {
            // Two separate edits: the second one meets a title that already has its star and must
            // not add another.
            type(dev->editor, typed);
            type(dev->editor, "!");
            QCOMPARE(tab(1), QString("a: a.lqs *"));  // marked once
        }
        if (failSave) {  // a folder in the file's place: the write fails
            // The file has to go first, since mkdir fails while the name is taken.
            QVERIFY(QFile::remove(f->path("p/a.lqs")));
            QVERIFY(QDir().mkdir(f->path("p/a.lqs")));
        }
        // With 0 nothing is queued, and the comparison of the question count below then demands
        // that no question came.
        if (answer)
            f->dialogs.answer(QMessageBox::StandardButton(answer));
        f->window->tabW_closeRequestedSlot(1);
        QCOMPARE(f->dialogs.questions.size(), answer ? 1 : 0);
        if (answer)
            QCOMPARE(f->dialogs.questions[0],
                     QString("ST schliessen | Sollen die Änderungen am strukturierten Text gespeichert werden?"));
        // dev->editor is null while the controller has no page, so it shows whether the page was
        // closed. The tab count confirms it: the overview alone makes 1, with the page 2.
        QCOMPARE(bool(dev->editor), pageStays);
        QCOMPARE(f->ui()->tabWidget->count(), pageStays ? 2 : 1);
        QCOMPARE(QString::fromUtf8(IdeFixture::readFile(f->path("p/a.lqs"))).contains(typed), onDisk);
        // After the failed save both edits, the star in the title and one warning must be there.
        // The rest of the test needs a closed page, so this row ends here.
        if (pageStays) {
            QVERIFY(editorText(dev->editor).endsWith(typed + "!"));
            QCOMPARE(tab(1), QString("a: a.lqs *"));
            QCOMPARE(f->dialogs.warnings.size(), 1);
            return;
        }
        // Reopened, the page shows the file's text; no current page is left dangling.
        QVERIFY(!f->window->currentPage());
        // The slot is called directly instead of sending a double click, so the current item is
        // set by hand as a real click would do.
        f->ui()->tW_project->setCurrentItem(dev->sourceItem);
        f->window->tW_project_doubleClicked(dev->sourceItem, 0);
        QVERIFY(dev->editor && f->window->currentPage() == dev->editor);
        // Only the row that saved finds the typed text again; after No the page shows the file as
        // it was before the edit.
        QCOMPARE(editorText(dev->editor).contains(typed), onDisk);
        // Copying everything and pasting it at the end proves that the edit actions work on the
        // reopened page. The paste is an edit, so the close below asks again and gets the queued
        // No.
        action("m_actionSelectAll")->trigger();
        action("m_actionCopy")->trigger();
        dev->editor->moveCursor(QTextCursor::End);
        action("m_actionPaste")->trigger();
        QVERIFY(dev->editor->unsaved);
        f->dialogs.answer(QMessageBox::No);
        f->window->tabW_closeRequestedSlot(1);
    }

    // Refreshing a page from its controller renames that page's tab, never the one shown.
    void refreshedPageKeepsOtherTitles()
    {
        openWithSources({"a", "b"});
        KDevice *a = byName("a");
        KDevice *b = byName("b");
        f->window->showCEditor(a);
        f->window->showCEditor(b);
        // Puts the overview in front, so that the page refreshed next is not the one shown. A
        // title set on the current tab would then overwrite "Übersicht".
        f->ui()->tabWidget->setCurrentIndex(0);
        // Changes the controller's text only; the page gets it through updateSTViews().
        a->sourceText += "(* neu geladen *)";
        f->window->updateSTViews(a);
        QCOMPARE(tab(0), QString("Übersicht"));
        QCOMPARE(tab(f->ui()->tabWidget->indexOf(a->editor)), QString("a: a.lqs"));
        QCOMPARE(tab(f->ui()->tabWidget->indexOf(b->editor)), QString("b: b.lqs"));
        // The refreshed page also becomes the current page, although b was the last one opened.
        QCOMPARE(f->window->currentPage(), a->editor);
        QVERIFY(editorText(a->editor).endsWith("(* neu geladen *)"));
        // Closing the page shown shows the page before it.
        f->window->tabW_closeRequestedSlot(f->ui()->tabWidget->indexOf(a->editor));
        // Before the close the tabs are overview 0, a 1 and b 2. Closing 1 has to lead to 0, while
        // a QTabBar left to its default would select the right neighbour, b, which now moves to 1.
        QCOMPARE(f->ui()->tabWidget->currentIndex(), 0);
        QCOMPARE(tab(1), QString("b: b.lqs"));
    }

    void printLayout_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("lines");  // the numbered lines
        QTest::newRow("one line") << "a" << QStringList{"   1:\ta"};
        // CR LF counts as one line end, and a line end at the very end starts one more, empty
        // line: two line ends give three numbered lines.
        QTest::newRow("trailing line end") << "a\r\nb\n" << QStringList{"   1:\ta", "   2:\tb", "   3:\t"};
        QTest::newRow("empty lines kept") << "\n\nx" << QStringList{"   1:\t", "   2:\t", "   3:\tx"};
        QStringList many;
        // The number is right-aligned in four places: 1 becomes "   1", and 1234 fills the width
        // without a blank.
        for (int i = 1; i <= 1234; ++i)
            many << QString("%1:\t").arg(i, 4);
        // 1233 line ends separate 1234 empty lines.
        QTest::newRow("line 1234 without a blank") << QString(1233, '\n') << many;
    }
    void printLayout()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, lines);
        // A fixed time makes the header comparable character by character; the one-digit day,
        // month, hour and minute also show the padding to 04.03. and 05:06.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
        const QString rule(80, '-');
        const QString header = rule + "\nTorvane VANTIX 5 Druckauftrag\n\nDateiname: /p/a.lqs\nDatum: 04.03.2026 05:06\n" +
                               rule + "\n\n";
        // The expected text has no line end after the last numbered line.
        QCOMPARE(printText(source, "/p/a.lqs", when), header + lines.join('\n'));
        if (lines.size() > 7)
            QCOMPARE(lines[6], QString("   7:\t"));
    }

    void printHeaderInEnglish()
    {
        // printText() gets no language; it follows the one the window has switched to. The date
        // keeps its day.month.year form in English.
        f->window->changelang_en();
        const QString rule(80, '-');
        QCOMPARE(printText("x", "/p/a.lqs", QDateTime(QDate(2026, 12, 31), QTime(23, 59))),
                 rule + "\nTorvane VANTIX 5 print job\n\nFile name: /p/a.lqs\nDate: 31.12.2026 23:59\n" + rule +
                     "\n\n   1:\tx");
    }

    // The print of the page's controller, read back from the PDF: header and numbered lines
    // of the stored text, without what was typed but not saved.
    void printsIntoPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        KDevice *dev = openWithSources({"a"});
        f->window->showCEditor(dev);
        // Left unsaved on purpose, so that the page and the stored text differ and the PDF shows
        // which of them was printed.
        type(dev->editor, "(* nicht gespeichert *)");
        const QString pdf = f->path("druck.pdf");
        f->dialogs.printTo(pdf);
        action("m_actionPrint")->trigger();
        QProcess reader;
        // "-" sends the text to standard output, and -layout keeps the page's arrangement, so a
        // line number and its text stay on one line.
        reader.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(text.contains(QString(80, '-')), qPrintable(text));
        QVERIFY(text.contains("Torvane VANTIX 5 Druckauftrag"));
        QVERIFY(text.contains("Dateiname: " + dev->sourcePath()));
        // The print takes the current time, so only the form of the date can be checked here;
        // printLayout() covers its exact value.
        QVERIFY(text.contains(QRegularExpression("Datum: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d")));
        // The patterns accept any white space around the number, because tabs and margins do not
        // come back from the PDF as they were printed.
        QVERIFY(text.contains(QRegularExpression("\\n\\s*1:\\s+PROGRAM p NN_Name\\s*\\n")));
        QVERIFY(text.contains(QRegularExpression("\\n\\s*7:\\s+END_PROGRAM;")));
        QVERIFY(text.contains(QRegularExpression("\\n\\s*8:\\s*\\n")));  // after the last line end
        QVERIFY(!text.contains("nicht gespeichert"));

        // Cancelled: nothing printed. Busy: no dialog at all.
        QVERIFY(QFile::remove(pdf));
        // An empty path stands for a cancelled print dialog.
        f->dialogs.printTo(QString());
        f->window->printFileSlot();
        QVERIFY(!QFile::exists(pdf));
        dev->setFlag(KDevice::FlagInProgress);
        // The number of dialogs shown so far; a busy controller must leave it unchanged, which
        // means that not even the print dialog may come up.
        const int dialogsBefore = int(f->dialogs.titles.size());
        f->window->printFileSlot();
        QCOMPARE(int(f->dialogs.titles.size()), dialogsBefore);
        dev->clearFlag(KDevice::FlagInProgress);

        // A controller not yet saved prints its template, under an empty file name.
        f->window->add_newDeviceSlot();
        // The added controller comes after the opened one, so it has index 1.
        f->window->showCEditor(f->device(1));
        f->dialogs.printTo(pdf);
        f->window->printFileSlot();
        reader.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(reader.waitForFinished(30000));
        const QString fresh = QString::fromUtf8(reader.readAllStandardOutput());
        // With no path to print, the label is followed directly by the line end.
        QVERIFY2(fresh.contains(QRegularExpression("Dateiname:\\s*\\n")), qPrintable(fresh));
        QVERIFY(fresh.contains(QRegularExpression("\\n\\s*7:\\s+PROGRAM neu\\s*\\n")));
        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
    }

    // A new controller's template, as generated and once its page was selected, compiles
    // without a message; the program name stays.
    void newTemplateCompiles_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("program");
        QTest::newRow("German") << false << "neu";
        QTest::newRow("English") << true << "New";
    }
    void newTemplateCompiles()
    {
        QFETCH(bool, english);
        QFETCH(QString, program);
        // The language has to be switched before the controller is added, since the generated
        // template takes its program name from it: "neu" or "New".
        if (english)
            f->window->changelang_en();
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        // Selecting the type item is the step after which the program name, and the PROGRAM line
        // in the page, must still be the generated ones.
        f->ui()->tW_project->setCurrentItem(dev->typeItem);
        QCOMPARE(dev->programName, program);
        QVERIFY(editorText(dev->editor).contains("\nPROGRAM " + program + "\n"));
        // The new controller has no file yet, so saving asks for a name.
        f->dialogs.saveFile(f->path("p/neu.lqs"));
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(dev->programName, program);
        QProcess compiler;
        // The compiler gets a bare file name and so has to run in the project's folder, where
        // neu.err is read afterwards.
        compiler.setWorkingDirectory(f->path("p"));
        // A copy of the environment is changed, so the variable reaches the compiler alone and not
        // the test's own process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VANTIX_5", f->path("p"));
        compiler.setProcessEnvironment(env);
        compiler.start(VANTIX_STAGE_TOOLS "/LumoCompile", {"-pKQ3", "-fneu.lqs", "-lEN"});
        QVERIFY(compiler.waitForFinished(60000));
        const QByteArray err = IdeFixture::readFile(f->path("p/neu.err"));
        QVERIFY2(err.isEmpty(), err.constData());
        QCOMPARE(compiler.exitCode(), 67);  // the option mask: no error, no severe warning
    }

    // F2 renames and Del removes the controller of the tree's current item; Return opens its
    // page; the context-menu key opens its menu. Del in the editor deletes text only.
    void treeKeys()
    {
        KDevice *dev = openWithSources({"a", "b"});
        showActive();
        QTreeWidget *tree = f->ui()->tW_project;
        tree->setFocus();
        // The keys are tried on different items, the type item here, the source item and the
        // controller's own item further down, because each of them has to lead to its controller.
        tree->setCurrentItem(dev->typeItem);
        f->dialogs.text("Motor");
        QTest::keyClick(tree, Qt::Key_F2);
        QCOMPARE(dev->name(), QString("Motor"));
        QVERIFY(dev->editor);  // a rename opens the page
        // The rename opened a page, so the focus is given back to the tree before the next key.
        tree->setFocus();
        tree->setCurrentItem(dev->sourceItem);
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(f->window->currentPage(), dev->editor);
        // The same key that removes a controller in the tree must stay with the editor here; both
        // controllers are still there afterwards.
        dev->editor->setFocus();
        QTest::keyClick(dev->editor, Qt::Key_Delete);
        QCOMPARE(f->window->devices().size(), 2);

        KDevice *other = byName("b");
        tree->setFocus();
        tree->setCurrentItem(other);
        f->dialogs.menu("Umbenennen");
        f->dialogs.text("Pumpe");
        // A menu asked for by key carries no usable position, so the tree has to go by its current
        // item. sendEvent() handles the event before it returns, hence the menu choice and the new
        // name are queued above.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint());
        QApplication::sendEvent(tree, &key);
        QCOMPARE(other->name(), QString("Pumpe"));
        QVERIFY(f->dialogs.menuTexts.contains("Löschen"));

        tree->setFocus();
        tree->setCurrentItem(other->sourceItem);
        f->dialogs.answer(QMessageBox::No);  // the renamed page: do not save
        f->dialogs.answer(QMessageBox::No);  // "Steuerung löschen": keep the file
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(f->window->devices().size(), 1);
        // The rename to "Pumpe" left the file under its old name, and No kept it on disk.
        QVERIFY(QFile::exists(f->path("p/b.lqs")));
        // For the page of "Motor", which its rename left changed.
        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
    }

    // While a question about a controller is shown, the tree shows that controller selected
    // with its type, whatever was selected before.
    void questionShowsItsController_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("close page") << 0;
        QTest::newRow("remove") << 1;
        QTest::newRow("change type") << 2;
        QTest::newRow("rename") << 3;
        QTest::newRow("tool run") << 4;
    }
    void questionShowsItsController()
    {
        QFETCH(int, operation);
        openWithSources({"a", "b"});
        KDevice *a = byName("a");
        KDevice *b = byName("b");
        f->window->showCEditor(a);
        type(a->editor, "(* x *)");
        // A wrong type text here and the selection of b in the next line make sure that the
        // expected "a" and "Typ: KQ3" can only come from the window preparing the tree before it
        // asks.
        a->typeItem->setText(0, "veraltet");
        f->ui()->tW_project->setCurrentItem(b->sourceItem);
        QStringList seen;
        // Runs while a dialog is shown and notes its title, the tree's current item and a's type
        // text, for example "ST schliessen | a | Typ: KQ3". Looking after the call would be too
        // late to see what the user saw.
        f->dialogs.onShown = [&](const QString &title) {
            QTreeWidgetItem *current = f->ui()->tW_project->currentItem();
            seen << title + " | " + (current ? current->text(0) : "-") + " | " + a->typeItem->text(0);
        };
        switch (operation) {
        case 0:
            f->dialogs.answer(QMessageBox::No);
            f->window->closePage(a);
            QCOMPARE(seen, QStringList{"ST schliessen | a | Typ: KQ3"});
            break;
        case 1:
            // Two questions in a row: the replies must be queued in this order, and seen has to
            // list both.
            f->dialogs.answer(QMessageBox::Yes);  // save the page
            f->dialogs.answer(QMessageBox::No);   // keep the file
            f->window->remDevice(a);
            QCOMPARE(seen, (QStringList{"ST schliessen | a | Typ: KQ3", "Steuerung löschen | a | Typ: KQ3"}));
            break;
        case 2:
            // The type menu counts as a dialog too, so it adds the first entry, with the title
            // "menu".
            f->dialogs.menu("KQ4");
            f->dialogs.answer(QMessageBox::No);
            f->window->changeDeviceType(a, QPoint());
            QCOMPARE(seen, (QStringList{"menu | a | Typ: KQ3", "Typ ändern | a | Typ: KQ3"}));
            break;
        case 3:
            // An empty text stands for a cancelled input; only the state while asking matters
            // here.
            f->dialogs.text(QString());
            f->window->renameDevice(a);
            QCOMPARE(seen, QStringList{"Neuer Gerätename | a | Typ: KQ3"});
            break;
        default:
            f->dialogs.answer(QMessageBox::No);
            // saveChanges() returns true after No as well: the user has decided, and the run may
            // go on with the stored text.
            QVERIFY(f->window->saveChanges(a));
            QCOMPARE(seen, QStringList{"Struktuierter Text verändert | a | Typ: KQ3"});
            break;
        }
        // The hook reads a, which the "remove" case has already taken out of the project, so it
        // must be off before the close below can ask again.
        f->dialogs.onShown = nullptr;
        // Not every operation leaves an unsaved change, so the reply is queued only if the close
        // will ask for it.
        if (f->window->findChanges() > 0)
            f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
    }

    // Size, place and docks come back in the next run from the settings given; a window
    // given none reads and writes nothing.
    void layoutKeptBetweenRuns()
    {
        // Declared before the windows and handed to both of them, so it outlives each one and
        // carries the layout from the first to the second.
        QSettings settings(f->path("ide.ini"), QSettings::IniFormat);
        auto window = std::make_unique<mywindow>(
            ShellSetup{&f->dialogs, &f->appTranslator, &f->qtTranslator, f->path("install"), &settings});
        window->show();
        window->resize(700, 500);
        window->form()->dW_Process->close();
        // The layout may enforce more than 700 x 500, so the size really reached is compared, not
        // the one asked for.
        const QSize kept = window->size();  // at least the layout's minimum
        // Closed first and then destroyed, as at the end of a real run, before the second window
        // is built from the same settings.
        QVERIFY(window->close());
        window.reset();
        QVERIFY(QFile::exists(f->path("ide.ini")));
        window = std::make_unique<mywindow>(
            ShellSetup{&f->dialogs, &f->appTranslator, &f->qtTranslator, f->path("install"), &settings});
        QCOMPARE(window->size(), kept);
        // The second window is never shown, so isVisible() would be false for all its docks.
        // isHidden() is true only for one that was hidden explicitly.
        QVERIFY(window->form()->dW_Process->isHidden());
        QVERIFY(!window->form()->m_actionProzess_Ansicht->isChecked());
        QVERIFY(!f->window->form()->dW_Process->isHidden());  // the fixture's window has none
    }
};

// Creates the QApplication that the widgets need and runs the private slots. The .moc file is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPages)
#include "test_pages.moc"
