// Safe names for generated code and the names reserved at declaration.
#include "outputs/names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/chars.h"
#include "core/settings.h"

namespace lumo {

namespace {

// Reserved words of the hardware-description language (compared in capitals).
const char* const kHdlWords[] = {
    "ABS", "ACCESS", "AFTER", "ALIAS", "ALL", "AND", "ARCHITECTURE", "ARRAY", "ASSERT",
    "ATTRIBUTE", "BEGIN", "BLOCK", "BODY", "BUFFER", "BUS", "CASE", "COMPONENT", "CONFIGURATION",
    "CONSTANT", "DISCONNECT", "DOWNTO", "ELSE", "ELSIF", "END", "ENTITY", "EXIT", "FILE", "FOR",
    "FUNCTION", "GENERATE", "GROUP", "GUARDED", "IF", "IMPURE", "IN", "INERTIAL", "INOUT", "IS",
    "LABEL", "LIBRARY", "LINKAGE", "LITERAL", "LOOP", "MAP", "MOD", "NAND", "NEW", "NEXT", "NOR",
    "NOT", "NULL", "OF", "ON", "OPEN", "OR", "OTHERS", "OUT", "PACKAGE", "PORT", "POSTPONED",
    "PROCEDURE", "PROCESS", "PURE", "RANGE", "RECORD", "REGISTER", "REJECT", "REM", "REPORT",
    "RETURN", "ROL", "ROR", "SELECT", "SEVERITY", "SHARED", "SIGNAL", "SLA", "SLL", "SRA", "SRL",
    "SUBTYPE", "THEN", "TO", "TRANSPORT", "TYPE", "UNAFFECTED", "UNITS", "UNTIL", "USE",
    "VARIABLE", "WAIT", "WHEN", "WHILE", "WITH", "XNOR", "XOR",
};

// Lua keywords (compared in lower case).
const char* const kLuaKeywords[] = {
    "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "if", "in",
    "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while",
};

// Signals the generated code declares itself.
const char* const kSystemSignals[] = {
    "appclk", "clk_24M_source", "clock_1st", "POR", "POR_delayed", "net_connect", "hw_reset",
    "power_down_detect", "bank_adr_from_CPU", "fpga_control_from_CPU", "fpga_rw_from_CPU",
    "fpga_address_from_CPU", "data_write_from_CPU",
};

// Fixed names reserved at declaration besides the system signals above.
const char* const kReservedNames[] = {
    // further system signals
    "reset_release", "clock_24M_source", "statusWord_of_KQ3", "TIME_SIGNAL_2M",
    "clock_first_input", "reset_first_input", "release_reset_pre", "spi_clk_source", "id_done",
    "id_buffered", "eu_error_detected", "eu_timing_error", "clock_gate_for_retain",
    // member words
    "VAL", "VAL_PULSE", "VAL_PAUSE", "CLK", "RE", "RESET", "OE", "ENABLE", "MODE", "POL", "TDB",
    "DELAY", "WIDTH", "VARDEF", "CRIT", "LOWER_LIMIT", "UPPER_LIMIT", "PULSE", "PAUSE",
    // modifiers
    "CONSTANT", "RETAIN", "R_EDGE", "F_EDGE",
    // timer and counter modes
    "SINGLE_SHOT", "SINGLE_SHOT_SE", "CONT", "CONT_SE",
    // network types
    "TORVANENET", "MODTCP_SLV", "MODTCP_MST", "MODRTU_SLV", "MODRTU_MST", "PROFINET_SLV",
    "ETHERCAT_SLV", "TORVANESTREAM",
};

// Numbered reserved names: prefix followed by a decimal number first..last.
struct NumberedName {
  const char* prefix;
  int first;
  int last;
  int digits;  // fixed number of digits, 0: written without leading zeros
};
// The fixed width decides which spelling counts: NETSIG_OUT007 and USIRQ_3 match, NETSIG_OUT7 and
// USIRQ_03 do not. whole_number reads at most four digits, so an upper bound above 9999 would gain
// nothing.
const NumberedName kNumberedNames[] = {
    {"NETSIG_OUT", 0, 511, 3},
    {"USIRQ_", 0, 7, 0},
    {"GP_USER", 0, 127, 0},
};

// Pin names of a model: In_01..In_<inputs>, Out_01..Out_<outputs>, AIn_01..AIn_<analog>.
struct ModelPins {
  int inputs;
  int outputs;
  int analog;
};

constexpr int kHdlWordCount = sizeof(kHdlWords) / sizeof(kHdlWords[0]);
constexpr int kLuaKeywordCount = sizeof(kLuaKeywords) / sizeof(kLuaKeywords[0]);
constexpr int kSystemSignalCount = sizeof(kSystemSignals) / sizeof(kSystemSignals[0]);
// The counts are pinned so that adding or losing a word by accident stops the build. A deliberate
// change to a list needs its number changed here and in the header's comments.
static_assert(kHdlWordCount == 96, "hardware-description word list");
static_assert(kLuaKeywordCount == 21, "Lua keyword list");
static_assert(kSystemSignalCount == 13, "system signal list");

// Folds a to z only and ignores the C locale; other bytes pass unchanged. Sorting and searching
// therefore see the same order throughout a run.
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Gives a negative, zero or positive result like strcmp. When one name is the start of the other,
// its NUL is compared with a letter and the shorter sorts first, so IN comes before INOUT. The
// unsigned bytes keep characters above 127 in one consistent order.
int compare_nocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(to_upper(*a));
    const unsigned char y = static_cast<unsigned char>(to_upper(*b));
    if (x != y || x == 0) return x - y;
  }
}

