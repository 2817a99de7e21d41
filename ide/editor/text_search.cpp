// Matching in a document line by line, finding in both directions, and Replace All.
#include "text_search.h"

#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Searches a document block by block. LineMatcher turns the options into a list of spans for one
// line, counted from the line's start, and the callers add the block's position to get places in
// the document. Forward search takes the first span after the cursor, backward search the last one
// before it, and neither wraps round at the document's end. Both entry functions check usable()
// before they ask for matches.
struct Span {
    int start;
    int length;
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// "foo" is whole in "(foo)" but not in "foo_bar". An empty match passes only where no word
// character stands on either side.
bool isWholeWord(const QString &text, int start, int length)
{
    const int end = start + length;
    return (start == 0 || !isWordChar(text.at(start - 1))) && (end >= text.size() || !isWordChar(text.at(end)));
}

// Every match in one line, left to right, not overlapping.
class LineMatcher {
public:
    explicit LineMatcher(const SearchOptions &options) : m_options(options)
    {
        if (options.regularExpression)
            m_pattern = QRegularExpression(options.text, options.caseSensitive
                                                             ? QRegularExpression::NoPatternOption
                                                             : QRegularExpression::CaseInsensitiveOption);
    }
    // Must be true before matches() is called: with an empty plain text the search there would
    // advance by 0 and never end.
    bool usable() const
    {
        return !m_options.text.isEmpty() && (!m_options.regularExpression || m_pattern.isValid());
    }
    QList<Span> matches(const QString &line) const
    {
        QList<Span> spans;
        if (m_options.regularExpression) {
            // An empty match right where the previous match ended is no place of its own:
            // "\\s*" in "a  b" gives three places, before a, between a and b, after b.
            int previousEnd = -1;
            QRegularExpressionMatchIterator it = m_pattern.globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const int start = int(m.capturedStart());
                const int length = int(m.capturedLength());
                if (length == 0 && start == previousEnd)
                    continue;
                // The end moves on only for a match that was kept, so an empty match behind one
                // refused by the whole-word test still counts.
                if (keep(line, start, length, spans))
                    previousEnd = start + length;
            }
            return spans;
        }
        const Qt::CaseSensitivity cs = m_options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const int length = int(m_options.text.size());
        // Continues behind each hit, kept or not: "aa" in "aaaa" is found at 0 and 2, not at 1.
        for (qsizetype at = line.indexOf(m_options.text, 0, cs); at >= 0;
             at = line.indexOf(m_options.text, at + length, cs))
            keep(line, int(at), length, spans);
        return spans;
    }

private:
    bool keep(const QString &line, int start, int length, QList<Span> &spans) const
    {
        if (m_options.wholeWord && !isWholeWord(line, start, length))
            return false;
        spans.append({start, length});
        return true;
    }
    SearchOptions m_options;
    QRegularExpression m_pattern;
};

QTextCursor selectionOf(QTextDocument *document, int start, int length)
{
    // The anchor is at the start and the cursor at the end of the match.
    QTextCursor c(document);
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    return c;
}

QTextCursor findForward(QTextDocument *document, int from, const LineMatcher &matcher)
{
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        const int base = block.position();
        for (const Span &s : matcher.matches(block.text())) {
            const int start = base + s.start;
            // With from at 5, a match of three characters at 5 is taken, an empty one at 5 is
            // passed over, and an empty one at 6 is taken. In later blocks each span lies behind
            // from, so the first one wins.
            if (start > from || (start == from && s.length > 0))
                return selectionOf(document, start, s.length);
        }
    }
    return QTextCursor();
}

QTextCursor findBackward(QTextDocument *document, int before, const LineMatcher &matcher)
{
    for (QTextBlock block = document->findBlock(before); block.isValid(); block = block.previous()) {
        const int base = block.position();
        const QList<Span> spans = matcher.matches(block.text());
        // Only the start is compared, so a match may begin before the given place and reach past
        // it. Spans are built from left to right and read in reverse to get the nearest one.
        for (auto s = spans.crbegin(); s != spans.crend(); ++s)
            if (base + s->start < before)
                return selectionOf(document, base + s->start, s->length);
    }
    return QTextCursor();
}

}  // namespace

QTextCursor findMatch(QTextDocument *document, const QTextCursor &from, const SearchOptions &options)
{
    const LineMatcher matcher(options);
    if (!document || !matcher.usable())
        return QTextCursor();
    // A null cursor stands for position 0: forwards that searches the whole document, backwards it
    // finds nothing, as no match starts before 0.
    if (options.forward)
        return findForward(document, from.isNull() ? 0 : from.selectionEnd(), matcher);
    return findBackward(document, from.isNull() ? 0 : from.selectionStart(), matcher);
}

int replaceAllMatches(QTextDocument *document, const SearchOptions &options, const QString &replacement)
{
    const LineMatcher matcher(options);
    if (!document || !matcher.usable())
        return 0;
    // All places are collected before the first edit, so inserted text is not searched again:
    // replacing "a" by "aa" ends after the original matches.
    QList<Span> places;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (const Span &s : matcher.matches(block.text()))
            places.append({block.position() + s.start, s.length});
    if (places.isEmpty())
        return 0;
    // From the last place to the first, so that the places still to come keep their positions.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (auto p = places.crbegin(); p != places.crend(); ++p) {
        edit.setPosition(p->start);
        edit.setPosition(p->start + p->length, QTextCursor::KeepAnchor);
        edit.insertText(replacement);
    }
    edit.endEditBlock();
    return int(places.size());
}
