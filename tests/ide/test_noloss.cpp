// No typed text is lost: sequences a user goes through, each ending with every typed piece
// either in a file on disk or still in an open editor page.
#include "ide_fixture.h"
#include "searcher.h"
#include "ui_searchnreplace.h"

class TestNoLoss : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    // Types the text at the end of the page, as the keyboard would.
    static void type(CodeEditor *page, const QString &text)
    {
        QTextCursor c = page->textCursor();
        c.movePosition(QTextCursor::End);
        page->setTextCursor(c);
        page->insertPlainText(text);
    }
    KDevice *openWithSources(const QStringList &names)
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        for (const QString &n : names)
            IdeFixture::writeFile(f->path("p/" + n + ".lqs"), IdeFixture::source(n.toUtf8(), "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        return f->device(0);
    }
    KDevice *editedDevice(int i, const QString &typed)
    {
        KDevice *dev = f->device(i);
        f->window->showCEditor(dev);
        type(dev->editor, typed);
        return dev;
    }
    static bool inFile(const QString &path, const QString &typed)
    {
        return QString::fromUtf8(IdeFixture::readFile(path)).contains(typed);
    }
    bool inOpenEditor(const QString &typed) const
    {
        for (const KDevice *dev : f->window->devices())
            if (dev->editor && editorText(dev->editor).contains(typed))
                return true;
        return false;
    }
    bool kept(const QString &path, const QString &typed) const
    {
        return inFile(path, typed) || inOpenEditor(typed);
    }

private slots:
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        f->checkDialogsAnswered();
        f.reset();
    }

    // Renaming the project moves the sources; the edit is saved into the renamed folder,
    // both by Save and by the close question.
    void editRenameProjectClose_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::newRow("close question") << false;
        QTest::newRow("save, then close") << true;
    }
    void editRenameProjectClose()
    {
        QFETCH(bool, saveFirst);
        openWithSources({"a"});
        const QString typed = "(* vor dem Umbenennen: Größe *)";
        KDevice *dev = editedDevice(0, typed);
        f->dialogs.menu("Umbenennen");
        f->dialogs.text("q");
        f->window->showItemMenu(f->window->projectItem(), QPoint());
        QVERIFY(!QFileInfo::exists(f->path("p")));
        QCOMPARE(dev->sourcePath(), QDir::toNativeSeparators(f->path("q/a.lqs")));
        if (saveFirst) {
            QVERIFY(f->window->saveSTDevice(dev));
            f->window->closeProjectSlot();
        } else {
            f->dialogs.answer(QMessageBox::SaveAll);
            f->window->closeProjectSlot();
        }
        QVERIFY(!f->window->projectItem());
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(inFile(f->path("q/a.lqs"), typed));
        QVERIFY(!QFileInfo::exists(f->path("p")));
    }

    // After a project rename and a language switch, a removed controller's saved edit lands
    // in the deleted-controllers folder of the renamed project, named in the new language.
    void renameSwitchLanguageRemove()
    {
        openWithSources({"a"});
        const QString typed = "(* zuletzt getippt *)";
        KDevice *dev = editedDevice(0, typed);
        f->dialogs.text("q");
        f->window->renameProject();
        f->window->changelang_en();
        f->dialogs.answer(QMessageBox::Yes);  // save the changes
        f->dialogs.answer(QMessageBox::Yes);  // move the file
        f->window->remDevice(dev);
        QVERIFY(f->window->devices().isEmpty());
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(inFile(f->path("q/removed_PLCs/a.lqs"), typed));
        QVERIFY(!QFileInfo::exists(f->path("q/a.lqs")));
        QVERIFY(!QFileInfo::exists(f->path("p")));
    }

    // One of two writes fails: the other is on disk, the failed one stays open with its text,
    // and once the path is free again the next close saves it.
    void saveAllWithOneFailure_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("first fails") << 0;
        QTest::newRow("second fails") << 1;
    }
    void saveAllWithOneFailure()
    {
        QFETCH(int, failing);
        openWithSources({"a", "b"});
        const QStringList typed{"(* Änderung A *)", "(* Änderung B *)"};
        editedDevice(0, typed[0]);
        editedDevice(1, typed[1]);
        const QStringList files{f->path("p/a.lqs"), f->path("p/b.lqs")};
        QVERIFY(QFile::remove(files[failing]));
        QVERIFY(QDir().mkpath(files[failing]));

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(f->dialogs.warnings[0].contains("konnte nicht geschrieben werden!"));
        QVERIFY(inFile(files[1 - failing], typed[1 - failing]));
        QVERIFY(inOpenEditor(typed[failing]));
        QVERIFY(f->device(failing)->editor->unsaved);
        QCOMPARE(f->window->findChanges(), 1);

        QVERIFY(QDir().rmdir(files[failing]));
        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        for (int i = 0; i < 2; ++i)
            QVERIFY(inFile(files[i], typed[i]));
    }

    // A type change, whatever the answer, keeps the typed text; Yes also rewrites the header.
    void editChangeTypeClose_data()
    {
        QTest::addColumn<QString>("menuChoice");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typeAfter");
        QTest::newRow("yes") << "KQ4" << int(QMessageBox::Yes) << "KQ4";
        QTest::newRow("no") << "KQ4" << int(QMessageBox::No) << "KQ3";
        QTest::newRow("menu cancelled") << "" << int(QMessageBox::NoButton) << "KQ3";
    }
    void editChangeTypeClose()
    {
        QFETCH(QString, menuChoice);
        QFETCH(int, answer);
        QFETCH(QString, typeAfter);
        KDevice *dev = openWithSources({"a"});
        const QString typed = "\n(* getippt vor dem Typwechsel *)\nx := y;\n";
        editedDevice(0, typed);
        f->dialogs.menu(menuChoice);
        if (answer != QMessageBox::NoButton)
            f->dialogs.answer(QMessageBox::StandardButton(answer));
        f->window->showItemMenu(dev->typeItem, QPoint());
        QVERIFY(inOpenEditor(typed));
        QCOMPARE(dev->plcType, typeAfter);
        QCOMPARE(f->window->findChanges(), 1);

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        const QString disk = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.lqs")));
        QVERIFY(disk.contains(typed));
        QVERIFY(disk.contains("PLC_TYPE = \"" + typeAfter + "\";"));
    }

    // An import that is cancelled, refused or cannot read its file keeps both the edit and
    // the controller's file.
    void editImportNotDone_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("answer");
        QTest::newRow("dialog cancelled") << "" << int(QMessageBox::NoButton);
        QTest::newRow("answered no") << "other.lqs" << int(QMessageBox::No);
        QTest::newRow("missing file") << "fehlt.lqs" << int(QMessageBox::NoButton);
        QTest::newRow("unreadable file") << "ordner.lqs" << int(QMessageBox::Yes);
    }
    void editImportNotDone()
    {
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        KDevice *dev = openWithSources({"a"});
        const QByteArray own = IdeFixture::readFile(f->path("p/a.lqs"));
        IdeFixture::writeFile(f->path("other.lqs"), IdeFixture::source("O", "KQ4"));
        QDir().mkpath(f->path("ordner.lqs"));
        const QString typed = "(* nicht importiert *)";
        editedDevice(0, typed);

        f->dialogs.openFile(chosen.isEmpty() ? QString() : f->path(chosen));
        if (answer != QMessageBox::NoButton)
            f->dialogs.answer(QMessageBox::StandardButton(answer));
        f->window->importInto(dev, true);
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);
        QVERIFY(inOpenEditor(typed));
        QVERIFY(!dev->isBusy());

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(inFile(f->path("p/a.lqs"), typed));
    }

    // Removing an edited controller: Yes to saving writes the edit first, into the project
    // folder or into the deleted-controllers folder; a failed save keeps the controller.
    void editRemoveController_data()
    {
        QTest::addColumn<bool>("saveIt");
        QTest::addColumn<bool>("moveFile");
        QTest::addColumn<QString>("fileAfter");
        QTest::newRow("save, keep file") << true << false << "p/a.lqs";
        QTest::newRow("save, move file") << true << true << "p/geloeschte_Steuerungen/a.lqs";
        QTest::newRow("discard, keep file") << false << false << "p/a.lqs";
        QTest::newRow("discard, move file") << false << true << "p/geloeschte_Steuerungen/a.lqs";
    }
    void editRemoveController()
    {
        QFETCH(bool, saveIt);
        QFETCH(bool, moveFile);
        QFETCH(QString, fileAfter);
        KDevice *dev = openWithSources({"a", "b"});
        const QByteArray own = IdeFixture::readFile(f->path("p/a.lqs"));
        const QString typed = "(* vor dem Löschen *)";
        editedDevice(0, typed);
        f->dialogs.menu("Löschen");
        f->dialogs.answer(saveIt ? QMessageBox::Yes : QMessageBox::No);
        f->dialogs.answer(moveFile ? QMessageBox::Yes : QMessageBox::No);
        f->window->showItemMenu(dev, QPoint());
        QCOMPARE(f->window->devices().size(), 1);
        if (saveIt)
            QVERIFY(inFile(f->path(fileAfter), typed));
        else
            QCOMPARE(IdeFixture::readFile(f->path(fileAfter)), own);  // the user's choice
        QCOMPARE(QFileInfo::exists(f->path("p/a.lqs")), !moveFile);
    }
    void removeWithFailedSaveKeepsController()
    {
        KDevice *dev = openWithSources({"a"});
        const QString typed = "(* bleibt *)";
        editedDevice(0, typed);
        QVERIFY(QFile::remove(f->path("p/a.lqs")));
        QVERIFY(QDir().mkpath(f->path("p/a.lqs")));
        f->dialogs.answer(QMessageBox::Yes);  // save the changes: fails
        f->window->remDevice(dev);
        QCOMPARE(f->window->devices().size(), 1);
        QVERIFY(inOpenEditor(typed));
        QCOMPARE(f->dialogs.warnings.size(), 1);
    }

    // Switching the language keeps the text and its unsaved mark; Save writes it.
    void editSwitchLanguageSave()
    {
        openWithSources({"a"});
        const QString typed = "(* vor dem Sprachwechsel ß *)";
        KDevice *dev = editedDevice(0, typed);
        f->ui()->pTE_projDesc->appendPlainText("Notiz vor dem Wechsel");
        f->window->changelang_en();
        QVERIFY(inOpenEditor(typed));
        QVERIFY(dev->editor->unsaved);
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().contains("Notiz vor dem Wechsel"));
        QCOMPARE(f->window->findChanges(), 1);
        f->window->changelang_de();
        QVERIFY(dev->editor->unsaved);
        f->window->saveSTSlot();
        QVERIFY(inFile(f->path("p/a.lqs"), typed));

        // A controller added in English and typed into is saved on close too.
        f->window->changelang_en();
        f->window->add_newDeviceSlot();
        KDevice *added = f->device(1);
        const QString typed2 = "(* new in English *)";
        f->window->showCEditor(added);
        type(added->editor, typed2);
        f->dialogs.answer(QMessageBox::SaveAll);
        f->dialogs.saveFile(f->path("p/neu"));
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(inFile(f->path("p/neu.lqs"), typed2));
        QVERIFY(inFile(f->path("p/p.prj"), "Notiz vor dem Wechsel"));
    }

    // A new controller that was never saved, on closing the project.
    void newControllerOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "" << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << "" << true;
        QTest::newRow("save all, file chosen") << int(QMessageBox::SaveAll) << "p/neu.lqs" << true;
        QTest::newRow("save all, no file") << int(QMessageBox::SaveAll) << "" << false;
    }
    void newControllerOnClose()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        openWithSources({});
        f->window->add_newDeviceSlot();
        const QString typed = "(* nie gespeichert *)";
        editedDevice(0, typed);
        QCOMPARE(f->window->findChanges(), 1);
        f->dialogs.answer(QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::SaveAll)
            f->dialogs.saveFile(saveAs.isEmpty() ? QString() : f->path(saveAs));
        f->window->closeProjectSlot();
        QCOMPARE(!f->window->projectItem(), closed);
        if (answer != QMessageBox::Discard)
            QVERIFY(kept(f->path("p/neu.lqs"), typed));
        if (!saveAs.isEmpty())
            QVERIFY(inFile(f->path(saveAs), typed));
        // Closing the window asks the same question.
        if (!closed) {
            f->dialogs.answer(QMessageBox::Cancel);
            QVERIFY(!f->window->close());
            QVERIFY(inOpenEditor(typed));
        }
    }

    // A new controller typed into, renamed and retyped before its first save: the file holds
    // the typed text under the new header.
    void newControllerRenameRetypeSave()
    {
        openWithSources({});
        f->window->add_newDeviceSlot();
        const QString typed = "\n(* Entwurf Förderband *)\n";
        KDevice *dev = editedDevice(0, typed);
        f->dialogs.text("Band");
        f->window->renameDevice(dev);
        f->dialogs.menu("KQ4");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->showItemMenu(dev->typeItem, QPoint());
        QVERIFY(inOpenEditor(typed));
        QVERIFY(dev->sourcePath().isEmpty());
        f->dialogs.saveFile(f->path("p/band"));
        f->window->saveSTSlot();
        const QString disk = QString::fromUtf8(IdeFixture::readFile(f->path("p/band.lqs")));
        QVERIFY(disk.contains(typed));
        QVERIFY(disk.contains("PLC_NAME = \"Band\";"));
        QVERIFY(disk.contains("PLC_TYPE = \"KQ4\";"));
        QCOMPARE(f->window->findChanges(), 0);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
    }

    // The project folder vanishes underneath: saving fails loudly, the text stays open, and
    // Save As puts it somewhere else.
    void folderGoneUnderneath_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("deleted") << false;
        QTest::newRow("renamed") << true;
    }
    void folderGoneUnderneath()
    {
        QFETCH(bool, renamed);
        KDevice *dev = openWithSources({"a"});
        if (renamed)
            QVERIFY(QDir().rename(f->path("p"), f->path("p2")));
        else
            QVERIFY(QDir(f->path("p")).removeRecursively());
        const QString typed = "(* Ordner weg *)";
        editedDevice(0, typed);
        QVERIFY(!f->window->saveSTDevice(dev));
        QVERIFY(inOpenEditor(typed));
        QVERIFY(dev->editor->unsaved);

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());
        QVERIFY(inOpenEditor(typed));
        QVERIFY(!QFileInfo::exists(f->path("p")));  // not created again

        f->dialogs.saveFile(f->path("rettung.lqs"));
        QVERIFY(f->window->saveSTas(dev));
        QVERIFY(inFile(f->path("rettung.lqs"), typed));
        if (renamed)
            QVERIFY(!inFile(f->path("p2/a.lqs"), typed));
        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
    }

    // Open and save unchanged: every byte as it was.
    void saveUnchangedIsByteIdentical_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = IdeFixture::source("A", "KQ3");
        QTest::newRow("utf-8 umlauts") << head + "(* Größe ÄÖÜ äöü ß € *)\n";
        QTest::newRow("latin-1 bytes") << head + "(* Gr\xF6\xDF" "e \xC4\xD6\xDC *)\n";
        QTest::newRow("crlf") << QByteArray(head).replace("\n", "\r\n");
        QTest::newRow("no final line end") << head + "(* Ende *)";
        QTest::newRow("crlf, no final line end") << QByteArray(head).replace("\n", "\r\n") + "(* Ende *)";
        QTest::newRow("latin-1 crlf") << QByteArray(head).replace("\n", "\r\n") + "(* \xE4\xF6\xFC *)\r\n";
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + head;
        QTest::newRow("tabs and trailing blanks") << head + "\t(* x *)   \t\n\n\n";
        QTest::newRow("empty lines at end") << head + "\n\n";
        QTest::newRow("form feed and escape") << head + "(* \f \x1B *)\n";
        QTest::newRow("nul byte") << head + QByteArray("(* \0 *)\n", 8);
        QTest::newRow("8-bit nul byte") << head + QByteArray("(* \0 \xE4 *)\n", 10);
        QTest::newRow("vertical tab") << head + "(* \v *)\n";
        QTest::newRow("utf-8 object replacement") << head + "(* \xEF\xBF\xBC *)\n";
        QTest::newRow("mark in the middle") << head + "(* \xEF\xBB\xBF *)\n";
    }
    void saveUnchangedIsByteIdentical()
    {
        QFETCH(QByteArray, bytes);
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), bytes);
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), bytes);
        // Closing the page and opening it again changes nothing either.
        f->window->closePage(dev);
        f->window->showCEditor(dev);
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), bytes);
        f->window->closeProjectSlot();
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), bytes);
    }

    // The description is written back on every close: untouched, it keeps every byte.
    void descriptionRewrittenUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 umlauts") << QByteArray("Anlage Größe\nÄÖÜ\n");
        QTest::newRow("latin-1") << QByteArray("Anlage Gr\xF6\xDF" "e\n");
        QTest::newRow("crlf") << QByteArray("Zeile 1\r\nZeile 2\r\n");
        QTest::newRow("no final line end") << QByteArray("Zeile 1\nZeile 2");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFNotiz\n");
        QTest::newRow("nul byte") << QByteArray("vor\0nach\n", 9);
        QTest::newRow("empty") << QByteArray();
    }
    void descriptionRewrittenUnchanged()
    {
        QFETCH(QByteArray, bytes);
        IdeFixture::writeFile(f->path("p/p.prj"), bytes);
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), bytes);

        // With an edited controller and Discard too.
        f->openProject(f->path("p"), "p.prj");
        editedDevice(0, "(* verworfen *)");
        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), bytes);
    }

    // Typing into an 8-bit file keeps both the old bytes' characters and the new ones.
    void typingIntoLatin1File()
    {
        const QByteArray bytes =
            QByteArray(IdeFixture::source("A", "KQ3")).replace("\n", "\r\n") + "(* Gr\xF6\xDF" "e *)\r\n";
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), bytes);
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = editedDevice(0, "(* Ähre *)");
        QVERIFY(f->window->saveSTDevice(dev));
        QByteArray expected = bytes;
        expected += "(* \xC4hre *)";
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), expected);
        // A character beyond one byte turns the file into UTF-8 with every character kept.
        type(dev->editor, " €");
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(QString::fromUtf8(IdeFixture::readFile(f->path("p/a.lqs"))),
                 QString::fromLatin1(expected) + QString::fromUtf8(" €"));
    }

    // Line ends of more than one kind are unified on save, but every line keeps its text and
    // its place.
    void mixedLineEndsKeepEveryLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = IdeFixture::source("A", "KQ3");
        QTest::newRow("mostly lf") << head + "(* a *)\r\n(* b *)\n";
        QTest::newRow("mostly crlf") << QByteArray(head).replace("\n", "\r\n") + "(* a *)\n";
        QTest::newRow("lone cr") << head + "(* a *)\r(* b *)\n";
    }
    void mixedLineEndsKeepEveryLine()
    {
        QFETCH(QByteArray, bytes);
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), bytes);
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        QVERIFY(f->window->saveSTDevice(dev));
        const QRegularExpression lineEnd("\r\n|\r|\n");
        QCOMPARE(QString::fromUtf8(IdeFixture::readFile(f->path("p/a.lqs"))).split(lineEnd),
                 QString::fromUtf8(bytes).split(lineEnd));
    }

    // A second name for the same file (a link in the project folder) must not let one page's
    // save overwrite the other's text unseen.
    void linkedSourceTwiceInFolder()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        QVERIFY(QFile::link(f->path("p/a.lqs"), f->path("p/b.lqs")));
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 1);  // one file, one controller
        QCOMPARE(f->device(0)->fileName(), QString("a.lqs"));
        const QString typed = "(* von Seite eins *)";
        editedDevice(0, typed);
        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(inFile(f->path("p/a.lqs"), typed));
        QVERIFY(QFileInfo(f->path("p/b.lqs")).isSymLink());
    }

    // A tool run answered No leaves the edit open; the close question saves it.
    void toolRunNoThenClose()
    {
        KDevice *dev = openWithSources({"a"});
        const QString typed = "(* vor dem Übersetzen *)";
        editedDevice(0, typed);
        f->ui()->tW_project->setCurrentItem(dev);
        f->dialogs.answer(QMessageBox::No);
        f->window->tW_process_doubleClicked(f->ui()->tW_process->topLevelItem(0), 0);
        QVERIFY(inOpenEditor(typed));
        QVERIFY(dev->editor->unsaved);
        QCOMPARE(f->window->findChanges(), 1);
        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(inFile(f->path("p/a.lqs"), typed));
    }

    // An edit, a closed tab answered Yes, a reopened tab, a second edit and a rename of the
    // controller: both edits end on disk.
    void editCloseTabReopenRename()
    {
        KDevice *dev = openWithSources({"a"});
        editedDevice(0, "(* eins *)");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->closePage(dev);
        QVERIFY(!dev->editor);
        QVERIFY(inFile(f->path("p/a.lqs"), "(* eins *)"));
        editedDevice(0, "(* zwei *)");
        f->dialogs.text("Motor");
        f->window->renameDevice(dev);
        QVERIFY(inOpenEditor("(* eins *)(* zwei *)"));
        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        const QString disk = QString::fromUtf8(IdeFixture::readFile(f->path("p/a.lqs")));
        QVERIFY(disk.contains("(* eins *)(* zwei *)"));
        QVERIFY(disk.contains("PLC_NAME = \"Motor\";"));
    }

    // Typing, Replace All, a print and "Beenden" answered Cancel keep the page as it is; the
    // second "Beenden" with Save All writes it and ends.
    void editReplacePrintExit()
    {
        openWithSources({"a"});
        editedDevice(0, "(* eins *)");
        f->ui()->m_actionReplace->trigger();
        Ui::SearchnReplace *d = f->window->searcher()->form();
        d->lE_searchText->setText("eins");
        d->lE_replaceText->setText("zwei");
        d->pB_replaceAll->click();
        f->dialogs.printTo(f->path("druck.pdf"));
        f->ui()->m_actionPrint->trigger();
        f->dialogs.answer(QMessageBox::Cancel);
        f->ui()->m_actionExit->trigger();
        QVERIFY(f->window->projectItem());
        QVERIFY(inOpenEditor("(* zwei *)"));
        QVERIFY(f->window->searcher());
        f->dialogs.answer(QMessageBox::SaveAll);
        f->ui()->m_actionExit->trigger();
        QVERIFY(!f->window->projectItem());
        QVERIFY(inFile(f->path("p/a.lqs"), "(* zwei *)"));
    }
};

QTEST_MAIN(TestNoLoss)
#include "test_noloss.moc"
