// Main window: the project folder, its description file, the close question, the overview.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTranslator>

#include "kdevice.h"
#include "mywindow.h"
#include "plc_types.h"
#include "codeeditor.h"
#include "ui_mainwindow.h"

namespace {
// Rule of 47 dashes that frames the sections of the description template built in
// ProjectInfo_createNew.
const QString descriptionRule(47, '-');
}

// The first top-level tree item stands for the open project; null means that no project is open.
// The other methods test it for that instead of keeping a flag of their own.
QTreeWidgetItem *mywindow::projectItem() const
{
    return ui->tW_project->topLevelItemCount() > 0 ? ui->tW_project->topLevelItem(0) : nullptr;
}

// The project has no stored name: it is the last part of the folder path, so renaming the folder
// renames the project.
QString mywindow::projectName() const { return QFileInfo(m_projectPath).fileName(); }

QString mywindow::projectFolder() const { return m_projectPath; }

// The description file carries the folder's name: for a folder /w/Pump this gives
// /w/Pump/Pump.prj, with the platform's separators.
QString mywindow::projectFilePath() const
{
    return QDir::toNativeSeparators(m_projectPath + "/" + projectName() + ".prj");
}

// The folder name goes through tr(), so the path depends on the language in use when it is asked
// for.
QString mywindow::deletedFolderPath() const
{
    return QDir::toNativeSeparators(m_projectPath + "/" + tr("geloeschte_Steuerungen"));
}

// ---- close question ----------------------------------------------------------------------

int mywindow::findChanges() const
{
    // Counts controllers, not edits: one that has both the editor's mark and the changed flag adds
    // 1.
    int changes = 0;
    for (const KDevice *dev : m_devices)
        if (dev->editor && (dev->editor->unsaved || dev->hasFlag(KDevice::FlagChanged)))
            ++changes;
    return changes;
}

// A controller read from its file and not changed since holds nothing to save: writing its
// text back could only undo what another program has written to the file meanwhile.
static bool holdsUnsavedText(const KDevice *dev)
{
    // An empty path means there is no file that holds the text yet, so such a controller is saved
    // even if nothing marks it as changed.
    return dev->sourcePath().isEmpty() || dev->hasFlag(KDevice::FlagChanged) ||
           (dev->editor && dev->editor->unsaved);
}

bool mywindow::anyDeviceBusy() const
{
    for (const KDevice *dev : m_devices)
        if (dev->isBusy())
            return true;
    return false;
}

// Returns true when the caller may drop the open project. The new, load and close slots call it
// first and leave everything as it is on false, which stands for a busy controller, a cancelled
// question or a failed save.
bool mywindow::cPS_saveProject()
{
    if (!projectItem())
        return true;  // nothing open, nothing to save
    // A controller in a tool run or an import must not be dropped under its feet.
    if (anyDeviceBusy()) {
        m_dialogs.warning(this, tr("Projekt schliessen"), tr("Gerät ist in Bearbeitung!"));
        return false;
    }
    bool allSaved = true;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // The count only decides whether the question appears; what Save All writes is picked for each
    // controller by holdsUnsavedText.
    if (findChanges() > 0) {
        answer = askCloseProject();
        if (answer == QMessageBox::Cancel)
            return false;
        // A failed save does not end the loop, so the remaining controllers still get their chance
        // to be written before the project is kept open.
        if (answer == QMessageBox::SaveAll)
            for (KDevice *dev : std::as_const(m_devices))
                if (holdsUnsavedText(dev) && !saveSTDevice(dev))
                    allSaved = false;  // the project stays open with the unsaved text
    }
    // findChanges looks at controllers only, so an edited description raises no question by
    // itself; it is written here directly.
    const bool descriptionSaved = ProjectInfo_save();
    if (!allSaved)
        return false;
    // ProjectInfo_save clears the modified mark only on success, so after a failed write the mark
    // still tells whether the user typed something. A failed write of an unedited description does
    // not hold the project open.
    if (descriptionSaved || answer == QMessageBox::Discard || !ui->pTE_projDesc->document()->isModified())
        return true;
    // The edited description could not be written: closing now would drop it unasked.
    return askCloseProject() == QMessageBox::Discard;
}

