// The statement compiler of the legacy dialect: unconditional assignments, extension statements,
// IF / ELSIF / ELSE and CASE structures and the #NOMIN switch.
//
// An unconditional assignment writes its equation at once. Inside IF and CASE structures every
// assignment adds to the signal's entry of the equation list instead: `q := 1` under the guard g
// ORs g into the set tree, `q := 0` ANDs NOT g into the clear tree, `q := e` ORs g AND e into the
// set tree. A guard is built from copies of the structure's conditions, so the conditions stay
// available for the later branches.
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "legacy/legacy.h"
#include "reader/reader.h"
#include "synthesis/equations.h"
#include "synthesis/expr.h"
#include "synthesis/parser.h"
#include "synthesis/registers.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {


constexpr int kWordSize = kLegacyStatementWordMax + 2;
constexpr uint32_t kStateMask = 0xf;
constexpr uint32_t kStateAssigned = 1;
constexpr int kStructureFailed = 0;
constexpr int kOneBitValues = 2;  // possible values of a one-bit CASE selector

int report_here(int code) { return report_code(code, current_line()); }

int report_name(int code, const char* name) {
  msg_arg(name);
  return report_here(code);
}


// Whether a failed tree came from a full pool (the compile cannot go on) rather than from a
// syntax error. The pool hands out its lowest free slot, so once its last slot was taken it has
// been full; the parsers free their partial trees, so the slots in use cannot tell.
bool pool_exhausted() {
  return pool_slot_count() > 0 &&
         (pool_in_use() >= pool_slot_count() || pool_high_water() >= pool_slot_count());
}

// A variable of the program (no keyword, unit or type record), or 0.
int find_variable(const char* name) {
  const int index = find_symbol(name);
  if (index < symtab_current()->first_user) return 0;
  const int cls = sym(index).cls;
  if (cls >= kKeywordClassBase || cls == kClsFunction || cls == kClsLibFunction ||
      cls == kClsFunctionBlock || cls == kClsLibFunctionBlock || cls == kClsType) {
    return 0;
  }
  return index;
}

bool starts_word(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#';
}

// No word starts at the stream (nothing consumed, nothing reported).
constexpr int kNoWord = -5;

// Reads a word; the position before it in `before`. The reader's result, or kNoWord.
int read_statement_word(char* word, SourcePos* before) {
  const int c = skip_white_space();
  if (c == kEof) return kWordEof;
  unread_char();
  *before = source_tell();
  if (!starts_word(c)) return kNoWord;
  return read_word(word, kWordSize, kLegacyStatementWordMax, kWordNames);
}

// The next significant character, not consumed.
int peek_significant() {
  const int c = skip_white_space();
  if (c != kEof) unread_char();
  return c;
}

// Skips up to and including `keyword` and the ';' after it (E911 at the end of the file).
void skip_structure(const char* keyword) {
  if (skip_to_keyword(keyword) == 1 && peek_char() == ';') read_char();
}

// ---- condition stack -----------------------------------------------------------------------------

bool push_condition(ExprNode* condition, int base, int structure_limit) {
  if (g_legacy.condition_top - base >= structure_limit ||
      g_legacy.condition_top >= kLegacyConditionStackMax) {
    report_here(kE003);
    free_tree(condition);
    return false;
  }
  g_legacy.conditions[g_legacy.condition_top++] = condition;
  return true;
}

void pop_conditions(int base) {
  while (g_legacy.condition_top > base) free_tree(g_legacy.conditions[--g_legacy.condition_top]);
}

// The guard of IF branch `k` (counting from 0 at `base`): NOT c0 AND ... AND NOT c(k-1) AND ck,
// or for the ELSE branch (`k` = the number of conditions) the AND of all negations, each ANDed
// with the outer guard. Null when the pool is exhausted.
ExprNode* if_guard(int base, int k, bool else_branch, const ExprNode* outer) {
  ExprNode* guard = nullptr;
  for (int i = 0; i < k; ++i) {
    if (!join_tree(&guard, negate_tree(copy_tree(g_legacy.conditions[base + i])), kExprAnd)) {
      return nullptr;
    }
  }
  if (!else_branch && !join_tree(&guard, copy_tree(g_legacy.conditions[base + k]), kExprAnd)) {
    return nullptr;
  }
  if (outer != nullptr && !join_tree(&guard, copy_tree(outer), kExprAnd)) return nullptr;
  return guard;
}

