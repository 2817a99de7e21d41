// The Boolean parser of the legacy path: the full expression grammar, the comparisons of one-bit
// operands and of groups, and the restricted product grammar of extra statements.
//
// Each level reads its operands in a loop and chains them to the right afterwards, so a long
// chain costs no stack; parenthesis and NOT nesting is bounded by kExprNestingMax.

#include "synthesis/parser.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

constexpr int kWordBufferSize = kExprIdentifierMax + 8;
constexpr int kComparisonConstantWordMax = kConstantDigitsMax + 6;  // word of a constant
constexpr int kInlineOperands = 16;

void report_here(int code) { report_code(code, current_line()); }

// Next character after white space and comments, consumed (kEof at the end).
int next_char() { return skip_white_space(); }

bool is_word_char(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Operands of one level, chained to the right at the end.
struct OperandList {
  ExprNode* inline_items[kInlineOperands];
  ExprNode** items;
  int count;
  int capacity;
};

void list_init(OperandList* l) {
  l->items = l->inline_items;
  l->count = 0;
  l->capacity = kInlineOperands;
}

void list_free_trees(OperandList* l) {
  for (int i = 0; i < l->count; ++i) free_tree(l->items[i]);
  l->count = 0;
}

void list_release(OperandList* l) {
  if (l->items != l->inline_items) std::free(l->items);
  l->items = l->inline_items;
}

// Appends an operand; false (E003 reported, or E802 when the list cannot grow) when it is full.
bool list_push(OperandList* l, ExprNode* node) {
  if (l->count >= kExprChainMax) {
    report_here(kE003);
    return false;
  }
  if (l->count == l->capacity) {
    int capacity = l->capacity * 2;
    ExprNode** items = static_cast<ExprNode**>(std::malloc(sizeof(ExprNode*) * capacity));
    if (items == nullptr) {
      report_code(kE802, -1);
      return false;
    }
    std::memcpy(items, l->items, sizeof(ExprNode*) * l->count);
    if (l->items != l->inline_items) std::free(l->items);
    l->items = items;
    l->capacity = capacity;
  }
  l->items[l->count++] = node;
  return true;
}

// Frees the operands read so far and the list; answers null for the caller to return.
ExprNode* list_abandon(OperandList* l) {
  list_free_trees(l);
  list_release(l);
  return nullptr;
}

// Appends an operand just parsed. On failure (no operand, or the list is full) everything read
// so far is freed and false answered.
bool list_take(OperandList* l, ExprNode* node) {
  if (node != nullptr && list_push(l, node)) return true;
  free_tree(node);
  list_abandon(l);
  return false;
}

// OP(items[0], OP(items[1], ...)); frees everything and answers null on pool exhaustion.
ExprNode* list_chain(OperandList* l, int32_t code) {
  ExprNode* result = l->items[l->count - 1];
  for (int i = l->count - 2; i >= 0; --i) {
    ExprNode* node = make_node(l->items[i], result, code);
    if (node == nullptr) {
      for (int k = 0; k <= i; ++k) free_tree(l->items[k]);
      free_tree(result);
      l->count = 0;
      return nullptr;
    }
    result = node;
  }
  l->count = 0;
  return result;
}

// ---- symbols ------------------------------------------------------------------------------------

bool is_group(const Symbol& s) {
  return s.cls == kClsAlias || s.cls == kClsAliasExternal || s.type_word == kBitAliasTypeWord;
}
bool is_bit_array(const Symbol& s) { return type_code(s) == kTypeBitArray; }
bool is_multi_bit(const Symbol& s) { return is_group(s) || is_bit_array(s); }

// Symbol index of a variable of the program, or 0 with E015 reported.
int find_variable(const char* name) {
  int index = find_symbol(name);
  if (index > 0 && index >= symtab_current()->first_user &&
      sym(index).cls < kKeywordClassBase && sym(index).cls != kKwNoSevereWarn) {
    return index;
  }
  msg_arg(name);
  report_here(kE015);
  return 0;
}

// Reads an identifier (at most kExprIdentifierMax characters). 1, or 0 with a message reported.
int read_identifier(char* buf) {
  int r = read_word(buf, kWordBufferSize, kExprIdentifierMax, kWordNames);
  if (r == kWordRead) return 1;
  if (r == kWordEof) report_here(kE911);
  return 0;
}

// The member names of a group (its member list, most significant first). Answers the count.
int member_names(const Symbol& s, char (*names)[kLeafTextSize], int max) {
  int count = 0;
  const char* p = s.member_list;
  if (p == nullptr) return 0;
  while (*p != '\0' && count < max) {
    const char* end = std::strchr(p, ',');
    size_t len = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    while (len > 0 && (*p == ' ' || *p == '\t')) {
      ++p;
      --len;
    }
    while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\t')) --len;
    if (len > 0) {
      size_t n = len < kLeafTextSize - 1 ? len : kLeafTextSize - 1;
      std::memcpy(names[count], p, n);
      names[count][n] = '\0';
      ++count;
    }
    if (end == nullptr) break;
    p = end + 1;
  }
  return count;
}

// ---- constants ------------------------------------------------------------------------------

// A constant read for a comparison: its binary digits without leading zeros.

// Value of the constant's low 62 bits.
long long constant_value(const ConstantValue& c) {
  long long v = 0;
  for (int i = 0; i < c.length && i < 62; ++i) v = (v << 1) | (c.digits[i] == '1' ? 1 : 0);
  return v;
}


// ---- comparison terms --------------------------------------------------------------------------

// The product of the member literals for the value whose bit for member j is digit(j).
template <typename DigitOf>
ExprNode* member_product(char (*names)[kLeafTextSize], int width, DigitOf digit) {
  ExprNode* result = nullptr;
  for (int j = width - 1; j >= 0; --j) {
    ExprNode* literal = make_leaf(names[j]);
    if (literal != nullptr && !digit(j)) literal = negate_tree(literal);
    if (!join_tree(&result, literal, kExprAnd, kJoinBefore)) return nullptr;
  }
  return result;
}

// The Equal term of value v: the one-bit operand (a copy when `copy`) or the member product.
ExprNode* equal_term(ExprNode* operand, bool copy, char (*names)[kLeafTextSize], int width,
                     long long v) {
  if (operand != nullptr) {
    ExprNode* term = copy ? copy_tree(operand) : operand;
    if (term == nullptr) return nullptr;
    return (v & 1) != 0 ? term : negate_tree(term);
  }
  return member_product(names, width, [&](int j) { return ((v >> (width - 1 - j)) & 1) != 0; });
}

// The OR of the Equal terms of values first..last (ascending, chained to the right).
ExprNode* range_tree(ExprNode* operand, char (*names)[kLeafTextSize], int width, long long first,
                     long long last) {
  ExprNode* result = nullptr;
  for (long long v = last; v >= first; --v) {
    ExprNode* term = equal_term(operand, true, names, width, v);
    if (!join_tree(&result, term, kExprOr, kJoinBefore)) return nullptr;
  }
  return result;
}

// ---- the full grammar ---------------------------------------------------------------------------

ExprNode* parse_or();

// primary := "(" expression ")" [comparison] | constant | variable [comparison]
ExprNode* parse_primary() {
  int c = next_char();
  if (c == '(') {
    if (g_synth.expr_depth >= kExprNestingMax) {
      report_here(kE003);
      return nullptr;
    }
    ++g_synth.expr_depth;
    ExprNode* inner = parse_or();
    --g_synth.expr_depth;
    if (inner == nullptr) return nullptr;
    if (next_char() != ')') report_here(kE024);  // the character read is not pushed back
    int relation = read_relation();
    if (relation < 0) return inner;
    return expand_comparison(0, inner, relation);
  }
  if (c >= '0' && c <= '9') {
    unread_char();
    ConstantValue constant;
    if (!read_constant_value(&constant, kComparisonConstantWordMax)) return nullptr;
    return make_constant_leaf(constant.length == 0 ? kLeafZero : kLeafOne, kE801);
  }
  if (c != kEof) unread_char();
  char name[kWordBufferSize];
  if (!read_identifier(name)) return nullptr;
  int index = find_variable(name);
  if (index == 0) return nullptr;
  const Symbol& s = sym(index);
  int relation = read_relation();
  if (relation >= 0) {
    if (is_multi_bit(s)) return expand_comparison(index, nullptr, relation);
    ExprNode* leaf = make_leaf(s.name);
    if (leaf == nullptr) return nullptr;
    return expand_comparison(index, leaf, relation);
  }
  if (is_multi_bit(s)) {
    report_here(kE141);
    skip_to_separator();
    return nullptr;
  }
  return make_leaf(s.name);
}

// not_expr := ["-" | "NOT"] primary
ExprNode* parse_not() {
  int c = next_char();
  bool negated = false;
  if (c == '-') {
    negated = true;
  } else if (c == 'N') {
    unread_char();
    SourcePos start = source_tell();
    char word[kWordBufferSize];
    if (read_word(word, sizeof word, kExprIdentifierMax, kWordNames) == kWordRead &&
        std::strcmp(word, "NOT") == 0) {
      negated = true;
    } else {
      source_seek(start);
    }
  } else if (c != kEof) {
    unread_char();
  }
  if (!negated) return parse_primary();
  if (g_synth.expr_depth >= kExprNestingMax) {
    report_here(kE003);
    return nullptr;
  }
  ++g_synth.expr_depth;
  ExprNode* operand = parse_primary();
  --g_synth.expr_depth;
  return negate_tree(operand);
}

// What follows an operand of a product: "&" or "AND" (consumed), a word beginning with 'A' that
// is no AND (E054, position left at the word), or anything else (left unread).
enum AndSeparator { kAndFollows, kAndMisspelt, kAndNone };

AndSeparator read_and_separator() {
  int c = next_char();
  if (c == '&') return kAndFollows;
  if (c == 'A') {
    unread_char();
    SourcePos start = source_tell();
    char word[kWordBufferSize];
    int r = read_word(word, sizeof word, kExprIdentifierMax, kWordNames);
    if (r == kWordRead && std::strcmp(word, "AND") == 0) return kAndFollows;
    source_seek(start);
    report_here(kE054);
    return kAndMisspelt;
  }
  if (c != kEof) unread_char();
  return kAndNone;
}

// and_expr := not_expr [("&" | "AND") and_expr]
ExprNode* parse_and() {
  OperandList list;
  list_init(&list);
  for (;;) {
    if (!list_take(&list, parse_not())) return nullptr;
    const AndSeparator separator = read_and_separator();
    if (separator == kAndFollows) continue;
    if (separator == kAndMisspelt) return list_abandon(&list);
    break;
  }
  ExprNode* result = list_chain(&list, kExprAnd);
  list_release(&list);
  return result;
}

// xor_expr := and_expr ["XOR" xor_expr]
ExprNode* parse_xor() {
  OperandList list;
  list_init(&list);
  for (;;) {
    if (!list_take(&list, parse_and())) return nullptr;
    int c = next_char();
    if (c != 'X') {
      if (c != kEof) unread_char();
      break;
    }
    unread_char();
    SourcePos start = source_tell();
    char word[kWordBufferSize];
    int r = read_word(word, sizeof word, kExprIdentifierMax, kWordNames);
    if (r == kWordRead && std::strcmp(word, "XOR") == 0) continue;
    source_seek(start);
    report_here(kE053);
    return list_abandon(&list);
  }
  ExprNode* result = list_chain(&list, kExprXor);
  list_release(&list);
  return result;
}

// expression := xor_expr ["OR" expression]; "OF" ends the expression.
ExprNode* parse_or() {
  OperandList list;
  list_init(&list);
  for (;;) {
    if (!list_take(&list, parse_xor())) return nullptr;
    int c = skip_white_space();
    if (c != kEof) unread_char();
    SourcePos start = source_tell();
    c = read_char();
    if (c != 'O') {
      if (c != kEof) unread_char();
      break;
    }
    int second = read_char();
    if (second == 'R') continue;
    source_seek(start);
    if (second == 'F') break;  // OF of a CASE statement
    report_here(kE052);
    return list_abandon(&list);
  }
  ExprNode* result = list_chain(&list, kExprOr);
  list_release(&list);
  return result;
}

// ---- the extra-statement grammar ----------------------------------------------------------------

// Reads a prefix NOT ("-" or the word NOT); the stream returns before any other word.
bool read_prefix_not() {
  int c = next_char();
  if (c == '-') return true;
  if (c == kEof) return false;
  unread_char();
  if (c != 'N') return false;
  SourcePos start = source_tell();
  char word[kWordBufferSize];
  if (read_word(word, sizeof word, kExprIdentifierMax, kWordNames) == kWordRead &&
      std::strcmp(word, "NOT") == 0) {
    return true;
  }
  source_seek(start);
  return false;
}

// True when the next word (not consumed) is the keyword OR or XOR.
bool next_word_is_or_xor() {
  SourcePos start = source_tell();
  int c = next_char();
  char word[4] = {};
  int n = 0;
  while (c != kEof && is_word_char(c) && n < 4) {
    if (n < 3) word[n] = static_cast<char>(c);
    ++n;
    c = read_char();
  }
  source_seek(start);
  return (n == 2 && std::strcmp(word, "OR") == 0) || (n == 3 && std::strcmp(word, "XOR") == 0);
}

// literal := ["-" | "NOT"] variable ["=" constant]
ExprNode* parse_extra_literal() {
  bool negated = read_prefix_not();
  char name[kWordBufferSize];
  if (!read_identifier(name)) return nullptr;
  int index = find_variable(name);
  if (index == 0) return nullptr;
  const Symbol& s = sym(index);
  int c = next_char();
  bool compared = c == '=';
  if (!compared && c != kEof) unread_char();
  ExprNode* result;
  if (is_multi_bit(s)) {
    if (!compared) {
      report_here(kE141);
      return nullptr;
    }
    result = expand_comparison(index, nullptr, kRelEqual);
  } else if (compared) {
    ExprNode* leaf = make_leaf(s.name);
    if (leaf == nullptr) return nullptr;
    result = expand_comparison(index, leaf, kRelEqual);
  } else {
    result = make_leaf(s.name);
  }
  return negated ? negate_tree(result) : result;
}

// product := literal [("&" | "AND") product]
ExprNode* parse_extra_product() {
  OperandList list;
  list_init(&list);
  for (;;) {
    if (!list_take(&list, parse_extra_literal())) return nullptr;
    if (next_word_is_or_xor()) {
      report_here(kE091);
      return list_abandon(&list);
    }
    const AndSeparator separator = read_and_separator();
    if (separator == kAndFollows) continue;
    if (separator == kAndMisspelt) return list_abandon(&list);
    break;
  }
  ExprNode* result = list_chain(&list, kExprAnd);
  list_release(&list);
  return result;
}

}  // namespace

