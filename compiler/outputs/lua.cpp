// The simulation file: header, `init` with every declaration and initial value, the user
// functions, and `simulate()`.
#include "outputs/lua.h"

#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/symbols.h"
#include "core/version.h"
#include "declarations/pins.h"
#include "outputs/out_text.h"
#include "outputs/lua_text.h"
#include "outputs/names.h"

namespace lumo {

// Static storage starts zeroed, so `current` is null and every `timer_value_of` entry reads 0,
// which is a valid index and not "none". lua_reset or a full write_lua run must set them before
// they are used.
LuaState g_lua;

// Brings the state back to "no table": names become empty strings and the pointers null. `declare`
// reads records through `table`, so nothing can be declared until write_lua sets it again.
void lua_reset() {
  std::memset(g_lua.names, 0, sizeof g_lua.names);
  std::memset(g_lua.locals, 0, sizeof g_lua.locals);
  for (const StmtNode*& n : g_lua.node_of) n = nullptr;
  // -1 marks "no entry"; 0 would point at the first timer value.
  for (int& v : g_lua.timer_value_of) v = -1;
  g_lua.current = g_lua.names;
  g_lua.table = nullptr;
  g_lua.reported_path = 0;
}

// Declared outside the unnamed namespace to keep external linkage; its result becomes the result
// of write_lua.
int write_stimulus_file(const LuaInput& in);

namespace {

constexpr int kDateSize = 64;
// An alias link packs two numbers: 0x00030012 means group record 0x12 (18) and member position 3.
// A link of 0 means the record belongs to no group.
constexpr uint32_t kGroupIndexMask = 0xffff;       // alias link: the group's record
constexpr int kMemberPositionShift = 16;           // alias link: the member's position
constexpr uint32_t kMemberPositionMask = 0x7fff;

void progress(const char* text) { log_step(text); }

bool is_kq3_family(int model) { return std::strcmp(model_name(model), "KQ3") == 0; }

// The whole type word is compared here, not the type_code that the other type tests use.
bool is_alias_group(const Symbol& s) { return s.type_word == kBitAliasTypeWord; }
bool is_hidden(const Symbol& s) { return (s.flags & kFlagAuxiliary) != 0; }
bool is_one_bit(const Symbol& s) { return type_code(s) == kTypeBit || type_code(s) == kTypeBool; }

// Context handed through make_name_distinct to name_in_use: the range of names to compare, and in
// `self` the entry being renamed, which must not clash with itself.
struct NameScan {
  char (*names)[kSafeNameSize];
  int first;
  int count;
  int self;
};

// Answers true for reserved words as well as for table names, so a replacement name can never land
// on a Lua or run-time word. Names after `self` count too, which is why the table must be filled
// first.
bool name_in_use(const char* name, void* context) {
  const NameScan* scan = static_cast<const NameScan*>(context);
  if (is_runtime_name(name) || is_lua_keyword(name)) return true;
  for (int i = scan->first; i < scan->count; ++i) {
    if (i != scan->self && std::strcmp(scan->names[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

// The simulation name of every record; a name that the mangling changed (a Lua or run-time word,
// or a first character that is no letter: "_x" becomes "Ax") is kept apart from every other name
// of the table.
void fill_lua_names(const SymbolTable& table, char (*names)[kSafeNameSize]) {
  bool mangled[kSymbolCapacity] = {};
  for (int i = table.first_user; i < table.count && i < kSymbolCapacity; ++i) {
    // A library FUNCTION keeps the name its copied code defines.
    if (table.records[i].cls == kClsLibFunction) {
      // `mangled` stays false here, so the second pass never renames a library function; a mangled
      // name that collides with it has to give way.
      std::snprintf(names[i], kSafeNameSize, "%s", table.records[i].name);
      continue;
    }
    // Most names stay as hdl_safe makes them; the others take the keyword rule's digit.
    hdl_safe(table.records[i].name, names[i]);
    mangled[i] = std::strcmp(names[i], table.records[i].name) != 0;
    // Tests the result of hdl_safe, since that is the text Lua will see; simulation_name then
    // starts again from the source name and overwrites the entry.
    if (is_lua_keyword(names[i]) || is_runtime_name(names[i])) {
      simulation_name(table.records[i].name, false, names[i]);
      mangled[i] = true;
    }
  }
  // A second pass, because a clash can be with a later record. With "_x" mangled to "Ax" and a
  // user's own "Ax" kept as written, the mangled one changes whichever comes first in the table.
  NameScan scan{names, table.first_user, table.count < kSymbolCapacity ? table.count : kSymbolCapacity, 0};
  for (int i = table.first_user; i < scan.count; ++i) {
    if (!mangled[i]) continue;
    scan.self = i;
    make_name_distinct(names[i], name_in_use, &scan);
  }
}

namespace {

void write_header(OutText& f, int model, const char* kind) {
  char date[kDateSize];
  local_date_time(date, sizeof date);
  out_put(f, "-- ");
  out_put(f, date);
  // The date text may already end in a line feed, so one is added only when missing. The empty
  // test comes first because strlen - 1 would wrap on an empty string.
  if (date[0] == '\0' || date[std::strlen(date) - 1] != '\n') out_char(f, '\n');
  out_line(f, "-- **********************************************************");
  out_format(f, "-- %s %s\n", kVersionText, kind);
  out_format(f, "-- Destination PLC: %s\n", model_name(model));
  out_char(f, '\n');
}

// The declaration type word: "BIT", "BIT_VECTOR, 8", ...; null when the type has none.
void write_type_word(OutText& f, const Symbol& s) {
  // BOOL is written as BIT, WORD as UINT and BYTE as USINT. Any type not listed falls to DINT, so
  // the `signal` call always has a type argument.
  switch (type_code(s)) {
    case kTypeBit: case kTypeBool: out_put(f, "BIT"); return;
    case kTypeBitArray: out_put(f, "BIT_VECTOR, "); out_number(f, s.width); return;
    case kTypeInt: out_put(f, "INT"); return;
    case kTypeSint: out_put(f, "SINT"); return;
    case kTypeUint: case kTypeWord: out_put(f, "UINT"); return;
    case kTypeUsint: case kTypeByte: out_put(f, "USINT"); return;
    case kTypeDint: case kTypeTimerValue: case kTypeSfint: out_put(f, "DINT"); return;
    default: out_put(f, "DINT"); return;
  }
}

const char* name_of(int i) { return g_lua.names[i]; }

// Writes for example `signal( "Lamp", BIT, OUTPUT )`. The record comes from g_lua.table and the
// name from g_lua.names, so `i` must index that same table.
void declare(OutText& f, int i, const char* word) {
  const Symbol& s = g_lua.table->records[i];
  out_put(f, "   signal( \"");
  out_put(f, name_of(i));
  out_put(f, "\", ");
  write_type_word(f, s);
  out_put(f, ", ");
  out_put(f, word);
  out_put(f, " )\n");
}

// The periods multiply by `ns`, so these lines must come after the set_simulation_delta line of
// write_init_start.
void write_system_timers(OutText& f) {
  out_line(f, "   signal( \"appclk\", TIMER, SYSTEM )");
  out_line(f, "   appclk = timer( 500 * ns )");
  out_char(f, '\n');
  out_line(f, "   signal( \"POR\", TIMER, SYSTEM )");
  out_line(f, "   POR = timer( 10 * ns )");
  out_char(f, '\n');
  out_line(f, "   signal( \"POR_delayed\", TIMER, SYSTEM )");
  out_line(f, "   POR_delayed = timer( 100 * ns )");
  out_char(f, '\n');
}

// Opens the Lua function `init` and leaves it open; write_init_values writes the matching `end`.
void write_init_start(OutText& f) {
  out_line(f, "function init( delta, time )");
  out_line(f, "   -- Simulation time, time delta etc:");
  out_char(f, '\n');
  // The units are assigned without `local`, so in Lua they are globals; the timer lines below rely
  // on `ns` and `us`.
  out_line(f, "   min, sec, ms, us, ns = set_simulation_delta( delta )");
  out_line(f, "   -- Simulation time in seconds for offline simulation");
  out_line(f, "   -- Has no effect on the online simulation");
  out_char(f, '\n');
  out_line(f, "   set_simulation_time( time )");
  out_line(f, "   -- System input variables (clock, reset):");
  out_char(f, '\n');
}

void write_section(OutText& f, const char* title) {
  out_char(f, '\n');
  out_put(f, "   -- ");
  out_line(f, title);
  out_char(f, '\n');
}

// Runs over the table once per section, so records keep table order within each section.
void write_signals(OutText& f, const SymbolTable& t) {
  progress("Generation: Constants and global variables");
  write_system_timers(f);
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    // System inputs get their value right here, because has_init_value leaves their class out.
    if (s.cls == kClsSystemInput && is_one_bit(s)) {
      out_format(f, "   signal( \"%s\", BIT, INPUT )\n   %s = bit(0)\n", name_of(i), name_of(i));
    }
  }
  progress("Generation: Input and input from external variables");
  write_section(f, "Input variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    // Groups are declared by write_alias_groups with the BIT_ALIAS type instead.
    if (is_alias_group(s)) continue;
    if (s.cls == kClsInput && is_one_bit(s)) declare(f, i, "INPUT");
    if (s.cls == kClsExternal && !is_hidden(s)) declare(f, i, "INPUT");
  }
  progress("Generation: Output variables");
  write_section(f, "Output variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (is_alias_group(s)) continue;
    if (s.cls == kClsOutput && is_one_bit(s)) declare(f, i, "OUTPUT");
    if (s.cls == kClsGlobal && !is_hidden(s)) declare(f, i, "OUTPUT");
  }
  progress("Generation: Internal variables");
  write_section(f, "Internal variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    // Function block instances get no signal of their own. Timers and counters have their own
    // classes and follow in write_timers_and_counters.
    if (is_alias_group(s) || is_hidden(s) || type_code(s) == kTypeFbInstance) continue;
    if (s.cls == kClsIntern || s.cls == kClsAuxiliary) declare(f, i, "INTERN");
  }
}

void write_timers_and_counters(OutText& f, const SymbolTable& t) {
  progress("Generation: Timer and counter");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls == kClsTimer) {
      out_format(f, "   signal( \"%s\", TIMER, INTERN )\n", name_of(i));
      // The preset is written in microseconds: vardef1 = 500000 gives `timer( 500000 * us )`, half
      // a second. A negative preset is written as 0.
      out_format(f, "   %s = timer( %d * us )\n", name_of(i), s.vardef1 < 0 ? 0 : s.vardef1);
    } else if (s.cls == kClsCounter) {
      out_format(f, "   signal( \"%s\", COUNTER, INTERN )\n", name_of(i));
      out_format(f, "   %s = counter( %d )\n", name_of(i), s.vardef1 < 0 ? 0 : s.vardef1);
    }
  }
}

// The class word of an alias group from its members' class; INTERN for members of any other
// class, so that the declaration always names one.
const char* group_class_word(const SymbolTable& t, const Symbol& group) {
  int member = -1;
  for (int i = t.first_user; i < t.count && member < 0; ++i) {
    const Symbol& s = t.records[i];
    // Compares addresses, so `group` must be a reference into t.records; a copy would never match.
    if (!is_alias_group(s) && s.alias_link != 0 && &t.records[s.alias_link & kGroupIndexMask] == &group) {
      member = i;
    }
  }
  const int cls = member >= 0 ? t.records[member].cls : group.cls;
  if (cls == kClsInput || cls == kClsExternal || cls == kClsSystemInput) return "INPUT";
  if (cls == kClsOutput || cls == kClsGlobal) return "OUTPUT";
  return "INTERN";
}

// The members of group `index`, most significant position first.
void write_group_members(OutText& f, const SymbolTable& t, int index) {
  // Sorts by position: each slot holds the record index of the member at that position, or -1 for
  // a gap.
  int positions[kSymbolCapacity];
  for (int& p : positions) p = -1;
  int top = -1;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (is_alias_group(s) || s.alias_link == 0) continue;
    if (static_cast<int>(s.alias_link & kGroupIndexMask) != index) continue;
    const int position = static_cast<int>((s.alias_link >> kMemberPositionShift) & kMemberPositionMask);
    // The mask lets a position reach 32767, so one beyond the array is dropped before it is used
    // as an index.
    if (position >= kSymbolCapacity) continue;
    positions[position] = i;
    if (position > top) top = position;
  }
  out_put(f, "{ ");
  for (int p = top; p >= 0; --p) {
    // Gaps are passed over: members at positions 3, 1 and 0 come out in that order, with nothing
    // for position 2.
    if (positions[p] < 0) continue;
    out_char(f, '"');
    out_put(f, name_of(positions[p]));
    out_put(f, p > 0 ? "\", " : "\" }");
  }
  // No member was found, so the list closes at once as `{ }`.
  if (top < 0) out_put(f, "}");
  out_char(f, '\n');
}

void write_alias_groups(OutText& f, const SymbolTable& t) {
  progress("Generation: Alias variables");
  write_section(f, "Alias variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (!is_alias_group(s)) continue;
    out_format(f, "   signal( \"%s\", BIT_ALIAS, %s )\n", name_of(i), group_class_word(t, s));
    // The member list follows without parentheses: Lua accepts a single table constructor as a
    // call argument, as in `Port = bit_alias{ "b1", "b0" }`.
    out_format(f, "   %s = bit_alias", name_of(i));
    write_group_members(f, t, i);
  }
}

// Timers, counters and system inputs are left out by class, since their value is written with
// their declaration. A type without a Lua constructor gets no line either.
bool has_init_value(const Symbol& s) {
  switch (s.cls) {
    case kClsInput: case kClsOutput: case kClsExternal: case kClsGlobal: case kClsIntern:
    case kClsAuxiliary:
      return s.name[0] != '\0' && !is_alias_group(s) && lua_constructor(type_code(s)) != nullptr;
    default:
      return false;
  }
}

void write_init_values(OutText& f, const SymbolTable& t) {
  progress("Generation: Init values");
  out_char(f, '\n');
  out_line(f, "   -- Init values");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (!has_init_value(s)) continue;
    out_put(f, "   ");
    out_put(f, name_of(i));
    out_put(f, " = ");
    write_initial_value(f, s);
    out_char(f, '\n');
  }
  // Closes `init`, so anything that belongs in its body must be written before this.
  out_line(f, "end");
  out_char(f, '\n');
}

// The order matters: the units come first because timers multiply by them, and the initial values
// last because they end the function.
void write_init(OutText& f, const SymbolTable& t) {
  write_init_start(f);
  write_signals(f, t);
  write_timers_and_counters(f, t);
  write_alias_groups(f, t);
  write_init_values(f, t);
}

}  // namespace

void write_functions(OutText& f, const LuaInput& in);
void write_simulate(OutText& f, const LuaInput& in);

// Returns kE806 as soon as the simulation file cannot be opened or closed, without starting the
// stimulus file; otherwise the stimulus file's result decides.
int write_lua(const LuaInput& in) {
  progress("Initialising the LUA-code generation");
  g_lua.reported_path = 0;
  // One static object serves each call, so two calls must not overlap.
  static OutText f;
  if (!out_open(f, in.lua_path)) {
    g_lua.reported_path = 1;
    return kE806;
  }
  const bool full = is_kq3_family(in.effective_model);
  write_header(f, in.effective_model, "generated LUA-Code");
  // For other models g_lua keeps whatever names and table an earlier run left.
  if (full) {
    // The table and names must be in place before write_init, whose helpers read them from g_lua
    // rather than from parameters.
    g_lua.table = in.table;
    g_lua.current = g_lua.names;
    fill_lua_names(*in.table, g_lua.names);
    for (const StmtNode*& n : g_lua.node_of) n = nullptr;
    for (const StmtNode* n = in.chain; n != nullptr; n = n->next) {
      // Variables outside the table's capacity are skipped; if several nodes name one variable,
      // the last in the chain stays.
      if (n->variable >= 0 && n->variable < kSymbolCapacity) g_lua.node_of[n->variable] = n;
    }
    for (int& v : g_lua.timer_value_of) v = -1;
    for (int k = 0; k < in.timer_value_count; ++k) {
      const int variable = in.timer_values[k].variable;
      // Maps a variable back to its entry: timer_values[2].variable = 40 sets timer_value_of[40]
      // to 2.
      if (variable >= 0 && variable < kSymbolCapacity) g_lua.timer_value_of[variable] = k;
    }
    write_init(f, *in.table);
    write_functions(f, in);
    write_simulate(f, in);
  }
  // The writes above return no status here, so the close is where a failed simulation file is
  // noticed.
  if (out_close(f) != 0) {
    g_lua.reported_path = 1;
    return kE806;
  }
  const int stimulus = write_stimulus_file(in);
  progress("LUA-Generation has finished");
  return stimulus;
}

// Gives code outside the unnamed namespace access to write_header, so that other outputs can start
// with the same lines.
void write_lua_header(OutText& f, int model, const char* kind) { write_header(f, model, kind); }

}  // namespace lumo
