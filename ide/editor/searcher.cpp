// The "Suchen und Ersetzen" dialog and its buttons.
#include "searcher.h"

#include "codeeditor.h"
#include "dialogs.h"
#include "text_search.h"
#include "ui_searchnreplace.h"

namespace {
// Drives the search form: a button press fetches the current page anew, reads the form and leaves
// the matching to findMatch or replaceAllMatches. Search and single replace keep their place in
// the page's own cursor between presses, while Replace All works on the whole document and reports
// a count. takePage must run before findit, which uses the page it stored.
constexpr int searchTab = 0;
}

Searcher::Searcher(PageSource currentPage, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), ui(new Ui::SearchnReplace), m_currentPage(std::move(currentPage)), m_dialogs(dialogs)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->lE_searchText, &QLineEdit::returnPressed, ui->pB_search, &QPushButton::click);
    connect(ui->pB_search, &QPushButton::clicked, this, &Searcher::SearchSlot);
    connect(ui->pB_replace, &QPushButton::clicked, this, &Searcher::ReplaceSlot);
    connect(ui->pB_replaceAll, &QPushButton::clicked, this, &Searcher::ReplaceAllSlot);
    connect(ui->pB_quit, &QPushButton::clicked, this, &Searcher::reject);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &Searcher::tabW_currentChangedSlot);
    // Called directly, so that the replace controls are hidden without waiting for a tab change.
    tabW_currentChangedSlot(searchTab);
    // findit is public and does not fetch a page itself; this gives it one before the first button
    // press.
    takePage();
}

Searcher::~Searcher() { delete ui; }

void Searcher::reject()
{
    // The quit button and the Escape key both end here, so listeners hear of either.
    emit terminated();
    QDialog::reject();
}

void Searcher::showTab(int index) { ui->tabWidget->setCurrentIndex(index); }

void Searcher::tabW_currentChangedSlot(int index)
{
    const bool replacing = index != searchTab;
    ui->gB_replaceText->setVisible(replacing);
    ui->pB_replace->setVisible(replacing);
    ui->pB_replaceAll->setVisible(replacing);
}

// The page may have changed, or gone, since the last press.
bool Searcher::takePage()
{
    // An empty source function counts as no page.
    m_page = m_currentPage ? m_currentPage() : nullptr;
    return m_page != nullptr;
}

QTextCursor Searcher::findit(const QString &searchtext, bool bRegEx, bool bDir, bool bCaseSense, bool bWholeWord)
{
    if (!m_page)
        return QTextCursor();
    const SearchOptions options{searchtext, bRegEx, bDir, bCaseSense, bWholeWord};
    const QTextCursor found = findMatch(m_page->document(), m_page->textCursor(), options);
    // Without a match the page keeps its cursor and selection.
    if (!found.isNull())
        m_page->setTextCursor(found);
    return found;
}

QTextCursor Searcher::findWithForm()
{
    return findit(ui->lE_searchText->text(), ui->rB_regExp->isChecked(), ui->rB_forward->isChecked(),
                  ui->cB_caseSensitive->isChecked(), ui->cB_wholeWord->isChecked());
}

void Searcher::SearchSlot()
{
    if (takePage())
        findWithForm();
}

void Searcher::ReplaceSlot()
{
    if (!takePage())
        return;
    QTextCursor c = m_page->textCursor();
    c.movePosition(ui->rB_forward->isChecked() ? QTextCursor::Left : QTextCursor::Right);
    m_page->setTextCursor(c);
    QTextCursor found = findWithForm();
    if (found.isNull())
        return;
    // Inserting over the selected match replaces it. The text is taken literally: groups of the
    // expression are not expanded in it.
    found.insertText(ui->lE_replaceText->text());
    m_page->setTextCursor(found);
}

// Always from the start of the document forwards, whatever the direction: every place once.
void Searcher::ReplaceAllSlot()
{
    if (!takePage())
        return;
    // The fixed true fills the direction, which replaceAllMatches does not read.
    const SearchOptions options{ui->lE_searchText->text(), ui->rB_regExp->isChecked(), true,
                                ui->cB_caseSensitive->isChecked(), ui->cB_wholeWord->isChecked()};
    // An empty search text or an invalid expression gives 0, and the message then reports 0
    // replacements.
    const int count = replaceAllMatches(m_page->document(), options, ui->lE_replaceText->text());
    m_page->moveCursor(QTextCursor::Start);
    m_dialogs.information(this, tr("Ersetzungen"), tr("%1 Textstellen ersetzt!").arg(count));
}
