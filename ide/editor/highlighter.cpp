// The LQS-Text colouring: the rule table and the block comments over several lines.
#include "highlighter.h"

#include "lqs_keywords.h"

namespace {

const QString commentStart = QStringLiteral("(*");
const QString commentEnd = QStringLiteral("*)");
const QString lineCommentStart = QStringLiteral("//");

// One pattern for a list of words, each matched as a whole word.
QRegularExpression wordsPattern(const QStringList &words)
{
    return QRegularExpression("\\b(?:" + words.join('|') + ")\\b");
}

QTextCharFormat makeFormat(const QColor &colour, bool bold, bool italic)
{
    QTextCharFormat f;
    f.setForeground(colour);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

// Start of the next "(*" at or after from that is not inside a "//" line comment: the
// compiler skips a line comment whole, so a "(*" in it opens nothing. -1 when none.
qsizetype nextCommentStart(const QString &text, qsizetype from)
{
    const qsizetype start = text.indexOf(commentStart, from);
    const qsizetype line = text.indexOf(lineCommentStart, from);
    if (line >= 0 && (start < 0 || line < start))
        return -1;
    return start;
}

}  // namespace

Highlighter::Highlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    // Applied in this order: a later rule overrides an earlier one where they overlap.
    m_rules = {
        {wordsPattern(lqs::declarationKeywords()), format(Kind::DeclarationKeyword)},
        {QRegularExpression(R"("[^"]*")"), format(Kind::String)},
        {wordsPattern(lqs::statementKeywords()), format(Kind::StatementKeyword)},
        {QRegularExpression(R"(^\s*\d*:)"), format(Kind::Label)},
        {QRegularExpression(R"(//[^\n]*)"), format(Kind::LineComment)},
    };
    m_commentFormat = format(Kind::BlockComment);
}

QTextCharFormat Highlighter::format(Kind kind)
{
    switch (kind) {
    case Kind::DeclarationKeyword:
        return makeFormat(Qt::darkBlue, true, false);
    case Kind::StatementKeyword:
        return makeFormat(Qt::blue, true, false);
    case Kind::String:
        return makeFormat(Qt::red, false, true);
    case Kind::Label:
    case Kind::LineComment:
    case Kind::BlockComment:
        break;
    }
    return makeFormat(Qt::darkGreen, false, false);
}

void Highlighter::highlightBlock(const QString &text)
{
    applyRules(text);
    formatBlockComments(text);
}

void Highlighter::applyRules(const QString &text)
{
    for (const Rule &rule : std::as_const(m_rules)) {
        QRegularExpressionMatchIterator it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength() > 0)
                setFormat(int(m.capturedStart()), int(m.capturedLength()), rule.format);
        }
    }
}

// Comments are formatted last, so that keywords, strings and labels inside them take the
// comment colour. "(*)" does not close the comment it opens: the end is searched after "(*".
void Highlighter::formatBlockComments(const QString &text)
{
    setCurrentBlockState(0);
    qsizetype start = 0;
    qsizetype endSearch = 0;
    if (previousBlockState() != InsideComment) {
        start = nextCommentStart(text, 0);
        endSearch = start + commentStart.size();
    }
    while (start >= 0) {
        const qsizetype end = text.indexOf(commentEnd, endSearch);
        qsizetype length;
        if (end < 0) {
            setCurrentBlockState(InsideComment);
            length = text.size() - start;
        } else {
            length = end + commentEnd.size() - start;
        }
        setFormat(int(start), int(length), m_commentFormat);
        if (end < 0)
            break;
        start = nextCommentStart(text, start + length);
        endSearch = start + commentStart.size();
    }
}
