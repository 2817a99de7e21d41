// The editor page of one controller's source.
#include "source_page.h"

#include <QFontDatabase>
#include <QTextDocument>

QString editorText(const QPlainTextEdit *edit)
{
    // Block ends are paragraph separators in the raw text; everything else is the user's.
    QString text = edit->document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    return text;
}

SourcePage::SourcePage(QWidget *parent) : QPlainTextEdit(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::modificationChanged, this, &SourcePage::changeModifiedState);
    document()->setModified(false);
}

void SourcePage::changeModifiedState(bool changed)
{
    if (!changed)
        return;
    emit ChangedSig();
    document()->setModified(false);
}
