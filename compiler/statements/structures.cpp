// IF / ELSIF / ELSE / END_IF and CASE / labels / ELSE / END_CASE: the nesting levels, the
// structure nodes, and at the end of a structure which variables every alternative assigns.
//
// if-structure   := IF condition THEN body { ELSIF condition THEN body } [ ELSE body ] END_IF
// case-structure := CASE selector OF { label-list ':' body } [ ELSE body ] END_CASE
// label-list     := constant { ',' constant }
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "statements/statements_internal.h"
#include "units/units.h"

namespace lumo {

namespace {

constexpr int kOpeningLevelMax = kNestingLevels - 2;  // a structure opens at most from level 18
constexpr int kGroupLabelBitsMax = 62;

Level* current_level() {
  return &g_stmt.levels[g_stmt.level];
}

// ---- completeness ---------------------------------------------------------------------------

// Counts, for every variable of the closing alternative, whether the alternative assigns it
// completely; the variables become candidates of the structure.
void close_alternative(Level* level, bool counted) {
  for (int i = level->list_begin; i < g_stmt.branch_top; ++i) {
    const int v = g_stmt.branch_list[i];
    int slot = g_stmt.candidate_slot[v];
    const bool own = slot >= level->candidate_begin && slot < g_stmt.candidate_top &&
                     g_stmt.candidates[slot] == v;
    if (!own) {
      if (g_stmt.candidate_top >= kBranchListMax) continue;
      const int fresh = g_stmt.candidate_top++;
      g_stmt.candidates[fresh] = v;
      g_stmt.candidate_count[fresh] = 0;
      g_stmt.candidate_prev[fresh] = slot;
      g_stmt.candidate_slot[v] = fresh;
      slot = fresh;
    }
    if (g_stmt.branch_complete[i]) g_stmt.candidate_count[slot]++;
  }
  if (counted || g_stmt.branch_top > level->list_begin) level->alternatives++;
  g_stmt.branch_top = level->list_begin;
}

// Drops the candidates of a closed structure; each variable gets back its entry of the
// enclosing structure.
void drop_candidates(int begin) {
  for (int i = g_stmt.candidate_top - 1; i >= begin; --i) {
    g_stmt.candidate_slot[g_stmt.candidates[i]] = g_stmt.candidate_prev[i];
  }
  g_stmt.candidate_top = begin;
}

// ---- the tree walk of a finished structure ------------------------------------------------------

void gather_sequence_tree(const StmtNode* n);

// Gathers the operands of every condition, selector and right side of a structure.
void gather_node(const StmtNode* n) {
  gather_operands(n->value);
  gather_operands(n->condition);
  if (n->kind == kNodeBranch) {
    gather_sequence_tree(n->child);
    for (const StmtNode* alt = n->alternative; alt != nullptr; alt = alt->alternative) {
      gather_operands(alt->condition);
      gather_sequence_tree(alt->child);
    }
  } else if (n->kind == kNodeCase) {
    gather_sequence_tree(n->child);
    gather_sequence_tree(n->alternative);
  }
}

void gather_sequence_tree(const StmtNode* n) {
  for (; n != nullptr; n = n->next) gather_node(n);
}

// The end of a top-level structure: its list of assigned variables, the final states, the chain
// nodes and the assignment arrays.
int finish_top_level(StmtNode* root, int begin, int end) {
  const int count = end - begin;
  if (count == 0) return 1;
  void* p = area_alloc(static_cast<long>(sizeof(int)) * count);
  if (p == nullptr) return kFatal;
  int* list = static_cast<int*>(p);
  std::memcpy(list, g_stmt.candidates + begin, sizeof(int) * static_cast<size_t>(count));
  std::sort(list, list + count);
  root->assigned = list;
  root->assigned_count = count;
  const bool program = (compile_mode() & kModeByteMask) == kModeProgram;
  if (!program) {
    VarNode* v = new_chain_node(root->line);
    if (v == nullptr) return kFatal;
    v->variable = list[0];
    v->child = root;
    std::snprintf(v->name, sizeof v->name, "%.*s", kChainNameSize - 1, sym(list[0]).name);
    SymbolContext& context = g_sym.current;
    if (context.chain_tail != nullptr) {
      context.chain_tail->unit_chain = v;
      context.chain_tail->next = v;
    } else {
      context.chain_head = v;
    }
    context.chain_tail = v;
    gather_node(root);
    record_gathered(list[0]);
    clear_gathered();
    return 1;
  }
  gather_node(root);
  for (int i = 0; i < count; ++i) {
    if (StmtNode* chain = chain_node_of(list[i])) chain->child = root;
    record_gathered(list[i]);
  }
  clear_gathered();
  return 1;
}

// Closes the level of a structure. Its variables that every alternative assigns completely are
// complete in the enclosing alternative (or, at the top, get state 1).
int close_structure() {
  Level* level = current_level();
  close_alternative(level, true);
  const int begin = level->candidate_begin;
  const int end = g_stmt.candidate_top;
  StmtNode* structure = level->structure;
  g_stmt.level--;
  if (g_stmt.level > 0) {
    for (int i = begin; i < end; ++i) {
      note_assigned(g_stmt.candidates[i],
                    level->has_else && g_stmt.candidate_count[i] == level->alternatives);
    }
    drop_candidates(begin);
    return 1;
  }
  for (int i = begin; i < end; ++i) {
    if (level->has_else && g_stmt.candidate_count[i] == level->alternatives) {
      Symbol& s = sym(g_stmt.candidates[i]);
      s.state = (s.state & ~kStateBits) | kStateComplete;
    }
  }
  const int r = finish_top_level(structure, begin, end);
  drop_candidates(begin);
  g_stmt.root = nullptr;
  return r;
}

// ---- levels ------------------------------------------------------------------------------------

// Clears a level for a new structure; its label set is only emptied (it is large).
void clear_level(Level* level) {
  level->structure = nullptr;
  level->last_alternative = nullptr;
  level->tail = nullptr;
  level->label_kind = 0;
  level->label_min = 0;
  level->label_max = 0;
  level->labels_allowed = false;
  level->warned_full = false;
  level->branch = 0;
  level->alternatives = 0;
  level->has_else = false;
  level->list_begin = g_stmt.branch_top;
}

// Opens the level of a new structure around `node` (E003 when nested too deep or, at the top,
// when the structure counter is exhausted). The node is the appended statement node inside a
// structure, or a new root at level 0. Null after a reported error.
StmtNode* open_structure_node(int kind, int node_kind, int line) {
  if (g_stmt.level > kOpeningLevelMax) {
    report_at(kE003, line);
    return nullptr;
  }
  StmtNode* node = nullptr;
  if (g_stmt.level == 0) {
    if (g_stmt.structure_number >= kStructureNumberMax) {
      report_at(kE003, line);
      return nullptr;
    }
    node = new_node(node_kind, line);
    if (node == nullptr) return nullptr;
    g_stmt.structure_number++;
    g_stmt.root = node;
  } else {
    node = current_level()->tail;
    node->kind = node_kind;
  }
  const int inherited = current_level()->selector_class;
  Level* level = &g_stmt.levels[++g_stmt.level];
  clear_level(level);
  level->kind = kind;
  level->structure = node;
  level->last_alternative = node;
  level->selector_class = inherited;
  level->structure_serial = ++g_stmt.structure_serials;
  level->candidate_begin = g_stmt.candidate_top;
  case_labels_clear(&level->labels);
  return node;
}

StmtNode* new_body(StmtNode* owner, int line) {
  StmtNode* body = new_node(kNodePlain, line);
  if (body == nullptr) return nullptr;
  owner->child = body;
  body->parent = owner;
  return body;
}

// Attaches a compiled condition or selector to `node`. False when memory ran out.
bool attach_condition(StmtNode* node, const ExprResult& e) {
  node->condition = keep_sequence(expression_sequence(), e.entries);
  if (node->condition == nullptr) return false;
  node->sequence_number = ++g_stmt.sequence_counter;
  return true;
}

int compile_condition_text(int form, int line, ExprResult* e) {
  if (read_statement_text(form, g_stmt.text, sizeof g_stmt.text) != 1) return 0;
  const int kind = form == kFormCondition ? kExprCondition : kExprSelector;
  const int target = form == kFormCondition ? kTargetCondition : kTargetSelector;
  return compile_expression(kind, line, target, g_stmt.text, e);
}

// The range of the labels of a selector.
void set_label_range(Level* level, const ExprResult& e) {
  level->labels_allowed = true;
  if (e.selector_class == kSelectorBit) {
    level->label_min = 0;
    level->label_max = 1;
    return;
  }
  if (e.selector_class == kSelectorGroup) {
    const int width = std::min(static_cast<int>(sym(e.single_variable).width), kGroupLabelBitsMax);
    level->label_min = 0;
    level->label_max = (int64_t{1} << width) - 1;
    return;
  }
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code == e.type_code) {
      level->label_min = row.min_value;
      level->label_max = row.max_value;
      return;
    }
  }
  level->label_min = INT32_MIN;
  level->label_max = INT32_MAX;
}

