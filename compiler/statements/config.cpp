// Configuration statements: the member table, the members allowed per class, and the rules of
// every member.
#include "statements/config.h"

#include <cstdio>
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "outputs/names.h"
#include "reader/operators.h"
#include "reader/reader.h"
#include "statements/expr.h"
#include "statements/statements_internal.h"

namespace lumo {

ConfigState g_config;

namespace {

struct MemberRow {
  const char* word;
  int code;
};
constexpr MemberRow kMembers[] = {
    {"CLK", kMemberClk},          {"RE", kMemberReset},          {"RESET", kMemberReset},
    {"OE", kMemberOe},            {"ENABLE", kMemberEnable},     {"MODE", kMemberMode},
    {"LOWER_LIMIT", kMemberLowerLimit}, {"UPPER_LIMIT", kMemberUpperLimit},
    {"POL", kMemberPol},          {"TDB", kMemberTdb},           {"DELAY", kMemberDelay},
    {"WIDTH", kMemberWidth},      {"VARDEF", kMemberVardef},     {"CRIT", kMemberCrit},
    {"PULSE", kMemberPulse},      {"PAUSE", kMemberPause},
};
constexpr MemberRow kValueMembers[] = {
    {"VAL", kMemberVal}, {"VAL_PULSE", kMemberValPulse}, {"VAL_PAUSE", kMemberValPause},
};

constexpr int kMemberMaskBits = 32;   // member codes 0..31 fit a class's member mask
constexpr int kAuxMemberLetters = 2;  // letters of the member word in an auxiliary's name

constexpr uint32_t bit(int member) { return 1u << member; }

constexpr uint32_t kClockReset = bit(kMemberReset) | bit(kMemberClk);
constexpr uint32_t kInputMembers = kClockReset | bit(kMemberTdb) | bit(kMemberDelay);
constexpr uint32_t kOutputMembers = kClockReset | bit(kMemberOe) | bit(kMemberCrit);
constexpr uint32_t kTimerMembers =
    bit(kMemberReset) | bit(kMemberMode) | bit(kMemberEnable) | bit(kMemberPol) |
    bit(kMemberUpperLimit) | bit(kMemberLowerLimit) | bit(kMemberPulse) | bit(kMemberPause) |
    bit(kMemberVal) | bit(kMemberValPause) | bit(kMemberValPulse) | bit(kMemberVardef);
constexpr uint32_t kCounterMembers =
    kClockReset | bit(kMemberMode) | bit(kMemberEnable) | bit(kMemberPol) |
    bit(kMemberUpperLimit) | bit(kMemberLowerLimit) | bit(kMemberVardef);
constexpr uint32_t kConverterMembers = bit(kMemberWidth);

uint32_t class_members(int cls) {
  switch (cls) {
    case kClsInput: return kInputMembers;
    // An in-out pin drives like an output: it takes the output's members, OE above all (without
    // one an assigned in-out variable is refused at the end of the compile).
    case kClsOutput: case kClsInOut: return kOutputMembers;
    case kClsGlobal: case kClsIntern: return kClockReset;
    case kClsTimer: return kTimerMembers;
    case kClsCounter: return kCounterMembers;
    case kClsAdc: case kClsDac: return kConverterMembers;
    case kClsFunctionBlock: return ~0u;
    default: return 0;
  }
}

int value_member_code(const char* word) {
  for (const MemberRow& row : kValueMembers) {
    if (std::strcmp(word, row.word) == 0) return row.code;
  }
  return kMemberNone;
}

// ---- messages ----------------------------------------------------------------------------------

int fail(int code, int line) {
  report_code(code, line);
  return kConfigFailed;
}

int fail_with(int code, int line, const char* text) {
  std::snprintf(g_config.shown, sizeof g_config.shown, "%s", text);
  msg_arg(g_config.shown);
  return fail(code, line);
}

// ---- the value text ----------------------------------------------------------------------------

// The value text: the statement's tokens up to and including its ';', each followed by one
// blank (comments dropped, qualified run-time values replaced by their variables), the last
// blank cut. 1, or kConfigFailed after a message of the statement reader.
int read_value_text() {
  if (read_statement_text(kFormAssignment, g_config.text, sizeof g_config.text) != 1) {
    return kConfigFailed;
  }
  size_t n = std::strlen(g_config.text);
  while (n > 0 && is_space(static_cast<unsigned char>(g_config.text[n - 1]))) --n;
  g_config.text[n] = '\0';
  return 1;
}

enum ValueOutcome : int { kValueRead, kValueReported, kValueNotAccepted };

// Reads the value text as a time (micro-seconds) or a count. kValueReported after a message of
// the value reader or E000 for trailing text; kValueNotAccepted for a time without a known unit
// (nothing reported).
int read_value(int kind, int line, int64_t* value) {
  const int errors_before = error_count();
  TimerValue v{};
  const int status = read_timer_value(g_config.text, kind, &v);
  if (status == kValueFailed) {
    return error_count() != errors_before ? kValueReported : kValueNotAccepted;
  }
  if (status == kValueTrailing) {
    report_code(kE000, line);
    return kValueReported;
  }
  *value = v.value;
  return kValueRead;
}

// A positive time or count for every member but VARDEF: a time that is not accepted counts as
// not positive (E142). 1, or kConfigFailed.
int read_positive(int kind, int line, int64_t* value) {
  const int outcome = read_value(kind, line, value);
  if (outcome == kValueReported) return kConfigFailed;
  if (outcome == kValueNotAccepted || *value <= 0) return fail(kE142, line);
  return 1;
}

int value_kind_of(int variable) {
  return sym(variable).cls == kClsCounter ? kValueCounter : kValueMicros;
}

}  // namespace

// ---- the auxiliary signals --------------------------------------------------------------------

namespace {

bool name_taken(const char* name) { return find_symbol(name) != 0; }

// The auxiliary's name: the variable's name, '_' and the first two letters of the member word,
// then a digit 0..9 when that name is taken, passed through the identifier mangling. The name
// must fit the signal-name fields of the record (kSignalNameSize): a long variable name gives up
// its last characters for the digit. False after E811.
bool auxiliary_name(int variable, const char* member, int line, char* out) {
  const int name_length = static_cast<int>(std::strlen(sym(variable).name));
  char candidate[kSymbolNameSize + 1];
  char safe[kSafeNameSize];
  for (int digit = -1; digit < kAuxDigitsTried; ++digit) {
    const int room = kSignalNameSize - 1 - 1 - kAuxMemberLetters - (digit < 0 ? 0 : 1);
    const int kept = name_length < room ? name_length : room;
    if (digit < 0) {
      std::snprintf(candidate, sizeof candidate, "%.*s_%.*s", kept, sym(variable).name,
                    kAuxMemberLetters, member);
    } else {
      std::snprintf(candidate, sizeof candidate, "%.*s_%.*s%d", kept, sym(variable).name,
                    kAuxMemberLetters, member, digit);
    }
    hdl_safe(candidate, safe);
    const size_t length = std::strlen(safe);
    if (length < static_cast<size_t>(kSignalNameSize) && !name_taken(safe)) {
      std::memcpy(out, safe, length + 1);
      return true;
    }
  }
  report_code(kE811, line);
  return false;
}

// The chain node of a record made after the chain was built, appended at the chain's end.
int append_chain_node(int variable) {
  if (chain_node_of(variable) != nullptr) return 1;
  return append_variable_node(variable);
}

// Creates the auxiliary signal of `variable`'s `member`. Its index, 0 after a reported error,
// or kFatal.
int create_auxiliary(int variable, const char* member, int line) {
  if (symtab_current()->count > kSymbolsInUseMax - 1) return fail(kE803, line);
  char name[kSymbolNameSize] = {};
  if (!auxiliary_name(variable, member, line, name)) return 0;
  AddSymbolArgs args{};
  args.name = name;
  args.cls = kClsAuxiliary;
  args.type_word = kTypeBit;
  args.width = 1;
  args.decl_line = line;
  args.system_declaration = true;
  const int index = symtab_current()->count;
  const int added = add_symbol(args);
  if (added == kFatal) return kFatal;
  if (added != 1) return fail_with(added, line, name);
  Symbol& aux = sym(index);
  aux.flags |= kFlagAuxiliary;
  aux.state = (aux.state & ~kStateBits) | kStateComplete;  // its one assignment is the condition
  if (allocate_assignment_array(index) == kFatal) return kFatal;
  if (append_chain_node(index) == kFatal) return kFatal;
  ++g_config.auxiliaries;
  return index;
}

// The condition as the auxiliary's only assignment, at level 0: its value sequence on the
// auxiliary's chain node, its operands in the assignment arrays. 1, 0 after a reported error,
// kFatal.
int compile_auxiliary(int aux, int line) {
  ExprResult e{};
  const int mask = compile_expression(kExprAssignment, line, aux, g_config.text, &e);
  if (mask == 0) return 0;
  if ((mask & (kMaskBit | kMaskBoolean)) == 0) return fail_with(kE103, line, g_config.text);
  const SeqEntry* seq = keep_sequence(expression_sequence(), e.entries);
  if (seq == nullptr) return kFatal;
  StmtNode* node = chain_node_of(aux);
  if (node != nullptr) {
    node->variable = aux;
    node->value = seq;
    node->sequence_number = ++g_stmt.sequence_counter;
  }
  record_assignment(seq, aux);
  // A condition that is one clock-derived bit makes the auxiliary clock-derived too.
  if (e.variable_operands == 1 && e.single_variable >= 0) {
    const Symbol& source = sym(e.single_variable);
    if (type_code(source) == kTypeBit && (source.flags & kFlagClock)) {
      sym(aux).flags |= kFlagClock;
    }
  }
  return 1;
}

bool is_user_variable(int index) {
  return index >= symtab_current()->first_user && sym(index).cls < kKeywordClassBase;
}

// A condition is "0", "1", or has a single-bit variable as its first variable. The text is the
// statement reader's: tokens separated by single blanks.
bool condition_is_bit(const char* text) {
  if (std::strcmp(text, "0") == 0 || std::strcmp(text, "1") == 0) return true;
  for (const char* p = text; *p;) {
    const char* end = std::strchr(p, ' ');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    const unsigned char first = static_cast<unsigned char>(*p);
    if ((is_letter(first) || first == '_') && length < kSymbolNameSize) {
      char word[kSymbolNameSize];
      std::memcpy(word, p, length);
      word[length] = '\0';
      const int index = find_symbol(word);
      if (index != 0 && is_user_variable(index)) return type_code(sym(index)) == kTypeBit;
    }
    p += length;
    while (*p == ' ') ++p;
  }
  return false;
}

// Auxiliary names always fit the field (auxiliary_name).
void copy_signal(char* field, const char* name) {
  const size_t length = std::strlen(name);
  const size_t kept = length < kSignalNameSize ? length : kSignalNameSize - 1;
  std::memcpy(field, name, kept);
  field[kept] = '\0';
}

// Records a clock or reset on one record; false when it has one already.
bool set_clock_or_reset(Symbol& s, int member, int how, const char* name) {
  int32_t& link = member == kMemberClk ? s.clock_link : s.reset_link;
  if (link != 0) return false;
  link = how;
  copy_signal(member == kMemberClk ? s.clock_text : s.reset_text, name);
  return true;
}

bool is_bit_alias(const Symbol& s) { return s.type_word == kBitAliasTypeWord; }

}  // namespace

// A clock or reset given to a BIT_ALIAS variable goes to every member of its group.
int apply_to_alias_group(int variable, int member, const char* signal, int line) {
  const Symbol& group = sym(variable);
  if (!group.member_list) return 1;
  const int duplicate = member == kMemberClk ? kE132 : kE135;
  int result = 1;
  const char* p = group.member_list;
  while (*p) {
    const char* comma = std::strchr(p, ',');
    const size_t n = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    char name[kSymbolNameSize] = {};
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(n), p);
    const int index = find_symbol(name);
    if (index != 0 && !set_clock_or_reset(sym(index), member, kConditionFromGroup, signal)) {
      result = fail(duplicate, line);
    }
    p += n;
    if (*p == ',') ++p;
  }
  return result;
}