// A word list in the order of compare_nocase, sorted once, for a binary search: every declared
// name and every name written into generated code is looked up in several lists.
constexpr int kSortedListMax = 128;
// The constructor cuts a longer list at kSortedListMax without a message, and the words cut off
// would no longer be recognized. These checks make such a list a build error instead.
static_assert(kHdlWordCount <= kSortedListMax && kLuaKeywordCount <= kSortedListMax &&
                  kSystemSignalCount <= kSortedListMax,
              "word lists");
// Holds pointers to the words, not copies, so the strings must outlive the list. The lists used
// here are string literals, which last for the whole run.
struct SortedList {
  const char* names[kSortedListMax];
  int count;
  SortedList(const char* const* list, int n) : names{}, count(std::min(n, kSortedListMax)) {
    for (int i = 0; i < count; ++i) names[i] = list[i];
    std::sort(names, names + count,
              [](const char* x, const char* y) { return compare_nocase(x, y) < 0; });
  }
  // The search must use the same comparison as the sort. Looking for "Nil" among the 21 Lua
  // keywords tests index 10 ("in"), then 15 ("repeat"), then 12 ("nil") and stops. An empty list
  // answers false because high starts at -1.
  bool has(const char* name) const {
    int low = 0;
    int high = count - 1;
    while (low <= high) {
      const int mid = (low + high) / 2;
      const int order = compare_nocase(names[mid], name);
      if (order == 0) return true;
      if (order < 0) low = mid + 1;
      else high = mid - 1;
    }
    return false;
  }
};

// Does `name` start with `prefix` (any case)? Returns the rest or null.
const char* after_prefix(const char* name, const char* prefix) {
  for (; *prefix; ++prefix, ++name) {
    // A name shorter than the prefix fails here too, as its NUL differs from the prefix character,
    // so nothing is read beyond its end.
    if (to_upper(*name) != to_upper(*prefix)) return nullptr;
  }
  return name;
}

