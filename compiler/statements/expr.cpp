// The expression compiler, first walk: the statement text into a tree of terms, and the last
// walk: the tree into the bracketed expression sequence. The type walk is in expr_types.cpp.
#include "statements/expr.h"

#include <cstdint>
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "statements/calls.h"
#include "statements/expr_internal.h"
#include "statements/statements_internal.h"

namespace lumo {

namespace {

ExprScratch& X() {
  return g_stmt.expr;
}

// ---- tokens ---------------------------------------------------------------------------------

// Splits the statement text at its blanks. False (E003) when the text holds more tokens than fit.
bool split_tokens(const char* text) {
  ExprScratch& x = X();
  const size_t length = std::strlen(text);
  if (length >= sizeof x.words) return false;
  std::memcpy(x.words, text, length + 1);
  x.token_count = 0;
  x.position = 0;
  char* p = x.words;
  for (;;) {
    while (*p == ' ') *p++ = '\0';
    if (*p == '\0') return true;
    if (x.token_count >= static_cast<int>(sizeof x.tokens / sizeof x.tokens[0])) return false;
    x.tokens[x.token_count++] = p;
    while (*p && *p != ' ') ++p;
  }
}

bool starts_letter(const char* w) {
  return is_letter(static_cast<unsigned char>(w[0]));
}

// Whether `token` can be an operator spelling at all: a word of at most three letters that
// starts like OR, XOR, AND, NOT, DIV or MOD, or a token of operator characters. Names and
// constants are passed over without a table lookup.
bool may_be_operator(const char* token) {
  if (starts_letter(token)) {
    return token[1] != '\0' && (token[2] == '\0' || token[3] == '\0') &&
           std::strchr("OoXxAaNnDMm", token[0]) != nullptr;
  }
  return is_operator_start(static_cast<unsigned char>(token[0]));
}

// The operator rows by the first character of their spellings, so that a token is compared
// with the few spellings that can match.
constexpr int kRowsPerChar = 8;
struct RowsByChar {
  const OperatorRow* rows[256][kRowsPerChar];
  int count[256];
};

void add_rows(RowsByChar* by, const OperatorRow* table, int n) {
  for (int i = 0; i < n; ++i) {
    for (const char* spelling : table[i].spellings) {
      if (spelling == nullptr) continue;
      const unsigned char c = static_cast<unsigned char>(spelling[0]);
      bool present = false;
      for (int k = 0; k < by->count[c]; ++k) present = present || by->rows[c][k] == &table[i];
      if (!present && by->count[c] < kRowsPerChar) by->rows[c][by->count[c]++] = &table[i];
    }
  }
}

const RowsByChar& rows_by_char(bool unary) {
  static const RowsByChar binary = [] {
    RowsByChar by{};
    add_rows(&by, kOperatorTable, kOperatorCount);
    return by;
  }();
  static const RowsByChar prefix = [] {
    RowsByChar by{};
    add_rows(&by, kUnaryOperatorTable, kUnaryOperatorCount);
    return by;
  }();
  return unary ? prefix : binary;
}

// The row of `token` for the expression's kind in the operator table (or the unary one).
const OperatorRow* lookup_operator(const char* token, bool unary) {
  const RowsByChar& by = rows_by_char(unary);
  const unsigned char c = static_cast<unsigned char>(token[0]);
  for (int k = 0; k < by.count[c]; ++k) {
    const OperatorRow* row = by.rows[c][k];
    if ((row->kinds & X().kind) == 0) continue;
    for (const char* spelling : row->spellings) {
      if (spelling != nullptr && std::strcmp(spelling, token) == 0) return row;
    }
  }
  return nullptr;
}

// The binary operator spelt `token` for the expression's kind, or null. Words spelt with
// letters are looked up only when they can be one of the operator words.
const OperatorRow* binary_operator(const char* token) {
  if (token == nullptr || !may_be_operator(token)) return nullptr;
  const OperatorRow* row = lookup_operator(token, false);
  if (row == nullptr || row->arity != kArityBinary) return nullptr;
  if (row->code == kOpComma || row->code == kOpAssign) return nullptr;
  return row;
}

const OperatorRow* prefix_operator(const char* token) {
  if (token == nullptr || !may_be_operator(token)) return nullptr;
  if (const OperatorRow* unary = lookup_operator(token, true)) return unary;
  const OperatorRow* row = lookup_operator(token, false);
  if (row != nullptr && row->code == kOpNot) return row;
  return nullptr;
}

// ---- terms ----------------------------------------------------------------------------------

int new_term(int kind) {
  ExprScratch& x = X();
  if (x.node_count >= kExprNodesMax) {
    report_at(kE003, x.line);
    return -1;
  }
  ExprTerm& t = x.nodes[x.node_count];
  t = ExprTerm{kind, 0, -1, -1, -1, 0, 0};
  return x.node_count++;
}

// A word where an operand or an operator stands that is neither: E025 for a structure word (a
// ';' is missing before it), E000 for another keyword, E110 for an unknown word.
int report_stray_word(const char* token) {
  const int line = X().line;
  if (is_structure_word(token)) return report_at(kE025, line), -1;
  if (is_keyword_word(token)) return report_at(kE000, line), -1;
  report_name_at(kE110, token, line);
  return -1;
}

int parse_expression(int min_precedence);

// bit-group '(' constant ')': one bit of a BIT_ARRAY; the index must lie in the group.
int parse_bit_select(int variable) {
  take_token();  // "("
  const char* index_text = take_token();
  Constant c{};
  if (index_text == nullptr || read_constant(index_text, &c) != kConstComplete ||
      !is_token(peek_token(), ")")) {
    report_at(kE142, X().line);
    return -1;
  }
  take_token();  // ")"
  const int width = sym(variable).width;
  if (c.value < 0 || c.value >= width) {
    report_at(kE142, X().line);
    return -1;
  }
  const int t = new_term(kXSelect);
  if (t < 0) return -1;
  X().nodes[t].symbol = variable;
  X().nodes[t].value = c.value;
  return t;
}

// A word in operand position: variable, bit select, constant or function call.
int parse_word_operand(const char* token) {
  int function = 0;
  const int variable = find_variable(token, &function);
  if (function != 0) return parse_function_call(function);
  if (variable >= 0) {
    if (type_code(sym(variable)) == kTypeBitArray && is_token(peek_token(), "(")) {
      return parse_bit_select(variable);
    }
    const int t = new_term(kXVariable);
    if (t >= 0) X().nodes[t].symbol = variable;
    return t;
  }
  Constant c{};
  const int end = read_constant(token, &c);
  if (end == kConstComplete) {
    const int t = new_term(kXConstant);
    if (t >= 0) X().nodes[t].value = c.value;
    return t;
  }
  if (end != kConstNone) {
    report_at(kE142, X().line);
    return -1;
  }
  return report_stray_word(token);
}

// operand := prefix-operator operand | '(' expression ')' | word-operand
int parse_operand() {
  ExprScratch& x = X();
  const char* token = take_token();
  if (token == nullptr) {
    report_at(kE000, x.line);
    return -1;
  }
  if (++x.depth > kExprDepthMax) {
    report_at(kE003, x.line);
    return -1;
  }
  int result = -1;
  if (const OperatorRow* prefix = prefix_operator(token)) {
    const int operand = parse_operand();
    if (operand < 0) return -1;
    if (prefix->code == kOpUnaryPlus) {
      result = operand;
    } else if (prefix->code == kOpUnaryMinus && x.nodes[operand].kind == kXConstant) {
      if (x.nodes[operand].value == INT64_MIN) {
        report_at(kE142, x.line);  // its negation has no 64-bit value
        return -1;
      }
      x.nodes[operand].value = -x.nodes[operand].value;  // folded into the constant
      result = operand;
    } else {
      result = new_term(kXPrefix);
      if (result >= 0) {
        x.nodes[result].op = prefix->code;
        x.nodes[result].left = operand;
      }
    }
  } else if (is_token(token, "(")) {
    const int inner = parse_expression(1);
    if (inner < 0) return -1;
    if (!is_token(take_token(), ")")) {
      report_at(kE024, x.line);
      return -1;
    }
    result = new_term(kXParen);
    if (result >= 0) x.nodes[result].left = inner;
  } else if ((binary_operator(token) != nullptr && !is_function_name(token)) ||
             is_token(token, ")") || is_token(token, ",")) {
    // An operator where an operand is expected; a FUNCTION spelt like one (DIV) is a call.
    report_at(kE000, x.line);
  } else {
    result = parse_word_operand(token);
  }
  --x.depth;
  return result;
}

// expression := operand { binary-operator operand }, by precedence, equals to the left.
int parse_expression(int min_precedence) {
  ExprScratch& x = X();
  int left = parse_operand();
  while (left >= 0) {
    const char* token = peek_token();
    if (token == nullptr || is_token(token, ")")) break;
    const OperatorRow* op = binary_operator(token);
    if (op == nullptr) {
      // An operand, a parenthesis or a ',' where an operator or the end is expected.
      if (is_token(token, "(") || is_token(token, ",") || prefix_operator(token) != nullptr) {
        report_at(kE000, x.line);
        return -1;
      }
      int function = 0;
      if (find_variable(token, &function) >= 0 || function != 0) {
        report_at(kE000, x.line);
        return -1;
      }
      Constant c{};
      if (read_constant(token, &c) != kConstNone) {
        report_at(kE000, x.line);
        return -1;
      }
      return report_stray_word(token);
    }
    if (op->precedence < min_precedence) break;
    take_token();
    const int right = parse_expression(op->precedence + 1);
    if (right < 0) return -1;
    const int t = new_term(kXBinary);
    if (t < 0) return -1;
    x.nodes[t].op = op->code;
    x.nodes[t].left = left;
    x.nodes[t].right = right;
    left = t;
  }
  return left;
}

// ---- the sequence ------------------------------------------------------------------------------

bool put(int32_t code, uint32_t flags) {
  ExprScratch& x = X();
  if (x.entries >= kSequenceEntriesMax) return false;
  x.sequence[x.entries++] = SeqEntry{code, flags};
  return true;
}

bool put_operator(int code) {
  return put(code, kEntryOperator);
}

bool is_operation(const ExprTerm& t) {
  return t.kind == kXBinary || t.kind == kXPrefix;
}

bool emit_term(int index, const ExprTypes& types) {
  const ExprTerm& t = X().nodes[index];
  switch (t.kind) {
    case kXVariable:
      return put(t.symbol, kEntryVariable | variable_kind_word(t.symbol));
    case kXSelect:
      return put(t.symbol, kEntryVariable | (kValueGroupBit << kEntryKindShift)) &&
             put_operator(kOpSelectOpen) &&
             put(static_cast<int32_t>(t.value),
                 kEntryConstant | (kValueBitIndex << kEntryKindShift)) &&
             put_operator(kOpSelectClose);
    case kXConstant:
      return put(static_cast<int32_t>(t.value), kEntryConstant | constant_kind_word(t, types));
    case kXParen:
      if (is_operation(X().nodes[t.left])) return emit_term(t.left, types);
      return put_operator(kOpOpen) && emit_term(t.left, types) && put_operator(kOpClose);
    case kXPrefix:
      return put_operator(kOpOpen) && put_operator(t.op) && emit_term(t.left, types) &&
             put_operator(kOpClose);
    case kXBinary:
      return put_operator(kOpOpen) && emit_term(t.left, types) && put_operator(t.op) &&
             emit_term(t.right, types) && put_operator(kOpClose);
    case kXCall:
      return emit_function_call(index);
    case kXArgument:
      return false;
  }
  return false;
}

// start marker, '(', the expression, ')', (0, 0). False (E003) when it does not fit.
bool emit_sequence(int root, const ExprTypes& types) {
  X().entries = 0;
  uint32_t first = kEntryOperator | types.kind_word;
  if (types.is_signed) first |= kEntrySigned;
  return put(kOpStartMarker, first) && put_operator(kOpOpen) && emit_term(root, types) &&
         put_operator(kOpClose) && put(0, 0);
}

}  // namespace

const SeqEntry* expression_sequence() {
  return X().sequence;
}

int compile_expression(int kind, int line, int target, const char* text, ExprResult* out) {
  ExprScratch& x = X();
  *out = ExprResult{};
  out->single_variable = -1;
  x.kind = kind;
  x.line = line;
  x.node_count = 0;
  x.depth = 0;
  x.entries = 0;
  if (!split_tokens(text)) return report_at(kE003, line), 0;
  if (x.token_count == 0) return report_at(kE000, line), 0;
  const int root = parse_expression(1);
  if (root < 0) return 0;
  if (x.position < x.token_count) {
    // Only a ')' stops the top-level expression early.
    report_at(kE023, line);
    return 0;
  }
  ExprTypes types{};
  if (!check_types(root, target, text, &types)) return 0;
  if (!emit_sequence(root, types)) return report_at(kE003, line), 0;
  out->mask = types.mask;
  out->type_code = types.result_type;
  out->width = types.width;
  out->is_signed = types.is_signed;
  out->mixed_sign = types.mixed_sign;
  out->kind_word = types.kind_word;
  out->selector_class = types.selector_class;
  out->variable_operands = types.variable_operands;
  out->single_variable = types.single_variable;
  out->entries = x.entries;
  return types.mask;
}

}  // namespace lumo