// ---- the equation list ---------------------------------------------------------------------------

EquationEntry& entry_for(int symbol) {
  if (g_legacy.entry_of[symbol] == 0) {
    EquationEntry& e = g_legacy.equations[g_legacy.equation_count++];
    e.symbol = symbol;
    e.set_tree = nullptr;
    e.clear_tree = nullptr;
    e.unminimised = g_legacy.nomin;
    g_legacy.entry_of[symbol] = g_legacy.equation_count;
  }
  return g_legacy.equations[g_legacy.entry_of[symbol] - 1];
}

// ORs `term` (consumed) into the set tree of the signal. 1 or kFatal.
int add_set_term(int symbol, ExprNode* term) {
  if (term == nullptr) return kFatal;
  EquationEntry& e = entry_for(symbol);
  return join_tree(&e.set_tree, term, kExprOr) ? 1 : kFatal;
}

// ANDs NOT `guard` (consumed) into the clear tree of the signal. 1 or kFatal.
int add_clear_term(int symbol, ExprNode* guard) {
  ExprNode* term = negate_tree(guard);
  if (term == nullptr) return kFatal;
  EquationEntry& e = entry_for(symbol);
  return join_tree(&e.clear_tree, term, kExprAnd) ? 1 : kFatal;
}

// The guard for one assignment: a copy, or the constant ONE for an unguarded one.
ExprNode* guard_copy(const ExprNode* guard) {
  if (guard == nullptr) return make_constant_leaf(kLeafOne, kE802);
  return copy_tree(guard);
}

// ---- constants -----------------------------------------------------------------------------------

// A constant of the right side: its binary digits without leading zeros.


// Bit of member j (0 the most significant) of a `width`-bit field holding the constant.
bool member_bit(const ConstantValue& c, int width, int j) {
  const int digit = j - (width - c.length);
  return digit >= 0 && c.digits[digit] == '1';
}

// ---- assignments ---------------------------------------------------------------------------------

int compile_branch(const ExprNode* guard, int kind);
int compile_if(const ExprNode* outer, int kind);
int compile_case(const ExprNode* outer, int kind);

// After a rejected right side that began at `right_side`: the statement is skipped up to and
// including its own ';'.
int reject_statement(const SourcePos& right_side) {
  if (pool_exhausted()) return kFatal;
  skip_statement_from(right_side);
  return 0;
}

bool is_timer_or_counter(int index) {
  const int cls = sym(index).cls;
  return cls == kClsTimer || cls == kClsCounter;
}

// `name := expression;` outside any structure: checked and written at once.
int compile_direct_assignment(int index) {
  const Symbol& s = sym(index);
  if (is_alias_group(index)) {
    if (!read_assignment_operator()) return 0;
    if (is_digit(peek_significant())) return assign_constant(index);
    report_here(kE152);
    skip_statement();
    return 0;
  }
  if (is_timer_or_counter(index)) {
    report_here(kE152);
    skip_statement();
    return 0;
  }
  if (s.cls == kClsExternal) {
    report_here(kE074);
    skip_statement();
    return 0;
  }
  if (!read_assignment_operator()) return 0;
  const SourcePos right_side = source_tell();
  ExprNode* tree = parse_expression();
  if (tree == nullptr) return reject_statement(right_side);
  check_statement_end();
  const int check = check_assignment(s.name, kAssignDirect, kCheckAssign);
  if (check != 0) {
    free_tree(tree);
    return check == kFatal ? kFatal : 0;
  }
  Symbol& target = sym(index);
  target.state = (target.state & ~kStateMask) | kStateAssigned;
  return write_equation(tree, target.name) == kFatal ? kFatal : 1;
}

// `group := constant;` inside a structure: every member receives the guard or NOT guard.
int branch_group_constant(int index, const ExprNode* guard, int kind) {
  const SourcePos right_side = source_tell();
  ConstantValue constant;
  if (!read_constant_value(&constant, kLegacyConstantWordMax)) {
    return reject_statement(right_side);
  }
  int members[kLegacyGroupMembersMax];
  const int width = group_members(index, members, kLegacyGroupMembersMax);
  if (!constant_fits(constant, width)) return reject_statement(right_side);
  check_statement_end();
  for (int j = 0; j < width; ++j) {
    const int check = check_assignment(sym(members[j]).name, kind, kCheckAssign);
    if (check == kFatal) return kFatal;
    if (check != 0) continue;
    ExprNode* term = guard_copy(guard);
    const int r = member_bit(constant, width, j) ? add_set_term(members[j], term)
                                                 : add_clear_term(members[j], term);
    if (r == kFatal) return kFatal;
  }
  return 1;
}

