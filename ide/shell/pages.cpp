// Main window: the editor pages of the controllers (open, close, switch), the Edit actions
// on the current page, search and replace, and printing.
#include <QDateTime>
#include <QPrinter>

#include "codeeditor.h"
#include "kdevice.h"
#include "mywindow.h"
#include "searcher.h"
#include "source_print.h"
#include "ui_mainwindow.h"

namespace {
constexpr int searchTab = 0;
constexpr int replaceTab = 1;
}  // namespace

// Builds titles such as "K1: a.lqs", with " *" added while the page is unsaved. A controller
// without a source path shows "*neu*" and gets no star, whatever its unsaved flag says.
QString mywindow::tabTitle(const KDevice *dev) const
{
    const QString file = dev->sourcePath().isEmpty() ? tr("*neu*") : dev->fileName();
    QString title = dev->name() + ": " + file;
    if (dev->editor && dev->editor->unsaved && !dev->sourcePath().isEmpty())
        title += " *";
    return title;
}

KDevice *mywindow::deviceOfPage(QWidget *page) const
{
    // Without this check a null page would match the first controller that has no open editor.
    if (!page)
        return nullptr;
    for (KDevice *dev : m_devices)
        if (dev->editor == page)
            return dev;
    return nullptr;
}

void mywindow::showCEditor(KDevice *dev)
{
    if (!dev)
        return;
    if (!dev->editor) {
        auto *page = new CodeEditor(CodeEditor::DefaultPointSize, CodeEditor::DefaultTabWidth);
        page->setPlainText(dev->sourceTextOrTemplate());
        page->document()->setModified(false);
        // Set after the text is filled in, so the flag describes the page as it opens.
        page->unsaved = dev->sourcePath().isEmpty();  // a new controller counts as changed
        // Must come before addTab: the first tab added becomes current at once, and
        // tabW_currentChangedSlot finds the controller by comparing this pointer.
        dev->editor = page;
        ui->tabWidget->addTab(page, tabTitle(dev));
        connect(page, &CodeEditor::ChangedSig, this, [this, page] { STModifiedSlot(page); });
    }
    ui->tabWidget->setCurrentWidget(dev->editor);
}

// Marks the page as changed, once. The unsaved flag guards against a second star on later edits; a
// new controller's page starts with the flag set, so its "*neu*" title stays as it is.
void mywindow::STModifiedSlot(CodeEditor *page)
{
    if (!page || page->unsaved)
        return;
    const int index = ui->tabWidget->indexOf(page);
    if (index >= 0)
        ui->tabWidget->setTabText(index, ui->tabWidget->tabText(index) + " *");
    page->unsaved = true;
}

// Puts the controller's stored text back into its open page and shows that page; does nothing when
// no page is open.
void mywindow::updateSTViews(KDevice *dev)
{
    CodeEditor *page = dev ? dev->editor : nullptr;
    if (!page)
        return;
    // Replacing the whole text also clears the undo history, so Undo cannot bring back what stood
    // here before.
    page->setPlainText(dev->sourceText);
    // The page holds the stored text again, as when it was opened.
    page->document()->setModified(false);
    // Must be set before tabTitle is called, which reads the flag to decide on the star.
    page->unsaved = dev->sourcePath().isEmpty();
    // The controller's own tab, which need not be the one shown.
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(page), tabTitle(dev));
    ui->tabWidget->setCurrentWidget(page);
}

// Removes the controller's page without asking or saving; closePage does that first.
void mywindow::detachEditor(KDevice *dev)
{
    CodeEditor *page = dev->editor;
    if (!page)
        return;
    // Done before removeTab, because removing the shown tab makes a neighbour current. Its slot
    // then fills m_currentEditor and m_editConnections anew, and clearing them afterwards would
    // cut the new page off from the Edit actions.
    if (page == m_currentEditor) {
        for (const QMetaObject::Connection &c : std::as_const(m_editConnections))
            disconnect(c);
        m_editConnections.clear();
        m_currentEditor = nullptr;
        setEditActions(false);
    }
    const int index = ui->tabWidget->indexOf(page);
    if (index >= 0)
        ui->tabWidget->removeTab(index);
    dev->editor = nullptr;
    // removeTab only takes the page out of the tab widget and does not delete it, so it is deleted
    // here.
    delete page;
}

// Asks about unsaved changes, reloads the source and then removes the page. With No the edited
// text is dropped along with the page.
void mywindow::closePage(KDevice *dev)
{
    CodeEditor *page = dev ? dev->editor : nullptr;
    if (!page)
        return;
    if (page->unsaved || dev->hasFlag(KDevice::FlagChanged)) {
        showQuestionSubject(dev);
        const auto answer = m_dialogs.question(
            this, tr("ST schliessen"),
            tr("Sollen die Änderungen am strukturierten Text gespeichert werden?"),
            QMessageBox::Yes | QMessageBox::No);
        // A failed save keeps the page open, so its text is not lost.
        if (answer == QMessageBox::Yes && !saveST(dev, editorText(page)))
            return;
    }
    // Reads the controller back from its file, so that edits the user declined do not stay behind
    // in it. A controller never saved has no file to read, and parsing follows only a successful
    // load.
    if (!dev->sourcePath().isEmpty() && dev->load())
        dev->parse();
    detachEditor(dev);
}

