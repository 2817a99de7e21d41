// The Boolean parser of the legacy path: reads a right-hand side straight from the source stream
// (compiler/reader) and returns it as an expression tree.
//
// Every entry that answers null has already reported its message and freed the nodes it had
// built; the caller decides how far to skip. Nesting deeper than kExprNestingMax or a chain of
// more than kExprChainMax operands at one level gives E003.
#pragma once

#include "core/limits.h"
#include "synthesis/expr.h"

namespace lumo {

// Relation codes of a comparison.
enum Relation : int {
  kRelEqual = 0,
  kRelLess = 1,
  kRelGreater = 2,
  kRelNotEqual = 3,
  kRelGreaterEqual = 4,
  kRelLessEqual = 5,
};

// The full grammar:
//   expression := xor_expr [ "OR" expression ]          (OR by the two letters alone; OF is left)
//   xor_expr   := and_expr [ "XOR" xor_expr ]
//   and_expr   := not_expr [ ("&" | "AND") and_expr ]
//   not_expr   := [ "-" | "NOT" ] primary
//   primary    := "(" expression ")" [ comparison ] | constant | variable [ comparison ]
//   comparison := ("=" | "<" | ">" | "<>" | ">=" | "<=") constant
ExprNode* parse_expression();

// The restricted grammar of extra statements (CLK, RE, RESET, OE, TDB, CRIT right sides):
//   extra    := ("-" | "NOT") "(" product ")" | product
//   product  := literal [ ("&" | "AND") product ]        (OR / XOR give E091)
//   literal  := [ "-" | "NOT" ] variable [ "=" constant ]
ExprNode* parse_extra_condition();

// Reads the constant after a comparison operator and builds the comparison's tree. `operand` is
// a one-bit variable leaf or a parenthesised tree (consumed), or null when `variable` (symbol
// index) names an alias group or bit array.
ExprNode* expand_comparison(int variable, ExprNode* operand, int relation);

// A constant as binary digits without leading zeros.
struct ConstantValue {
  char digits[kConstantBitsMax + 1];
  int length;  // significant digits (0 for the value 0)
};

// The longest constant word any caller reads (the word buffer of read_constant_value).
constexpr int kConstantWordLongest = kLegacyConstantWordMax;

// Reads a constant word of at most `word_max` (<= kConstantWordLongest) characters at the
// stream. 1, or 0 with its message reported (E911 at the end of the file, E142 when the word is
// no complete constant, the word reader's own messages).
int read_constant_value(ConstantValue* out, int word_max);

// True when the constant fits `width` bits; otherwise E146 with its value (INT32_MAX when
// larger) and false.
bool constant_fits(const ConstantValue& c, int width);

// Reads a comparison operator at the stream (after white space): the Relation, or -1 when none
// stands there (nothing consumed).
int read_relation();

}  // namespace lumo
