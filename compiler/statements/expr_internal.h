// What the three walks of the expression compiler hand each other.
#pragma once

#include <cstdint>
#include <cstring>

#include "statements/statements_internal.h"

namespace lumo {

// The tokens of the statement text being compiled (split at its blanks by the parser): the next
// one without taking it, the next one taken, and a comparison that a missing token fails.
inline const char* peek_token() {
  const ExprScratch& x = g_stmt.expr;
  return x.position < x.token_count ? x.tokens[x.position] : nullptr;
}
inline const char* take_token() {
  ExprScratch& x = g_stmt.expr;
  return x.position < x.token_count ? x.tokens[x.position++] : nullptr;
}
inline bool is_token(const char* token, const char* text) {
  return token != nullptr && std::strcmp(token, text) == 0;
}

// The result of the type walk.
struct ExprTypes {
  int mask;         // type mask of the whole expression
  int result_type;  // data type code of the result
  int width;
  bool is_signed;
  bool mixed_sign;     // signed and unsigned variables both occur
  uint32_t kind_word;  // value kind << 16 | bit-group width << 8 of the result
  int selector_class;
  int variable_operands;
  int single_variable;
};

// The type walk: masks group by group, the logical forms of the Boolean operators, the result
// type and the width and sign checks against `target`. False after a reported error.
bool check_types(int root, int target, const char* text, ExprTypes* out);

// The value-kind bits of a variable operand and of a constant operand.
uint32_t variable_kind_word(int variable);
uint32_t constant_kind_word(const ExprTerm& constant, const ExprTypes& types);

}  // namespace lumo