// `name := constant;` or `name := expression;` for a one-bit signal inside a structure.
int branch_signal_assignment(int index, const ExprNode* guard, int kind) {
  const SourcePos right_side = source_tell();
  if (is_digit(peek_significant())) {
    ConstantValue constant;
    if (!read_constant_value(&constant, kLegacyConstantWordMax)) {
    return reject_statement(right_side);
  }
    if (!constant_fits(constant, 1)) return reject_statement(right_side);
    check_statement_end();
    const int check = check_assignment(sym(index).name, kind, kCheckAssign);
    if (check != 0) return check == kFatal ? kFatal : 0;
    ExprNode* term = guard_copy(guard);
    return constant.length > 0 ? add_set_term(index, term) : add_clear_term(index, term);
  }
  ExprNode* tree = parse_expression();
  if (tree == nullptr) return reject_statement(right_side);
  check_statement_end();
  const int check = check_assignment(sym(index).name, kind, kCheckAssign);
  if (check != 0) {
    free_tree(tree);
    return check == kFatal ? kFatal : 0;
  }
  ExprNode* term = guard_copy(guard);
  if (term == nullptr) {
    free_tree(tree);
    return kFatal;
  }
  if (!join_tree(&term, tree, kExprAnd)) return kFatal;
  return add_set_term(index, term);
}

// One assignment of a branch, with the stream after the name.
int compile_branch_assignment(int index, const ExprNode* guard, int kind) {
  const int c = peek_significant();
  if (c == '.') {
    // Register conditions are properties of the macrocell, not of a branch.
    report_here(kE061);
    skip_statement();
    return 0;
  }
  if (c != ':' && c != '=') {
    report_here(kE061);
    skip_statement();
    return 0;
  }
  if (is_timer_or_counter(index) || sym(index).cls == kClsExternal) {
    report_here(is_timer_or_counter(index) ? kE152 : kE074);
    skip_statement();
    return 0;
  }
  if (!read_assignment_operator()) return 0;
  if (is_alias_group(index)) {
    if (is_digit(peek_significant())) return branch_group_constant(index, guard, kind);
    report_here(kE152);
    skip_statement();
    return 0;
  }
  return branch_signal_assignment(index, guard, kind);
}

// Words that end a branch.
bool ends_branch(const char* word) {
  static const char* const kEnds[] = {"ELSIF",    "ELSEIF",  "ELSE",        "END_IF",
                                      "ENDIF",    "END_CASE", "ENDCASE",    "END_PROGRAM",
                                      "ENDPROGRAM"};
  for (const char* end : kEnds) {
    if (std::strcmp(word, end) == 0) return true;
  }
  return false;
}

// A nested structure inside a branch. Answers the compiler's result.
int compile_nested(const char* word, const ExprNode* guard, int kind) {
  if (g_legacy.nesting >= kLegacyNestingMax) {
    report_here(kE003);
    skip_structure(std::strcmp(word, "IF") == 0 ? "END_IF" : "END_CASE");
    return 0;
  }
  ++g_legacy.nesting;
  const int r = std::strcmp(word, "IF") == 0 ? compile_if(guard, kind) : compile_case(guard, kind);
  --g_legacy.nesting;
  return r;
}

// The statements of one branch under `guard`, up to the first word that is no statement.
// 1, or kFatal.
int compile_branch(const ExprNode* guard, int kind) {
  char word[kWordSize];
  for (;;) {
    SourcePos before;
    const int r = read_statement_word(word, &before);
    if (r == kWordEof) return 1;
    if (r == kWordError) {
      // Reported by the reader (a word too long or malformed): the statement is lost.
      skip_statement();
      continue;
    }
    if (r != kWordRead) {
      source_seek(before);
      return 1;
    }
    if (std::strcmp(word, "IF") == 0 || std::strcmp(word, "CASE") == 0) {
      if (compile_nested(word, guard, kind) == kFatal) return kFatal;
      continue;
    }
    const int index = find_variable(word);
    if (index == 0) {
      if (ends_branch(word) || !(peek_significant() == ':' || peek_significant() == '.')) {
        source_seek(before);
        return 1;
      }
      report_name(kE015, word);
      skip_statement();
      continue;
    }
    if (compile_branch_assignment(index, guard, kind) == kFatal) return kFatal;
  }
}

