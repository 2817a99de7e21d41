// The words the editor colours as keywords of LQS-Text, in the order the highlighter applies
// them. Keywords are coloured only when written in capitals, as the compiler reads them.
#pragma once

#include <QStringList>

namespace lqs {

// Words of declarations and program units (dark blue, bold).
const QStringList &declarationKeywords();
// Words of statements and library use (blue, bold).
const QStringList &statementKeywords();

}  // namespace lqs
