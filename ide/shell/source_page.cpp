#include "source_page.h"

#include <QFontDatabase>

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
