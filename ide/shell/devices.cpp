// Main window: the controllers of the project (add, open, import, rename, change type,
// save, clean, remove) and their context menus.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextCursor>

#include "kdevice.h"
#include "mywindow.h"
#include "plc_types.h"
#include "codeeditor.h"
#include "ui_mainwindow.h"

namespace {
// Manages the life of a controller in the project, from creation through import, renaming and
// saving to removal. A controller is a tree item that is also listed in m_devices, and its text
// can exist three times: in the editor page, in sourceText and in the file. The methods here keep
// these copies and the state flags in step, with saveST as the way to the controller's own file
// and saveChanges as the check before a tool runs. Slots and menus pick a controller and pass it
// on to these methods, and removal ends in dropDevice, which detaches the page before deleting the
// item.
const QString deviceIcon = QStringLiteral(":/Device/Images/OBRIX_85x73.png");

// A tab or line break counts as a control character and is refused like a quote. An empty name
// passes, so the caller has to rule it out first.
bool isValidDeviceName(const QString &name)
{
    for (const QChar c : name)
        if (c == '"' || c.category() == QChar::Other_Control)
            return false;
    return true;
}
}  // namespace

// ---- add ---------------------------------------------------------------------------------

KDevice *mywindow::add_newDevice(QTreeWidgetItem *parent, const QString &type)
{
    if (!parent)
        return nullptr;
    // The tree item given as parent takes the new controller as its child, while m_devices holds a
    // plain pointer to the same object. Both have to let go of it together, which dropDevice does.
    auto *dev = new KDevice(parent);
    parent->setExpanded(true);
    // The new number is one above the largest in use, so gaps are not filled: with controllers 1
    // and 3 the next becomes 4 and is named SPS_04. Two digits are the minimum width, so number
    // 100 gives SPS_100.
    quint16 largest = 0;
    for (const KDevice *other : std::as_const(m_devices))
        largest = qMax(largest, other->number);
    dev->number = quint16(largest + 1);
    dev->setName(QStringLiteral("SPS_%1").arg(dev->number, 2, 10, QChar('0')));
    dev->setIcon(0, QIcon(deviceIcon));
    dev->plcType = type;
    dev->setExpanded(true);
    m_devices.append(dev);
    // From now on there is at least one controller that these actions can work on.
    ui->tB_remDevice->setEnabled(true);
    ui->m_actionSaveST->setEnabled(true);
    ui->m_actionSaveSTas->setEnabled(true);
    updateProjectInfo();
    retranslateMe();
    return dev;
}

void mywindow::showAddMenu(const QPoint &globalPos)
{
    QTreeWidgetItem *project = projectItem();
    if (!project)
        return;
    QMenu menu;
    menu.addAction(tr("Neues Gerät"))->setEnabled(false);
    menu.addSeparator();
    for (const QString &type : plc::typeList())
        menu.addAction(type)->setData(type);
    // Only the type entries carry data, so the check for valid data keeps the heading from being
    // taken for a type.
    if (QAction *chosen = m_dialogs.menuChoice(menu, globalPos); chosen && chosen->data().isValid())
        add_newDevice(project, chosen->data().toString());
}

void mywindow::newDeviceSlot() { showAddMenu(QCursor::pos()); }

void mywindow::add_newDeviceSlot() { add_newDevice(projectItem(), ui->cB_devType->currentText()); }

// ---- open a file as a new controller and import into one ---------------------------------

static QString sourceFilter() { return mywindow::tr("Strukturierter Text (*.lqs)"); }