namespace {

// The duplicate check of a condition member; 0 when it may be given.
int condition_duplicate(const Symbol& s, int member) {
  switch (member) {
    case kMemberOe: return s.value_slot != -1 ? kE133 : 0;
    case kMemberReset: return s.reset_link != 0 ? kE135 : 0;
    case kMemberClk: return s.clock_link != 0 ? kE132 : 0;
    case kMemberEnable: return (s.timer_flags & kTimerEnableDefined) != 0 ? kE631 : 0;
    default: return 0;
  }
}

// Records the auxiliary signal as the variable's clock, reset, enable or output enable.
void record_condition_signal(int variable, int member, const char* signal) {
  Symbol& s = sym(variable);
  switch (member) {
    case kMemberClk: case kMemberReset:
      set_clock_or_reset(s, member, kConditionOwn, signal);
      break;
    case kMemberOe:
      s.value_slot = 1;
      copy_signal(s.type_name_area, signal);
      break;
    case kMemberEnable:
      s.timer_flags |= kTimerEnableDefined;
      copy_signal(s.type_name_area, signal);
      break;
    default:
      break;
  }
}

// CLK, RE / RESET, OE, ENABLE: a Boolean condition through an auxiliary signal.
int configure_condition(int variable, int member, const char* word, int line) {
  const int duplicate = condition_duplicate(sym(variable), member);
  if (duplicate != 0) return fail(duplicate, line);
  const bool group = is_bit_alias(sym(variable)) &&
                     (member == kMemberClk || member == kMemberReset);
  const int aux = create_auxiliary(variable, word, line);
  if (aux == kFatal) return kFatal;
  if (aux == 0) return kConfigFailed;
  char signal[kSymbolNameSize];
  std::snprintf(signal, sizeof signal, "%s", sym(aux).name);
  record_condition_signal(variable, member, signal);
  if (member == kMemberOe) report_code(kW122, line);
  int result = kConfigDone;
  if (group && apply_to_alias_group(variable, member, signal, line) != 1) result = kConfigFailed;
  if (!condition_is_bit(g_config.text)) return fail_with(kE103, line, g_config.text);
  const int compiled = compile_auxiliary(aux, line);
  if (compiled == kFatal) return kFatal;
  return compiled == 1 ? result : kConfigFailed;
}

// ---- the recorded members ----------------------------------------------------------------------

struct WordValue {
  const char* word;
  int value;
};
constexpr WordValue kModeWords[] = {
    {"SINGLE_SHOT", kModeSingleShot}, {"CONT", kModeCont},
    {"SINGLE_SHOT_SE", kModeSingleShotSe}, {"CONT_SE", kModeContSe},
};
constexpr WordValue kPolarityWords[] = {{"HIGH", kPolarityHigh}, {"LOW", kPolarityLow}};

template <size_t N>
int word_value(const WordValue (&table)[N], const char* text) {
  for (const WordValue& row : table) {
    if (std::strcmp(text, row.word) == 0) return row.value;
  }
  return -1;
}

int configure_mode(Symbol& s, int line) {
  if (s.mode_defined) return fail(kE633, line);
  const int mode = word_value(kModeWords, g_config.text);
  if (mode < 0) return fail(kE000, line);
  s.usage = (s.usage & ~kUsageModeMask) | mode;
  s.mode_defined = 1;
  return kConfigDone;
}

int configure_polarity(Symbol& s, int line) {
  const int polarity = word_value(kPolarityWords, g_config.text);
  if (polarity < 0) return fail(kE000, line);
  s.polarity = polarity;
  return kConfigDone;
}

// TDB and DELAY of an input: a positive time, in micro-seconds.
int configure_input_time(int variable, int member, int line) {
  Symbol& s = sym(variable);
  const bool debounce = member == kMemberTdb;
  if (debounce && s.debounce != 0) return fail(kE641, line);
  if (!debounce && s.value_slot != -1) return fail(kE642, line);
  if ((debounce && s.value_slot != -1) || (!debounce && s.debounce != 0)) {
    return fail(kE643, line);
  }
  int64_t micros = 0;
  if (read_positive(kValueMicros, line, &micros) != 1) return kConfigFailed;
  if (micros > kDebounceWarnMicros) {
    msg_arg(s.name);
    report_code(debounce ? kW621 : kW622, line);
  }
  if (debounce) {
    s.debounce = static_cast<int32_t>(micros);
  } else {
    s.value_slot = static_cast<int32_t>(micros);
  }
  return kConfigDone;
}

int configure_limit(int variable, int member, int line) {
  int64_t value = 0;
  if (read_positive(value_kind_of(variable), line, &value) != 1) return kConfigFailed;
  Symbol& s = sym(variable);
  if (member == kMemberUpperLimit) {
    s.debounce = static_cast<int32_t>(value);
  } else {
    s.pin = static_cast<int32_t>(value);
  }
  s.vardef2 = 1;
  return kConfigDone;
}

// PULSE into the value, PAUSE into the second value; either puts the timer in pulse mode.
int configure_pulse(int variable, int member, int line) {
  int64_t micros = 0;
  if (read_positive(kValueMicros, line, &micros) != 1) return kConfigFailed;
  Symbol& s = sym(variable);
  int32_t& field = member == kMemberPulse ? s.vardef1 : s.value_slot;
  if (field != -1) return fail(kE645, line);
  field = static_cast<int32_t>(micros);
  s.vardef2 = 1;
  s.state |= kStatePulseMode;
  return kConfigDone;
}

// The plain value of a timer or counter. A time without a known unit is not accepted and
// leaves the timer without value, which the completeness rules report.
int configure_value(int variable, int line) {
  Symbol& s = sym(variable);
  if (s.vardef1 != -1 || s.value_slot != -1) return fail(kE645, line);
  int64_t value = 0;
  const int outcome = read_value(value_kind_of(variable), line, &value);
  if (outcome == kValueReported) return kConfigFailed;
  if (outcome == kValueNotAccepted) return kConfigDone;
  if (value <= 0) return fail(kE142, line);
  s.vardef1 = static_cast<int32_t>(value);
  s.vardef2 = 1;
  if (s.debounce == 0) s.debounce = kUpperLimitNone;
  if (s.cls == kClsTimer) s.value_slot = kSecondValueFixed;
  return kConfigDone;
}

int configure_crit(Symbol& s, int line) {
  if (s.flags & kFlagCrit) return fail(kE136, line);
  s.flags |= kFlagCrit;
  report_code(kW121, line);
  return kConfigDone;
}

int apply_member(int variable, int member, const char* word, int line) {
  Symbol& s = sym(variable);
  switch (member) {
    case kMemberClk: case kMemberReset: case kMemberOe: case kMemberEnable:
      return configure_condition(variable, member, word, line);
    case kMemberCrit: return configure_crit(s, line);
    case kMemberMode: return configure_mode(s, line);
    case kMemberPol: return configure_polarity(s, line);
    case kMemberTdb: case kMemberDelay: return configure_input_time(variable, member, line);
    case kMemberUpperLimit: case kMemberLowerLimit:
      return configure_limit(variable, member, line);
    case kMemberPulse: case kMemberPause: return configure_pulse(variable, member, line);
    case kMemberVardef: return configure_value(variable, line);
    default: return kConfigDone;  // WIDTH: accepted, nothing recorded
  }
}

bool is_timer_or_counter(int variable) {
  return sym(variable).cls == kClsTimer || sym(variable).cls == kClsCounter;
}

// E138 inside IF or CASE, E701 for a timer or counter inside a FUNCTION.
int check_place(int variable, int place, int line) {
  if (place == kPlaceStructure) return fail(kE138, line);
  if (place == kPlaceFunction && is_timer_or_counter(variable)) return fail(kE701, line);
  return 1;
}

}  // namespace

