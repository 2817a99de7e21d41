// An independent check of the IDE shell: file formats to the character, the texts of every
// question and warning in both languages, what the project listing shows, what happens to the
// files on disk, and that no text the user typed is ever dropped unasked.
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QDockWidget>
#include <QToolBar>

#include "diag_log.h"
#include "ide_fixture.h"
#include "plc_types.h"

class TestCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<IdeFixture> f;

    KDevice *projectWithSource(const QByteArray &text, const QString &file = "a.lqs")
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/" + file), text);
        f->openProject(f->path("p"), "p.prj");
        return f->device(0);
    }
    KDevice *byName(const QString &name) const
    {
        for (KDevice *dev : f->window->devices())
            if (dev->name() == name)
                return dev;
        return nullptr;
    }
    QString native(const QString &relative) const { return QDir::toNativeSeparators(f->path(relative)); }

    // The source of a new controller as the template lays it out, line by line.
    static QString expectedTemplate(const QString &program, const QString &name, const QString &type)
    {
        const QString rule = "(* *********************************** *)";
        const QStringList lines = {
            rule, "(* Generated ST-File by VANTIX 5     *)", rule, "",
            "Last Update: " + QDate::currentDate().toString("dd.MM.yyyy"), "",
            "PROGRAM " + program, "\tPLC_NAME = \"" + name + "\";", "\tPLC_TYPE = \"" + type + "\";",
            "", "\tVAR_COMM = TRUE;", "\tVAR_COMM_CYCLE = 200;", "", "",
            rule, "(* *** generated list of variables *** *)", rule,
            "(* local *)", "VAR_INPUT", "\tEINGANG;", "END_VAR;", "",
            "VAR_OUTPUT", "\tAUSGANG;", "END_VAR;", "",
            "VAR", "END_VAR;", "",
            "(* external/network based *)", "VAR_EXTERNAL", "(* Input from network *)", "END_VAR;", "",
            "VAR_GLOBAL", "(* Output to network *)", "END_VAR;", "",
            rule, "(* *** logic part *** *)", rule,
            "AUSGANG := EINGANG;", "", "END_PROGRAM;"};
        return lines.join('\n') + '\n';
    }

