// The editor page of one controller's source: a plain-text editor with a line-number area,
// a highlighted current line, red marks on the lines the compiler reported, LQS-Text
// colouring, and a changed signal that the main window turns into " *" in the tab title.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>

class Highlighter;
class LineNumberArea;

// The editor's text exactly as typed or loaded, with "\n" line ends. Unlike toPlainText()
// it keeps no-break spaces and line separators, so that saving changes no other byte.
QString editorText(const QPlainTextEdit *edit);

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int DefaultPointSize = 8;
    static constexpr int DefaultTabWidth = 4;  // in blanks

    explicit CodeEditor(int pointSize = DefaultPointSize, int tabWidth = DefaultTabWidth,
                        QWidget *parent = nullptr);

    bool unsaved = false;             // text differs from the file, or the controller is new
    QList<QTextCursor> errorMarks;    // starts of lines the compiler reported

    // Marks the given lines (counted from 1); numbers outside the text are skipped.
    void setErrorLines(const QList<int> &lines);
    void clearErrorMarks();
    QList<int> errorLines() const;

    Highlighter *highlighter() const { return m_highlighter; }
    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *event);

signals:
    void ChangedSig();

public slots:
    // Raises ChangedSig on the first edit and resets the document's modified state, so that
    // the next edit raises it again.
    void changeModifiedState(bool changed);
    void updateLineNumberAreaWidth(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect &rect, int dy);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLineNumberArea();

    LineNumberArea *m_lineNumberArea;
    Highlighter *m_highlighter;
};

// The gutter left of the text; the editor paints it.
class LineNumberArea : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberArea(CodeEditor *editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return QSize(m_editor->lineNumberAreaWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->lineNumberAreaPaintEvent(event); }

private:
    CodeEditor *m_editor;
};

// Line numbers of the listing lines that report the given letter ('E' errors, 'S' severe
// warnings), in the language the compiler was run in ("Zeile 12: E015 ...", "Line 12: ...").
QList<int> listingLines(const QString &listing, bool english, QChar letter);
