// "Suchen und Ersetzen" driven through the main window: both directions, case, whole words,
// regular expressions (also those that match empty text), Replace All with its count, and
// the dialog with no page to work on.
#include "ide_fixture.h"
#include "searcher.h"
#include "ui_searchnreplace.h"

// Runs each case in a new fixture: a project with one source file is opened in the main window,
// its page shown, and the search dialog reached through the same actions a user triggers. The
// helpers come in a fixed order: the page first, since the actions open no dialog without one,
// then the dialog, then its options and the cursor. Presses on the dialog's buttons act on the
// window's current page, and the tests read the result back from the page's cursor and text, its
// unsaved flag and the message boxes the fixture records. The two data-driven tests take their
// rows from tables that give pattern, options and expected outcome.
class TestSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    // Both files must be on disk before openProject reads them. The text goes through a real load,
    // so positions in the tests count characters of the loaded page, with a line break as one. The
    // page returned belongs to the window, so it must not be used after closePage.
    CodeEditor *openPage(const QString &text)
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), text.toUtf8());
        f->openProject(f->path("p"), "p.prj");
        f->window->showCEditor(f->device(0));
        return f->window->currentPage();
    }
    // Triggers the action and then asks the window for its dialog, which is null when the action
    // opened none. With a dialog already open the same one comes back, switched to the tab of the
    // action: 0 for search, 1 for replace. The form goes with its dialog, so fetch it again after
    // the dialog was closed.
    Ui::SearchnReplace *dialog(bool replace)
    {
        if (replace)
            f->ui()->m_actionReplace->trigger();
        else
            f->ui()->m_actionSearch->trigger();
        Searcher *s = f->window->searcher();
        return s ? s->form() : nullptr;
    }
    // Sets every option, because an open dialog keeps those of earlier use. For mode and direction
    // only the wanted radio button is checked; checking it unchecks its partner.
    static void options(Ui::SearchnReplace *d, const QString &text, bool regex, bool forward, bool cs, bool whole)
    {
        d->lE_searchText->setText(text);
        (regex ? d->rB_regExp : d->rB_normal)->setChecked(true);
        (forward ? d->rB_forward : d->rB_backward)->setChecked(true);
        d->cB_caseSensitive->setChecked(cs);
        d->cB_wholeWord->setChecked(whole);
    }
    static void placeCursor(CodeEditor *page, int position)
    {
        // textCursor() gives a copy, so the move has no effect on the page until setTextCursor()
        // puts it back. setPosition() also drops any selection left by an earlier match.
        QTextCursor c = page->textCursor();
        c.setPosition(position);
        page->setTextCursor(c);
    }