void mywindow::tabW_closeRequestedSlot(int index)
{
    closePage(deviceOfPage(ui->tabWidget->widget(index)));
}

// Binds the Edit actions to the page now shown. The old page is released first, so exactly one
// page answers Copy, Paste or Undo.
void mywindow::tabW_currentChangedSlot(int index)
{
    for (const QMetaObject::Connection &c : std::as_const(m_editConnections))
        disconnect(c);
    m_editConnections.clear();
    m_currentEditor = nullptr;
    setEditActions(false);
    // The index is -1 once the last tab is gone; the actions then stay disabled.
    if (index < 0)
        return;
    KDevice *dev = deviceOfPage(ui->tabWidget->widget(index));
    if (!dev)
        return;
    CodeEditor *page = dev->editor;
    m_currentEditor = page;
    for (QAction *a : {ui->m_actionPaste, ui->m_actionSelectAll, ui->m_actionPrint,
                       ui->m_actionSearch, ui->m_actionReplace})
        a->setEnabled(true);
    // The signals connected below report only later changes, so the present undo, redo and
    // selection states are read from the page here.
    ui->m_actionUndo->setEnabled(page->document()->isUndoAvailable());
    ui->m_actionRedo->setEnabled(page->document()->isRedoAvailable());
    const bool selected = page->textCursor().hasSelection();
    ui->m_actionCopy->setEnabled(selected);
    ui->m_actionCut->setEnabled(selected);
    // Each connection is kept in the list so that the next switch, or detachEditor, can undo
    // precisely these.
    m_editConnections << connect(page, &QPlainTextEdit::copyAvailable, ui->m_actionCopy, &QAction::setEnabled)
                      << connect(page, &QPlainTextEdit::copyAvailable, ui->m_actionCut, &QAction::setEnabled)
                      << connect(page, &QPlainTextEdit::undoAvailable, ui->m_actionUndo, &QAction::setEnabled)
                      << connect(page, &QPlainTextEdit::redoAvailable, ui->m_actionRedo, &QAction::setEnabled)
                      << connect(ui->m_actionCopy, &QAction::triggered, page, &QPlainTextEdit::copy)
                      << connect(ui->m_actionCut, &QAction::triggered, page, &QPlainTextEdit::cut)
                      << connect(ui->m_actionPaste, &QAction::triggered, page, &QPlainTextEdit::paste)
                      << connect(ui->m_actionUndo, &QAction::triggered, page, &QPlainTextEdit::undo)
                      << connect(ui->m_actionRedo, &QAction::triggered, page, &QPlainTextEdit::redo)
                      << connect(ui->m_actionSelectAll, &QAction::triggered, page, &QPlainTextEdit::selectAll)
                      << connect(ui->m_actionPrint, &QAction::triggered, this, &mywindow::printFileSlot);
    // The project tree follows the page, so actions that work on the selected controller mean the
    // one being edited.
    ui->tW_project->setCurrentItem(dev);
    tW_project_selectionSlot();
}

// ---- search and replace ------------------------------------------------------------------

void mywindow::searchSlot() { openSearch(searchTab); }

void mywindow::replaceSlot() { openSearch(replaceTab); }

// Opens the search window on the given tab. One window serves both actions and is reused while it
// exists.
void mywindow::openSearch(int tab)
{
    if (!m_currentEditor)
        return;
    if (!m_searcher) {
        // The searcher gets a function instead of a page pointer, so it asks for the current page
        // each time and follows tab switches. The result is null when no page is shown.
        m_searcher = new Searcher([this] { return m_currentEditor; }, m_dialogs, this);
        connect(m_searcher, &Searcher::terminated, this, &mywindow::closeSearch);
    }
    m_searcher->showTab(tab);
    m_searcher->show();
    m_searcher->raise();
    m_searcher->activateWindow();
}

void mywindow::closeSearch()
{
    if (!m_searcher)
        return;
    disconnect(m_searcher, &Searcher::terminated, this, &mywindow::closeSearch);
    // This runs from a signal of the searcher itself, so deletion waits for the event loop. The
    // pointer is cleared at once, and the next openSearch builds a new window.
    m_searcher->deleteLater();
    m_searcher = nullptr;
}

// ---- printing ----------------------------------------------------------------------------

// Prints the stored text of the controller whose page is shown: what was last loaded or
// saved, or the template of a controller not yet saved.
void mywindow::printFileSlot()
{
    // With no page shown, deviceOfPage gets null and returns null, which ends the slot here.
    KDevice *dev = deviceOfPage(m_currentEditor);
    if (!dev || dev->isBusy())
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    if (!m_dialogs.print(this, printer))
        return;
    printSourceText(printer, printText(dev->sourceTextOrTemplate(), dev->sourcePath(),
                                       QDateTime::currentDateTime()));
}