// The body of the alternative `owner` with its condition `e`: the level's statements go below it
// from now on. 1, or kFatal.
int begin_guarded_body(Level* level, StmtNode* owner, const ExprResult& e, int line) {
  StmtNode* body = new_body(owner, line);
  if (body == nullptr || !attach_condition(owner, e)) return kFatal;
  body->selector_class = level->selector_class;
  level->tail = body;
  open_alternative(level);
  return 1;
}

// A further alternative of an IF (ELSIF, ELSE) after its last one. Null after E802.
StmtNode* append_if_alternative(Level* level, int line) {
  StmtNode* alt = new_node(kNodeBranch, line);
  if (alt == nullptr) return nullptr;
  level->last_alternative->alternative = alt;
  alt->alternative_of = level->last_alternative;
  level->last_alternative = alt;
  alt->selector_class = level->selector_class;
  return alt;
}

}  // namespace

void open_alternative(Level* level) {
  level->branch = ++g_stmt.branch_counter;
  level->list_begin = g_stmt.branch_top;
}

void note_assigned(int variable, bool complete) {
  if (g_stmt.level == 0 || g_stmt.branch_top >= kBranchListMax) return;
  g_stmt.branch_list[g_stmt.branch_top] = variable;
  g_stmt.branch_complete[g_stmt.branch_top] = complete ? 1 : 0;
  g_stmt.branch_top++;
  g_stmt.branch_of[variable] = current_level()->branch;
}