QMessageBox::StandardButton mywindow::askCloseProject()
{
    // With Cancel among the buttons, closing the box by Escape or its window button counts as
    // Cancel, which keeps the project open.
    return m_dialogs.question(
        this, tr("Projekt schliessen"),
        tr("Alle Änderungen vor dem Schliessen speichern oder das Projekt verwerfen?"),
        QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel);
}

// ---- new, open, close --------------------------------------------------------------------

void mywindow::newProjectSlot()
{
    if (!cPS_saveProject())
        return;
    QString path;
    // Repeats until a folder has been created or the dialog gives an empty path. An existing name
    // is refused, so a new project never starts in a folder that already has contents.
    for (;;) {
        path = m_dialogs.newFolderName(this, tr("Neuen Projektordner anlegen"));
        if (path.isEmpty()) {
            m_dialogs.warning(this, tr("Projekt anlegen"),
                              tr("FEHLER: Kein Projektname gewählt!\n\nVorgang abgebrochen."));
            return;
        }
        // The folder is created before the open project is dropped, so that a refused
        // name leaves the open project as it was.
        if (!QFileInfo::exists(path) && QDir().mkpath(path))
            break;
        m_dialogs.warning(this, tr("Projekt anlegen"),
                          tr("FEHLER: Kein gültiger Projektordnername gewählt!\n\nEs muss ein "
                             "neuer Ordnername eingegeben werden."));
    }
    // From here on the old project is gone; m_projectPath must be set after this call, because
    // removeProject clears it.
    removeProject();
    m_projectPath = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Resets the byte order mark, line end and encoding settings, which would otherwise carry over
    // from the project open before to the new description file.
    m_descFormat = TextFormat();
    auto *item = new QTreeWidgetItem(ui->tW_project, KDevice::ProjectItemType);
    item->setText(0, projectName());
    ProjectInfo_createNew(projectName());
    // Reads the file back only if it was written: after a failed save, loading would show a second
    // warning about the same file.
    if (ProjectInfo_save())
        ProjectInfo_load();
    connectProjectSignals();
    setProjectActions(true);
    // A new project has no controller yet, so there is no source that could be saved.
    ui->m_actionSaveST->setEnabled(false);
    ui->m_actionSaveSTas->setEnabled(false);
    updateProjectTree();
    updateProjectInfo();
}

void mywindow::loadProjectSlot()
{
    if (!cPS_saveProject())
        return;
    const QString file = m_dialogs.openFileName(this, tr("Projekt laden"), QString(),
                                                QStringLiteral("*.prj Projekt_Info.txt"));
    // An empty string means the dialog was cancelled. The slash check makes sure there is a folder
    // part, since that is all that is used below.
    if (file.isEmpty() || !file.contains('/'))
        return;
    // The chosen file only points to its folder. Picking /w/Pump/Projekt_Info.txt opens /w/Pump,
    // and the description is then read from Pump.prj.
    openProject(QFileInfo(file).absolutePath());
}

// Sets the path before loading because load() takes no path of its own; openProject drops the
// controller again when this returns false.
bool mywindow::loadDeviceFile(KDevice *dev, const QString &path)
{
    dev->setFile(path);
    return dev->load();
}