// ---- IF ------------------------------------------------------------------------------------------

// Reads THEN; E031 when another word stands there.
bool read_then() {
  char word[kWordSize];
  SourcePos before;
  if (read_statement_word(word, &before) == kWordRead && std::strcmp(word, "THEN") == 0) {
    return true;
  }
  report_here(kE031);
  return false;
}

// Reads the condition of IF or ELSIF and records it. 1, 0 (structure skipped) or kFatal.
int read_if_condition(int base) {
  ExprNode* condition = parse_expression();
  if (condition == nullptr) {
    if (pool_exhausted()) return kFatal;
    skip_structure("END_IF");
    return kStructureFailed;
  }
  if (!push_condition(condition, base, kLegacyConditionsMax)) {
    skip_structure("END_IF");
    return kStructureFailed;
  }
  if (!read_then()) {
    skip_structure("END_IF");
    return kStructureFailed;
  }
  return 1;
}

// One branch of the IF structure: its guard, then its statements. 1 or kFatal.
int compile_if_branch(int base, int k, bool else_branch, const ExprNode* outer, int kind) {
  ExprNode* guard = if_guard(base, k, else_branch, outer);
  if (guard == nullptr) return kFatal;
  const int r = compile_branch(guard, kind);
  free_tree(guard);
  return r;
}

// IF cond THEN branch { ELSIF cond THEN branch } [ ELSE branch ] END_IF ;
int compile_if_structure(const ExprNode* outer, int kind, int base) {
  int r = read_if_condition(base);
  if (r != 1) return r;
  if (compile_if_branch(base, 0, false, outer, kind) == kFatal) return kFatal;
  char word[kWordSize];
  bool else_seen = false;
  for (;;) {
    SourcePos before;
    const int w = read_statement_word(word, &before);
    const bool elsif = w == kWordRead && (std::strcmp(word, "ELSIF") == 0 ||
                                          std::strcmp(word, "ELSEIF") == 0);
    if (elsif && !else_seen) {
      if (std::strcmp(word, "ELSEIF") == 0) report_here(kW021);
      r = read_if_condition(base);
      if (r != 1) return r;
      const int k = g_legacy.condition_top - base - 1;
      if (compile_if_branch(base, k, false, outer, kind) == kFatal) return kFatal;
      continue;
    }
    if (w == kWordRead && std::strcmp(word, "ELSE") == 0 && !else_seen) {
      else_seen = true;
      const int k = g_legacy.condition_top - base;
      if (compile_if_branch(base, k, true, outer, kind) == kFatal) return kFatal;
      continue;
    }
    if (w == kWordRead && (std::strcmp(word, "END_IF") == 0 || std::strcmp(word, "ENDIF") == 0)) {
      if (std::strcmp(word, "ENDIF") == 0) report_here(kW022);
      check_statement_end();
      return 1;
    }
    if (w != kWordEof) source_seek(before);
    report_here(kE032);
    return kStructureFailed;
  }
}

int compile_if(const ExprNode* outer, int kind) {
  const int base = g_legacy.condition_top;
  const int r = compile_if_structure(outer, kind == kAssignCase ? kAssignCase : kAssignIf, base);
  pop_conditions(base);
  return r;
}

// ---- CASE ----------------------------------------------------------------------------------------

struct CaseSelector {
  int group;           // symbol index of a group or bit-array selector, 0 otherwise
  ExprNode* tree;      // the one-bit selector or expression, when `group` is 0
  long long values;    // number of possible selector values
};

bool is_multi_bit(int index) {
  return is_alias_group(index) || type_code(sym(index)) == kTypeBitArray;
}