bool assigned_in_open_branch(int variable) {
  const int branch = g_stmt.branch_of[variable];
  if (branch == 0) return false;
  for (int k = 1; k <= g_stmt.level; ++k) {
    if (g_stmt.levels[k].branch == branch) return true;
  }
  return false;
}

// IF condition THEN
int compile_if(int line) {
  ExprResult e{};
  // A refused IF opens no level: the failed statement ends the scan.
  if (compile_condition_text(kFormCondition, line, &e) == 0) return 0;
  StmtNode* node = open_structure_node(kLevelIf, kNodeBranch, line);
  if (node == nullptr) return g_stmt.node_count >= kStatementNodesMax ? kFatal : 0;
  Level* level = current_level();
  level->label_kind = e.kind_word;
  level->selector_class = kSelectorCondition;  // the nodes below an IF
  return begin_guarded_body(level, node, e, line);
}

// ELSIF condition THEN
int compile_elsif(int line) {
  Level* level = current_level();
  if (level->kind != kLevelIf) return report_at(kE035, line), 0;
  ExprResult e{};
  if (compile_condition_text(kFormCondition, line, &e) == 0) return 0;
  close_alternative(level, true);
  StmtNode* alt = append_if_alternative(level, line);
  if (alt == nullptr) return kFatal;
  return begin_guarded_body(level, alt, e, line);
}

// ELSE
int compile_else(int line) {
  Level* level = current_level();
  if (level->kind == kLevelIf) {
    close_alternative(level, true);
    StmtNode* alt = append_if_alternative(level, line);
    if (alt == nullptr) return kFatal;
    StmtNode* body = new_body(alt, line);
    if (body == nullptr) return kFatal;
    body->selector_class = level->selector_class;
    level->tail = body;
    level->kind = kLevelIfElse;
  } else if (level->kind == kLevelCase || level->kind == kLevelCaseLabel) {
    close_alternative(level, level->kind == kLevelCaseLabel);
    StmtNode* alt = new_node(kNodePlain, line);
    if (alt == nullptr) return kFatal;
    StmtNode* case_node = level->structure;
    case_node->alternative = alt;
    alt->alternative_of = case_node;
    // An IF that ends the last branch keeps its own ELSIF / ELSE chain.
    if (level->tail->kind != kNodeBranch) level->tail->alternative = alt;
    alt->selector_class = level->selector_class;
    level->tail = alt;
    level->kind = kLevelCaseElse;
  } else {
    return report_at(kE036, line), 0;
  }
  level->has_else = true;
  open_alternative(level);
  return 1;
}