private slots:
    // QtTest calls this before every test function and every data row, so no row sees the page,
    // dialog or recorded boxes of another.
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        // Must come before the reset, as it asks the fixture that the reset destroys.
        f->checkDialogsAnswered();
        f.reset();
    }

    // Pressing "nächstes Suchen" again and again from a cursor place: the selections found.
    void findSequence_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("found");  // "position:text" of each press, "-" for none
        // 0         1         2         3
        // 0123456789012345678901234567890123456
        // END_IF end_if\nEnd_If x_end_if END_IFS
        QTest::newRow("plain, any case") << "end_if" << false << true << false << false << 0
                                         << QStringList{"0:END_IF", "7:end_if", "14:End_If", "23:end_if", "30:END_IF", "-"};
        QTest::newRow("plain, case") << "end_if" << false << true << true << false << 0
                                     << QStringList{"7:end_if", "23:end_if", "-"};
        // The underscore counts as part of a word, so the match at 23 inside x_end_if is passed
        // over, and so is the one at 30, where an S follows.
        QTest::newRow("whole words") << "END_IF" << false << true << false << true << 0
                                     << QStringList{"0:END_IF", "7:end_if", "14:End_If", "-"};
        // The start, 37, is the end of the text, so the last match comes first. The closing "-" in
        // this and the other rows shows that the search does not wrap round.
        QTest::newRow("backwards") << "end_if" << false << false << false << false << 37
                                   << QStringList{"30:END_IF", "23:end_if", "14:End_If", "7:end_if", "0:END_IF", "-"};
        // From 20 backwards the nearest candidate is End_If at 14, but case counts here, so the
        // first hit is at 7.
        QTest::newRow("backwards before the cursor") << "end_if" << false << false << true << false << 20
                                                     << QStringList{"7:end_if", "-"};
        QTest::newRow("regex") << "E[A-Z]+_IF" << true << true << true << false << 0
                               << QStringList{"0:END_IF", "30:END_IF", "-"};
        QTest::newRow("regex any case, whole") << "e\\w+if" << true << true << false << true << 0
                                               << QStringList{"0:END_IF", "7:end_if", "14:End_If", "-"};
        QTest::newRow("regex backwards") << "_IF" << true << false << true << false << 37
                                         << QStringList{"33:_IF", "3:_IF", "-"};
        // The pattern matches the end of each line, at 13 and 37, with nothing selected. Each
        // press has to get past the empty match it stands on, or the second would find 13 again.
        QTest::newRow("empty matches move on") << "$" << true << true << false << false << 0
                                               << QStringList{"13:", "37:", "-"};
        QTest::newRow("empty text finds nothing") << "" << false << true << false << false << 0 << QStringList{"-"};
        QTest::newRow("bad expression finds nothing") << "(" << true << true << false << false << 0 << QStringList{"-"};
    }
    void findSequence()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(bool, forward);
        QFETCH(bool, cs);
        QFETCH(bool, whole);
        QFETCH(int, start);
        QFETCH(QStringList, found);
        CodeEditor *page = openPage("END_IF end_if\nEnd_If x_end_if END_IFS");
        Ui::SearchnReplace *d = dialog(false);
        QVERIFY(d);
        options(d, pattern, regex, forward, cs, whole);
        placeCursor(page, start);
        // The presses build on each other: each one starts from the cursor and selection the one
        // before left, so the order of the expected list matters.
        for (const QString &expected : found) {
            const int before = page->textCursor().position();
            QTest::keyClick(d->lE_searchText, Qt::Key_Return);  // Return presses "nächstes Suchen"
            const QTextCursor c = page->textCursor();
            if (expected == "-") {
                QCOMPARE(c.position(), before);  // nothing found: the cursor stays
                continue;
            }
            // selectionStart() is the lower end of the selection whichever way the search ran, so
            // forward and backward rows can be written alike. For an empty match it is the cursor
            // position.
            QCOMPARE(QString::number(c.selectionStart()) + ":" + c.selectedText(), expected);
        }
        QVERIFY(!page->unsaved);
    }

    // Replace All: each place once, from the start whatever the direction, with the count.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::newRow("line ends") << "a\nb\nc" << "$" << true << true << false << false << ";" << "a;\nb;\nc;" << 3;
        // The three matches are the empty one at 0, the two blanks at 1 to 3 and the empty one at
        // the end. The empty match at 3, right behind the blanks, does not count; otherwise the
        // result would be "-a--b-".
        QTest::newRow("empty or blanks") << "a  b" << "\\s*" << true << true << false << false << "-" << "-a-b-" << 3;
        // Removed are "xx", the single "x" and an empty match at the end, which makes 3. The empty
        // matches before a and b touch the match just replaced and are not counted.
        QTest::newRow("x* with nothing") << "xxaxb" << "x*" << true << true << false << false << "" << "ab" << 3;
        QTest::newRow("backwards checked") << "a a\na" << "a" << false << false << false << false << "b" << "b b\nb" << 3;
        // Inserted text is not searched again. If it were, each "aa" would offer new matches and
        // the replacing might never end.
        QTest::newRow("replacement holds the text") << "a a" << "a" << false << true << false << false << "aa"
                                                    << "aa aa" << 2;
        QTest::newRow("case") << "If IF if" << "IF" << false << true << true << false << "X" << "If X if" << 1;
        QTest::newRow("whole words") << "AT at cat AT_X" << "at" << false << true << false << true << "ON"
                                     << "ON ON cat AT_X" << 2;
        // An empty pattern changes nothing, yet the box still appears and reports 0.
        QTest::newRow("empty text") << "abc" << "" << false << true << false << false << "x" << "abc" << 0;
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(bool, forward);
        QFETCH(bool, cs);
        QFETCH(bool, whole);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(int, count);
        CodeEditor *page = openPage(text);
        Ui::SearchnReplace *d = dialog(true);
        options(d, pattern, regex, forward, cs, whole);
        d->lE_replaceText->setText(replacement);
        // Starts at the very end, so a Replace All that only went forward from the cursor would
        // miss the matches before it.
        placeCursor(page, int(text.size()));
        d->pB_replaceAll->click();
        QCOMPARE(editorText(page), result);
        QCOMPARE(f->dialogs.warnings, QStringList{"Ersetzungen | " + QString::number(count) + " Textstellen ersetzt!"});
        QCOMPARE(page->unsaved, count > 0);
        // Tab 0 is the overview and tab 1 the page just opened. Its title carries " *" exactly
        // when something was replaced.
        QCOMPARE(f->ui()->tabWidget->tabText(1).endsWith(" *"), count > 0);
        // All replacements must form a single edit block for this to hold. With a count of 0 there
        // is no step to undo.
        if (count > 0) {  // one step of undo brings the text back
            page->undo();
            QCOMPARE(editorText(page), text);
        }
    }

    // "Ersetzen" replaces the next match from the cursor, forwards or backwards.
    void replaceOneByOne()
    {
        CodeEditor *page = openPage("a1 a2 a3");
        Ui::SearchnReplace *d = dialog(true);
        options(d, "a", false, true, false, false);
        d->lE_replaceText->setText("b");
        placeCursor(page, 0);
        d->pB_replace->click();
        QCOMPARE(editorText(page), QString("b1 a2 a3"));
        d->pB_replace->click();
        QCOMPARE(editorText(page), QString("b1 b2 a3"));
        d->rB_backward->setChecked(true);
        // Position 8 is the end of "b1 b2 a3". Backwards from there the a at 6 is the next match,
        // which also shows that a changed direction counts from the next press.
        placeCursor(page, 8);
        d->pB_replace->click();
        QCOMPARE(editorText(page), QString("b1 b2 b3"));
        d->pB_replace->click();  // nothing left
        QCOMPARE(editorText(page), QString("b1 b2 b3"));
        QVERIFY(page->unsaved);
        // Unlike Replace All, a single replace shows no box, not even for the last press, which
        // found nothing.
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    // The tabs show and hide the replace controls; the options stay. Ctrl+F after closing
    // opens a fresh dialog with the default options.
    void tabsAndFreshDialog()
    {
        openPage("a");
        Ui::SearchnReplace *d = dialog(false);
        Searcher *first = f->window->searcher();
        first->show();
        QCOMPARE(first->windowTitle(), QString("Suchen und Ersetzen"));
        // isHidden() tells whether the control itself was hidden, regardless of whether its
        // parents are on screen.
        QVERIFY(d->pB_replaceAll->isHidden() && d->pB_replace->isHidden() && d->gB_replaceText->isHidden());
        options(d, "a", true, false, true, true);
        d->tabWidget->setCurrentIndex(1);
        QVERIFY(!d->pB_replaceAll->isHidden() && !d->gB_replaceText->isHidden());
        QVERIFY(d->rB_regExp->isChecked() && d->rB_backward->isChecked() && d->cB_caseSensitive->isChecked());
        QCOMPARE(dialog(false)->tabWidget->currentIndex(), 0);
        QCOMPARE(f->window->searcher(), first);  // one instance
        QTest::keyClick(first, Qt::Key_Escape);
        QVERIFY(!f->window->searcher());
        // Escape made the window forget its dialog, so the old form pointer is replaced before the
        // checks on the new dialog.
        d = dialog(true);
        QVERIFY(f->window->searcher());
        QCOMPARE(d->tabWidget->currentIndex(), 1);
        QVERIFY(d->lE_searchText->text().isEmpty());
        QVERIFY(d->rB_normal->isChecked() && d->rB_forward->isChecked());
        QVERIFY(!d->cB_caseSensitive->isChecked() && !d->cB_wholeWord->isChecked());
        d->pB_quit->click();
        QVERIFY(!f->window->searcher());
    }

    // With no page current (overview shown, page closed) a press does nothing; a page opened
    // later is searched.
    void noPageNothingHappens()
    {
        CodeEditor *page = openPage("abc abc");
        Ui::SearchnReplace *d = dialog(true);
        options(d, "abc", false, true, false, false);
        d->lE_replaceText->setText("x");
        f->ui()->tabWidget->setCurrentIndex(0);
        QVERIFY(!f->window->currentPage());
        d->pB_replaceAll->click();
        d->pB_replace->click();
        QTest::keyClick(d->lE_searchText, Qt::Key_Return);
        QCOMPARE(editorText(page), QString("abc abc"));
        QVERIFY(f->dialogs.warnings.isEmpty());
        f->window->showCEditor(f->device(0));
        // Closes the page for good, so the page pointer from above is not used again; the last
        // part asks for currentPage() instead.
        f->window->closePage(f->device(0));  // unchanged: no question
        QVERIFY(!f->window->currentPage());
        QTest::keyClick(d->lE_searchText, Qt::Key_Return);
        d->pB_replaceAll->click();
        // No page means no box at all, whereas a page without matches gives one with 0.
        QVERIFY(f->dialogs.warnings.isEmpty());
        f->window->showCEditor(f->device(0));
        // The dialog stayed open throughout, so pattern and replacement are still set and act on
        // the reopened page.
        d->pB_replaceAll->click();
        QCOMPARE(editorText(f->window->currentPage()), QString("x x"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Ersetzungen | 2 Textstellen ersetzt!"});
        // Without a page the actions open nothing.
        f->window->closeSearch();
        f->ui()->tabWidget->setCurrentIndex(0);
        // The slot is called directly. The dialog had to be closed first, or searcher() would
        // still return the earlier one.
        f->window->searchSlot();
        QVERIFY(!f->window->searcher());
    }

    void englishTexts()
    {
        openPage("a");
        // The language is switched before the dialog is opened, so these are the texts a new
        // dialog starts with.
        f->window->changelang_en();
        Ui::SearchnReplace *d = dialog(true);
        Searcher *s = f->window->searcher();
        QCOMPARE(s->windowTitle(), QString("Find and replace"));
        QCOMPARE(d->tabWidget->tabText(0), QString("Find"));
        QCOMPARE(d->tabWidget->tabText(1), QString("Replace"));
        QCOMPARE(d->gB_searchText->title(), QString("Searching text"));
        QCOMPARE(d->gB_replaceText->title(), QString("Replace text"));
        QCOMPARE(d->gB_mode->title(), QString("Mode"));
        QCOMPARE(d->gB_direction->title(), QString("Direction"));
        QCOMPARE(d->cB_caseSensitive->text(), QString("Case sensitive"));
        QCOMPARE(d->cB_wholeWord->text(), QString("Whole word"));
        QCOMPARE(d->rB_normal->text(), QString("Normal search"));
        QCOMPARE(d->rB_regExp->text(), QString("Regular expressions"));
        QCOMPARE(d->rB_forward->text(), QString("Forward"));
        QCOMPARE(d->rB_backward->text(), QString("Backwards"));
        QCOMPARE(d->pB_search->text(), QString("Find next"));
        QCOMPARE(d->pB_replace->text(), QString("Replace"));
        QCOMPARE(d->pB_replaceAll->text(), QString("Replace all"));
        QCOMPARE(d->pB_quit->text(), QString("Close"));
        d->lE_searchText->setText("a");
        d->pB_replaceAll->click();
        QCOMPARE(f->dialogs.warnings, QStringList{"Replacements | 1 matches replaced."});
    }
};

// Supplies main() with an application object for the widgets. The moc file included after it is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestSearch)
#include "test_search.moc"