// The selector after CASE. 1, 0 (structure skipped) or kFatal.
int read_selector(CaseSelector* selector) {
  char word[kWordSize];
  SourcePos before;
  const int r = read_statement_word(word, &before);
  const int index = r == kWordRead ? find_variable(word) : 0;
  if (index == 0) {
    if (r == kWordRead) report_name(kE110, word);
    skip_structure("END_CASE");
    return kStructureFailed;
  }
  if (is_multi_bit(index)) {
    int members[kLegacyGroupMembersMax];
    const int width = group_members(index, members, kLegacyGroupMembersMax);
    selector->group = index;
    selector->values = 1LL << width;
    return 1;
  }
  source_seek(before);
  selector->tree = parse_expression();
  if (selector->tree == nullptr) {
    if (pool_exhausted()) return kFatal;
    skip_structure("END_CASE");
    return kStructureFailed;
  }
  selector->values = kOneBitValues;
  return 1;
}

// One label: the selector compared with the constant at the stream. Null after a message.
ExprNode* read_label(const CaseSelector& selector) {
  if (selector.group != 0) return expand_comparison(selector.group, nullptr, kRelEqual);
  ExprNode* operand = copy_tree(selector.tree);
  if (operand == nullptr) return nullptr;
  return expand_comparison(0, operand, kRelEqual);
}

// The labels of one branch up to ':'; their OR into `condition`. 1, 0 (structure skipped) or
// kFatal.
int read_labels(const CaseSelector& selector, int base, ExprNode** condition) {
  for (;;) {
    ExprNode* label = read_label(selector);
    if (label == nullptr) {
      if (pool_exhausted()) return kFatal;
      skip_structure("END_CASE");
      return kStructureFailed;
    }
    bool repeated = false;
    for (int i = base; i < g_legacy.condition_top && !repeated; ++i) {
      repeated = trees_equal(g_legacy.conditions[i], label) == 1;
    }
    if (repeated) {
      report_here(kE083);
      free_tree(label);
    } else {
      ExprNode* copy = copy_tree(label);
      if (copy == nullptr) {
        free_tree(label);
        return kFatal;
      }
      if (!push_condition(label, base, kLegacyLabelsMax)) {
        free_tree(copy);
        skip_structure("END_CASE");
        return kStructureFailed;
      }
      if (!join_tree(condition, copy, kExprOr)) return kFatal;
    }
    const int c = skip_white_space();
    if (c == ',') continue;
    if (c == ':' && peek_char() != '=') return 1;
    if (c != kEof) unread_char();
    if (is_digit(c)) {
      report_here(kW051);
      continue;
    }
    report_here(kE026);
    return 1;
  }
}

// The guard of the ELSE branch: NOT (OR of every label condition), with the outer guard; with no
// label before it, the outer guard alone, or TRUE. Null when the pool is exhausted.
ExprNode* else_guard(int base, const ExprNode* outer) {
  if (g_legacy.condition_top == base) {
    return outer != nullptr ? copy_tree(outer) : make_constant_leaf(kLeafOne, kE802);
  }
  ExprNode* any = nullptr;
  for (int i = base; i < g_legacy.condition_top; ++i) {
    if (!join_tree(&any, copy_tree(g_legacy.conditions[i]), kExprOr)) return nullptr;
  }
  ExprNode* guard = negate_tree(any);
  if (guard == nullptr) return nullptr;
  if (outer != nullptr && !join_tree(&guard, copy_tree(outer), kExprAnd)) return nullptr;
  return guard;
}

// The branches of the CASE structure after OF.
int compile_case_branches(const CaseSelector& selector, const ExprNode* outer, int base) {
  char word[kWordSize];
  for (;;) {
    const int c = peek_significant();
    if (is_digit(c)) {
      ExprNode* condition = nullptr;
      const int r = read_labels(selector, base, &condition);
      if (r != 1) {
        free_tree(condition);
        return r;
      }
      // A branch whose labels were all repeats compiles under FALSE.
      ExprNode* guard = condition != nullptr ? condition : make_constant_leaf(kLeafZero, kE802);
      if (guard == nullptr) return kFatal;
      if (outer != nullptr && !join_tree(&guard, copy_tree(outer), kExprAnd)) return kFatal;
      const int b = compile_branch(guard, kAssignCase);
      free_tree(guard);
      if (b == kFatal) return kFatal;
      continue;
    }
    SourcePos before;
    const int w = read_statement_word(word, &before);
    if (w == kWordRead && std::strcmp(word, "ELSE") == 0) {
      if (g_legacy.condition_top - base >= selector.values) {
        report_here(kE081);
        skip_structure("END_CASE");
        return kStructureFailed;
      }
      ExprNode* guard = else_guard(base, outer);
      if (guard == nullptr) return kFatal;
      const int b = compile_branch(guard, kAssignCase);
      free_tree(guard);
      if (b == kFatal) return kFatal;
      continue;
    }
    if (w == kWordRead && (std::strcmp(word, "END_CASE") == 0 ||
                           std::strcmp(word, "ENDCASE") == 0)) {
      if (std::strcmp(word, "ENDCASE") == 0) report_here(kW023);
      check_statement_end();
      return 1;
    }
    if (w == kWordRead && selector.group == 0 && !ends_branch(word) &&
        peek_significant() == ':') {
      // A label that is no constant.
      report_here(kE082);
      skip_structure("END_CASE");
      return kStructureFailed;
    }
    // A word the reader refused has been reported already: its statement is passed over, as
    // reading the word again would report it twice.
    if (w == kWordError) {
      skip_statement();
    } else if (w != kWordEof) {
      source_seek(before);
    }
    report_here(kE034);
    return kStructureFailed;
  }
}