private slots:
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        f->checkDialogsAnswered();
        f.reset();
    }

    // Only "*.lqs" files lying directly in the folder are controllers: no folder that merely
    // carries the ending, nothing from subfolders (the deleted-controllers folder included),
    // no result or other file.
    void openListsOnlySourcesDirectlyInFolder()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "d\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("Anlage", "KQ3"));
        QVERIFY(QDir().mkpath(f->path("p/ordner.lqs")));
        IdeFixture::writeFile(f->path("p/geloeschte_Steuerungen/alt.lqs"), IdeFixture::source("Alt", "KQ3"));
        IdeFixture::writeFile(f->path("p/unter/c.lqs"), IdeFixture::source("Unter", "KQ3"));
        IdeFixture::writeFile(f->path("p/a.err"), "");
        IdeFixture::writeFile(f->path("p/a_in.lua"), "");
        IdeFixture::writeFile(f->path("p/liesmich.txt"), "x");
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 1);
        QCOMPARE(f->device(0)->name(), QString("Anlage"));
        QCOMPARE(f->device(0)->sourcePath(), native("p/a.lqs"));
        QCOMPARE(f->device(0)->fileName(), QString("a.lqs"));
        QCOMPARE(f->window->projectItem()->childCount(), 1);
        QVERIFY(f->dialogs.warnings.isEmpty());
        QVERIFY(f->ui()->l_projInfo->text().contains("Steuerungen (1):"));
        // Opening changes nothing on disk.
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), IdeFixture::source("Anlage", "KQ3"));
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), QByteArray("d\n"));
    }

    // A new controller's file holds the template exactly; after rename and change of type
    // only the two header lines differ.
    void controllerFileToTheCharacter()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *first = f->device(0);
        f->dialogs.saveFile(f->path("p/erste.lqs"));
        QVERIFY(f->window->saveSTDevice(first));  // saved without a page
        QCOMPARE(QString::fromUtf8(IdeFixture::readFile(f->path("p/erste.lqs"))),
                 expectedTemplate("neu", "SPS_01", "KQ3"));

        f->window->add_newDeviceSlot();
        KDevice *second = f->device(1);
        f->dialogs.text("Presse");
        f->window->renameDevice(second);
        QVERIFY(second->editor);  // a rename opens the page
        f->dialogs.menu("KQ4P");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->changeDeviceType(second, QPoint());
        f->dialogs.saveFile(f->path("p/zweite.lqs"));
        QVERIFY(f->window->saveSTDevice(second));
        QCOMPARE(QString::fromUtf8(IdeFixture::readFile(f->path("p/zweite.lqs"))),
                 expectedTemplate("neu", "Presse", "KQ4P"));
        QCOMPARE(second->name(), QString("Presse"));
        QCOMPARE(second->plcType, QString("KQ4P"));
        QCOMPARE(second->programName, QString("neu"));
        QVERIFY(!second->hasFlag(KDevice::FlagChanged));
        QCOMPARE(f->ui()->tabWidget->tabText(f->ui()->tabWidget->indexOf(second->editor)),
                 QString("Presse: zweite.lqs"));
        QCOMPARE(f->window->findChanges(), 0);
    }

    // The description file is the editor's text byte for byte; after a project rename the
    // file keeps its old name until the next save writes it under the new one.
    void projectFileAcrossRename()
    {
        f->newProject(f->path("p"));
        const QString desc = QString::fromUtf8("Zeile eins\nÄnderung: größer\n\nEnde");
        f->ui()->pTE_projDesc->setPlainText(desc);
        QVERIFY(f->window->ProjectInfo_save());
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), desc.toUtf8());

        f->dialogs.text("q");
        f->window->renameProject();
        QVERIFY(!QFileInfo::exists(f->path("p")));
        QCOMPARE(f->window->projectItem()->text(0), QString("q"));
        QCOMPARE(f->window->projectPath(), native("q"));
        QCOMPARE(IdeFixture::readFile(f->path("q/p.prj")), desc.toUtf8());
        QVERIFY(!QFileInfo::exists(f->path("q/q.prj")));
        QVERIFY(f->ui()->l_projInfo->text().contains("<b>q</b>"));
        QVERIFY(f->ui()->l_projInfo->text().contains("<b>" + native("q") + "</b>"));

        f->ui()->pTE_projDesc->appendPlainText("neu");
        QVERIFY(f->window->ProjectInfo_save());
        QCOMPARE(IdeFixture::readFile(f->path("q/q.prj")), (desc + "\nneu").toUtf8());

        // An empty answer renames nothing.
        f->dialogs.text(QString());
        f->window->renameProject();
        QCOMPARE(f->window->projectName(), QString("q"));
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    // The overview is the three-row table built from the named HTML pieces.
    void overviewTableExact()
    {
        projectWithSource(IdeFixture::source("Pumpe", "KQ4"));
        f->window->add_newDeviceSlot();
        const QString expected =
            "<table border=\"0\"><tr><td>Projektname:</td><td><b>p</b></td></tr>"
            "<tr><td>Projektpfad:</td><td><b>" + native("p") + "</b></td></tr>"
            "<tr valign=\"top\"><td>Steuerungen (2):</td><td>"
            "<i>Pumpe</i> (KQ4) : <b>a.lqs</b><br />"
            "<i>SPS_02</i> (KQ3) : <b></b><br />"
            "</td></tr></table>";
        QCOMPARE(f->ui()->l_projInfo->text(), expected);
        f->window->closeProjectSlot();
        QCOMPARE(f->ui()->l_projInfo->text(), QString());
    }

    // Names are "SPS_" and the number, at least two digits; the number follows the largest
    // in use, also for controllers read from files.
    void controllerNumbering()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        IdeFixture::writeFile(f->path("p/b.lqs"), IdeFixture::source("B", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        f->window->add_newDeviceSlot();
        QCOMPARE(f->device(2)->name(), QString("SPS_03"));
        f->device(2)->number = 99;
        f->window->add_newDeviceSlot();
        QCOMPARE(f->device(3)->name(), QString("SPS_100"));
        QCOMPARE(f->device(3)->programName, QString("neu"));
        QCOMPARE(f->device(3)->type(), KDevice::DeviceItemType);
        QCOMPARE(f->device(3)->typeItem->type(), KDevice::TypeItemType);
        QCOMPARE(f->device(3)->sourceItem->type(), KDevice::SourceItemType);
        QCOMPARE(f->device(3)->parent(), f->window->projectItem());
    }

    // "Neue Steuerung ..." offers a title, a separator and the 19 types in list order; the
    // button takes the combo box's type; without a project neither does anything.
    void addMenuAndButton()
    {
        f->window->newDeviceSlot();
        f->window->add_newDeviceSlot();
        QVERIFY(f->dialogs.menuTexts.isEmpty());
        QVERIFY(f->window->devices().isEmpty());

        f->newProject(f->path("p"));
        f->dialogs.menu("KQ7E");
        f->window->newDeviceSlot();
        const QStringList types = {"KQ3", "KQ3M", "KQ3C", "KQ3P", "KQ4", "KQ4C", "KQ4P",
                                   "KQ7", "KQ7A", "KQ7B", "KQ7C", "KQ7D", "KQ7E",
                                   "RL1", "RL2", "RL1_E", "RL2_E", "RL2_KQ1", "RL2_KQ1E"};
        QCOMPARE(f->dialogs.menuTexts, QStringList({"Neues Gerät", "-"}) + types);
        QCOMPARE(f->device(0)->plcType, QString("KQ7E"));
        QCOMPARE(f->device(0)->typeItem->text(0), QString("Typ: KQ7E"));
        QCOMPARE(f->device(0)->sourceItem->text(0), QString("Öffne *neu*"));
        QVERIFY(f->ui()->m_actionSaveST->isEnabled() && f->ui()->m_actionSaveSTas->isEnabled());

        f->ui()->cB_devType->setCurrentText("KQ4C");
        f->ui()->tB_addDevice->click();
        QCOMPARE(f->device(1)->plcType, QString("KQ4C"));

        // Closing the menu adds nothing.
        f->dialogs.menu(QString());
        f->window->newDeviceSlot();
        QCOMPARE(f->window->devices().size(), 2);
    }

    // Answering "No" to the type question changes nothing at all.
    void changeTypeNoKeepsEverything()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        f->dialogs.menu("KQ7");
        f->dialogs.answer(QMessageBox::No);
        f->window->showItemMenu(dev->typeItem, QPoint());
        QCOMPARE(f->dialogs.menuTexts.size(), 19);
        QCOMPARE(f->dialogs.questions, QStringList{"Typ ändern | Soll der Steuerungstyp wirklich geändert "
                                                   "werden?\n\n  KQ3 -> KQ7"});
        QCOMPARE(dev->plcType, QString("KQ3"));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ3"));
        QVERIFY(!dev->editor);
        QVERIFY(!dev->hasFlag(KDevice::FlagChanged));
        QCOMPARE(f->window->findChanges(), 0);
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);

        // Renaming to the same name or to nothing does nothing either.
        f->dialogs.text("A");
        f->window->renameDevice(dev);
        f->dialogs.text(QString());
        f->window->renameDevice(dev);
        QVERIFY(!dev->editor);
        QVERIFY(!dev->hasFlag(KDevice::FlagChanged));
    }

    // The project's questions and warnings in English.
    void englishProjectTexts()
    {
        f->window->changelang_en();
        QDir().mkpath(f->path("taken"));
        f->dialogs.newFolder(f->path("taken"));
        f->dialogs.newFolder(f->path("p"));
        f->window->newProjectSlot();
        QCOMPARE(f->dialogs.titles.first(), QString("Create new project folder"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Create new project | Error: No correct project folder name!\n\n"
                                                  "A new folder name must be selected."});
        // The template in English, line by line.
        const QStringList lines = QString::fromUtf8(IdeFixture::readFile(f->path("p/p.prj"))).split('\n');
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[1], QString("Project name: p"));
        QCOMPARE(lines[2], QString("Author: xxx"));
        QVERIFY(lines[3].startsWith("Last modified: "));
        QCOMPARE(lines[5], QString("*** Project description ***"));
        QCOMPARE(lines[7], QString("*** Tasks of the PLCs ***"));

        f->dialogs.clear();
        QDir().mkpath(f->path("belegt"));
        f->dialogs.text("belegt");
        f->window->renameProject();
        QCOMPARE(f->dialogs.titles, QStringList{"New project title | Former title: p | p"});
        QCOMPARE(f->dialogs.warnings, QStringList{"Rename project | ERROR: A folder already exists with the same "
                                                  "name\n\n>>> " + native("belegt") + " <<<\n\n"
                                                  "Project has not been renamed."});

        f->dialogs.clear();
        f->window->add_newDeviceSlot();
        f->window->showCEditor(f->device(0));
        f->dialogs.answer(QMessageBox::Cancel);
        f->window->closeProjectSlot();
        QCOMPARE(f->dialogs.questions, QStringList{"Close project | Save all changes before closing or discard "
                                                   "the project?"});

        f->dialogs.clear();
        f->dialogs.menu(QString());
        f->window->showItemMenu(f->window->projectItem(), QPoint());
        QCOMPARE(f->dialogs.menuTexts, (QStringList{"New PLC ...", "-", "Rename", "-", "Information"}));
        f->dialogs.menu(QString());
        f->window->showItemMenu(f->device(0), QPoint());
        QCOMPARE(f->dialogs.menuTexts, (QStringList{"Import file...", "Rename", "-", "Clean", "-", "Delete"}));
        f->dialogs.menu(QString());
        f->window->newDeviceSlot();
        QCOMPARE(f->dialogs.menuTexts.first(), QString("New PLC"));
        QCOMPARE(f->window->devices().size(), 1);

        // A description that cannot be found is replaced with an English warning.
        f->dialogs.clear();
        IdeFixture::writeFile(f->path("alt/Projekt_Info.txt"), "old");
        f->dialogs.answer(QMessageBox::Discard);
        f->openProject(f->path("alt"), "Projekt_Info.txt");
        QCOMPARE(f->dialogs.warnings, QStringList{"Load project description | Old version of project file found!\n"
                                                  "Create new project description."});
        QCOMPARE(f->dialogs.titles, QStringList{"Load project"});
    }

    // The controllers' questions and warnings in English.
    void englishControllerTexts()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        IdeFixture::writeFile(f->path("p/b.lqs"), IdeFixture::source("B", "KQ9"));
        f->window->changelang_en();
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->dialogs.warnings, QStringList{"Load PLC | Warning: The PLC-type KQ9 is unknown!\n\n"
                                                  "Please choose a correct PLC type."});
        KDevice *dev = byName("A");
        QVERIFY(dev);
        QCOMPARE(dev->sourceItem->text(0), QString("Open a.lqs"));
        QCOMPARE(dev->sourceItem->toolTip(0), native("p/a.lqs"));

        f->dialogs.clear();
        f->dialogs.text("A2");
        f->window->renameDevice(dev);
        QCOMPARE(f->dialogs.titles, QStringList{"New device name | Former device name: A | A"});
        f->dialogs.menu("KQ7");
        f->dialogs.answer(QMessageBox::No);
        f->window->changeDeviceType(dev, QPoint());
        QCOMPARE(f->dialogs.questions.last(), QString("Change type | Do you want to change the PLC type?\n\n  KQ3 -> KQ7"));

        dev->editor->appendPlainText("(* e *)");
        f->dialogs.answer(QMessageBox::No);
        f->window->saveChanges(dev);
        QCOMPARE(f->dialogs.questions.last(), QString("Structured Text as changed | Shall the changes in ST be saved?"));

        f->dialogs.answer(QMessageBox::Yes);
        f->window->tabW_closeRequestedSlot(f->ui()->tabWidget->indexOf(dev->editor));
        QCOMPARE(f->dialogs.questions.last(),
                 QString("Close ST | Shall the changes in the Structured Text be saved?"));
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* e *)"));

        IdeFixture::writeFile(f->path("neu.lqs"), IdeFixture::source("N", "KQ3"));
        f->dialogs.openFile(f->path("neu.lqs"));
        f->dialogs.answer(QMessageBox::No);
        f->window->importInto(dev, false);
        QCOMPARE(f->dialogs.titles.last(), QString("Load LQS text"));
        QCOMPARE(f->dialogs.questions.last(), QString("Load LQS text | Replace the former LQS text?"));

        f->dialogs.answer(QMessageBox::Yes);
        f->window->remDevice(dev);
        QCOMPARE(f->dialogs.questions.last(), QString("Clear PLC | Shall the ST file removed from project folder, "
                                                      "too?\n\n>>> " + native("p/a.lqs") + " <<<"));
        // The deleted-controllers folder takes the English name.
        QVERIFY(QFileInfo::exists(f->path("p/removed_PLCs/a.lqs")));
        QVERIFY(!QFileInfo::exists(f->path("p/geloeschte_Steuerungen")));
        QVERIFY(!QFileInfo::exists(f->path("p/a.lqs")));

        f->dialogs.clear();
        f->window->add_newDeviceSlot();
        f->dialogs.saveFile(QString());
        QVERIFY(!f->window->saveSTDevice(f->device(1)));
        QCOMPARE(f->dialogs.warnings, QStringList{"Save LQS text | ERROR: No file has been selected yet. "
                                                  "ST-changes have not been saved!"});
        f->device(1)->setFlag(KDevice::FlagInProgress);
        f->window->remDevice(f->device(1));
        QCOMPARE(f->dialogs.warnings.last(), QString("Removing is not possible | Device is in progress!"));
        f->device(1)->clearFlag(KDevice::FlagInProgress);
    }

    // Texts on show follow a language switch at once, the tab of a new controller included;
    // the type box keeps its entries and choice.
    void openTextsFollowTheLanguage()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("SPS_01: *neu*"));
        f->ui()->pTE_projDesc->setPlainText("Notiz");
        f->ui()->pTE_projDesc->document()->setModified(true);
        f->window->changelang_en();
        QCOMPARE(f->ui()->pTE_projDesc->toPlainText(), QString("Notiz"));
        QVERIFY(f->ui()->pTE_projDesc->document()->isModified());
        QCOMPARE(dev->typeItem->text(0), QString("Type: KQ3"));
        QCOMPARE(f->ui()->tW_process->topLevelItem(0)->text(0), QString("Compile"));
        QCOMPARE(f->ui()->tW_process->topLevelItem(1)->text(0), QString("Fit"));
        QCOMPARE(f->ui()->tabWidget->tabText(0), QString("Overview"));
        QVERIFY(f->ui()->tabWidget->tabText(1).startsWith("SPS_01: *new*"));
        QCOMPARE(f->window->windowTitle(), QString("VANTIX 5"));
        f->window->changelang_de();
        QVERIFY(f->ui()->tabWidget->tabText(1).startsWith("SPS_01: *neu*"));
        QCOMPARE(f->ui()->tW_process->topLevelItem(0)->text(0), QString("Compilieren"));
        QCOMPARE(f->ui()->tW_process->topLevelItem(2)->text(0), QString("Steuerung programmieren"));

        // The type box keeps its 19 entries and its choice.
        f->ui()->cB_devType->setCurrentText("KQ4C");
        f->window->changelang_en();
        f->window->changelang_de();
        QCOMPARE(f->ui()->cB_devType->count(), 19);
        QCOMPARE(f->ui()->cB_devType->currentText(), QString("KQ4C"));
        f->window->add_newDeviceSlot();
        QCOMPARE(f->device(1)->plcType, QString("KQ4C"));
    }

    // Opening another project or creating one asks first; Cancel leaves the project, its
    // pages and their text as they were and shows no further dialog.
    void switchingProjectAsksFirst()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        IdeFixture::writeFile(f->path("q/q.prj"), "y\n");
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* ungespeichert *)");
        f->dialogs.titles.clear();

        f->dialogs.answer(QMessageBox::Cancel);
        f->window->loadProjectSlot();
        f->dialogs.answer(QMessageBox::Cancel);
        f->window->newProjectSlot();
        QCOMPARE(f->dialogs.questions.size(), 2);
        QVERIFY(f->dialogs.titles.isEmpty());  // no file or folder dialog came up
        QCOMPARE(f->window->projectName(), QString("p"));
        QCOMPARE(f->device(0), dev);
        QVERIFY(dev->editor->toPlainText().contains("(* ungespeichert *)"));
        QVERIFY(dev->editor->unsaved);

        f->dialogs.answer(QMessageBox::SaveAll);
        f->dialogs.openFile(f->path("q/q.prj"));
        f->window->loadProjectSlot();
        QCOMPARE(f->window->projectName(), QString("q"));
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).contains("(* ungespeichert *)"));
        QCOMPARE(f->ui()->tabWidget->count(), 1);
        QCOMPARE(f->ui()->pTE_projDesc->toPlainText(), QString("y\n"));

        // A choice that names no folder, or none at all, opens nothing.
        f->dialogs.openFile("p.prj");
        f->window->loadProjectSlot();
        f->dialogs.openFile(QString());
        f->window->loadProjectSlot();
        QCOMPARE(f->window->projectName(), QString("q"));
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    // A renamed controller counts as changed even without typing; Save All writes the new
    // header, Discard leaves the file as it was.
    void renamedControllerCountsAsChange_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("written");
        QTest::newRow("save all") << int(QMessageBox::SaveAll) << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << false;
    }
    void renamedControllerCountsAsChange()
    {
        QFETCH(int, button);
        QFETCH(bool, written);
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        f->dialogs.text("Umbenannt");
        f->window->renameDevice(dev);
        QCOMPARE(f->window->findChanges(), 1);
        f->dialogs.answer(QMessageBox::StandardButton(button));
        f->window->closeProjectSlot();
        QCOMPARE(f->dialogs.questions.size(), 1);
        QVERIFY(!f->window->projectItem());
        const QByteArray onDisk = IdeFixture::readFile(f->path("p/a.lqs"));
        QCOMPARE(onDisk, written ? IdeFixture::source("Umbenannt", "KQ3") : own);
    }

    // Removing a controller whose page holds unsaved text asks about that text first; "Yes"
    // saves it, and the moved file holds it.
    void removeWithUnsavedEditsSavesFirst()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* letzte Arbeit *)");
        f->dialogs.answer(QMessageBox::Yes);  // save the page
        f->dialogs.answer(QMessageBox::Yes);  // also move the file
        f->window->remDevice(dev);
        QCOMPARE(f->dialogs.questions.size(), 2);
        QCOMPARE(f->dialogs.questions[0], QString("ST schliessen | Sollen die Änderungen am strukturierten Text "
                                                  "gespeichert werden?"));
        QVERIFY(f->dialogs.questions[1].startsWith("Steuerung löschen | "));
        QVERIFY(f->window->devices().isEmpty());
        QVERIFY(IdeFixture::readFile(f->path("p/geloeschte_Steuerungen/a.lqs")).contains("(* letzte Arbeit *)"));
        QCOMPARE(f->ui()->tabWidget->count(), 1);
        QVERIFY(f->ui()->l_projInfo->text().contains("Steuerungen (0):"));
    }

    // Before a tool run: every refusal keeps the page's text and its unsaved mark.
    void saveChangesRefusalsKeepText()
    {
        const QString cancelled = "Struktuierter Text verändert | Änderungen nicht gespeichert.\n\n"
                                  "Der Vorgang wurde abgebrochen!";
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *fresh = f->device(0);
        f->window->showCEditor(fresh);
        fresh->editor->appendPlainText("(* neu getippt *)");

        f->dialogs.answer(QMessageBox::No);  // a new controller has no file to fall back on
        QVERIFY(!f->window->saveChanges(fresh));
        QCOMPARE(f->dialogs.warnings, QStringList{cancelled});

        f->dialogs.answer(QMessageBox::Yes);
        f->dialogs.saveFile(QString());  // no file chosen
        QVERIFY(!f->window->saveChanges(fresh));
        QCOMPARE(f->dialogs.warnings.mid(1), (QStringList{"LQS-Text speichern | Fehler: Keine Datei gewählt! "
                                                          "ST-Änderungen nicht gespeichert!", cancelled}));
        QVERIFY(fresh->editor->toPlainText().contains("(* neu getippt *)"));
        QVERIFY(fresh->editor->unsaved);
        QCOMPARE(f->window->findChanges(), 1);

        // A file that vanished cannot be reloaded: the run stops, the text stays.
        f->dialogs.clear();
        f->dialogs.saveFile(f->path("p/f.lqs"));
        QVERIFY(f->window->saveSTDevice(fresh));
        fresh->editor->appendPlainText("(* danach *)");
        QVERIFY(QFile::remove(f->path("p/f.lqs")));
        f->dialogs.answer(QMessageBox::No);
        QVERIFY(!f->window->saveChanges(fresh));
        QCOMPARE(f->dialogs.warnings, QStringList{"Strukturierten Text laden | FEHLER: Die Steuerung (SPS_01) "
                                                  "konnte nicht aus der Datei\n\n>>> " + native("p/f.lqs") +
                                                  " <<<\n\nwiederhergestellt werden.\n\nDer Vorgang wurde abgebrochen!"});
        QVERIFY(fresh->editor->toPlainText().contains("(* danach *)"));
        QVERIFY(fresh->editor->unsaved);
    }

    // "Steuerung öffnen" takes a copy of a file as a new, unsaved controller: the file itself
    // is never written, the first save asks where to.
    void openFileAsNewController()
    {
        f->newProject(f->path("p"));
        const QByteArray original = IdeFixture::source("Tor", "KQ4");
        IdeFixture::writeFile(f->path("fremd/tor.lqs"), original);
        f->dialogs.openFile(QString());
        f->window->addSTFileSlot();
        QVERIFY(f->window->devices().isEmpty());

        f->dialogs.openFile(f->path("fremd/tor.lqs"));
        f->ui()->m_actionOpenST->trigger();
        QCOMPARE(f->dialogs.titles.last(), QString("ST-Datei laden"));
        QCOMPARE(f->window->devices().size(), 1);
        KDevice *dev = f->device(0);
        QCOMPARE(dev->name(), QString("Tor"));
        QCOMPARE(dev->plcType, QString("KQ4"));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ4"));
        QVERIFY(dev->sourcePath().isEmpty());
        QVERIFY(dev->fileName().isEmpty());
        QCOMPARE(dev->stimulusPath, native("fremd/tor_in.lua"));
        QVERIFY(f->ui()->l_projInfo->text().contains("<i>Tor</i> (KQ4) : <b></b><br />"));

        f->dialogs.saveFile(f->path("p/tor.lqs"));
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(f->dialogs.titles.last(), QString("LQS-Text speichern (PLC_NAME: Tor , PROGRAMM=p NN_Name)"));
        QCOMPARE(IdeFixture::readFile(f->path("p/tor.lqs")), original);
        QCOMPARE(IdeFixture::readFile(f->path("fremd/tor.lqs")), original);
        QCOMPARE(dev->sourcePath(), native("p/tor.lqs"));
    }

    // An import into a controller that has no file yet writes nothing to disk; from the
    // context menu the controller counts as changed whatever was answered.
    void importIntoNewController()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        const QByteArray other = IdeFixture::source("Quelle", "KQ7A");
        IdeFixture::writeFile(f->path("quelle.lqs"), other);

        f->dialogs.menu("Datei importieren...");
        f->dialogs.openFile(f->path("quelle.lqs"));
        f->dialogs.answer(QMessageBox::No);
        f->window->showItemMenu(dev, QPoint());
        QCOMPARE(f->dialogs.questions, QStringList{"LQS-Text laden | Alten LQS-Text wirklich ersetzen?"});
        QVERIFY(dev->sourceText.isEmpty());
        QVERIFY(dev->hasFlag(KDevice::FlagChanged));
        QCOMPARE(dev->name(), QString("SPS_01"));

        f->window->showCEditor(dev);
        f->dialogs.openFile(f->path("quelle.lqs"));
        f->dialogs.answer(QMessageBox::Yes);
        f->window->importInto(dev, false);
        QCOMPARE(dev->sourceText, QString::fromUtf8(other));
        QCOMPARE(dev->name(), QString("Quelle"));
        QCOMPARE(dev->plcType, QString("KQ7A"));
        QCOMPARE(editorText(dev->editor), QString::fromUtf8(other));
        QVERIFY(!dev->isBusy());
        QCOMPARE(QDir(f->path("p")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"p.prj"});
        QCOMPARE(IdeFixture::readFile(f->path("quelle.lqs")), other);
        QVERIFY(f->window->findChanges() >= 1);  // the imported text is not yet in any file
    }

    // Double clicks and the selection: source item opens the page, project item shows the
    // overview, the type item does nothing; the selected controller is the current one.
    void doubleClickAndSelection()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->add_newDeviceSlot();
        KDevice *second = f->device(1);
        f->window->tW_project_doubleClicked(dev->typeItem, 0);
        QCOMPARE(f->ui()->tabWidget->count(), 1);
        f->window->tW_project_doubleClicked(dev->sourceItem, 0);
        QCOMPARE(f->ui()->tabWidget->count(), 2);
        QCOMPARE(f->ui()->tabWidget->currentWidget(), dev->editor);
        f->window->tW_project_doubleClicked(f->window->projectItem(), 0);
        QCOMPARE(f->ui()->tabWidget->currentIndex(), 0);

        f->ui()->tW_project->setCurrentItem(second->typeItem);
        QCOMPARE(f->window->findSelectedDev(), second);
        QCOMPARE(f->window->currentDevice(), second);
        f->ui()->tW_project->setCurrentItem(second->sourceItem);
        QCOMPARE(f->window->currentDevice(), second);
        // With the project item selected, the controller of the current page counts.
        f->ui()->tW_project->setCurrentItem(f->window->projectItem());
        f->ui()->tabWidget->setCurrentWidget(dev->editor);
        QCOMPARE(f->window->findSelectedDev(), dev);
        f->ui()->tabWidget->setCurrentIndex(0);
        QCOMPARE(f->window->findSelectedDev(), dev);  // failing that, the first controller
    }

    // Closing empties the window: no project item, no pages, no description, the project's
    // actions off; opening turns them on again.
    void closeAndOpenSetActions()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        QVERIFY(f->ui()->m_actionNewDevice->isEnabled());
        QVERIFY(f->ui()->m_actionOpenST->isEnabled());
        QVERIFY(f->ui()->m_actionSave->isEnabled());
        f->window->showCEditor(dev);
        f->window->closeProjectSlot();  // nothing edited: no question
        QVERIFY(f->dialogs.questions.isEmpty());
        QVERIFY(!f->window->projectItem());
        QCOMPARE(f->ui()->tW_project->topLevelItemCount(), 0);
        QCOMPARE(f->ui()->tabWidget->count(), 1);
        QVERIFY(f->ui()->pTE_projDesc->toPlainText().isEmpty());
        QVERIFY(f->window->projectPath().isEmpty());
        QVERIFY(f->window->devices().isEmpty());
        QVERIFY(!f->window->currentDevice());
        for (QAction *a : {f->ui()->m_actionNewDevice, f->ui()->m_actionOpenST, f->ui()->m_actionSave,
                           f->ui()->m_actionSaveST, f->ui()->m_actionSaveSTas, f->ui()->m_actionPrint})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!f->ui()->tB_addDevice->isEnabled());
        QVERIFY(!f->ui()->cB_devType->isEnabled());
        QVERIFY(!f->ui()->tB_remDevice->isEnabled());
        // The description was saved on the way out, also with nothing changed.
        QCOMPARE(IdeFixture::readFile(f->path("p/p.prj")), QByteArray("x\n"));
    }

    // A folder without its ".prj" gets a template naming the description file's full path;
    // the close writes it under the project's name and leaves the old file alone.
    void missingDescriptionWrittenOnClose()
    {
        IdeFixture::writeFile(f->path("alt/Projekt_Info.txt"), "old");
        f->openProject(f->path("alt"), "Projekt_Info.txt");
        const QStringList lines = f->ui()->pTE_projDesc->toPlainText().split('\n');
        QCOMPARE(lines.value(1), "Projektname: " + native("alt/alt.prj"));
        QVERIFY(!QFileInfo::exists(f->path("alt/alt.prj")));  // written at the next save
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        const QStringList written = QString::fromUtf8(IdeFixture::readFile(f->path("alt/alt.prj"))).split('\n');
        QCOMPARE(written.value(1), "Projektname: " + native("alt/alt.prj"));
        QCOMPARE(written.value(7), QString("*** Aufgaben der Steuerungen ***"));
        QCOMPARE(IdeFixture::readFile(f->path("alt/Projekt_Info.txt")), QByteArray("old"));
    }

    // Compile and fit icons follow the result files' times ("not earlier than" the source
    // counts); a double click on "Compilieren" cleans first, on "Steuerung programmieren"
    // does nothing, and a busy controller is left alone.
    void processTreeIconsAndDoubleClick()
    {
        const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
        auto stamp = [](const QString &path, const QDateTime &t) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(t, QFileDevice::FileModificationTime));
        };
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        IdeFixture::writeFile(f->path("p/a.vhd"), "");
        IdeFixture::writeFile(f->path("p/a.bit"), "");
        stamp(f->path("p/a.lqs"), t0);
        stamp(f->path("p/a.vhd"), t0);
        stamp(f->path("p/a.bit"), t0.addSecs(-100));
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        QVERIFY(dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(!dev->hasFlag(KDevice::FlagFitted));

        auto iconIs = [this](int item, const QString &file) {
            const QImage shown = f->ui()->tW_process->topLevelItem(item)->icon(0).pixmap(16, 16).toImage();
            return shown == QIcon(":/Torvane/Images/TorvaneIcons/" + file).pixmap(16, 16).toImage();
        };
        QTreeWidget *process = f->ui()->tW_process;
        QCOMPARE(process->topLevelItemCount(), 3);
        QVERIFY(iconIs(2, "roterProzeskreis.png"));
        f->ui()->tW_project->setCurrentItem(dev);
        QVERIFY(iconIs(0, QString::fromUtf8("grünerProzeeskreis.png")));
        QVERIFY(iconIs(1, "roterProzeskreis.png"));

        IdeFixture::writeFile(f->path("p/a.err"), "e");
        f->window->tW_process_doubleClicked(process->topLevelItem(2), 0);
        QVERIFY(QFileInfo::exists(f->path("p/a.err")));
        dev->setFlag(KDevice::FlagInProgress);
        f->window->tW_process_doubleClicked(process->topLevelItem(0), 0);
        QVERIFY(QFileInfo::exists(f->path("p/a.err")));
        dev->clearFlag(KDevice::FlagInProgress);

        f->window->tW_process_doubleClicked(process->topLevelItem(0), 0);
        QVERIFY(!QFileInfo::exists(f->path("p/a.err")));
        QVERIFY(!QFileInfo::exists(f->path("p/a.vhd")));
        QVERIFY(QFileInfo::exists(f->path("p/a.lqs")));
        QVERIFY(!dev->hasFlag(KDevice::FlagCompiled));
        QVERIFY(iconIs(0, "roterProzeskreis.png"));
        QVERIFY(!dev->isBusy());
    }

    // Texts without an English entry stay as in the source; the program name of a new
    // controller is the translated word and is not renamed by a later switch.
    void englishKeepsUntranslatedTexts()
    {
        f->newProject(f->path("p"));
        f->window->changelang_en();
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        QCOMPARE(dev->programName, QString("New"));
        QVERIFY(dev->makeTemplate().contains("\nPROGRAM New\n"));
        f->dialogs.saveFile(QString());
        QVERIFY(!f->window->saveSTas(dev));
        QCOMPARE(f->dialogs.warnings, QStringList{"Save LQS text | ERROR: No file has been selected yet. "
                                                  "Datei nicht gespeichert!"});
        f->window->ProjectInfo_createNew("x");
        const QStringList lines = f->ui()->pTE_projDesc->toPlainText().split('\n');
        QVERIFY2(QRegularExpression("^Last modified: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(lines.value(3)).hasMatch(),
                 qPrintable(lines.value(3)));
        f->window->changelang_de();
        QCOMPARE(dev->programName, QString("New"));
    }

    // A new controller's text is kept whenever its save is cancelled: on closing its page,
    // on removing it and on closing the project.
    void newControllerTextSurvivesCancelledSave()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* Entwurf *)");

        f->dialogs.answer(QMessageBox::Yes);
        f->dialogs.saveFile(QString());
        f->window->tabW_closeRequestedSlot(1);
        QVERIFY(dev->editor);
        QCOMPARE(f->ui()->tabWidget->count(), 2);

        f->dialogs.answer(QMessageBox::Yes);
        f->dialogs.saveFile(QString());
        f->window->remDevice(dev);
        QCOMPARE(f->window->devices().size(), 1);
        QVERIFY(dev->editor);

        f->dialogs.answer(QMessageBox::SaveAll);
        f->dialogs.saveFile(QString());
        f->window->closeProjectSlot();
        QVERIFY(f->window->projectItem());
        QVERIFY(dev->editor->toPlainText().contains("(* Entwurf *)"));
        QVERIFY(dev->editor->unsaved);
        QCOMPARE(f->window->findChanges(), 1);
    }

    // A language switch touches no text and no unsaved mark of an open page.
    void unsavedMarkSurvivesLanguageSwitch()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* offen *)");
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        f->window->changelang_en();
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        QVERIFY(dev->editor->unsaved);
        QVERIFY(dev->editor->toPlainText().endsWith("(* offen *)"));
        dev->editor->appendPlainText("(* mehr *)");
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        f->window->changelang_de();
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        QCOMPARE(f->window->findChanges(), 1);
    }

    // Opening takes the combo box's type for a source without PLC_TYPE; a type is known only
    // when written exactly as in the list.
    void openTypesFromComboAndExactNames()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/n.lqs"), "PROGRAM n\n\tPLC_NAME = \"Ohne\";\nEND_PROGRAM;\n");
        IdeFixture::writeFile(f->path("p/l.lqs"), IdeFixture::source("Klein", "kq3"));
        f->ui()->cB_devType->setCurrentText("KQ7");
        f->openProject(f->path("p"), "p.prj");
        QCOMPARE(f->window->devices().size(), 2);
        KDevice *ohne = byName("Ohne");
        KDevice *klein = byName("Klein");
        QVERIFY(ohne && klein);
        QCOMPARE(ohne->plcType, QString("KQ7"));
        QCOMPARE(ohne->typeItem->text(0), QString("Typ: KQ7"));
        QCOMPARE(klein->plcType, QString("unknown"));
        QCOMPARE(klein->typeItem->text(0), QString("Typ: unknown"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Steuerung laden | WARNUNG: Der SPS-Typ kq3 ist unbekannt!\n\n"
                                                  "Bitte korrigieren Sie den SPS-Typ!"});
        QVERIFY(f->ui()->l_projInfo->text().contains("<i>Klein</i> (unknown) : <b>l.lqs</b><br />"));
    }

    // Rename and change of type rewrite the header lines the compiler reads, not a
    // commented-out copy of them, so the new name and type survive a save and a reload.
    void headerRewriteSkipsComments()
    {
        const QByteArray text = "(* PROGRAM alt\n *)\nPROGRAM m\n"
                                "(* PLC_NAME = \"Vorher\"; PLC_TYPE = \"KQ4\"; *)\n"
                                "\tPLC_NAME = \"A\";\n\tPLC_TYPE = \"KQ3\";\nEND_PROGRAM;\n";
        KDevice *dev = projectWithSource(text);
        QCOMPARE(dev->name(), QString("A"));
        f->dialogs.text("Neu");
        f->window->renameDevice(dev);
        f->dialogs.menu("KQ7");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->changeDeviceType(dev, QPoint());
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")),
                 QByteArray("(* PROGRAM alt\n *)\nPROGRAM m\n"
                            "(* PLC_NAME = \"Vorher\"; PLC_TYPE = \"KQ4\"; *)\n"
                            "\tPLC_NAME = \"Neu\";\n\tPLC_TYPE = \"KQ7\";\nEND_PROGRAM;\n"));
        QCOMPARE(dev->name(), QString("Neu"));  // read back by the parse after the save
        QCOMPARE(dev->plcType, QString("KQ7"));
    }

    // Save as writes a copy: the controller's own file still lacks the edits, so the page
    // stays marked and the close question still asks.
    void saveAsKeepsUnsavedMark()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        KDevice *dev = projectWithSource(own);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* Kopie *)");
        f->dialogs.saveFile(f->path("p/kopie"));
        QVERIFY(f->window->saveSTas(dev));
        QVERIFY(IdeFixture::readFile(f->path("p/kopie.lqs")).endsWith("(* Kopie *)"));
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), own);
        QVERIFY(dev->editor->unsaved);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("A: a.lqs *"));
        QCOMPARE(f->window->findChanges(), 1);
        QCOMPARE(dev->sourcePath(), native("p/a.lqs"));
    }

    // An import into a controller with a file and an open page writes the file at once and
    // shows the new text in the page, renamed and marked.
    void importWithOpenPage()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->showCEditor(dev);
        const QByteArray other = IdeFixture::source("B", "KQ4");
        IdeFixture::writeFile(f->path("b.lqs"), other);
        f->dialogs.menu("Datei importieren...");
        f->dialogs.openFile(f->path("b.lqs"));
        f->dialogs.answer(QMessageBox::Yes);
        f->ui()->tabWidget->setCurrentIndex(0);
        f->window->showItemMenu(dev, QPoint());
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")), other);
        QCOMPARE(editorText(dev->editor), QString::fromUtf8(other));
        QCOMPARE(f->ui()->tabWidget->currentWidget(), dev->editor);
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("B: a.lqs *"));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ4"));
        QVERIFY(f->ui()->l_projInfo->text().contains("<i>B</i> (KQ4) : <b>a.lqs</b>"));
        QVERIFY(dev->hasFlag(KDevice::FlagChanged));
        QVERIFY(!dev->hasFlag(KDevice::FlagInProgress));
    }