// Reads an unsigned decimal number that makes up the whole text. `digits` > 0 demands exactly
// that many digits; 0 demands the plain form (no leading zero). -1 when it is no such number.
int whole_number(const char* text, int digits) {
  int n = static_cast<int>(std::strlen(text));
  // Four digits at most keeps the value at 9999 or below, so the sum cannot overflow. An empty
  // rest, as after a bare "USIRQ_", is no number either.
  if (n == 0 || n > 4) return -1;
  if (digits > 0 && n != digits) return -1;
  if (digits == 0 && n > 1 && text[0] == '0') return -1;
  int value = 0;
  for (int i = 0; i < n; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A rest that is no number gives -1, which lies below every `first` in the table and so fails the
// range test. NETSIG_OUT511 is reserved, NETSIG_OUT512 is not.
bool is_numbered_name(const char* name) {
  for (const NumberedName& nn : kNumberedNames) {
    const char* rest = after_prefix(name, nn.prefix);
    if (!rest) continue;
    int value = whole_number(rest, nn.digits);
    if (value >= nn.first && value <= nn.last) return true;
  }
  return false;
}

ModelPins pins_of_model(int effective_model) {
  switch (effective_model) {
    case kKQ3: case kKQ3C: case kKQ3P: case kKQ3M: case kKQ4: case kKQ4C: case kKQ4P:
      return {20, 16, 0};
    case kKQ7: return {10, 4, 0};
    case kKQ7A: return {10, 4, 6};
    case kKQ7B: case kKQ7C: case kKQ7D: case kKQ7E: return {2, 4, 6};
    // With zero counts no number can pass the range test in is_model_pin_name, so other models
    // reserve no pin names.
    default: return {0, 0, 0};
  }
}

// The '0' rule for a name that clashes with a reserved list.
void apply_zero_rule(char* name) {
  // The buffer must have room for one character more when the name is below the limit: "nil"
  // becomes "nil0". From the limit on, the last character is overwritten and the length stays as
  // it was.
  size_t n = std::strlen(name);
  if (n == 0) return;
  if (n < static_cast<size_t>(kSafeSuffixLimit)) {
    name[n] = '0';
    name[n + 1] = '\0';
  } else {
    name[n - 1] = '0';
  }
}

// `out` must hold kSafeNameSize bytes. Longer text is cut, and the result still ends in a NUL.
void copy_name(const char* text, char* out) {
  std::snprintf(out, kSafeNameSize, "%s", text);
}

}  // namespace

// The sorted list is built on the first call and kept for later ones, as in the other list lookups
// below. `name` must not be null, since the comparison reads it at once.
bool is_hdl_reserved_word(const char* name) {
  static const SortedList list(kHdlWords, kHdlWordCount);
  return list.has(name);
}
bool is_lua_keyword(const char* name) {
  static const SortedList list(kLuaKeywords, kLuaKeywordCount);
  return list.has(name);
}
bool is_system_signal(const char* name) {
  static const SortedList list(kSystemSignals, kSystemSignalCount);
  return list.has(name);
}

// Pins count from 1 and need exactly two digits. With 10 inputs, In_07 and in_10 match, while
// In_7, In_00 and In_11 do not. AIn_01 cannot be mistaken for an input, because the prefix is
// compared from the first character.
bool is_model_pin_name(const char* name, int effective_model) {
  ModelPins pins = pins_of_model(effective_model);
  struct { const char* prefix; int count; } groups[] = {
      {"In_", pins.inputs}, {"Out_", pins.outputs}, {"AIn_", pins.analog}};
  for (const auto& g : groups) {
    const char* rest = after_prefix(name, g.prefix);
    if (!rest) continue;
    int value = whole_number(rest, 2);
    if (value >= 1 && value <= g.count) return true;
  }
  return false;
}

// hdl_safe: letter first (else 'A'), letters and digits kept, other runs folded to one '_'.
const char* hdl_safe(const char* text, char* out) {
  int n = 0;
  out[0] = '\0';
  if (!text || !text[0]) return out;
  // An unsuitable first character is replaced, not preceded, so "9x" becomes "Ax". It also
  // guarantees one character in `out`, which the look back at out[n - 1] below relies on.
  out[n++] = is_letter(text[0]) ? text[0] : 'A';
  for (const char* p = text + 1; *p && n < kSafeNameMax; ++p) {
    // An underscore in the text counts as one of the other characters, so "a_-b" and "a__b" both
    // become "a_b".
    if (is_letter(*p) || is_digit(*p)) {
      out[n++] = *p;
    } else if (out[n - 1] != '_') {
      out[n++] = '_';
    }
  }
  out[n] = '\0';
  // The lists are checked on the finished name, because folding and cutting can themselves produce
  // a reserved word.
  if (is_hdl_reserved_word(out)) apply_zero_rule(out);
  if (is_system_signal(out)) apply_zero_rule(out);
  return out;
}

// lua_safe: letter or '_' first (else 'A'), letters, digits and '_' kept, others dropped.
const char* lua_safe(const char* text, char* out) {
  int n = 0;
  out[0] = '\0';
  if (!text || !text[0]) return out;
  out[n++] = (is_letter(text[0]) || text[0] == '_') ? text[0] : 'A';
  for (const char* p = text + 1; *p && n < kSafeNameMax; ++p) {
    // Nothing marks a dropped character: "a-b" becomes "ab" here but "a_b" in hdl_safe.
    // Underscores are copied singly, so "a__b" keeps both.
    if (is_letter(*p) || is_digit(*p) || *p == '_') out[n++] = *p;
  }
  out[n] = '\0';
  if (is_lua_keyword(out)) apply_zero_rule(out);
  if (is_system_signal(out)) apply_zero_rule(out);
  return out;
}

// The suffix is added before any check, so a read-write `local` becomes "local_WR" and needs no
// digit, while a plain one becomes "local0". hdl_safe has already turned "end" into "end0", which
// no longer matches a keyword here. The joined condition applies the '0' rule once even when both
// lists match.
const char* simulation_name(const char* source_name, bool read_write, char* out) {
  char formed[kSafeNameSize * 2];
  std::snprintf(formed, sizeof formed, read_write ? "%s_WR" : "%s", source_name);
  hdl_safe(formed, out);
  if (is_lua_keyword(out) || is_runtime_name(out)) apply_zero_rule(out);
  return out;
}

// Goes through the same checks as simulation_name; the differing suffixes give a variable X the
// pair X_WR and X_RD.
const char* read_name(const char* source_name, char* out) {
  char formed[kSafeNameSize * 2];
  std::snprintf(formed, sizeof formed, "%s_RD", source_name);
  hdl_safe(formed, out);
  if (is_lua_keyword(out) || is_runtime_name(out)) apply_zero_rule(out);
  return out;
}

// Classes other than these four keep the bare name. For "end", class 0 gives "end_1", which
// clashes with nothing, while a bare "end" takes the '0' rule in lua_safe.
const char* port_name(const char* source_name, int var_class, char* out) {
  constexpr int kClassInput = 0, kClassInOut = 4, kClassBlockInput = 25, kClassBlockOutput = 26;
  char formed[kSafeNameSize * 2];
  const char* format = "%s";
  if (var_class == kClassInput || var_class == kClassInOut) format = "%s_1";
  if (var_class == kClassBlockInput || var_class == kClassBlockOutput) format = "%s_0";
  std::snprintf(formed, sizeof formed, format, source_name);
  return lua_safe(formed, out);
}

// Each variant starts from the source name, not from another variant, so a digit added to one does
// not carry into the next. The plain copy gets no checks and may still be a reserved word.
void make_name_variants(const char* source_name, int var_class, bool read_write,
                        NameVariants* out) {
  copy_name(source_name, out->plain);
  simulation_name(source_name, read_write, out->simulation);
  if (read_write) {
    read_name(source_name, out->read);
  } else {
    out->read[0] = '\0';
  }
  port_name(source_name, var_class, out->port);
}

namespace {

// Some words stand here in two spellings, such as "bit" and "BIT". They compare equal in the
// sorted list, and a search that meets either one answers true.
const char* const kRuntimeNames[] = {
    // run time of the simulator
    "signal", "timer", "counter", "bit", "bit_array", "int", "sint", "uint", "usint", "dint",
    "bit_alias", "set_simulation_delta", "set_simulation_time", "SYSTEM", "INPUT", "OUTPUT",
    "INTERN", "BIT", "BIT_VECTOR", "INT", "SINT", "UINT", "USINT", "DINT", "TIMER", "COUNTER",
    "BIT_ALIAS", "HIGH", "LOW", "SINGLE_SHOT", "SINGLE_SHOT_SE", "CONT", "CONT_SE", "min",
    "sec", "ms", "us", "ns", "__div", "__mod",
    // entry points and their parameters
    "init", "simulate", "stimulate", "delta", "time",
    // Lua's own globals
    "_G", "_ENV", "_VERSION", "assert", "collectgarbage", "dofile", "error", "getmetatable",
    "ipairs", "load", "loadfile", "next", "pairs", "pcall", "print", "rawequal", "rawget",
    "rawlen", "rawset", "require", "select", "setmetatable", "tonumber", "tostring", "type",
    "warn", "xpcall", "coroutine", "debug", "io", "math", "os", "package", "string", "table",
    "utf8",
};
constexpr int kRuntimeNameCount = static_cast<int>(sizeof kRuntimeNames / sizeof kRuntimeNames[0]);
static_assert(kRuntimeNameCount <= kSortedListMax, "run-time name list");

}  // namespace

// Compared without regard to case, as the Lua keywords are ("Time" takes the suffix as "time"
// does).
bool is_runtime_name(const char* name) {
  static const SortedList list(kRuntimeNames, kRuntimeNameCount);
  return list.has(name);
}

// `name` is changed only when a free variant is found; on false it keeps its text. `context` is
// handed to `taken` untouched. `taken` must not count the name's own entry, or a name without any
// clash would be renumbered.
bool make_name_distinct(char* name, NameTaken taken, void* context) {
  constexpr int kDistinctTries = 100;
  if (!taken(name, context)) return true;
  char base[kSafeNameSize];
  copy_name(name, base);
  // The length test below keeps a name that is just "0" from becoming empty. Otherwise any final
  // '0' goes, whichever way it got there: "end0" leads to "end1", and "Tank10" to "Tank11".
  size_t n = std::strlen(base);
  // A name made by the '0' rule drops that digit; the counter takes its place.
  if (n > 1 && base[n - 1] == '0') base[--n] = '\0';
  // The name as given and the counters 1 to 99 make up the 100 tries.
  for (int k = 1; k < kDistinctTries; ++k) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%d", k);
    size_t keep = n;
    size_t d = std::strlen(digits);
    // The base is shortened, never the counter, since a cut counter would repeat candidates. A
    // base of full length gives up one character for 1 to 9 and two from 10 on.
    if (keep + d > static_cast<size_t>(kSafeNameMax)) keep = kSafeNameMax - d;
    char candidate[kSafeNameSize];
    std::snprintf(candidate, sizeof candidate, "%.*s%s", static_cast<int>(keep), base, digits);
    if (!taken(candidate, context)) {
      copy_name(candidate, name);
      return true;
    }
  }
  return false;
}