int compile_case(const ExprNode* outer, int /*kind*/) {
  CaseSelector selector{};
  int r = read_selector(&selector);
  if (r != 1) return r;
  char word[kWordSize];
  SourcePos before;
  if (read_statement_word(word, &before) != kWordRead || std::strcmp(word, "OF") != 0) {
    report_here(kE033);
    free_tree(selector.tree);
    skip_structure("END_CASE");
    return kStructureFailed;
  }
  const int base = g_legacy.condition_top;
  r = compile_case_branches(selector, outer, base);
  pop_conditions(base);
  free_tree(selector.tree);
  return r;
}

// ---- statements ----------------------------------------------------------------------------------

// The end of a #NOMIN block, also in the spelling of the keyword table.
bool is_end_nomin(const char* word) {
  return std::strcmp(word, "#ENDNOMIN") == 0 || std::strcmp(word, "#END_NOMIN") == 0;
}

// After a statement: #ENDNOMIN switches minimisation on again.
void read_end_nomin() {
  char word[kWordSize];
  const SourcePos before = source_tell();
  if (read_keyword_quietly(word, sizeof word) && is_end_nomin(word)) {
    g_legacy.nomin = false;
    set_minimisation(true);
    return;
  }
  source_seek(before);
}

// The statement after its first word.
int compile_statement_word(const char* word) {
  if (std::strcmp(word, "IF") == 0) return compile_nested(word, nullptr, kAssignIf);
  if (std::strcmp(word, "CASE") == 0) return compile_nested(word, nullptr, kAssignCase);
  if (is_end_nomin(word)) {
    g_legacy.nomin = false;
    set_minimisation(true);
    return 1;
  }
  const int index = find_variable(word);
  if (index == 0) {
    // No declared variable: the statement is lost, so it must be reported.
    report_name(kE015, word);
    skip_statement();
    return 0;
  }
  const int c = skip_white_space();
  if (c == '.') return compile_extension(index);
  if (c != kEof) unread_char();
  if (c == ':' || c == '=') return compile_direct_assignment(index);
  report_here(kE061);
  skip_statement();
  return 0;
}

}  // namespace

bool read_keyword_quietly(char* buf, int size) {
  int c = skip_white_space();
  if (!starts_word(c)) {
    if (c != kEof) unread_char();
    return false;
  }
  int length = 0;
  while (c != kEof && (starts_word(c) || is_digit(c))) {
    if (length + 1 >= size) return false;  // longer than any keyword
    buf[length++] = static_cast<char>(c);
    c = read_char();
  }
  if (c != kEof) unread_char();
  buf[length] = '\0';
  return true;
}

int compile_legacy_statement() {
  char word[kWordSize];
  SourcePos before;
  int r = read_statement_word(word, &before);
  if (r == kWordRead && std::strcmp(word, "#NOMIN") == 0) {
    g_legacy.nomin = true;
    set_minimisation(false);
    r = read_statement_word(word, &before);
  }
  if (r == kWordEof) return 0;
  if (r == kNoWord) r = read_word(word, kWordSize, kLegacyStatementWordMax, kWordNames);
  if (r != kWordRead) {
    skip_statement();
    return 0;
  }
  const int result = compile_statement_word(word);
  if (result == kFatal || (result == 0 && pool_exhausted())) return kFatal;
  read_end_nomin();
  return result;
}

}  // namespace lumo