// ---- entry points ---------------------------------------------------------------------------------

int read_relation() {
  int c = next_char();
  if (c == '=') return kRelEqual;
  if (c == '<') {
    int second = read_char();
    if (second == '>') return kRelNotEqual;
    if (second == '=') return kRelLessEqual;
    if (second != kEof) unread_char();
    return kRelLess;
  }
  if (c == '>') {
    int second = read_char();
    if (second == '=') return kRelGreaterEqual;
    if (second != kEof) unread_char();
    return kRelGreater;
  }
  if (c != kEof) unread_char();
  return -1;
}

ExprNode* parse_expression() {
  g_synth.expr_depth = 0;
  return parse_or();
}

ExprNode* parse_extra_condition() {
  SourcePos start = source_tell();
  if (read_prefix_not()) {
    int c = next_char();
    if (c == '(') {
      ExprNode* not_node = make_node(nullptr, nullptr, kExprNot);
      if (not_node == nullptr) return nullptr;
      ExprNode* product = parse_extra_product();
      if (product == nullptr) {
        free_tree(not_node);
        return nullptr;
      }
      attach_son(not_node, "sohn", product, nullptr);
      c = next_char();
      if (c != ')') {
        if (c != kEof) unread_char();
        report_here(kE024);
      }
      return not_node;
    }
    source_seek(start);
  }
  return parse_extra_product();
}