int member_code(const char* word) {
  if (!word) return kMemberNone;
  for (const MemberRow& row : kMembers) {
    if (std::strcmp(word, row.word) == 0) return row.code;
  }
  return kMemberNone;
}

bool member_allowed(int cls, int member) {
  return member > 0 && member < kMemberMaskBits && (class_members(cls) & bit(member)) != 0;
}

// member := value member | table member
int compile_configuration(int variable, const char* member, int line, int place) {
  if (read_value_text() != 1) return kConfigFailed;
  const int cls = sym(variable).cls;
  const int value_member = value_member_code(member);
  if (value_member != kMemberNone) {
    // A run-time value may be set anywhere, under conditions too: only marked here.
    if (!member_allowed(cls, value_member)) return fail(kE116, line);
    sym(variable).usage |= kUsageRuntimeValue;
    return kConfigValueMember;
  }
  if (check_place(variable, place, line) != 1) return kConfigFailed;
  const int code = member_code(member);
  if (code == kMemberNone) return fail(kE115, line);
  if (!member_allowed(cls, code)) return fail(kE116, line);
  if (code == kMemberClk && (sym(variable).state & kStateClockBlocked) != 0) {
    return fail(kE116, line);
  }
  return apply_member(variable, code, member, line);
}

int compile_value_definition(int variable, int line, int place) {
  if (read_value_text() != 1) return kConfigFailed;
  if (check_place(variable, place, line) != 1) return kConfigFailed;
  if (!member_allowed(sym(variable).cls, kMemberVardef)) return fail(kE116, line);
  return configure_value(variable, line);
}

