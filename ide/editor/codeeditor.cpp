// The editor page: gutter, current-line and error marks, and reading a compiler listing.
#include "codeeditor.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>

#include "highlighter.h"

namespace {
// Runs the editor page: a gutter painted beside the text, background bars on the current and the
// marked lines, and a signal on edits. Qt's block-count, update-request and cursor signals drive
// the gutter's width, its repainting and the bars. Error marks are text cursors, so they move with
// the text as it is edited; the functions here that change them end in highlightCurrentLine, which
// rebuilds the whole selection list. Two free functions stand beside the class: one returns the
// raw text, the other picks line numbers out of compiler output.
constexpr int gutterDigits = 3;
constexpr int gutterPadding = 3;
constexpr int currentLineLightness = 160;
constexpr int errorLineLightness = 150;
}  // namespace

QString editorText(const QPlainTextEdit *edit)
{
    // Block ends are paragraph separators in the raw text; everything else is the user's.
    QString text = edit->document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    return text;
}

CodeEditor::CodeEditor(int pointSize, int tabWidth, QWidget *parent)
    : QPlainTextEdit(parent), m_lineNumberArea(new LineNumberArea(this)),
      m_highlighter(new Highlighter(document()))
{
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    // The tab stop is set in pixels, measured in blanks of the new font, so this must follow
    // setFont.
    setTabStopDistance(tabWidth * fontMetrics().horizontalAdvance(QLatin1Char(' ')));

    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::highlightCurrentLine);
    connect(this, &QPlainTextEdit::modificationChanged, this, &CodeEditor::changeModifiedState);

    document()->setModified(false);
    // The signals connected above report later changes only; the first margin and the first bar
    // are set by hand.
    updateLineNumberAreaWidth(0);
    highlightCurrentLine();
}

void CodeEditor::changeModifiedState(bool changed)
{
    // Resetting the flag below makes the document call this slot again with false; this return
    // ends that second call. Since the flag is cleared after each edit, isModified() cannot tell
    // whether the text is saved.
    if (!changed)
        return;
    emit ChangedSig();
    document()->setModified(false);
}

// The gutter holds three digits, and more once the text has more lines, so that no number
// is cut.
int CodeEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    // One digit for each division by ten: 1234, 123, 12, 1 gives four digits.
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    return qMax(gutterDigits, digits) * fontMetrics().horizontalAdvance(QLatin1Char('9')) + gutterPadding;
}

void CodeEditor::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    placeLineNumberArea();
}

void CodeEditor::placeLineNumberArea()
{
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A scroll moves the pixels already painted; otherwise only the strip beside the changed text
    // is repainted.
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    // The gutter is a plain child widget with no layout, so it must be fitted to each new size by
    // hand.
    QPlainTextEdit::resizeEvent(event);
    placeLineNumberArea();
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    // Starts at the first visible block and stops at the first one below the area to paint, so the
    // cost does not grow with the length of the text.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, m_lineNumberArea->width(), fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void CodeEditor::highlightCurrentLine()
{
    if (isReadOnly())
        return;
    QList<QTextEdit::ExtraSelection> selections;
    QTextEdit::ExtraSelection line;
    line.format.setBackground(QColor(Qt::yellow).lighter(currentLineLightness));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // textCursor() is a copy, so the user's selection stays. Without clearing it here, the bar
    // would follow the selected text instead of the cursor's line.
    line.cursor.clearSelection();
    selections.append(line);
    for (const QTextCursor &mark : std::as_const(errorMarks)) {
        QTextEdit::ExtraSelection error;
        error.format.setBackground(QColor(Qt::red).lighter(errorLineLightness));
        error.format.setProperty(QTextFormat::FullWidthSelection, true);
        error.cursor = mark;
        selections.append(error);
    }
    setExtraSelections(selections);
}

void CodeEditor::setErrorLines(const QList<int> &lines)
{
    errorMarks.clear();
    for (const int n : lines) {
        const QTextBlock block = document()->findBlockByNumber(n - 1);
        if (n >= 1 && block.isValid())
            errorMarks.append(QTextCursor(block));
    }
    highlightCurrentLine();
}

void CodeEditor::clearErrorMarks()
{
    errorMarks.clear();
    highlightCurrentLine();
}

QList<int> CodeEditor::errorLines() const
{
    QList<int> lines;
    for (const QTextCursor &mark : errorMarks)
        lines.append(mark.blockNumber() + 1);
    return lines;
}

QList<int> listingLines(const QString &listing, bool english, QChar letter)
{
    // The letter goes into the pattern as it is, so it must not be a special character of
    // expressions. With 'E', "Zeile 12: E015" gives 12 and "Zeile 12: S015" gives nothing.
    const QRegularExpression line(QString(english ? "Line" : "Zeile") + " (\\d+): " + letter + "\\d*");
    static const QRegularExpression lineEnds(QStringLiteral("[\r\n]"));
    QList<int> lines;
    // Each listing line gives at most one number; a source line reported twice appears twice in
    // the result.
    for (const QString &part : listing.split(lineEnds, Qt::SkipEmptyParts))
        if (const QRegularExpressionMatch m = line.match(part); m.hasMatch())
            lines.append(m.captured(1).toInt());
    return lines;
}