// Replaces the open project without asking, so callers must have passed cPS_saveProject first. The
// project item is created before the sources are read, since each controller is added below it and
// ProjectInfo_load does nothing without it.
void mywindow::openProject(const QString &folder)
{
    removeProject();
    m_projectPath = QDir::toNativeSeparators(QDir::cleanPath(folder));
    m_descFormat = TextFormat();
    auto *item = new QTreeWidgetItem(ui->tW_project, KDevice::ProjectItemType);
    item->setText(0, projectName());
    updateProjectTree();
    connectProjectSignals();

    // Every readable source is listed (a read-only one too: its saves report the failure).
    const QFileInfoList sources = QDir(folder).entryInfoList(
        {QStringLiteral("*.lqs")}, QDir::Files | QDir::Readable, QDir::Name);
    // A file reached under a second name (a link) is listed once: two pages on one file
    // would overwrite each other's text on save.
    QSet<QString> listed;
    for (const QFileInfo &source : sources) {
        // The canonical path resolves links, so a file and a link to it in the same folder give
        // the same key. The entries come sorted by name, and the first one met is the one listed.
        // An empty key is never treated as a duplicate.
        const QString key = source.canonicalFilePath();
        if (!key.isEmpty() && listed.contains(key))
            continue;
        listed.insert(key);
        // The type chosen in the combo box is only a starting value; the source is parsed below,
        // and its type is checked after that.
        KDevice *dev = add_newDevice(item, ui->cB_devType->currentText());
        const QString path = QDir::toNativeSeparators(source.absoluteFilePath());
        if (!loadDeviceFile(dev, path)) {
            m_dialogs.warning(this, tr("Steuerung laden"),
                              tr("FEHLER: Die Datei\n\n >>> %1 <<<\n\nkonnte nicht geladen werden!").arg(path) +
                                  "\n\n" + tr("Steuerung wurde nicht hinzugefügt!"));
            // The controller was already added in order to load it, so it has to be taken out
            // again before the next source is tried.
            dropDevice(dev);
            continue;
        }
        dev->parse();
        if (dev->hasKnownType()) {
            dev->clearFlag(KDevice::FileStateFlags);
            dev->updateFileStates();
            dev->typeItem->setText(0, tr("Typ: ") + dev->plcType);
        } else {
            m_dialogs.warning(this, tr("Steuerung laden"),
                              tr("WARNUNG: Der SPS-Typ ") + dev->declaredType + tr(" ist unbekannt!\n\n") +
                                  tr("Bitte korrigieren Sie den SPS-Typ!"));
            // The controller stays in the project under the marker type, so that the user can open
            // its source and correct the declaration.
            dev->plcType = plc::unknownType;
        }
    }
    ProjectInfo_load();
    setProjectActions(true);
    updateProjectTree();
    updateProjectInfo();
    retranslateMe();
}

void mywindow::closeProjectSlot()
{
    if (cPS_saveProject())
        removeProject();
}

// Drops the project without saving or asking. It also works with no project open: the device list
// is then empty, and deleting the null item that takeTopLevelItem returns does nothing.
void mywindow::removeProject()
{
    // Must come first: deleting tree items changes the selection, and the connected slots would
    // run on controllers that are being deleted.
    disconnectProjectSignals();
    for (KDevice *dev : std::as_const(m_devices)) {
        // The editor is detached while the controller still exists, as detachEditor needs the
        // pointer.
        detachEditor(dev);
        delete dev;
    }
    m_devices.clear();
    m_currentDevice = nullptr;
    m_currentEditor = nullptr;
    // A KDevice is itself a tree item and leaves its parent when deleted, so the project item no
    // longer owns any by now. Deleting the project item first would delete the controllers with it
    // and leave dangling pointers in m_devices.
    delete ui->tW_project->takeTopLevelItem(0);
    m_projectPath.clear();
    ui->pTE_projDesc->clear();
    ui->pTE_projDesc->document()->setModified(false);
    setProjectActions(false);
    setEditActions(false);
    updateProjectTree();
    updateProjectInfo();
}

// ---- description file --------------------------------------------------------------------