ExprNode* expand_comparison(int variable, ExprNode* operand, int relation) {
  ConstantValue constant;
  if (!read_constant_value(&constant, kComparisonConstantWordMax)) {
    free_tree(operand);
    return nullptr;
  }
  // The field: a one-bit operand, or the member bits of a group or bit array.
  auto& names = g_synth.comparison_names;
  int width = 1;
  if (operand == nullptr) {
    width = member_names(sym(variable), names, kComparisonMembersMax);
    if (width == 0) {
      report_here(kE141);
      return nullptr;
    }
  }
  if (!constant_fits(constant, width)) {
    free_tree(operand);
    return nullptr;
  }
  if (relation == kRelEqual || relation == kRelNotEqual) {
    ExprNode* term;
    if (operand != nullptr) {
      term = equal_term(operand, false, nullptr, 1, constant_value(constant));
    } else {
      int pad = width - constant.length;
      term = member_product(names, width, [&](int j) {
        return j >= pad && constant.digits[j - pad] == '1';
      });
    }
    return relation == kRelNotEqual ? negate_tree(term) : term;
  }
  if (width > kComparisonWidthMax) {
    report_here(kE003);
    return nullptr;
  }
  long long n = constant_value(constant);
  long long max = (1LL << width) - 1;
  long long first = 0;
  long long last = 0;
  int rejected = 0;
  switch (relation) {
    case kRelLess: rejected = n == 0 ? kE401 : 0; first = 0; last = n - 1; break;
    case kRelLessEqual: rejected = n == max ? kE402 : 0; first = 0; last = n; break;
    case kRelGreater: rejected = n == max ? kE403 : 0; first = n + 1; last = max; break;
    default: rejected = n == 0 ? kE404 : 0; first = n; last = max; break;
  }
  if (rejected != 0) {
    free_tree(operand);
    report_here(rejected);
    return nullptr;
  }
  // Each value becomes one product (a literal per bit and the ANDs and OR joining them, or a
  // copy of the operand under an optional NOT); a range too large for the node pool is refused.
  long long per_term = operand != nullptr ? tree_size(operand) + 2 : 3LL * width;
  if ((last - first + 1) * per_term > kComparisonNodesMax) {
    free_tree(operand);
    report_here(kE003);
    return nullptr;
  }
  ExprNode* result = range_tree(operand, operand != nullptr ? nullptr : names, width, first, last);
  free_tree(operand);
  return result;
}

