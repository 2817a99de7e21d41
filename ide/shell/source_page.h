// The page that holds a controller's text in the central tab widget: a plain-text editor
// with the unsaved mark and the changed signal the window turns into " *" in the tab title.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>

// The editor's text exactly as typed or loaded, with "\n" line ends. Unlike toPlainText()
// it keeps no-break spaces and line separators, so that saving changes no other byte.
QString editorText(const QPlainTextEdit *edit);

class SourcePage : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourcePage(QWidget *parent = nullptr);

    bool unsaved = false;             // text differs from the file, or the controller is new
    QList<QTextCursor> errorMarks;    // starts of lines the compiler reported

    void clearErrorMarks() { errorMarks.clear(); }

signals:
    void ChangedSig();

public slots:
    // Raises ChangedSig on the first edit and resets the document's modified state, so that
    // the next edit raises it again.
    void changeModifiedState(bool changed);
};
