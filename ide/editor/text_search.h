// Finding text in a document, as plain text or a regular expression, forwards or backwards,
// with or without regard to case, optionally as whole words only. Matches never span lines.
#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

struct SearchOptions {
    QString text;
    bool regularExpression = false;
    bool forward = true;
    bool caseSensitive = false;
    bool wholeWord = false;
};

// The next match after the cursor (forwards: from the end of its selection; an empty match
// right at that place is passed over, so that searching again moves on) or the previous one
// (backwards: starting before the start of its selection). A null cursor when there is none,
// the text is empty or the expression is not valid.
QTextCursor findMatch(QTextDocument *document, const QTextCursor &from, const SearchOptions &options);

// Replaces every match from the start of the document to its end, each place once (matches
// of empty text included), as one undoable edit; the number of replacements.
int replaceAllMatches(QTextDocument *document, const SearchOptions &options, const QString &replacement);
