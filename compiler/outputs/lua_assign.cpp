// The assignment of one variable in the simulation code: a plain assignment with its
// constructor, or the top-level IF or CASE structure that assigns it, written again for that
// variable alone.
#include "core/symbols.h"
#include "outputs/lua.h"
#include "outputs/lua_text.h"
#include "reader/operators.h"
#include "statements/calls.h"

namespace lumo {

namespace {

const Symbol& record(int index) { return g_lua.table->records[index]; }
const char* name_of(int index) { return g_lua.current[index]; }

bool assigns(const StmtNode* n, int variable) {
  return n->kind == kNodePlain && n->variable == variable && n->value != nullptr;
}

bool sequence_contains(const StmtNode* n, int variable);

bool structure_contains(const StmtNode* n, int variable) {
  if (n->kind == kNodeBranch) {
    for (const StmtNode* alt = n; alt != nullptr; alt = alt->alternative) {
      if (sequence_contains(alt->child, variable)) return true;
    }
    return false;
  }
  if (n->kind == kNodeCase) {
    return sequence_contains(n->child, variable) || sequence_contains(n->alternative, variable);
  }
  return false;
}

bool sequence_contains(const StmtNode* n, int variable) {
  for (; n != nullptr; n = n->next) {
    if (assigns(n, variable) || structure_contains(n, variable)) return true;
  }
  return false;
}

void write_structure(OutText& f, const StmtNode* n, int variable, int depth);
void write_plain(OutText& f, int variable, const SeqEntry* value, int depth);

// One node of a branch body: the variable's assignment (without constructor) or a nested
// structure that assigns it. True when it wrote something.
bool write_branch_node(OutText& f, const StmtNode* n, int variable, int depth) {
  if (assigns(n, variable)) {
    // A function's locals are no signals, which the simulator reduces to their type: there the
    // constructor is written in branches too.
    if (g_lua.current == g_lua.locals) {
      write_plain(f, variable, n->value, depth);
      return true;
    }
    write_indent(f, depth);
    out_put(f, name_of(variable));
    out_put(f, " = ");
    const Symbol& s = record(variable);
    write_value_of(f, n->value, type_code(s), s.width);
    out_char(f, '\n');
    return true;
  }
  if (structure_contains(n, variable)) {
    write_structure(f, n, variable, depth);
    return true;
  }
  return false;
}

// The body of one alternative, from `n` up to `stop` (null: the end of the sequence), at
// `depth` + 1; an alternative that gives the variable nothing keeps its value.
void write_body(OutText& f, const StmtNode* n, const StmtNode* stop, int variable, int depth) {
  bool wrote = false;
  for (; n != nullptr && n != stop; n = n->next) {
    if (write_branch_node(f, n, variable, depth + 1)) wrote = true;
  }
  if (!wrote) {
    write_indent(f, depth);
    out_put(f, name_of(variable));
    out_put(f, " = ");
    out_line(f, name_of(variable));
  }
}

void write_if(OutText& f, const StmtNode* n, int variable, int depth) {
  write_indent(f, depth);
  out_put(f, "if ");
  write_expression(f, n->condition);
  out_put(f, " then\n");
  write_body(f, n->child, nullptr, variable, depth);
  for (const StmtNode* alt = n->alternative; alt != nullptr; alt = alt->alternative) {
    write_indent(f, depth);
    if (alt->condition != nullptr) {
      out_put(f, "elseif ");
      write_expression(f, alt->condition);
      out_put(f, " then\n");
    } else {
      out_put(f, "else\n");
    }
    write_body(f, alt->child, nullptr, variable, depth);
  }
  write_indent(f, depth);
  out_put(f, "end\n");
}

bool is_bracket_or_marker(const SeqEntry& e) {
  return (e.flags & kEntryOperator) != 0 &&
         (e.code == kOpStartMarker || e.code == kOpOpen || e.code == kOpClose);
}

// The variable that a selector consists of alone (within parentheses), or -1.
int single_variable(const SeqEntry* seq) {
  int variable = -1;
  for (int i = 0; seq != nullptr && (seq[i].code != 0 || seq[i].flags != 0); ++i) {
    if (is_bracket_or_marker(seq[i])) continue;
    if ((seq[i].flags & kEntryVariable) == 0 || (seq[i].flags & kEntryFunction) != 0 ||
        variable >= 0) {
      return -1;
    }
    variable = seq[i].code;
  }
  return variable;
}

// "if( S == int( 1 ) ) or ( S == int( 2 )) then" for a branch with the labels 1 and 2. The labels
// are values of the selector's type: of the variable's own type when the selector is one
// variable (a BIT_ARRAY selector takes "bit_array( 10, 4 )"), else of the selector's value kind.
void write_label_test(OutText& f, const StmtNode* selector, const StmtNode* branch, bool first,
                      int depth) {
  write_indent(f, depth);
  out_put(f, first ? "if( " : "elseif( ");
  int width = 0;
  int type = value_kind_type(branch->label_flags, &width);
  const int variable = single_variable(selector->condition);
  if (variable >= 0 && lua_constructor(type_code(record(variable))) != nullptr) {
    type = type_code(record(variable));
    width = record(variable).width;
  }
  for (int i = 0; i < branch->label_count; ++i) {
    if (i > 0) out_put(f, " ) or ( ");
    write_expression(f, selector->condition);
    out_put(f, " == ");
    write_value(f, type, width, branch->labels[i]);
  }
  out_put(f, ") then\n");
}

void write_case(OutText& f, const StmtNode* n, int variable, int depth) {
  bool first = true;
  for (const StmtNode* b = n->child; b != nullptr; b = b->next) {
    if (b->label_count <= 0) continue;
    const StmtNode* stop = b->next;
    while (stop != nullptr && stop->label_count <= 0) stop = stop->next;
    write_label_test(f, n, b, first, depth);
    write_body(f, b, stop, variable, depth);
    first = false;
  }
  if (first) {
    // Only an ELSE: its statements stand alone.
    if (n->alternative != nullptr) write_body(f, n->alternative, nullptr, variable, depth - 1);
    return;
  }
  if (n->alternative != nullptr) {
    write_indent(f, depth);
    out_put(f, "else\n");
    write_body(f, n->alternative, nullptr, variable, depth);
  }
  write_indent(f, depth);
  out_put(f, "end\n");
}

void write_structure(OutText& f, const StmtNode* n, int variable, int depth) {
  if (n->kind == kNodeBranch) write_if(f, n, variable, depth);
  else if (n->kind == kNodeCase) write_case(f, n, variable, depth);
}

void write_plain(OutText& f, int variable, const SeqEntry* value, int depth) {
  const Symbol& s = record(variable);
  const int type = type_code(s);
  const char* ctor = lua_constructor(type);
  write_indent(f, depth);
  out_put(f, name_of(variable));
  out_put(f, " = ");
  if (ctor == nullptr || !reads_variable(value)) {
    write_value_of(f, value, type, s.width);
  } else {
    out_put(f, ctor);
    out_put(f, "( ");
    write_expression(f, value);
    if (type == kTypeBitArray) {
      out_put(f, ", ");
      out_number(f, s.width);
    }
    out_put(f, " )");
  }
  out_char(f, '\n');
}

}  // namespace

void write_assignment(OutText& f, int variable, const StmtNode* node, int depth) {
  if (node == nullptr || type_code(record(variable)) == kTypeFbInstance) return;
  const StmtNode* root = node->child;
  if (root != nullptr && (root->kind == kNodeBranch || root->kind == kNodeCase)) {
    write_structure(f, root, variable, depth);
    return;
  }
  if (node->value != nullptr) write_plain(f, variable, node->value, depth);
}

}  // namespace lumo