#ifdef Q_OS_UNIX
    // Saving through a linked source writes the file it points to and keeps the link and
    // the file's permissions.
    void saveKeepsLinkAndPermissions()
    {
        const QByteArray own = IdeFixture::source("A", "KQ3");
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("real/a.lqs"), own);
        QVERIFY(QFile::setPermissions(f->path("real/a.lqs"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup));
        QVERIFY(QFile::link(f->path("real/a.lqs"), f->path("p/a.lqs")));
        f->openProject(f->path("p"), "p.prj");
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* durch den Link *)");
        QVERIFY(f->window->saveSTDevice(dev));
        QVERIFY(QFileInfo(f->path("p/a.lqs")).isSymLink());
        QVERIFY(IdeFixture::readFile(f->path("real/a.lqs")).endsWith("(* durch den Link *)"));
        QCOMPARE(QFile::permissions(f->path("real/a.lqs")) & 0x0FFF,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    }
#endif

    // Layout of the shell as the project views use it: dock areas, what each may move to,
    // tool bars at the top only, and the tool tips in both languages.
    void layoutAreasAndToolTips()
    {
        struct DockRule {
            QDockWidget *dock;
            Qt::DockWidgetArea area;
            Qt::DockWidgetAreas allowed;
        };
        Ui::MainWindow *ui = f->ui();
        const Qt::DockWidgetAreas leftRight = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
        const DockRule docks[] = {
            {ui->dW_Project, Qt::LeftDockWidgetArea, leftRight},
            {ui->dW_Process, Qt::LeftDockWidgetArea, leftRight},
            {ui->dW_TorvaneNet, Qt::RightDockWidgetArea, leftRight | Qt::BottomDockWidgetArea},
            {ui->dW_Output, Qt::BottomDockWidgetArea, {}},
            {ui->dW_Bool, Qt::BottomDockWidgetArea, {}},
            {ui->dW_Pinout, Qt::BottomDockWidgetArea, {}},
            {ui->dW_NetInfo, Qt::BottomDockWidgetArea, {}},
            {ui->dW_Errors, Qt::BottomDockWidgetArea, {}},
        };
        const auto allFeatures = QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                 QDockWidget::DockWidgetFloatable;
        for (const DockRule &rule : docks) {
            QCOMPARE(f->window->dockWidgetArea(rule.dock), rule.area);
            if (rule.allowed)
                QCOMPARE(rule.dock->allowedAreas(), rule.allowed);
            QVERIFY2((rule.dock->features() & allFeatures) == allFeatures, qPrintable(rule.dock->objectName()));
        }
        for (QToolBar *bar : {ui->tBar_standard, ui->tBar_controll, ui->tBar_views, ui->tBar_Process}) {
            QCOMPARE(bar->allowedAreas(), Qt::ToolBarAreas(Qt::TopToolBarArea));
            QCOMPARE(f->window->toolBarArea(bar), Qt::TopToolBarArea);
        }
        QCOMPARE(ui->tabWidget->widget(0), ui->tab_overview);
        QVERIFY(ui->tabWidget->tabsClosable());
        QCOMPARE(ui->tB_remDevice->toolTip(), QString("Steuerung entfernen"));
        QCOMPARE(ui->l_projInfo->toolTip(), QString("Übersicht zum Projekt, generiert aus dem Verzeichnis"));
        QCOMPARE(ui->pTE_projDesc->toolTip(), QString("Frei editierbare Projektbeschreibung zur Dokumentation"));
        QCOMPARE(ui->tW_process->toolTip(), QString("Starten des Compilier- oder Programmiervorgangs"));
        QCOMPARE(ui->tE_output->toolTip(), QString("Anzeige der Meldungen von Compiler, Fitter und Programmer"));
        f->window->changelang_en();
        QCOMPARE(ui->l_projInfo->toolTip(), QString("Overview of current project, generated from directory"));
        QCOMPARE(ui->pTE_projDesc->toolTip(), QString("Free editable project description for documentation"));
        QCOMPARE(ui->tW_process->toolTip(), QString("Starting the compiler or programmer"));
        // The overview page cannot be closed.
        f->window->tabW_closeRequestedSlot(0);
        QCOMPARE(ui->tabWidget->count(), 1);
    }

