// Assignments: the left side and its writability, the right side against it, and the
// assignment states that enforce single assignment.
//
// assignment := name ':=' expression ';'
// A qualified left side (name '.' member) and the value of a timer or counter are configuration
// statements, stepped over here.
#include <cstring>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "statements/config.h"
#include "statements/statements_internal.h"
#include "synthesis/registers.h"

namespace lumo {

namespace {

constexpr uint32_t kGroupFlag = 0x80000000u;
constexpr uint32_t kGroupIndexMask = 0xffff;

bool is_block_instance(const Symbol& s) {
  const int code = type_code(s);
  return code == kTypeFbInstance || code == kTypeUserType;
}

bool is_input_class(int cls) {
  return cls == kClsInput || cls == kClsExternal || cls == kClsSystemInput || cls == kClsAdc ||
         cls == kClsInputInt || cls == kClsFuncInput || cls == kClsFbInput;
}

int state_of(const Symbol& s) {
  return static_cast<int>(s.state & kStateBits);
}
int structure_of(const Symbol& s) {
  return static_cast<int>((s.state & kStructureBits) >> kStructureShift);
}

bool is_branch_state(int state) {
  return state == kStateNone || state == kStateIfBranch || state == kStateCaseBranch ||
         state == kStateElseBranch;
}

// The left side must be writable: E075, E076. True when it is.
bool check_writable(int variable, int line) {
  const Symbol& s = sym(variable);
  if (is_input_class(s.cls)) return report_name_at(kE075, s.name, line), false;
  if (s.modifiers & kModConstant) return report_name_at(kE076, s.name, line), false;
  return true;
}

// The right side must suit the variable: its width and sign were checked against the variable
// by the expression compiler, so any value suits a variable of a data type; only the Boolean of
// a comparison has no number and suits a single bit alone.
bool types_suit(int variable, int mask) {
  const int target = variable_type_mask(variable);
  if (target == 0) return false;
  if (mask == kMaskBoolean) return target == kMaskBit;
  return true;
}

// The single-assignment rules on the variable's state word (E122, E123, E124). True when the
// assignment may stand.
bool check_single_assignment(int variable, int line) {
  Symbol& s = sym(variable);
  const int state = state_of(s);
  const int number = structure_of(s);
  if (state == kStateReadOnly) return report_name_at(kE123, s.name, line), false;
  if (state == kStateMemberAssigned) return report_name_at(kE124, s.name, line), false;
  if (g_stmt.level == 0) {
    if (state != kStateNone || number != 0) return report_name_at(kE122, s.name, line), false;
  } else if (!is_branch_state(state) || (number != 0 && number != g_stmt.structure_number) ||
             assigned_in_open_branch(variable)) {
    // Inside a structure only a variable unassigned so far, or assigned in another branch of
    // this structure, may be assigned: a complete one, one bound elsewhere, one of an earlier
    // structure, or one of the open branches is assigned already.
    return report_name_at(kE122, s.name, line), false;
  }
  const uint32_t link = s.alias_link;
  if (link != 0 && (link & kGroupFlag) == 0) {
    Symbol& group = sym(static_cast<int>(link & kGroupIndexMask));
    const int group_state = state_of(group);
    if (group_state == kStateComplete ||
        (group_state >= kStatePending && group_state <= kStateElseBranch)) {
      s.state = 0;
      return report_name_at(kE124, s.name, line), false;
    }
    group.state = (group.state & ~kStateBits) | kStateMemberAssigned;
  }
  return true;
}

// The new state by where the assignment stands.
void set_new_state(int variable) {
  Symbol& s = sym(variable);
  if (g_stmt.level == 0) {
    s.state = (s.state & ~(kStateBits | kStructureBits)) | kStateComplete;
    return;
  }
  uint32_t state = static_cast<uint32_t>(state_of(s));
  switch (g_stmt.levels[g_stmt.level].kind) {
    case kLevelIf:
      state = kStateIfBranch;
      break;
    case kLevelCase:
    case kLevelCaseLabel:
      state = kStateCaseBranch;
      break;
    default:
      if (state == kStateNone) state = kStateElseBranch;
      break;
  }
  const uint32_t number = static_cast<uint32_t>(g_stmt.structure_number) << kStructureShift;
  s.state = (s.state & ~(kStateBits | kStructureBits)) | state | (number & kStructureBits);
  note_assigned(variable, true);
}

// A right side that is one clock-derived bit makes the variable clock-derived too.
void spread_clock(int variable, const ExprResult& e) {
  if (e.variable_operands != 1 || e.single_variable < 0) return;
  const Symbol& source = sym(e.single_variable);
  if (type_code(source) == kTypeBit && (source.flags & kFlagClock))
    sym(variable).flags |= kFlagClock;
}

// Attaches the right side: to the statement's node inside a structure, to the variable's chain
// node at level 0. False when memory ran out.
bool attach_value(int variable, const ExprResult& e, const SeqEntry** kept) {
  const SeqEntry* seq = keep_sequence(expression_sequence(), e.entries);
  if (seq == nullptr) return false;
  *kept = seq;
  StmtNode* node = g_stmt.level > 0 ? g_stmt.levels[g_stmt.level].tail : chain_node_of(variable);
  if (node != nullptr) {
    node->variable = variable;
    node->value = seq;
    node->sequence_number = ++g_stmt.sequence_counter;
  }
  return true;
}

// name [ '.' member ] ':=' — 1 when an assignment to `*variable` follows (a timer's run-time
// value replaces the timer there), 2 for a configuration statement (stepped over), 0 after a
// reported error (the statement skipped).
int read_left_side(const SourcePos& start, int line, int* variable) {
  int c = skip_white_space();
  if (c == ':' && peek_char() == '=') {
    read_char();  // the plain "name :=": nothing more for the head reader to do
    return 1;
  }
  if (c == ':') {
    report_at(kE073, line);
    skip_statement_from(start);
    return 0;
  }
  // A qualified name, a wrong operator or none: the head reader judges it.
  source_seek(start);
  char name[kSymbolNameSize];
  const int errors = error_count();
  if (read_assignment_head(name, sizeof name, kWordLimitStatement, false) != 1 ||
      error_count() != errors) {
    skip_statement_from(start);
    return 0;
  }
  if (peek_char() == '.') {
    const int value = runtime_value_left_side(name, line);
    if (value > 0) {
      *variable = value;
      return 1;
    }
    skip_statement_from(start);
    return value == 0 ? 2 : 0;
  }
  return 1;
}

// The right side of an assignment to `variable`, after its ':='.
int compile_right_side(int variable, int line) {
  const int cls = sym(variable).cls;
  if (!check_writable(variable, line)) {
    skip_statement_end();
    return 0;
  }
  if (cls == kClsTimer || cls == kClsCounter) {
    skip_statement_end();  // a timer or counter value: configured, not assigned
    return 1;
  }
  if (read_statement_text(kFormAssignment, g_stmt.text, sizeof g_stmt.text) != 1) return 0;
  ExprResult e{};
  const int mask = compile_expression(kExprAssignment, line, variable, g_stmt.text, &e);
  if (mask == 0) return 0;
  if (!types_suit(variable, mask)) return report_at(kE101, line), 0;
  if (!check_single_assignment(variable, line)) return 0;
  const SeqEntry* seq = nullptr;
  if (!attach_value(variable, e, &seq)) return kFatal;
  set_new_state(variable);
  record_assignment(seq, variable);
  spread_clock(variable, e);
  return 1;
}

}  // namespace

int compile_assignment(const char* first, const SourcePos& start, int line) {
  int function = 0;
  const int variable = find_variable(first, &function);
  if (function != 0) {
    report_name_at(kE152, first, line);
    skip_statement_from(start);
    return 0;
  }
  if (variable < 0) {
    report_at(kE000, line);
    skip_statement_from(start);
    return 0;
  }
  if (is_block_instance(sym(variable))) {
    if (g_stmt.level > 0) {
      report_at(kE751, line);
      skip_statement_from(start);
      return 0;
    }
    return statement_hooks().block_call(variable);
  }
  int target = variable;
  const int left = read_left_side(start, line, &target);
  if (left != 1) return left == 2 ? 1 : 0;
  return compile_right_side(target, line);
}

}  // namespace lumo