void mywindow::ProjectInfo_createNew(const QString &projname)
{
    const QString now = QDateTime::currentDateTime().toString(tr("dd.MM.yyyy hh:mm"));
    QString t;
    t += descriptionRule + "\n";
    t += tr("Projektname:") + " " + projname + "\n";
    t += tr("Autor:") + " xxx\n";
    t += tr("Letzte Aenderung:") + " " + now + "\n";
    t += descriptionRule + "\n";
    t += tr("*** Projektbeschreibung ***") + "\n";
    t += descriptionRule + "\n";
    t += tr("*** Aufgaben der Steuerungen ***") + "\n";
    ui->pTE_projDesc->setPlainText(t);
    // The template does not count as a user's edit, so failing to write it later does not keep the
    // project from closing.
    ui->pTE_projDesc->document()->setModified(false);
}

// False means either that no project is open, without a message, or that the write failed, after a
// warning. In both cases the modified mark stays as it was.
bool mywindow::ProjectInfo_save()
{
    if (!projectItem())
        return false;
    // m_descFormat is passed by reference: it brings back the file's own line ends and mark, and
    // writeTextFile updates it if the text no longer fits the old encoding.
    if (!writeTextFile(projectFilePath(), editorText(ui->pTE_projDesc), m_descFormat)) {
        m_dialogs.warning(this, tr("Projektinfo speichern"),
                          tr("FEHLER: Projektdatei konnte nicht gespeichert werden!\n(Kein freier "
                             "Speicher vorhanden oder Schreibschutz aktiv)"));
        return false;
    }
    ui->pTE_projDesc->document()->setModified(false);
    return true;
}

// Returns false if the file could not be read; the editor then holds a fresh template, which
// reaches the disk only with the next ProjectInfo_save.
bool mywindow::ProjectInfo_load()
{
    if (!projectItem())
        return false;
    QString text;
    if (!readTextFile(projectFilePath(), text, m_descFormat)) {
        m_dialogs.warning(this, tr("Projektinfo laden"),
                          tr("Alte Projektdatei gefunden!\n\nErzeuge neue Projekt-Beschreibung."));
        m_descFormat = TextFormat();
        ProjectInfo_createNew(projectFilePath());
        return false;
    }
    ui->pTE_projDesc->setPlainText(text);
    ui->pTE_projDesc->document()->setModified(false);
    return true;
}

// ---- rename ------------------------------------------------------------------------------