void mywindow::addSTFileSlot()
{
    if (!projectItem())
        return;
    const QString chosen = m_dialogs.openFileName(this, tr("ST-Datei laden"), QString(), sourceFilter());
    if (chosen.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(chosen);
    QString text;
    TextFormat format;
    // The file is read before the controller is created, so a failed read leaves no empty
    // controller in the project.
    if (!readTextFile(path, text, format)) {
        m_dialogs.warning(this, tr("ST-Datei laden"),
                          tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geöffnet werden!").arg(path));
        return;
    }
    // The type from the combo box is only a starting value; parse works on the loaded text
    // afterwards and can replace it.
    KDevice *dev = add_newDevice(projectItem(), ui->cB_devType->currentText());
    // The path is set just long enough to derive the name of the stimulus file beside the opened
    // source.
    dev->setFile(path);
    dev->stimulusPath = dev->derivedPath(QStringLiteral("_in.lua"));
    dev->sourceText = text;
    dev->format = format;
    dev->parse();
    // The controller is new and unsaved: its first save asks for a file.
    dev->setFile(QString());
    // The label is written again after parse, because the item was created with the type of the
    // combo box.
    dev->typeItem->setText(0, tr("Typ: ") + dev->plcType);
    updateProjectInfo();
}

void mywindow::loadSTFileSlot() { importInto(findSelectedDev(), false); }

void mywindow::importInto(KDevice *dev, bool fromContextMenu)
{
    // A second request while a tool run or an import holds the controller is ignored.
    if (!dev || dev->isBusy())
        return;
    // Holds the controller while the dialogs are open, as they keep handling events. There is no
    // return between here and the place where the flag is cleared, and a new exit in between would
    // leave the controller busy for good.
    dev->setFlag(KDevice::FlagInProgress);
    showQuestionSubject(dev);
    const QString chosen = m_dialogs.openFileName(this, tr("LQS-Text laden"), QString(), sourceFilter());
    if (!chosen.isEmpty()) {
        const QString path = QDir::toNativeSeparators(chosen);
        const QString notOpened =
            tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geöffnet werden!").arg(path);
        QString text;
        TextFormat format;
        // A missing file is reported before the user is asked to give up the old text.
        if (!QFileInfo::exists(path)) {
            m_dialogs.warning(this, tr("LQS-Text laden"), notOpened);
        } else if (m_dialogs.question(this, tr("LQS-Text laden"), tr("Alten LQS-Text wirklich ersetzen?"),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            // A file that cannot be read changes nothing: the controller's file stays intact.
            if (!readTextFile(path, text, format)) {
                m_dialogs.warning(this, tr("LQS-Text laden"), notOpened);
            } else {
                dev->sourceText = text;
                dev->format = format;
                dev->parse();
                dev->clearFlag(KDevice::FlagCompiled | KDevice::FlagFitted);
                dev->setFlag(KDevice::FlagChanged);
                // The imported text goes at once into the controller's own file, not into the
                // chosen one. A controller without a file only keeps it in memory until its first
                // save.
                if (!dev->sourcePath().isEmpty() && !dev->saveTo(dev->sourcePath(), text))
                    m_dialogs.warning(this, tr("LQS-Text speichern"),
                                      tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geschrieben werden!")
                                          .arg(dev->sourcePath()));
                if (CodeEditor *page = dev->editor) {
                    page->unsaved = false;
                    page->setPlainText(text);
                    ui->tabWidget->setTabText(ui->tabWidget->indexOf(page), tabTitle(dev));
                    // The mark comes after the new text, since setPlainText leaves the document
                    // unmodified.
                    page->document()->setModified(true);
                }
                retranslateMe();
            }
        }
    }
    dev->clearFlag(KDevice::FlagInProgress);
    if (fromContextMenu) {
        if (dev->editor)
            ui->tabWidget->setCurrentWidget(dev->editor);
        dev->setFlag(KDevice::FlagChanged);
        updateProjectInfo();
    }
}

// ---- rename and change type --------------------------------------------------------------

void mywindow::renameDevice(KDevice *dev)
{
    if (!dev)
        return;
    showQuestionSubject(dev);
    const QString answer =
        m_dialogs.text(this, tr("Neuer Gerätename"), tr("Alter Name: ") + dev->name(), dev->name());
    // Covers an empty answer as well as an unchanged name, so neither touches the text or the
    // flags.
    if (answer.isEmpty() || answer == dev->name())
        return;
    // The name is written into the PLC_NAME line between quotes.
    if (!isValidDeviceName(answer)) {
        m_dialogs.warning(this, tr("Neuer Gerätename"),
                          tr("FEHLER: Der Name darf keine Anführungszeichen und keine Steuerzeichen enthalten!"));
        return;
    }
    // The new name becomes part of the source text, so a page is opened to show the changed text
    // to the user.
    if (!dev->editor)
        showCEditor(dev);
    dev->setName(answer);
    updateDevice(dev);
    updateProjectInfo();
}

void mywindow::changeDeviceType(KDevice *dev, const QPoint &globalPos)
{
    if (!dev)
        return;
    showQuestionSubject(dev);
    QMenu menu;
    // The current type is checked in the list but can still be chosen; the question then appears
    // with the same type on both sides of the arrow.
    for (const QString &type : plc::typeList()) {
        QAction *a = menu.addAction(type);
        a->setData(type);
        a->setCheckable(true);
        a->setChecked(type == dev->plcType);
    }
    QAction *chosen = m_dialogs.menuChoice(menu, globalPos);
    if (!chosen)
        return;
    const QString newType = chosen->data().toString();
    const auto answer = m_dialogs.question(
        this, tr("Typ ändern"),
        tr("Soll der Steuerungstyp wirklich geändert werden?") + "\n\n  " + dev->plcType + " -> " + newType,
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (!dev->editor)
        showCEditor(dev);
    // Set before updateDevice, which takes the type from here when it rewrites the header.
    dev->plcType = newType;
    dev->typeItem->setText(0, tr("Typ: ") + newType);
    updateDevice(dev);
    updateProjectInfo();
}

// Carries name and type from the controller into the source text, so both have to be set before
// the call. With a page open its current text is the base, including edits not yet saved;
// otherwise sourceText is. Nothing is written to disk, which is why the controller is marked as
// changed and loses its compiled and fitted flags.
void mywindow::updateDevice(KDevice *dev)
{
    if (CodeEditor *page = dev->editor) {
        const QString text = KDevice::applyHeader(editorText(page), dev->name(), dev->plcType);
        page->setPlainText(text);
        dev->sourceText = text;
        page->unsaved = false;
        ui->tabWidget->setTabText(ui->tabWidget->indexOf(page), tabTitle(dev));
        page->document()->setModified(true);  // marks the tab
    } else {
        dev->sourceText = KDevice::applyHeader(dev->sourceText, dev->name(), dev->plcType);
    }
    dev->clearFlag(KDevice::FlagCompiled | KDevice::FlagFitted);
    dev->setFlag(KDevice::FlagChanged);
}

// ---- save --------------------------------------------------------------------------------

void mywindow::saveSTSlot()
{
    if (KDevice *dev = findSelectedDev())
        saveSTDevice(dev);
}

void mywindow::saveSTasSlot()
{
    if (KDevice *dev = findSelectedDev())
        saveSTas(dev);
}

bool mywindow::saveSTDevice(KDevice *dev)
{
    // What the user sees in the page wins over sourceText, which may be older. Without a page the
    // stored text is used, or a template in its place.
    const QString text = dev->editor ? editorText(dev->editor) : dev->sourceTextOrTemplate();
    if (!saveST(dev, text))
        return false;
    if (CodeEditor *page = dev->editor) {
        // The page is reset only after the file was written, so after a failed save it still
        // counts as unsaved.
        page->unsaved = false;
        page->clearErrorMarks();
        page->moveCursor(QTextCursor::Start);
        // Results and error marks belonged to the earlier text, so the file states are cleared
        // together with the changed flag.
        dev->clearFlag(KDevice::FileStateFlags | KDevice::FlagChanged);
        dev->parse();
        ui->tabWidget->setTabText(ui->tabWidget->indexOf(page), tabTitle(dev));
        retranslateMe();  // name and type read back from the saved text show everywhere
        updateProcessItems(dev);
    }
    return true;
}

bool mywindow::saveST(KDevice *dev, const QString &text)
{
    // Replaced before any dialog, because parse reads name and program for the dialog title from
    // it. It therefore holds the new text even when the save is cancelled or fails.
    dev->sourceText = text;
    QString path = dev->sourcePath();
    // Only a controller without a file gets the dialog and the check against the files of other
    // controllers; a known path is written directly.
    if (path.isEmpty()) {
        dev->parse();
        const QString title = tr("LQS-Text speichern") + " (PLC_NAME: " + dev->name() +
                              " , PROGRAMM=" + dev->programName + ")";
        showQuestionSubject(dev);
        path = m_dialogs.saveFileName(this, title, projectFolder(), sourceFilter());
        if (path.isEmpty()) {
            m_dialogs.warning(this, tr("LQS-Text speichern"),
                              tr("Fehler: Keine Datei gewählt!") + " " + tr("ST-Änderungen nicht gespeichert!"));
            return false;
        }
        // Result files are named from the ".lqs" ending, so a source always carries it.
        path = plc::withSourceExtension(path);
        updateProjectInfo();
        if (refuseOtherControllersFile(dev, path))
            return false;
    }
    path = QDir::toNativeSeparators(path);
    if (!dev->saveTo(path, text)) {
        m_dialogs.warning(this, tr("LQS-Text speichern"),
                          tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geschrieben werden!").arg(path));
        return false;
    }
    // The path is taken over only after a successful write, so a failed first save leaves the
    // controller without a file and the next attempt asks again.
    dev->setFile(path);
    dev->clearFlag(KDevice::FlagChanged);
    retranslateMe();
    return true;
}

// Writes a copy and leaves the controller as it is: its path, sourceText, flags and page are not
// touched, and later saves still go to its own file.
bool mywindow::saveSTas(KDevice *dev)
{
    if (!dev)
        return false;
    const QString text = dev->editor ? editorText(dev->editor) : dev->sourceTextOrTemplate();
    showQuestionSubject(dev);
    QString path = m_dialogs.saveFileName(this, tr("LQS-Text speichern"), projectFolder(), sourceFilter());
    if (path.isEmpty()) {
        m_dialogs.warning(this, tr("LQS-Text speichern"),
                          tr("Fehler: Keine Datei gewählt!") + " " + tr("Datei nicht gespeichert!"));
        return false;
    }
    path = QDir::toNativeSeparators(plc::withSourceExtension(path));
    if (refuseOtherControllersFile(dev, path))
        return false;
    // The format is passed as a local copy, so the write cannot alter the one kept by the
    // controller.
    TextFormat format = dev->format;  // the copy keeps the source's encoding
    if (!writeTextFile(path, text, format)) {
        m_dialogs.warning(this, tr("LQS-Text speichern"),
                          tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht geschrieben werden!").arg(path));
        return false;
    }
    return true;
}

static QString fileKey(const QString &path)
{
    // The canonical path resolves links and relative parts, so two spellings of one file give one
    // key. It is empty for a file that does not exist yet; then the cleaned absolute path is used,
    // so /p/a/../x.lqs becomes /p/x.lqs.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool mywindow::refuseOtherControllersFile(const KDevice *dev, const QString &path)
{
    // A second controller on the same file would overwrite the first one's text unseen.
    const QString key = fileKey(path);
    for (const KDevice *other : std::as_const(m_devices)) {
        // Passes over the controller itself, which may keep its own file, and controllers that
        // have not been saved yet. True means refused, with the message already shown.
        if (other == dev || other->sourcePath().isEmpty() || fileKey(other->sourcePath()) != key)
            continue;
        m_dialogs.warning(this, tr("LQS-Text speichern"),
                          tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\ngehört bereits zur Steuerung %2!")
                              .arg(QDir::toNativeSeparators(path), other->name()));
        return true;
    }
    return false;
}

// False stops the caller's operation, and the user has been told why. True means that sourceText
// is ready for a tool, either just saved, reloaded from the file, or never changed in the page.
// All ways to true clear the file state flags, so a caller that marked the controller as in
// progress has to set that flag again.
bool mywindow::saveChanges(KDevice *dev)
{
    const QString cancelled = tr("Änderungen nicht gespeichert.\n\n") + tr("Der Vorgang wurde abgebrochen!");
    CodeEditor *page = dev->editor;
    if (page && page->unsaved) {
        showQuestionSubject(dev);
        const auto answer = m_dialogs.question(
            this, tr("Struktuierter Text verändert"),
            tr("Sollen die Änderungen am Strukturierten Text gespeichert werden?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            if (!saveST(dev, editorText(page))) {
                m_dialogs.warning(this, tr("Struktuierter Text verändert"), cancelled);
                return false;
            }
        } else {
            // Answering No means going on with the saved version, which is impossible when there
            // has never been a file.
            if (dev->sourcePath().isEmpty()) {
                m_dialogs.warning(this, tr("Struktuierter Text verändert"), cancelled);
                return false;
            }
            // Brings sourceText back to the state on disk. The page is left alone, so from here on
            // the two differ on purpose and the page still counts as unsaved.
            if (!dev->load()) {
                m_dialogs.warning(this, tr("Strukturierten Text laden"),
                                  tr("FEHLER: Die Steuerung (%1) konnte nicht aus der Datei\n\n>>> %2 "
                                     "<<<\n\nwiederhergestellt werden.\n\n")
                                          .arg(dev->name(), dev->sourcePath()) +
                                      tr("Der Vorgang wurde abgebrochen!"));
                return false;
            }
            dev->parse();
            // The tool runs on the saved file; the page keeps the user's text and its mark.
            dev->clearFlag(KDevice::FileStateFlags);
            return true;
        }
    }
    dev->clearFlag(KDevice::FileStateFlags);
    if (page) {
        // Compared first, because setPlainText would throw away the cursor position and the undo
        // history although nothing changed.
        if (editorText(page) != dev->sourceText)
            page->setPlainText(dev->sourceText);
        page->unsaved = false;
        page->document()->setModified(false);
        ui->tabWidget->setTabText(ui->tabWidget->indexOf(page), tabTitle(dev));
    }
    dev->clearFlag(KDevice::FlagChanged);
    return true;
}

// ---- selection, clean, remove ------------------------------------------------------------

KDevice *mywindow::findSelectedDev() const
{
    // Tries the tree first: a selected controller or an item below it, such as its type item,
    // leads upwards to the controller. The project item says nothing about a controller, so then,
    // or without a selection, the controller of the current page is taken, and after that the
    // first of the list. Null comes back only when the project has none.
    const QList<QTreeWidgetItem *> selected = ui->tW_project->selectedItems();
    if (!selected.isEmpty() && selected.first()->type() != KDevice::ProjectItemType)
        for (QTreeWidgetItem *item = selected.first(); item; item = item->parent())
            if (item->type() == KDevice::DeviceItemType)
                return static_cast<KDevice *>(item);
    if (KDevice *dev = deviceOfPage(ui->tabWidget->currentWidget()))
        return dev;
    return m_devices.isEmpty() ? nullptr : m_devices.first();
}

void mywindow::makeClean(KDevice *dev)
{
    if (!dev)
        return;
    // Without a source path there are no derived names, so nothing is deleted and only the
    // messages and states are refreshed.
    if (!dev->sourcePath().isEmpty())
        for (const QString &ext : plc::cleanableExtensions()) {
            const QString result = dev->derivedPath(ext);
            // The comparison protects the source: an extension that led back to it would otherwise
            // delete the user's text.
            if (result != dev->sourcePath() && QFileInfo::exists(result))
                QFile::remove(result);
        }
    ui->tE_Errors->clear();
    ui->dW_Errors->hide();
    // Follows the deletion so that the states are taken from what is still on disk.
    dev->updateFileStates();
    updateProcessItems(dev);
}

void mywindow::remDeviceSlot() { remDevice(findSelectedDev()); }

void mywindow::remDevice(KDevice *dev)
{
    if (!dev)
        return;
    // A controller in a tool run must stay, since the end of the run still works with its pointer,
    // as compileDone does.
    if (dev->isBusy()) {
        m_dialogs.warning(this, tr("Löschen nicht möglich"), tr("Gerät ist in Bearbeitung!"));
        return;
    }
    if (dev->editor) {
        // Closing the page can involve a question about unsaved text. The editor pointer tells the
        // outcome: still set means that the page stayed open.
        closePage(dev);
        if (dev->editor)
            return;  // its text could not be saved: the controller stays
    }
    if (!dev->sourcePath().isEmpty()) {
        showQuestionSubject(dev);
        const auto answer = m_dialogs.question(
            this, tr("Steuerung löschen"),
            tr("Soll auch die ST-Datei aus dem Projektordner entfernt werden?") + "\n\n>>> " +
                dev->sourcePath() + " <<<",
            QMessageBox::Yes | QMessageBox::No);
        // No keeps the file where it is and removes only the controller from the project. Yes
        // moves the file to a folder for deleted controllers, and the removal goes on only if that
        // worked.
        if (answer == QMessageBox::Yes && !moveToDeletedFolder(dev)) {
            // The file is still where it was: so is the controller.
            m_dialogs.warning(this, tr("Steuerung löschen"),
                              tr("FEHLER: Die ST-Datei\n\n >>> %1 <<<\n\nkonnte nicht verschoben werden!")
                                  .arg(dev->sourcePath()));
            return;
        }
    }
    // Other controllers can hold inputs whose owner is the one being removed. They are taken out
    // before the deletion, or those entries would point to a deleted owner.
    for (KDevice *other : std::as_const(m_devices)) {
        auto &in = other->inputs;
        in.erase(std::remove_if(in.begin(), in.end(), [dev](const auto &v) { return v->owner == dev; }),
                 in.end());
    }
    dev->outputs.clear();
    dropDevice(dev);
}

// True means that the source now lies in the folder for deleted controllers. On false it has not
// been moved, and the caller keeps the controller.
bool mywindow::moveToDeletedFolder(KDevice *dev)
{
    // Only inside an existing project folder: a vanished one is not created again.
    const QString folderName = tr("geloeschte_Steuerungen");
    QDir project(m_projectPath);
    if (!project.exists() || (!project.exists(folderName) && !project.mkdir(folderName)))
        return false;
    const QString folder = deletedFolderPath();
    QString name = dev->fileName();
    QString target = QDir::toNativeSeparators(folder + "/" + name);
    // Looks for a free name, because QFile::rename does not overwrite an existing file and would
    // fail for a second controller of the same file name.
    for (int n = 1; QFileInfo::exists(target); ++n) {
        name = plc::numberedName(name, n);
        target = QDir::toNativeSeparators(folder + "/" + name);
    }
    if (!QFile::rename(dev->sourcePath(), target))
        return false;
    // Done only after the move has succeeded. The names can still be derived, as the controller
    // keeps its old path here.
    for (const QString &ext : plc::programmingExtensions())
        QFile::remove(dev->derivedPath(ext));
    return true;
}

void mywindow::dropDevice(KDevice *dev)
{
    // The page is detached while the controller still exists, and every pointer handled here is
    // cleared before the delete.
    detachEditor(dev);
    m_devices.removeAll(dev);
    if (m_currentDevice == dev)
        m_currentDevice = nullptr;
    // Deleting a tree item also takes it out of the tree and deletes its child items, so the
    // project view is refreshed only afterwards.
    delete dev;
    updateProjectInfo();
    updateProjectTree();
}

// ---- context menus -----------------------------------------------------------------------

void mywindow::showItemMenu(QTreeWidgetItem *item, const QPoint &globalPos)
{
    if (!item)
        return;
    // The kind of item decides the menu: the project can add controllers and be renamed, a type
    // item goes straight to the choice of type, and a controller or its source item gets the
    // controller menu. Other items get none.
    if (item->type() == KDevice::ProjectItemType) {
        QMenu menu;
        QMenu *add = menu.addMenu(tr("Neues Gerät..."));
        add->addAction(tr("Neues Gerät"))->setEnabled(false);
        add->addSeparator();
        for (const QString &type : plc::typeList())
            add->addAction(type)->setData(type);
        menu.addSeparator();
        QAction *rename = menu.addAction(tr("Umbenennen"));
        rename->setShortcut(QKeySequence(Qt::Key_F2));
        menu.addSeparator();
        QAction *info = menu.addAction(tr("Informationen"));
        QAction *chosen = m_dialogs.menuChoice(menu, globalPos);
        if (!chosen)
            return;
        if (chosen == rename)
            renameProject();
        else if (chosen == info)
            ui->tabWidget->setCurrentIndex(0);
        else if (chosen->data().isValid())
            add_newDevice(item, chosen->data().toString());
        return;
    }
    if (item->type() == KDevice::TypeItemType && item->parent()) {
        changeDeviceType(static_cast<KDevice *>(item->parent()), globalPos);
        return;
    }
    KDevice *dev = nullptr;
    if (item->type() == KDevice::DeviceItemType)
        dev = static_cast<KDevice *>(item);
    else if (item->type() == KDevice::SourceItemType && item->parent())
        dev = static_cast<KDevice *>(item->parent());
    if (!dev)
        return;
    QMenu menu;
    QAction *import = menu.addAction(tr("Datei importieren..."));
    QAction *rename = menu.addAction(tr("Umbenennen"));
    menu.addSeparator();
    QAction *clean = menu.addAction(tr("Bereinigen"));
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Löschen"));
    // The keys that do the same in the tree, shown beside the entries.
    rename->setShortcut(QKeySequence(Qt::Key_F2));
    remove->setShortcut(QKeySequence(QKeySequence::Delete));
    QAction *chosen = m_dialogs.menuChoice(menu, globalPos);
    // A menu closed without a choice gives null, which equals none of the entries, so nothing
    // happens.
    if (chosen == import)
        importInto(dev, true);
    else if (chosen == rename)
        renameDevice(dev);
    else if (chosen == clean)
        makeClean(dev);
    else if (chosen == remove)
        remDevice(dev);
}

// ---- keyboard and questions --------------------------------------------------------------

void mywindow::showQuestionSubject(KDevice *dev)
{
    // Selects the controller in the tree so that the user can see which one the next question is
    // about. This also changes what findSelectedDev returns afterwards.
    if (!dev)
        return;
    if (ui->tW_project->currentItem() != dev)
        ui->tW_project->setCurrentItem(dev);
    // Shows the current plcType again, so the label in the tree agrees with the controller while
    // the question is open.
    dev->typeItem->setText(0, tr("Typ: ") + dev->plcType);
}

static KDevice *deviceOfItem(QTreeWidgetItem *item)
{
    // Starts with the item itself and climbs to the root. A null item or the project item ends the
    // loop without a match and gives null.
    for (; item; item = item->parent())
        if (item->type() == KDevice::DeviceItemType)
            return static_cast<KDevice *>(item);
    return nullptr;
}

// F2: the project item renames the project, any item of a controller the controller.
void mywindow::renameTreeItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // An item that belongs to no controller leads to null here, which renameDevice ignores.
    if (item->type() == KDevice::ProjectItemType)
        renameProject();
    else
        renameDevice(deviceOfItem(item));
}

// Del: removes the controller of the item, with the questions of its context entry.
void mywindow::removeTreeItem(QTreeWidgetItem *item)
{
    // On the project item nothing is found, so the key has no effect there.
    if (KDevice *dev = deviceOfItem(item))
        remDevice(dev);
}
