// Project folder model: new, open, close question, rename, description file.
#include "ide_fixture.h"

class TestProject : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

private slots:
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        f->checkDialogsAnswered();
        f.reset();
    }

    void newProjectWritesDescriptionTemplate()
    {
        QDir().mkpath(f->path("taken"));
        f->dialogs.newFolder(f->path("taken"));  // refused: exists
        f->dialogs.newFolder(f->path("anlage"));
        f->window->newProjectSlot();
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(f->dialogs.warnings[0].startsWith("Projekt anlegen | FEHLER: Kein gültiger Projektordnername"));
        QCOMPARE(f->window->projectItem()->text(0), QString("anlage"));
        QVERIFY(f->ui()->m_actionSave->isEnabled());
        QVERIFY(!f->ui()->m_actionSaveST->isEnabled());
        QVERIFY(f->ui()->tB_addDevice->isEnabled());
        QVERIFY(!f->ui()->tB_remDevice->isEnabled());

        const QStringList lines = QString::fromUtf8(IdeFixture::readFile(f->path("anlage/anlage.prj"))).split('\n');
        QCOMPARE(lines.size(), 9);  // eight lines, each ending in a line feed
        const QString rule(47, '-');
        QCOMPARE(lines[0], rule);
        QCOMPARE(lines[1], QString("Projektname: anlage"));
        QCOMPARE(lines[2], QString("Autor: xxx"));
        QVERIFY(QRegularExpression("^Letzte Aenderung: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(lines[3]).hasMatch());
        QCOMPARE(lines[4], rule);
        QCOMPARE(lines[5], QString("*** Projektbeschreibung ***"));
        QCOMPARE(lines[6], rule);
        QCOMPARE(lines[7], QString("*** Aufgaben der Steuerungen ***"));
        QCOMPARE(lines[8], QString());
        QVERIFY(f->ui()->l_projInfo->text().contains("Steuerungen (0):"));
    }

    void newProjectCancelledKeepsOpenProject()
    {
        f->newProject(f->path("eins"));
        f->dialogs.newFolder(QString());
        f->window->newProjectSlot();
        QCOMPARE(f->dialogs.warnings.last(),
                 QString("Projekt anlegen | FEHLER: Kein Projektname gewählt!\n\nVorgang abgebrochen."));
        QCOMPARE(f->window->projectName(), QString("eins"));
    }

    void openProjectReadsControllers()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("Pumpe", "KQ4"));
        IdeFixture::writeFile(f->path("p/b.lqs"), IdeFixture::source("Tor", "KQ9"));
        IdeFixture::writeFile(f->path("p/notes.txt"), "x");
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 2);
        QCOMPARE(f->device(0)->name(), QString("Pumpe"));
        QCOMPARE(f->device(0)->plcType, QString("KQ4"));
        QCOMPARE(f->device(0)->typeItem->text(0), QString("Typ: KQ4"));
        QCOMPARE(f->device(0)->sourceItem->text(0), QString("Öffne a.lqs"));
        QCOMPARE(f->device(1)->plcType, QString("unknown"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Steuerung laden | WARNUNG: Der SPS-Typ KQ9 ist unbekannt!\n\n"
                                                  "Bitte korrigieren Sie den SPS-Typ!"});
        QCOMPARE(f->ui()->pTE_projDesc->toPlainText(), QString("Beschreibung\n"));
        QVERIFY(f->ui()->tB_remDevice->isEnabled());
        const QString info = f->ui()->l_projInfo->text();
        QVERIFY(info.contains("Steuerungen (2):"));
        QVERIFY(info.contains("<i>Pumpe</i> (KQ4) : <b>a.lqs</b><br />"));
    }

    void openOldLayoutFolderGivesFreshTemplate()
    {
        IdeFixture::writeFile(f->path("alt/Projekt_Info.txt"), "old");
        f->openProject(f->path("alt"), "Projekt_Info.txt");
        QCOMPARE(f->dialogs.warnings, QStringList{"Projektinfo laden | Alte Projektdatei gefunden!\n\n"
                                                  "Erzeuge neue Projekt-Beschreibung."});
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().startsWith(QString(47, '-') + "\nProjektname: "));
        QVERIFY(f->window->devices().isEmpty());
        QVERIFY(!f->ui()->tB_remDevice->isEnabled());
    }

    // Cancel keeps everything; Discard and Save All both write the description.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("sourceSaved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("save all") << int(QMessageBox::SaveAll) << true << true;
    }
    void closeQuestion()
    {
        QFETCH(int, button);
        QFETCH(bool, closed);
        QFETCH(bool, sourceSaved);
        IdeFixture::writeFile(f->path("p/p.prj"), "alt\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->ui()->pTE_projDesc->setPlainText("neu beschrieben\n");
        f->window->showCEditor(f->device(0));
        f->device(0)->editor->appendPlainText("(* edit *)");
        QCOMPARE(f->window->findChanges(), 1);

        f->dialogs.answer(QMessageBox::StandardButton(button));
        f->window->closeProjectSlot();
        QCOMPARE(f->dialogs.questions, QStringList{"Projekt schliessen | Alle Änderungen vor dem Schliessen "
                                                   "speichern oder das Projekt verwerfen?"});
        QCOMPARE(f->window->projectItem() == nullptr, closed);
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), closed ? QByteArray("neu beschrieben\n") : QByteArray("alt\n"));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* edit *)"), sourceSaved);
    }

    // A controller whose file cannot be written keeps the project open with its text.
    void saveAllFailureKeepsProjectOpen()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->window->showCEditor(f->device(0));
        f->device(0)->editor->appendPlainText("(* wertvoll *)");
        QVERIFY(QFile::remove(f->path("p/a.lqs")));
        QVERIFY(QDir().mkpath(f->path("p/a.lqs")));  // the path can no longer take a file

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());
        QVERIFY(f->device(0)->editor->toPlainText().contains("(* wertvoll *)"));
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(f->dialogs.warnings[0].startsWith("LQS-Text speichern | FEHLER: Die ST-Datei"));
        QVERIFY(f->dialogs.warnings[0].contains(QDir::toNativeSeparators(f->path("p/a.lqs"))));
    }

    // An edited description that cannot be written is not dropped without asking: the close
    // question comes again, and only Discard closes.
    void unwritableDescriptionEditsAreNotDroppedSilently()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "alt\n");
        f->openProject(f->path("p"), "p.prj");
        f->ui()->pTE_projDesc->appendPlainText("wichtige Notiz");
        QVERIFY(QFile::remove(f->path("p/p.prj")));
        QVERIFY(QDir().mkpath(f->path("p/p.prj")));  // the path can no longer take a file
        const QString saveFailed = "Projektinfo speichern | FEHLER: Projektdatei konnte nicht gespeichert "
                                   "werden!\n(Kein freier Speicher vorhanden oder Schreibschutz aktiv)";
        const QString question = "Projekt schliessen | Alle Änderungen vor dem Schliessen speichern oder "
                                 "das Projekt verwerfen?";

        f->dialogs.answer(QMessageBox::Cancel);
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());
        QCOMPARE(f->dialogs.warnings, QStringList{saveFailed});
        QCOMPARE(f->dialogs.questions, QStringList{question});
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().contains("wichtige Notiz"));

        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());

        f->dialogs.answer(QMessageBox::Discard);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QCOMPARE(f->dialogs.questions.size(), 3);
    }

    // A vanished project folder with nothing edited closes after the warning.
    void vanishedFolderWithoutEditsCloses()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "alt\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        QVERIFY(QDir(f->path("p")).removeRecursively());
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(f->dialogs.questions.isEmpty());
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(!QFileInfo::exists(f->path("p")));
    }

    // Without an open project there is nothing to ask about.
    void noProjectNoCloseQuestion()
    {
        f->ui()->pTE_projDesc->appendPlainText("ohne Projekt getippt");
        f->newProject(f->path("p"));
        QVERIFY(f->dialogs.questions.isEmpty());
        QVERIFY(f->dialogs.warnings.isEmpty());
        QCOMPARE(f->window->projectName(), QString("p"));
    }

    // A saved description is written as typed and counts as unchanged again.
    void savedDescriptionIsNotAskedAgain()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "alt\n");
        f->openProject(f->path("p"), "p.prj");
        f->ui()->pTE_projDesc->appendPlainText(QString::fromUtf8("neu\xC2\xA0x"));  // no-break space
        f->ui()->pB_projDescSave->click();
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), QByteArray("alt\n\nneu\xC2\xA0x"));
        QVERIFY(!f->ui()->pTE_projDesc->document()->isModified());
    }

    void busyControllerBlocksClose()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        f->device(0)->setFlag(KDevice::FlagInProgress);
        f->window->closeProjectSlot();
        f->window->remDevice(f->device(0));
        QCOMPARE(f->dialogs.warnings, (QStringList{"Projekt schliessen | Gerät ist in Bearbeitung!",
                                                   "Löschen nicht möglich | Gerät ist in Bearbeitung!"}));
        QVERIFY(f->window->projectItem());
        QCOMPARE(f->window->devices().size(), 1);
        f->device(0)->clearFlag(KDevice::FlagInProgress);
    }

    void renameOntoExistingFolderChangesNothing()
    {
        QDir().mkpath(f->path("belegt"));
        f->newProject(f->path("p"));
        f->dialogs.text("belegt");
        f->window->renameProject();
        QCOMPARE(f->dialogs.titles.last(), QString("Neuer Projekttitel | Alter Titel: p | p"));
        const QString clash = QDir::toNativeSeparators(f->path("belegt"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Projekt umbenennen | FEHLER: Ein Ordner mit gleichem Namen "
                                                  "existiert bereits!\n\n>>> " + clash + " <<<\n\n"
                                                  "Das Projekt wurde nicht umbenannt!"});
        QCOMPARE(f->window->projectName(), QString("p"));
        QVERIFY(QFileInfo::exists(f->path("p/p.prj")));
    }

    void renameRefusesPathsInTheName()
    {
        f->newProject(f->path("p"));
        f->dialogs.text("../weg");
        f->window->renameProject();
        QCOMPARE(f->dialogs.warnings, QStringList{"Projekt umbenennen | FEHLER: Der Projektordner konnte "
                                                  "nicht umbenannt werden!"});
        QVERIFY(QFileInfo::exists(f->path("p")));
    }

    // The controllers move with the folder: a save after the rename lands in the new folder.
    void renameMovesControllerPaths()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->dialogs.text("q");
        f->window->renameProject();
        QCOMPARE(f->window->projectItem()->text(0), QString("q"));
        QCOMPARE(f->device(0)->sourcePath(), QDir::toNativeSeparators(f->path("q/a.lqs")));
        f->window->showCEditor(f->device(0));
        f->device(0)->editor->appendPlainText("(* nach Umbenennen *)");
        QVERIFY(f->window->saveSTDevice(f->device(0)));
        QVERIFY(IdeFixture::readFile(f->path("q/a.lqs")).contains("(* nach Umbenennen *)"));
        QVERIFY(!QFileInfo::exists(f->path("p")));
        QVERIFY(f->window->ProjectInfo_save());
        QVERIFY(QFileInfo::exists(f->path("q/q.prj")));
    }

    // Exit and the window's close button run the close question first.
    void closingWindowAsksFirst()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->window->showCEditor(f->device(0));
        f->device(0)->editor->appendPlainText("(* edit *)");
        f->dialogs.answer(QMessageBox::Cancel);
        f->ui()->m_actionExit->trigger();
        QVERIFY(f->window->projectItem());
        f->dialogs.answer(QMessageBox::SaveAll);
        QVERIFY(f->window->close());
        QVERIFY(!f->window->projectItem());
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* edit *)"));
    }

    void projectMenuOffersAddRenameInfo()
    {
        f->newProject(f->path("p"));
        f->dialogs.menu("Neues Gerät.../KQ7B");
        f->window->showItemMenu(f->window->projectItem(), QPoint());
        QCOMPARE(f->dialogs.menuTexts, (QStringList{"Neues Gerät...", "-", "Umbenennen", "-", "Informationen"}));
        QCOMPARE(f->window->devices().size(), 1);
        QCOMPARE(f->device(0)->plcType, QString("KQ7B"));
    }
};

QTEST_MAIN(TestProject)
#include "test_project.moc"