static bool isPlainFolderName(const QString &name)
{
    // A separator or a dot name would make the rename move the project to another place instead of
    // giving it a new title.
    return !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

// Moves the stored paths from the old folder to the new one without touching the disk;
// renameProject calls it once the folder has been renamed.
void mywindow::rebaseDevicePaths(const QString &oldFolder, const QString &newFolder)
{
    // The closing separator belongs to the prefix: with /w/Pump/ the path /w/Pump/a.lqs becomes
    // /w/New/a.lqs, while /w/Pump2/a.lqs does not match and stays as it is, like any path outside
    // the folder.
    const QString oldPrefix = QDir::toNativeSeparators(oldFolder + "/");
    const QString newPrefix = QDir::toNativeSeparators(newFolder + "/");
    auto rebase = [&](const QString &path) {
        return path.startsWith(oldPrefix) ? newPrefix + path.mid(oldPrefix.size()) : path;
    };
    for (KDevice *dev : std::as_const(m_devices)) {
        if (!dev->sourcePath().isEmpty())
            dev->setFile(rebase(dev->sourcePath()));
        dev->stimulusPath = rebase(dev->stimulusPath);
        dev->luaPath = rebase(dev->luaPath);
    }
}

void mywindow::renameProject()
{
    QTreeWidgetItem *item = projectItem();
    if (!item)
        return;
    const QString oldName = projectName();
    const QString answer =
        m_dialogs.text(this, tr("Neuer Projekttitel"), tr("Alter Titel: ") + oldName, oldName);
    // Cancel and an emptied title both arrive as an empty string and change nothing.
    if (answer.isEmpty())
        return;
    const QString oldPath = m_projectPath;
    const QString newPath =
        QDir::toNativeSeparators(QFileInfo(oldPath).absolutePath() + "/" + answer);
    // An unchanged title ends here too, because the project's own folder already exists under that
    // name.
    if (QFileInfo::exists(newPath)) {
        m_dialogs.warning(this, tr("Projekt umbenennen"),
                          tr("FEHLER: Ein Ordner mit gleichem Namen existiert bereits!") +
                              "\n\n>>> " + newPath + " <<<\n\n" +
                              tr("Das Projekt wurde nicht umbenannt!"));
    } else if (!isPlainFolderName(answer) || !QDir().rename(oldPath, newPath)) {
        // The name is checked before rename() runs, so an answer such as a/b is refused without
        // touching the disk.
        m_dialogs.warning(this, tr("Projekt umbenennen"),
                          tr("FEHLER: Der Projektordner konnte nicht umbenannt werden!"));
    } else {
        // The sources moved with the folder: every controller follows.
        rebaseDevicePaths(oldPath, newPath);
        // projectName() is derived from this path, so the overview shows the new title at the
        // updateProjectInfo call below.
        m_projectPath = newPath;
        item->setText(0, answer);
        retranslateMe();
    }
    updateProjectInfo();
}

// ---- overview and tree -------------------------------------------------------------------

void mywindow::updateProjectInfo()
{
    if (!projectItem()) {
        ui->l_projInfo->clear();
        return;
    }
    // The label is filled with HTML, so names, types and paths are escaped; a folder called A<B
    // would otherwise be read as markup.
    QString s = "<table border=\"0\"><tr><td>" + tr("Projektname:") + "</td><td><b>" +
                projectName().toHtmlEscaped() + "</b></td></tr>";
    s += "<tr><td>" + tr("Projektpfad:") + "</td><td><b>" + m_projectPath.toHtmlEscaped() +
         "</b></td></tr>";
    s += "<tr valign=\"top\"><td>" + tr("Steuerungen (%1):").arg(m_devices.size()) + "</td><td>";
    for (const KDevice *dev : std::as_const(m_devices))
        s += "<i>" + dev->name().toHtmlEscaped() + "</i> (" + dev->plcType.toHtmlEscaped() +
             ") : <b>" + dev->fileName().toHtmlEscaped() + "</b><br />";
    s += "</td></tr></table>";
    ui->l_projInfo->setText(s);
}

// Adding needs an open project; removing also needs at least one controller.
void mywindow::updateProjectTree()
{
    const bool open = projectItem() != nullptr;
    ui->tB_addDevice->setEnabled(open);
    ui->cB_devType->setEnabled(open);
    ui->tB_remDevice->setEnabled(open && !m_devices.isEmpty());
}

void mywindow::tW_project_ShowContextMenu(const QPoint &pos)
{
    // The position is in the viewport's coordinates, so it is mapped to the screen through the
    // viewport and not through the tree widget, whose origin can differ by the frame and header.
    QTreeWidgetItem *item = ui->tW_project->itemAt(pos);
    if (item)
        showItemMenu(item, ui->tW_project->viewport()->mapToGlobal(pos));
}

void mywindow::tW_project_doubleClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    // The cast relies on the tree's structure: a source item sits directly below its KDevice.
    if (item->type() == KDevice::SourceItemType && item->parent())
        showCEditor(static_cast<KDevice *>(item->parent()));
    else if (item->type() == KDevice::ProjectItemType)
        ui->tabWidget->setCurrentIndex(0);
}

void mywindow::tW_project_selectionSlot()
{
    KDevice *dev = findSelectedDev();
    // Leaves early when the selection moves between items of the same controller, which saves
    // parsing its source and refreshing the views again.
    if (dev == m_currentDevice)
        return;
    // Set before the views are refreshed, and set to null as well when no controller is selected.
    m_currentDevice = dev;
    if (dev) {
        showAdditionalFiles(dev, false);  // the views show this controller's results
        dev->parse();
        updateProcessItems(dev);
    }
}
