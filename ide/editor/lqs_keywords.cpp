// The keyword lists of the colouring.
#include "lqs_keywords.h"

namespace lqs {

// Holds the two word lists that the highlighter joins into whole-word patterns. Each is built on
// the first call and then shared by reference. The words enter the pattern unescaped, so they must
// contain no special characters of regular expressions.
const QStringList &declarationKeywords()
{
    static const QStringList words = {
        "PROGRAM",     "VAR",          "VAR_INPUT", "VAR_OUTPUT",   "VAR_IN_OUT",
        "VAR_ALIAS",   "VAR_TIMER",    "VAR_COUNTER", "VAR_INTERN", "VAR_MESSAGE",
        "AT",          "EXTERN",       "END_VAR",   "END_PROGRAM",  "FUNCTION",
        "END_FUNCTION", "CONSTANT",    "RETAIN",    "R_EDGE",       "F_EDGE",
        "VAR_GLOBAL",  "VAR_EXTERNAL", "VAR_ADC",   "VAR_ENCODER",  "FUNCTION_BLOCK",
        "END_FUNCTION_BLOCK"};
    return words;
}

const QStringList &statementKeywords()
{
    static const QStringList words = {"IF",  "THEN", "ELSE", "ELSIF",    "END_IF", "NOT",    "AND",
                                      "OR",  "XOR",  "CASE", "OF",       "END_CASE", "USELIB", "USES"};
    return words;
}

}  // namespace lqs