// END_IF
int compile_end_if(int line) {
  const int kind = current_level()->kind;
  if (g_stmt.level == 0 || (kind != kLevelIf && kind != kLevelIfElse)) {
    return report_at(kE037, line), 0;
  }
  return close_structure();
}

// CASE selector OF
int compile_case(int line) {
  ExprResult e{};
  // A refused CASE opens no level.
  if (compile_condition_text(kFormSelector, line, &e) == 0) return 0;
  StmtNode* node = open_structure_node(kLevelCase, kNodeCase, line);
  if (node == nullptr) return g_stmt.node_count >= kStatementNodesMax ? kFatal : 0;
  Level* level = current_level();
  level->label_kind = e.kind_word;
  node->selector_class = e.selector_class;
  level->selector_class = e.selector_class;
  set_label_range(level, e);
  return begin_guarded_body(level, node, e, line);
}

// END_CASE
int compile_end_case(int line) {
  const int kind = current_level()->kind;
  if (g_stmt.level == 0 ||
      (kind != kLevelCase && kind != kLevelCaseLabel && kind != kLevelCaseElse)) {
    return report_at(kE038, line), 0;
  }
  const int r = close_structure();
  if (r != 1 || g_stmt.level == 0) return r;
  StmtNode* after = new_node(kNodePlain, line);
  if (after == nullptr) return kFatal;
  append_node(current_level(), after);
  return 1;
}

// label-list ':' — the values start a new branch of the CASE of the current level.
int compile_label(const char* list, int line) {
  Level* level = current_level();
  if (g_stmt.level == 0 || (level->kind != kLevelCase && level->kind != kLevelCaseLabel)) {
    return report_at(kE039, line), 0;
  }
  // A faulty value is reported and left out; the branch still begins, so that its statements
  // are not taken for the previous branch's.
  int64_t values[kLabelListMax];
  int count = 0;
  int result = 1;
  for (const char* p = list; *p != '\0' && count < kLabelListMax;) {
    Constant c{};
    const int end = read_constant(p, &c);
    const bool constant = end == kConstComplete || end == kConstList;
    if (!constant ||
        (level->labels_allowed && (c.value < level->label_min || c.value > level->label_max))) {
      if (result != 0) report_at(kE142, line);
      result = 0;
    } else {
      values[count++] = c.value;
    }
    const char* comma = std::strchr(p, ',');
    if (comma == nullptr) break;
    p = comma + 1;
  }
  close_alternative(level, level->kind == kLevelCaseLabel);
  StmtNode* node = level->tail;
  if (node->variable >= 0 || node->label_count > 0 || node->child != nullptr ||
      node->kind != kNodePlain || node == level->structure) {
    node = new_node(kNodePlain, line);
    if (node == nullptr) return kFatal;
    append_node(level, node);
  }
  CaseLabelEntry entry{};
  for (int i = 0; i < count; ++i) {
    const int r = case_label_register(&level->labels, &entry, values[i]);
    if (r == kLabelEntryFull) {
      report_at(kW081, line);
      break;
    }
    if (r < 0) result = 0;
    if (r == kE998) break;
  }
  if (entry.count > 0) {
    node->labels =
        static_cast<int64_t*>(area_alloc(static_cast<long>(sizeof(int64_t)) * entry.count));
    if (node->labels == nullptr) return kFatal;
    std::memcpy(node->labels, entry.values, sizeof(int64_t) * static_cast<size_t>(entry.count));
  }
  node->label_count = entry.count;
  node->label_flags = kEntryConstant | level->label_kind;
  StmtNode* after = new_node(kNodePlain, line);
  if (after == nullptr) return kFatal;
  append_node(level, after);
  level->kind = kLevelCaseLabel;
  open_alternative(level);
  return result;
}

int open_structure() {
  if (g_stmt.level == 0) return kNoneOpen;
  const int kind = g_stmt.levels[1].kind;
  return kind == kLevelIf || kind == kLevelIfElse ? kIfOpen : kCaseOpen;
}

}  // namespace lumo
