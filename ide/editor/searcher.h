// The non-modal "Suchen und Ersetzen" dialog: searches the current editor page for plain text
// or a regular expression, forwards or backwards, and replaces one or all matches. It works on
// whatever page is current at each button press, and on none while no page is shown.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTextCursor>

#include <functional>

#include "codeeditor.h"

class Dialogs;
namespace Ui {
class SearchnReplace;
}

class Searcher : public QDialog {
    Q_OBJECT
public:
    using PageSource = std::function<CodeEditor *()>;

    Searcher(PageSource currentPage, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Searcher() override;

    Ui::SearchnReplace *form() const { return ui; }
    // 0: "Suchen", 1: "Ersetzen".
    void showTab(int index);

    // Searches from the page's cursor and selects the match; a null cursor when none.
    QTextCursor findit(const QString &searchtext, bool bRegEx, bool bDir, bool bCaseSense,
                       bool bWholeWord = false);

signals:
    void terminated();

public slots:
    void SearchSlot();
    void ReplaceSlot();
    void ReplaceAllSlot();
    void tabW_currentChangedSlot(int index);
    void reject() override;

private:
    bool takePage();
    QTextCursor findWithForm();

    Ui::SearchnReplace *ui;
    PageSource m_currentPage;
    Dialogs &m_dialogs;
    QPointer<CodeEditor> m_page;  // the page of the last press; gone when it was closed
};
