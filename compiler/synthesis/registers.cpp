// Register assignments: extension statements, the condition record of every signal, constants
// assigned to groups, the timer and counter extensions, the assignment state and the
// output-enable check.
#include "synthesis/registers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "synthesis/equations.h"
#include "synthesis/expr.h"
#include "synthesis/parser.h"

namespace lumo {

// Turns the text after a symbol's name into records and equations. compile_extension reads an
// extension word and its operator, then sends timers and counters to handlers that only update the
// symbol, and other signals or groups to writers that also emit equations. record_condition keeps
// the given-once marks in the symbol record, so a repeated extension is noticed there. Direct
// assignments go through check_assignment, which tracks states in g_reg, so
// create_assignment_state must run before it can notice a second one. Handlers answer 1 for
// handled, 0 for dropped and kFatal to stop; rejected text is mostly skipped to ';' so that
// reading resumes at the next statement.
RegisterState g_reg;

namespace {


// The low four bits of Symbol::state hold the assignment kind; mark_assigned replaces just these
// and leaves the higher bits alone.
constexpr uint32_t kStateMask = 0xf;
// Value of an input's value_slot while it has no delay time; record_condition also uses it for
// symbols that are not inputs.
constexpr int32_t kNoDelay = -1;
constexpr int kExtensionWordSize = kLegacyExtensionMax + 1;
constexpr int kModeWordMax = 16;
// Room for a symbol name, the separator " .", an extension word and the terminator; a longer
// separator in the snprintf calls below needs a larger constant.
constexpr int kEquationNameSize = kSymbolNameSize + kExtensionWordSize + 4;

struct ModeName {
  const char* name;
  int32_t value;
};
// The values go into the kUsageModeMask bits of Symbol::usage. Bit 0 separates CONT from
// SINGLE_SHOT and bit 1 marks the _SE form, so CONT_SE is 1 + 2 = 3.
constexpr ModeName kModeNames[] = {
    {"SINGLE_SHOT", 0}, {"SINGLE_SHOT_SE", 2}, {"CONT", 1}, {"CONT_SE", 3},
};
// Both polarities are nonzero because read_timer_polarity uses 0 for "neither word matched".
constexpr int32_t kPolarityHigh = 1;
constexpr int32_t kPolarityLow = 3;

int report_here(int code) { return report_code(code, current_line()); }

int report_named(int code, const char* name) {
  // The argument has to be handed over before the report that prints it.
  msg_arg(name);
  return report_here(code);
}

bool is_input_class(int cls) { return cls == kClsInput || cls == kClsSystemInput; }

// An instance is recognised by its type code whatever its class. compile_extension skips the
// extensions of all these symbols without a message.
bool is_unit_record(const Symbol& s) {
  return s.cls == kClsFunction || s.cls == kClsLibFunction || s.cls == kClsFunctionBlock ||
         s.cls == kClsLibFunctionBlock || type_code(s) == kTypeFbInstance;
}

// The RL1 and RL2 families know the critical-path extension.
bool model_has_critical_path() {
  const int m = g_run.effective_model;
  return m == kRL1 || m == kRL2 || m == kRL1_E || m == kRL2_E;
}

bool is_user_variable(int index) {
  SymbolTable* t = symtab_current();
  return index >= t->first_user && index < t->count;
}

void mark_assigned(int index) {
  Symbol& s = sym(index);
  s.state = (s.state & ~kStateMask) | kAssignDirect;
}

// Reads one word after white space; answers the reader's result.
int read_name_word(char* buf, int size, int limit) {
  return read_word(buf, size, limit, kWordNames);
}

// The text of a VARDEF: everything up to ';' (consumed). E911 at the end of the file, E912 when
// the text does not fit (the rest of the statement is skipped). 1 or 0.
int read_value_text(char* text, int size) {
  int length = 0;
  bool too_long = false;
  for (;;) {
    const int c = read_char();
    if (c == kEof) {
      report_here(kE911);
      return 0;
    }
    if (c == ';') break;
    // One byte stays reserved for the terminator. Overlong text is still read up to ';', so the
    // stream ends at the next statement and E912 is reported once, not per character.
    if (length + 1 < size) {
      text[length++] = static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  text[length] = '\0';
  if (too_long) {
    report_here(kE912);
    return 0;
  }
  return 1;
}

// The condition expressions of ENABLE, RESET and CLK: read for their syntax only.
int read_timer_condition(int variable, int kind) {
  // The parser may stop anywhere in a bad expression, so its start is kept and the skip to ';'
  // begins there.
  const SourcePos right_side = source_tell();
  ExprNode* tree = parse_expression();
  if (tree == nullptr) {
    skip_statement_from(right_side);
    return 0;
  }
  free_tree(tree);
  // Only the mark survives, since the tree is already freed. The result is ignored: a repeated
  // condition gets its message, but the statement still counts as handled.
  record_condition(variable, kind);
  check_statement_end();
  return 1;
}

int read_timer_mode(int variable) {
  char word[kModeWordMax + 1];
  if (read_name_word(word, sizeof word, kModeWordMax) != kWordRead) {
    skip_statement();
    return 0;
  }
  for (const ModeName& mode : kModeNames) {
    if (std::strcmp(word, mode.name) == 0) {
      // The mode is stored only when none was given before, so the first one stands; a second is
      // reported as E633 and its statement is still finished normally.
      if (record_condition(variable, kCondMode) == 0) {
        Symbol& s = sym(variable);
        // The old mode bits are cleared before the new ones go in; the rest of usage, such as
        // kUsageTimerValueUsed, must survive.
        s.usage = (s.usage & ~kUsageModeMask) | mode.value;
      }
      check_statement_end();
      return 1;
    }
  }
  report_here(kE000);
  skip_statement();
  return 0;
}

int read_timer_polarity(int variable) {
  char word[kModeWordMax + 1];
  if (read_name_word(word, sizeof word, kModeWordMax) != kWordRead) {
    skip_statement();
    return 0;
  }
  int32_t polarity = 0;
  if (std::strcmp(word, "HIGH") == 0) polarity = kPolarityHigh;
  if (std::strcmp(word, "LOW") == 0) polarity = kPolarityLow;
  if (polarity == 0) {
    report_here(kE000);
    skip_statement();
    return 0;
  }
  // Polarity has no repeat check: record_condition just sets the mark, and a later POL overwrites
  // the earlier value.
  record_condition(variable, kCondPolarity);
  sym(variable).polarity = polarity;
  check_statement_end();
  return 1;
}

int read_timer_preset(int variable) {
  char text[kVardefTextMax + 1];
  // read_value_text has already consumed the ';', so this handler neither skips on failure nor
  // calls check_statement_end as its siblings do; doing either would run into the next statement.
  if (!read_value_text(text, sizeof text)) return 0;
  const bool timer = sym(variable).cls == kClsTimer;
  TimerValue value{};
  const int status = read_timer_value(text, timer ? kValueMicros : kValueCounter, &value);
  if (status == kValueFailed) return 0;
  Symbol& s = sym(variable);
  s.vardef1 = static_cast<int32_t>(value.value);
  s.vardef2 = 1;
  // Marks in the shared value_slot field that the value came from a VARDEF.
  s.value_slot = kValueSlotVardef;
  return 1;
}

// Extensions of a timer or counter, with the stream after the assignment operator.
int timer_extension(int variable, const char* ext) {
  const bool counter = sym(variable).cls == kClsCounter;
  if (std::strcmp(ext, "ENABLE") == 0) return read_timer_condition(variable, kCondEnable);
  if (std::strcmp(ext, "RESET") == 0) return read_timer_condition(variable, kCondReset);
  if (std::strcmp(ext, "CLK") == 0) {
    // Only a counter has a clock; on a timer the extension is reported and dropped.
    if (!counter) {
      report_here(kE637);
      skip_statement();
      return 0;
    }
    return read_timer_condition(variable, kCondClock);
  }
  if (std::strcmp(ext, "MODE") == 0) return read_timer_mode(variable);
  if (std::strcmp(ext, "POL") == 0) return read_timer_polarity(variable);
  if (std::strcmp(ext, "VARDEF") == 0) return read_timer_preset(variable);
  // An unknown word on a timer or counter is skipped silently and counts as handled, whereas
  // compile_extension reports E115 for one on a signal or group.
  skip_statement();
  return 1;
}

// Condition kind of an extension word on a group member, or -1.
int group_extension_kind(const char* ext) {
  if (std::strcmp(ext, "CLK") == 0) return kCondClock;
  if (std::strcmp(ext, "RE") == 0) return kCondReset;
  if (std::strcmp(ext, "TDB") == 0) return kCondDebounce;
  if (std::strcmp(ext, "OE") == 0) return kCondOutputEnable;
  return -1;
}

// Condition kind of an extension word on a one-bit signal, or -1.
int signal_extension_kind(const char* ext) {
  if (std::strcmp(ext, "CLK") == 0) return kCondClock;
  // Both spellings give the same condition, but write_signal_extension puts the word as written
  // into the equation's name.
  if (std::strcmp(ext, "RE") == 0 || std::strcmp(ext, "RESET") == 0) return kCondReset;
  if (std::strcmp(ext, "OE") == 0) return kCondOutputEnable;
  return -1;
}

bool drives_pin(const Symbol& s) { return s.cls == kClsOutput || s.cls == kClsInOut; }

// Whether the signal, or every member of the group, is an output or in/out: only those have an
// output enable (on an input the same field holds the delay time).
bool takes_output_enable(int variable, bool group) {
  if (!group) return drives_pin(sym(variable));
  int members[kLegacyGroupMembersMax];
  // A group without resolvable members passes this test; write_group_extension then loops zero
  // times and writes no equation.
  const int count = group_members(variable, members, kLegacyGroupMembersMax);
  for (int i = 0; i < count; ++i) {
    if (!drives_pin(sym(members[i]))) return false;
  }
  return true;
}

// One equation per member: "<member> .<EXT>", each from a copy of the condition.
int write_group_extension(int group, const char* ext, int kind) {
  const SourcePos right_side = source_tell();
  // The parsed tree stays owned by this function and is freed on each way out. Every member's
  // equation gets its own copy, which is handed to write_equation and not freed here.
  ExprNode* tree = parse_extra_condition();
  if (tree == nullptr) {
    skip_statement_from(right_side);
    return 0;
  }
  int members[kLegacyGroupMembersMax];
  const int count = group_members(group, members, kLegacyGroupMembersMax);
  for (int i = 0; i < count; ++i) {
    // The result is ignored: a member that already has this condition is reported, and its
    // equation is written all the same.
    record_condition(members[i], kind);
    char name[kEquationNameSize];
    std::snprintf(name, sizeof name, "%s .%s", sym(members[i]).name, ext);
    ExprNode* copy = copy_tree(tree);
    if (copy == nullptr) {
      free_tree(tree);
      return kFatal;
    }
    if (write_equation(copy, name) == kFatal) {
      free_tree(tree);
      return kFatal;
    }
  }
  free_tree(tree);
  check_statement_end();
  return 1;
}

int write_signal_extension(int variable, const char* ext, int kind) {
  const SourcePos right_side = source_tell();
  ExprNode* tree = parse_extra_condition();
  if (tree == nullptr) {
    skip_statement_from(right_side);
    return 0;
  }
  record_condition(variable, kind);
  char name[kEquationNameSize];
  std::snprintf(name, sizeof name, "%s.%s", sym(variable).name, ext);
  if (write_equation(tree, name) == kFatal) return kFatal;
  check_statement_end();
  return 1;
}

// CRIT: the flag is recorded (on every member of a group) and the right side is not read.
int record_critical(int variable) {
  if (is_alias_group(variable)) {
    int members[kLegacyGroupMembersMax];
    const int count = group_members(variable, members, kLegacyGroupMembersMax);
    for (int i = 0; i < count; ++i) record_condition(members[i], kCondCritical);
  } else {
    record_condition(variable, kCondCritical);
  }
  skip_statement();
  return 1;
}

// Reads a constant word at the stream; E142 when it is no complete constant. 1 or 0.
int read_constant_word(ConstantBits* bits, int64_t* value) {
  char word[kLegacyConstantWordMax + 1];
  const int r = read_word(word, sizeof word, kLegacyConstantWordMax, kWordSigned);
  if (r != kWordRead) return 0;
  // The word is read twice: once as binary digits, which assign_constant spreads over the members,
  // and once as a number, which it needs for its message.
  read_constant_bits(word, bits);
  Constant plain{};
  read_constant(word, &plain);
  if (bits->end != kConstComplete || plain.end != kConstComplete) {
    // E142 is added only when neither reader has reported, so one bad constant does not give two
    // messages.
    if (!bits->reported && !plain.reported) report_here(kE142);
    return 0;
  }
  *value = plain.value;
  return 1;
}

}  // namespace

// ---- state --------------------------------------------------------------------------------------

void registers_reset() { std::memset(&g_reg, 0, sizeof g_reg); }

// Fixes the window of tracked symbols: entry e stands for symbol first_variable + e. With 120
// symbols and first_variable 100 there are 20 entries, and symbol 105 is entry 5. Symbols added
// later have no entry, and check_assignment lets them through untracked. polarity_given is not
// cleared here.
void create_assignment_state(int first_variable) {
  const int count = symtab_current()->count;
  g_reg.first_variable = first_variable;
  g_reg.entries = count > first_variable ? count - first_variable : 0;
  std::memset(g_reg.assign_state, 0, sizeof g_reg.assign_state);
}

int32_t assignment_state_of(int index) {
  const int entry = index - g_reg.first_variable;
  // A symbol outside the window reads as 0, the same as one not yet assigned.
  if (entry < 0 || entry >= g_reg.entries) return 0;
  return g_reg.assign_state[entry];
}

bool is_alias_group(int index) {
  return is_user_variable(index) && type_code(sym(index)) == kTypeBitAlias;
}

// Resolves the comma-separated member list in list order, which assign_constant relies on to match
// members with digits. Unknown names are left out, so the answer can be smaller than the number of
// names; members beyond capacity are dropped, and overlong names are cut before the lookup.
int group_members(int group, int* out, int capacity) {
  const char* list = sym(group).member_list;
  int count = 0;
  if (list == nullptr) return 0;
  char name[kSymbolNameSize];
  int length = 0;
  for (const char* p = list;; ++p) {
    // The terminator is handled like a comma so that the last name is looked up too. Empty pieces
    // are passed over: "A,,B" gives two lookups.
    if (*p == ',' || *p == '\0') {
      name[length] = '\0';
      if (length > 0 && count < capacity) {
        const int index = find_symbol(name);
        if (index > 0) out[count++] = index;
      }
      length = 0;
      if (*p == '\0') break;
    } else if (length + 1 < kSymbolNameSize) {
      name[length++] = *p;
    }
  }
  return count;
}

// ---- statement pieces ---------------------------------------------------------------------------

void skip_statement() {
  // The stop leaves the ';' unread; it is consumed here so that the next read starts a new
  // statement. At the end of the file nothing is consumed.
  if (skip_to_statement_end() == ';') read_char();
}

void skip_statement_from(const SourcePos& start) {
  source_seek(start);
  skip_statement();
}

int read_assignment_operator() {
  int c = skip_white_space();
  if (c == ':') {
    c = read_char();
    if (c == '=') return 1;
    // The character may be the ';' itself: in "X.CLK :;" it must go back, or skip_statement would
    // run on through the next statement.
    if (c != kEof) unread_char();
    report_here(kE072);
    skip_statement();
    return 0;
  }
  if (c == '=') {
    // A lone '=' is reported but then accepted as ":=", so the right side still gets read.
    report_here(kE073);
    return 1;
  }
  if (c != kEof) unread_char();
  report_here(kE071);
  skip_statement();
  return 0;
}

int compile_extension(int variable) {
  char ext[kExtensionWordSize + 1];
  const int r = read_name_word(ext, sizeof ext, kLegacyExtensionMax);
  if (r != kWordRead) {
    if (r != kWordEof) skip_statement();
    return 0;
  }
  // CRIT is handled before the operator is read because its whole right side is skipped. On other
  // models the word goes on as an ordinary extension and ends as E115 on a signal or group.
  if (std::strcmp(ext, "CRIT") == 0 && model_has_critical_path()) return record_critical(variable);
  // The operator is read before the word is judged, so a wrong operator is reported for an
  // unknown extension too, and a missing one drops the statement with that message alone.
  if (!read_assignment_operator()) return 0;
  const Symbol& s = sym(variable);
  if (s.cls == kClsTimer || s.cls == kClsCounter) return timer_extension(variable, ext);
  if (is_unit_record(s)) {
    skip_statement();
    return 1;
  }
  const bool group = is_alias_group(variable);
  const int kind = group ? group_extension_kind(ext) : signal_extension_kind(ext);
  if (kind < 0) {
    report_here(kE115);
    skip_statement();
    return 0;
  }
  if (kind == kCondOutputEnable && !takes_output_enable(variable, group)) {
    report_here(kE116);
    skip_statement();
    return 0;
  }
  return group ? write_group_extension(variable, ext, kind)
               : write_signal_extension(variable, ext, kind);
}

// Answers 0 when the condition is new and 1 after reporting a conflict, in which case the record
// keeps its earlier state.
int record_condition(int variable, int kind) {
  Symbol& s = sym(variable);
  const bool input = is_input_class(s.cls);
  // value_slot has several uses: delay time on an input, output-enable mark on an output, VARDEF
  // mark on a timer or counter. It is read as a delay only for input classes.
  const int32_t delay = input ? s.value_slot : kNoDelay;
  switch (kind) {
    case kCondOutputEnable:
      if (s.value_slot == kOutputEnableGiven) return report_here(kE133), 1;
      s.value_slot = kOutputEnableGiven;
      return 0;
    case kCondReset:
      if (s.reset_link != 0) return report_here(kE135), 1;
      s.reset_link = 1;
      return 0;
    case kCondClock:
      if (s.clock_link != 0) return report_here(kE132), 1;
      s.clock_link = 1;
      return 0;
    case kCondCritical:
      if (s.flags & kFlagCrit) return report_here(kE136), 1;
      s.flags |= kFlagCrit;
      return 0;
    case kCondMode:
      if (s.mode_defined != 0) return report_here(kE633), 1;
      s.mode_defined = 1;
      return 0;
    case kCondEnable:
      if (s.timer_flags & kTimerEnableGiven) return report_here(kE631), 1;
      s.timer_flags |= kTimerEnableGiven;
      return 0;
    case kCondPolarity:
      g_reg.polarity_given[variable] = 1;
      return 0;
    // Debounce and delay exclude each other, and whichever comes second gets E643. These two cases
    // only check; neither field is set here.
    case kCondDebounce:
      if (s.debounce != 0) return report_here(kE641), 1;
      if (delay != kNoDelay) return report_here(kE643), 1;
      return 0;
    case kCondDelay:
      if (delay != kNoDelay) return report_here(kE642), 1;
      if (s.debounce != 0) return report_here(kE643), 1;
      return 0;
    case kCondRestart:
      if (s.timer_flags & kTimerRestartGiven) return report_here(kE646), 1;
      s.timer_flags |= kTimerRestartGiven;
      return 0;
    default:
      return 0;
  }
}

// Answers 1 even after a reported error, with the statement consumed; only kFatal asks the caller
// to stop.
int assign_constant(int variable) {
  int c = skip_white_space();
  if (c == ';') return 1;  // an empty member list writes nothing
  if (c != kEof) unread_char();
  ConstantBits bits{};
  int64_t value = 0;
  if (!read_constant_word(&bits, &value)) {
    skip_statement();
    return 1;
  }
  int members[kLegacyGroupMembersMax];
  const int width = group_members(variable, members, kLegacyGroupMembersMax);
  const int digits = bits.count;
  // A set bit above the group's width does not fit.
  for (int j = 0; j < digits - width; ++j) {
    // Digits run from the highest down, so only the surplus leading ones matter. For a group of 4,
    // "001010" fits because its first two digits are 0, while "101010" gives E146.
    if (bits.digits[j] == '1') {
      msg_number(value > INT32_MAX ? INT32_MAX : static_cast<int>(value));
      report_here(kE146);
      skip_statement();
      return 1;
    }
  }
  check_statement_end();
  for (int j = 0; j < width; ++j) {
    // Lines the constant up with the last member. With 4 members and the digits "10", j = 0 and 1
    // give -2 and -1 and so write 0; j = 2 and 3 take digits 0 and 1, which makes 0010.
    const int digit = j - (width - digits);
    const bool one = digit >= 0 && bits.digits[digit] == '1';
    const int check = check_assignment(sym(members[j]).name, kAssignDirect, kCheckAssign);
    if (check == kFatal) return kFatal;
    // A member that is refused has had its message and is passed over; the remaining members still
    // get their equations.
    if (check != 0) continue;
    ExprNode* leaf = make_constant_leaf(one ? kLeafOne : kLeafZero, kE801);
    if (leaf == nullptr) return kFatal;
    mark_assigned(members[j]);
    if (write_equation(leaf, sym(members[j]).name) == kFatal) return kFatal;
  }
  return 1;
}

int check_assignment(const char* name, int kind, int mode) {
  const int index = find_symbol(name);
  if (mode == kCheckOutputEnable) {
    // In this mode an unknown name is no error; the check applies only to user variables.
    if (!is_user_variable(index)) return 0;
    if (sym(index).value_slot != kOutputEnableGiven) {
      report_here(kE241);
      return 1;
    }
    const int m = g_run.effective_model;
    if (is_kq3_group(m) || m == kKQ7 || m == kKQ7A) report_here(kW122);
    return 0;
  }
  if (!is_user_variable(index)) {
    report_here(kE131);
    return 1;
  }
  const int cls = sym(index).cls;
  if (cls == kClsInput || cls == kClsExternal || cls == kClsFunction || cls == kClsLibFunction) {
    report_here(kE131);
    return 1;
  }
  const int entry = index - g_reg.first_variable;
  if (entry < 0 || entry >= g_reg.entries) return 0;
  // The change is made on a working copy of the whole state, then written back.
  const size_t bytes = static_cast<size_t>(g_reg.entries) * sizeof(int32_t);
  int32_t* copy = static_cast<int32_t*>(std::malloc(bytes));
  if (copy == nullptr) {
    report_code(kE802, -1);
    report_code(kE802, -1);
    return kFatal;
  }
  std::memcpy(copy, g_reg.assign_state, bytes);
  const int32_t state = copy[entry];
  int result = 0;
  switch (kind) {
    case kAssignDirect:
      // Relies on the conditional kinds being numbered above kAssignDirect, so one comparison
      // catches any earlier assignment.
      if (state >= kAssignDirect) {
        // A second unconditional assignment is "assigned already"; after a conditional one
        // the variable "has been defined in selection_statement".
        report_named(state == kAssignDirect ? kE122 : kE121, sym(index).name);
        result = 1;
      } else {
        copy[entry] = kAssignDirect;
      }
      break;
    case kAssignIf:
    case kAssignCase:
      if (state == kAssignDirect) {
        report_named(kE122, sym(index).name);
        result = 1;
      }
      // The conditional kind is stored even after the E122 report, so a later direct assignment
      // gets E121. Repeated conditional assignments are accepted, as the branches of one statement
      // may each assign the variable.
      copy[entry] = kind;
      break;
    default:
      break;
  }
  for (int i = 0; i < g_reg.entries; ++i) {
    // A conditional state replaces whatever was there, while a direct one is stored only in an
    // entry that is still 0.
    if (copy[i] >= kAssignIf || g_reg.assign_state[i] == 0) g_reg.assign_state[i] = copy[i];
  }
  std::free(copy);
  return result;
}

int read_assignment_head(char* name, int size, int limit, bool list_mode) {
  if (read_name_word(name, size, limit) != kWordRead) return 0;
  int c = skip_white_space();
  if (c == '.') {
    // The dot goes back first so that the saved position lies on it; the rewind below then lets
    // the caller read the extension from its dot.
    unread_char();
    const SourcePos before_dot = source_tell();
    read_char();
    char member[kAssignmentMemberMax + 1];
    if (read_name_word(member, sizeof member, kAssignmentMemberMax) != kWordRead) return 0;
    if (peek_char() == '.') {
      report_here(kE000);
      skip_statement();
      return 0;
    }
    const int index = find_symbol(name);
    if (std::strcmp(member, "VAL") == 0 || std::strcmp(member, "VAL_PULSE") == 0 ||
        std::strcmp(member, "VAL_PAUSE") == 0) {
      // Naming the timer's value marks it as used even when the name turns out not to be an alias.
      if (is_user_variable(index)) sym(index).usage |= kUsageTimerValueUsed;
    }
    char qualified[kQualifiedNameSize + kAssignmentMemberMax + 2];
    std::snprintf(qualified, sizeof qualified, "%s.%s", name, member);
    char alias[kAliasNameSize];
    if (is_user_variable(index) && type_code(sym(index)) == kTypeFbInstance &&
        alias_of(qualified, alias) == 1) {
      std::snprintf(name, static_cast<size_t>(size), "%s", alias);
    } else {
      // Here the answer 1 comes with the stream at the dot and no operator read, unlike the other
      // successes, where the operator is consumed.
      source_seek(before_dot);  // the plain name stays the left side
      return 1;
    }
    c = skip_white_space();
  }
  if (list_mode) {
    while (c == ',') {
      char next[kSymbolNameSize];
      if (read_name_word(next, sizeof next, limit) != kWordRead) return 0;
      const size_t used = std::strlen(name);
      // The 2 covers the comma and the terminator: "AAAAA" and "BBB" need 5 + 3 + 2 = 10 bytes.
      if (used + std::strlen(next) + 2 > static_cast<size_t>(size)) {
        report_here(kE998);
        skip_statement();
        return 0;
      }
      std::snprintf(name + used, static_cast<size_t>(size) - used, ",%s", next);
      c = skip_white_space();
    }
    if (c != ':') {
      report_here(kE000);
      if (c != kEof) unread_char();
      skip_statement();
      return 0;
    }
  }
  if (c == ':' && peek_char() == '=') {
    read_char();
    char first[kSymbolNameSize];
    std::snprintf(first, sizeof first, "%s", name);
    // Only the first name of a list is looked up and judged here; the others stay in the list
    // unchecked.
    if (char* comma = std::strchr(first, ',')) *comma = '\0';
    const int index = find_symbol(first);
    if (!is_user_variable(index)) {
      report_named(kE110, first);
      return 0;
    }
    if (sym(index).cls == kClsInput) {
      report_named(kE075, first);
      return 0;
    }
    return 1;
  }
  if (c == '=') {
    report_here(kE073);
    return 1;
  }
  // Unlike read_assignment_operator, this leaves the rest of the statement in the stream for the
  // caller.
  if (c != kEof) unread_char();
  report_here(kE071);
  return 0;
}

}  // namespace lumo