int runtime_value_left_side(const char* name, int line) {
  const SourcePos before_dot = source_tell();
  read_char();  // '.'
  char member[kWordLimitMember + 1] = {};
  skip_blanks();
  int n = 0;
  for (int c = peek_char(); c != kEof && (is_alnum(c) || c == '_'); c = peek_char()) {
    read_char();
    if (n < kWordLimitMember) member[n++] = static_cast<char>(c);
  }
  member[n] = '\0';
  if (value_member_code(member) == kMemberNone) {
    source_seek(before_dot);
    return 0;
  }
  // The operator first: a wrong one is what the user has to mend.
  const int c = skip_white_space();
  if (c != ':' && c != '=') return fail(kE071, line), -1;
  if (c == '=' || read_char() != '=') return fail(kE073, line), -1;
  char qualified[kQualifiedNameSize + kWordLimitMember + 2];
  std::snprintf(qualified, sizeof qualified, "%s.%s", name, member);
  char alias[kAliasNameSize] = {};
  const int variable = alias_of(qualified, alias) == 1 ? find_symbol(alias) : 0;
  if (variable <= 0) return fail(kE116, line), -1;
  return variable;
}

int append_missing_chain_nodes() {
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    const Symbol& s = t->records[i];
    if (s.name[0] == '\0' || s.cls == kClsFunction || s.cls == kClsLibFunction) continue;
    if (append_chain_node(i) == kFatal) return kFatal;
  }
  return 1;
}

void config_reset() { std::memset(&g_config, 0, sizeof g_config); }

}  // namespace lumo