// Returns string literals, so the caller does not own or free the text.
const char* model_name(int model_index) {
  switch (model_index) {
    case kKQ3: case kKQ3C: case kKQ3P: case kKQ3M: case kKQ4: case kKQ4C: case kKQ4P:
      return "KQ3";
    case kOBRIX: return "OBRIX";
    case kKQ7: return "KQ7";
    case kKQ7A: return "KQ7A";
    case kKQ7B: return "KQ7B";
    case kKQ7C: return "KQ7C";
    case kKQ7D: return "KQ7D";
    case kKQ7E: return "KQ7E";
    default: return "";
  }
}

// The answer depends on g_run.effective_model, which must be set before declarations are checked.
// An empty or null name counts as not reserved.
bool reserved_at_declaration(const char* name, bool system_declaration) {
  if (!name || !name[0]) return false;
  if (is_system_signal(name)) return true;
  constexpr int kReservedCount = sizeof(kReservedNames) / sizeof(kReservedNames[0]);
  static_assert(kReservedCount <= kSortedListMax, "reserved name list");
  static const SortedList reserved(kReservedNames, kReservedCount);
  if (reserved.has(name)) return true;
  if (is_numbered_name(name)) return true;
  if (is_model_pin_name(name, g_run.effective_model)) return true;
  // Only this list is lifted for system declarations. CONSTANT stays refused even then, because it
  // is also among the fixed reserved names tested above.
  if (!system_declaration && is_hdl_reserved_word(name)) return true;
  return false;
}

}  // namespace lumo