#ifdef Q_OS_UNIX
    // The about box: logo, bold title, GUI version and the compiler's version line read from
    // its error channel without "\r\n".
    void aboutBoxShowsCompilerVersion()
    {
        const QString compiler = f->path("install/tools/LumoCompile");
        IdeFixture::writeFile(compiler, "#!/bin/sh\n[ \"$1\" = \"-v\" ] || exit 3\n"
                                        "printf 'nur stdout\\n'\nprintf 'LumoCompile 5.1\\r\\n' >&2\n");
        QVERIFY(QFile::setPermissions(compiler, QFile::permissions(compiler) | QFileDevice::ExeOwner));
        f->window->showVersionSlot();  // the box comes when the version run has ended
        QTRY_COMPARE(f->dialogs.warnings.size(), 1);
        const QString box = f->dialogs.warnings[0];
        QVERIFY2(box.startsWith("Info | <img "), qPrintable(box));
        QVERIFY(box.contains("logo_216x64"));
        QVERIFY(box.contains("<br /><b>VANTIX 5</b><br />GUI Version "));
        QVERIFY2(box.endsWith("<br />Compiler Version: LumoCompile 5.1"), qPrintable(box));
        QVERIFY(!box.contains("nur stdout"));
    }
#endif

    // A new controller saved into a folder that does not exist: the failure is reported with
    // the path, the controller stays new and keeps its text; a good save puts the cursor at
    // the start.
    void failedFirstSaveKeepsControllerNew()
    {
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        KDevice *dev = f->device(0);
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* wichtig *)");
        f->dialogs.saveFile(f->path("fehlt/x.lqs"));
        QVERIFY(!f->window->saveSTDevice(dev));
        QCOMPARE(f->dialogs.warnings, QStringList{"LQS-Text speichern | FEHLER: Die ST-Datei\n\n >>> " +
                                                  native("fehlt/x.lqs") + " <<<\n\nkonnte nicht geschrieben werden!"});
        QVERIFY(dev->sourcePath().isEmpty());
        QVERIFY(dev->editor->unsaved);
        QVERIFY(dev->editor->toPlainText().endsWith("(* wichtig *)"));
        QCOMPARE(dev->sourceItem->text(0), QString("Öffne *neu*"));

        f->dialogs.saveFile(f->path("p/x.lqs"));
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(dev->editor->textCursor().position(), 0);
        QVERIFY(IdeFixture::readFile(f->path("p/x.lqs")).endsWith("(* wichtig *)"));
    }

    // "Alle speichern" saves what was changed in the IDE; a controller that nobody touched
    // here is not written over with the copy read at opening, which would undo changes
    // made to its file meanwhile by another program.
    void saveAllLeavesUntouchedFilesAlone()
    {
        IdeFixture::writeFile(f->path("p/p.prj"), "x\n");
        IdeFixture::writeFile(f->path("p/a.lqs"), IdeFixture::source("A", "KQ3"));
        IdeFixture::writeFile(f->path("p/b.lqs"), IdeFixture::source("B", "KQ3"));
        IdeFixture::writeFile(f->path("p/c.lqs"), IdeFixture::source("C", "KQ3"));
        f->openProject(f->path("p"), "p.prj");
        KDevice *a = byName("A");
        KDevice *c = byName("C");
        QVERIFY(a && c);
        f->window->showCEditor(a);
        a->editor->appendPlainText("(* in der IDE *)");
        f->window->showCEditor(c);  // open, but not edited
        const QByteArray outsideB = IdeFixture::source("B", "KQ3") + "(* von aussen *)\n";
        const QByteArray outsideC = IdeFixture::source("C", "KQ3") + "(* auch von aussen *)\n";
        IdeFixture::writeFile(f->path("p/b.lqs"), outsideB);
        IdeFixture::writeFile(f->path("p/c.lqs"), outsideC);
        f->dialogs.answer(QMessageBox::SaveAll);
        f->window->closeProjectSlot();
        QVERIFY(!f->window->projectItem());
        QVERIFY(IdeFixture::readFile(f->path("p/a.lqs")).endsWith("(* in der IDE *)"));
        QCOMPARE(IdeFixture::readFile(f->path("p/b.lqs")), outsideB);
        QCOMPARE(IdeFixture::readFile(f->path("p/c.lqs")), outsideC);
    }

    // Rename and change of type on a page with typed, unsaved text keep that text; the
    // saved file holds both, and opening the project again reads it back as one controller.
    void headerChangesKeepTypedText()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->showCEditor(dev);
        dev->editor->appendPlainText("(* getippt *)");
        f->dialogs.text("B");
        f->window->renameDevice(dev);
        f->dialogs.menu("KQ3M");
        f->dialogs.answer(QMessageBox::Yes);
        f->window->changeDeviceType(dev, QPoint());
        QVERIFY(dev->editor->toPlainText().endsWith("(* getippt *)"));
        QVERIFY(dev->editor->toPlainText().contains("PLC_NAME = \"B\";\n\tPLC_TYPE = \"KQ3M\";"));
        QCOMPARE(f->window->findChanges(), 1);
        f->dialogs.answer(QMessageBox::Yes);
        f->window->tabW_closeRequestedSlot(1);
        QCOMPARE(IdeFixture::readFile(f->path("p/a.lqs")),
                 IdeFixture::source("B", "KQ3M") + "\n(* getippt *)");  // a new paragraph after the last line end

        f->dialogs.openFile(f->path("p/p.prj"));
        f->window->loadProjectSlot();
        QCOMPARE(f->window->devices().size(), 1);
        QCOMPARE(f->device(0)->name(), QString("B"));
        QCOMPARE(f->device(0)->plcType, QString("KQ3M"));
    }

    // A name typed into the PLC_NAME line shows everywhere after the save: tree, tab and
    // overview.
    void typedNameShowsAfterSave()
    {
        KDevice *dev = projectWithSource(IdeFixture::source("A", "KQ3"));
        f->window->showCEditor(dev);
        dev->editor->setPlainText(QString::fromUtf8(IdeFixture::source("Getippt", "KQ4")));
        QVERIFY(f->window->saveSTDevice(dev));
        QCOMPARE(dev->name(), QString("Getippt"));
        QCOMPARE(dev->plcType, QString("KQ4"));
        QCOMPARE(f->ui()->tabWidget->tabText(1), QString("Getippt: a.lqs"));
        QVERIFY2(f->ui()->l_projInfo->text().contains("<i>Getippt</i> (KQ4) : <b>a.lqs</b>"),
                 qPrintable(f->ui()->l_projInfo->text()));
        QCOMPARE(dev->typeItem->text(0), QString("Typ: KQ4"));
    }

    // Menu bar, File and Edit menus and the four tool bars hold their actions in the fixed
    // order, separators included ("-").
    void menusAndToolBarsInOrder()
    {
        auto names = [](const QList<QAction *> &actions) {
            QStringList out;
            for (QAction *a : actions)
                out << (a->isSeparator() ? QStringLiteral("-")
                        : a->menu()      ? a->menu()->objectName()
                                         : a->objectName());
            return out;
        };
        Ui::MainWindow *ui = f->ui();
        QStringList bar;
        for (QAction *a : ui->menubar->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Datei", "Bearbeiten", "Compilieren/Programmieren", "Bibliothek", "Ansicht",
                                   "Einstellungen", "Hilfe"}));
        QCOMPARE(names(ui->menuFile->actions()),
                 (QStringList{"m_actionNew", "m_actionLoad", "m_actionNewDevice", "m_actionOpenST", "m_actionSaveST",
                              "m_actionSaveSTas", "m_actionSave", "-", "m_actionPrint", "-", "m_actionExit"}));
        QCOMPARE(names(ui->menuEdit->actions()),
                 (QStringList{"m_actionUndo", "m_actionRedo", "-", "m_actionCut", "m_actionCopy", "m_actionPaste", "-",
                              "m_actionSelectAll", "-", "m_actionSearch", "m_actionReplace"}));
        QCOMPARE(names(ui->tBar_standard->actions()),
                 (QStringList{"m_actionNew", "-", "m_actionLoad", "m_actionSave", "-", "m_actionOpenST",
                              "m_actionSaveST", "m_actionSaveSTas", "-", "m_actionCut", "m_actionPaste",
                              "m_actionCopy", "-", "m_actionUndo", "m_actionRedo"}));
        QCOMPARE(names(ui->tBar_controll->actions()),
                 (QStringList{"m_actionHelp", "m_actionAbout", "m_actionConfig"}));
        QCOMPARE(names(ui->tBar_views->actions()),
                 (QStringList{"m_actionProzess_Ansicht", "m_actionProjektManager", "m_actionPinout",
                              "m_actionNetworkInfo", "m_actionTorvaneNetInfo", "m_actionBoolFunction",
                              "m_actionShowLibContent"}));
        QCOMPARE(names(ui->tBar_Process->actions()),
                 (QStringList{"m_actionCompile", "m_actionFit", "m_actionProgramm", "m_actionCancelRun"}));
        QCOMPARE(ui->tBar_Process->windowTitle(), QString("toolBar"));
        // The simulation action sits in no menu and no tool bar.
        QVERIFY(ui->m_actionSimulate->associatedWidgets().size() <= 1);
        QCOMPARE(ui->m_actionSimulate->shortcut(), QKeySequence("Shift+F12"));
    }

    // The remaining warnings word for word, in German and in English.
    void warningsInBothLanguages_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");  // %1 stands for the missing import file
        QTest::newRow("Deutsch") << false
            << QStringList{"LQS-Text laden | FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geöffnet werden!",
                           "Projekt umbenennen | FEHLER: Der Projektordner konnte nicht umbenannt werden!",
                           "Projektinfo speichern | FEHLER: Projektdatei konnte nicht gespeichert werden!\n"
                           "(Kein freier Speicher vorhanden oder Schreibschutz aktiv)",
                           "Projekt anlegen | FEHLER: Kein Projektname gewählt!\n\nVorgang abgebrochen."};
        QTest::newRow("English") << true
            << QStringList{"Load LQS text | ERROR: The ST file\n\n>>> %1 <<<\n\ncould not be opened",
                           "Rename project | ERROR: The project folder could not be renamed.",
                           "Save project information | ERROR: Project file could not be saved!\n"
                           "(Either no free memory on disk or write protection on file)",
                           "Create new project | ERROR: No project name was chosen. Process is canceled."};
    }
    void warningsInBothLanguages()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        if (english)
            f->window->changelang_en();
        f->newProject(f->path("p"));
        f->window->add_newDeviceSlot();
        f->dialogs.openFile(f->path("fehlt.lqs"));
        f->window->importInto(f->device(0), false);
        f->dialogs.text("a/b");
        f->window->renameProject();
        QVERIFY(QFile::remove(f->path("p/p.prj")));
        QVERIFY(QDir().mkpath(f->path("p/p.prj")));
        QVERIFY(!f->window->ProjectInfo_save());
        f->dialogs.newFolder(QString());
        f->dialogs.titles.clear();
        f->window->newProjectSlot();  // the failed description save does not block: nothing was edited
        expected[0] = expected[0].arg(native("fehlt.lqs"));
        QCOMPARE(f->dialogs.warnings.mid(0, 3), expected.mid(0, 3));
        QCOMPARE(f->dialogs.warnings.last(), expected[3]);
        QCOMPARE(f->window->projectName(), QString("p"));
    }

    // Log lines are "C: " and the text exactly as given: no line end added, no format
    // characters interpreted, long texts whole.
    void diagnosticLogLinesVerbatim()
    {
        DiagLog log;
        const QString file = f->path("vantix_system.log");
        QVERIFY(log.open(file, "5.0"));
        const QByteArray before = IdeFixture::readFile(file);
        const QString longText = QString(3000, QChar(0xE4)) + "\n";
        QCOMPARE(log.write('F', "ohne Ende"), 1);
        QCOMPARE(log.write('P', "100% %s %d\n"), 1);
        QCOMPARE(log.write('P', longText), 1);
        const QByteArray lines = IdeFixture::readFile(file).mid(before.size());
        QCOMPARE(lines, QByteArray("F: ohne EndeP: 100% %s %d\nP: ") + longText.toUtf8());
        log.close();
    }
};

QTEST_MAIN(TestCheck)
#include "test_check.moc"
