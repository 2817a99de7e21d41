// The expression compiler: the statement text of a right side, an IF / ELSIF condition or a CASE
// selector (tokens separated by single blanks) becomes a fully bracketed expression sequence,
// with its operand types checked and the result's type and width compared with the target.
//
// Grammar (precedence from the operator table, higher binds tighter; equals bind leftwards):
//   expression := operand { binary-operator operand }
//   operand    := prefix-operator operand          NOT, unary '-', unary '+' (dropped)
//               | '(' expression ')'
//               | bit-group '(' constant ')'       one bit of a BIT_ARRAY
//               | variable | constant | function-call
//
// Three walks: parse into a small tree, check the type masks and widths over the tree, then
// write the sequence: start marker, '(', the bracketed operations, ')', (0, 0).
#pragma once

#include <cstdint>

#include "core/limits.h"
#include "statements/statements.h"

namespace lumo {

// Statement kinds of an expression (the operator table's kind bits).
enum ExprKind : int { kExprAssignment = 1, kExprCondition = 2, kExprSelector = 8 };
constexpr int kTargetCondition = -1;
constexpr int kTargetSelector = -2;

// What the compiler found out about a compiled expression.
struct ExprResult {
  int mask;               // type mask of the whole expression (128: Boolean)
  int type_code;          // result type (data type code)
  int width;              // expression width in bits
  bool is_signed;         // the result is signed
  bool mixed_sign;        // signed and unsigned variables both occur
  uint32_t kind_word;     // value kind << 16 | bit-group width << 8
  int selector_class;     // SelectorClass of a selector
  int variable_operands;  // variable operands outside comparisons and calls
  int single_variable;    // the one variable operand, -1 otherwise
  int entries;            // entries of the sequence, (0, 0) included
};

// Compiles `text` as an expression of `kind` against `target` (a variable of the current table,
// kTargetCondition or kTargetSelector). Messages are reported at `line`. Answers the type mask
// (> 0), or 0 after a reported error. The sequence stays in expression_sequence() until the next
// call.
int compile_expression(int kind, int line, int target, const char* text, ExprResult* out);
const SeqEntry* expression_sequence();

// The type mask of a variable's data type, and of a data type code.
int variable_type_mask(int variable);
int type_code_mask(int type_code);
// The value-kind bits of a data type of `width` bits (value kind << 16, bit-group width << 8).
uint32_t type_kind_word(int type_code, int width);

}  // namespace lumo