int read_constant_value(ConstantValue* out, int word_max) {
  static_assert(kComparisonConstantWordMax <= kConstantWordLongest);
  char word[kConstantWordLongest + 2];
  const int r = read_word(word, sizeof word, word_max, kWordSigned);
  if (r != kWordRead) {
    if (r == kWordEof) report_here(kE911);
    return 0;
  }
  ConstantBits bits;
  std::memset(&bits, 0, sizeof bits);
  read_constant_bits(word, &bits);
  if (bits.end != kConstComplete) {
    if (!bits.reported) report_here(kE142);
    return 0;
  }
  int first = 0;
  while (first < bits.count && bits.digits[first] == '0') ++first;
  out->length = bits.count - first;
  std::memcpy(out->digits, bits.digits + first, static_cast<size_t>(out->length));
  out->digits[out->length] = '\0';
  return 1;
}

bool constant_fits(const ConstantValue& c, int width) {
  if (c.length <= width) return true;
  long long value = 0;
  for (int i = 0; i < c.length && value <= INT32_MAX; ++i) {
    value = value * 2 + (c.digits[i] == '1' ? 1 : 0);
  }
  msg_number(value > INT32_MAX ? INT32_MAX : static_cast<int>(value));
  report_here(kE146);
  return false;
}

}  // namespace lumo
