// Syntax colouring of LQS-Text: declaration and statement keywords, strings, line labels,
// "//" line comments and "(* ... *)" block comments, which may span lines. A rule table is
// applied to each line in order; a block state carries an open block comment to the next line.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class Highlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // The kinds of text the highlighter colours.
    enum class Kind { DeclarationKeyword, StatementKeyword, String, Label, LineComment, BlockComment };

    explicit Highlighter(QTextDocument *document);

    // The character format of a kind.
    static QTextCharFormat format(Kind kind);

    // Block state of a line that ends inside an open block comment.
    static constexpr int InsideComment = 1;

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    void applyRules(const QString &text);
    void formatBlockComments(const QString &text);

    QList<Rule> m_rules;
    QTextCharFormat m_commentFormat;
};
