// The simulation file: header, `init` with every declaration and initial value, the user
// functions, and `simulate()`.
#include "outputs/lua.h"

#include <cstring>

#include "core/message_codes.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/symbols.h"
#include "core/version.h"
#include "declarations/pins.h"
#include "outputs/emit.h"
#include "outputs/lua_text.h"
#include "outputs/names.h"

namespace lumo {

LuaState g_lua;

void lua_reset() {
  std::memset(g_lua.names, 0, sizeof g_lua.names);
  std::memset(g_lua.locals, 0, sizeof g_lua.locals);
  for (const StmtNode*& n : g_lua.node_of) n = nullptr;
  g_lua.current = g_lua.names;
  g_lua.table = nullptr;
  g_lua.reported_path = 0;
}

void write_stimulus_body(FILE* f, const SymbolTable& table);
int write_stimulus_file(const LuaInput& in);

namespace {

constexpr int kDateSize = 64;
constexpr size_t kLuaBufferSize = 1 << 16;  // bytes written to the simulation file at once
constexpr uint32_t kGroupIndexMask = 0xffff;       // alias link: the group's record
constexpr int kMemberPositionShift = 16;           // alias link: the member's position
constexpr uint32_t kMemberPositionMask = 0x7fff;

void progress(const char* text) { log_step(text); }

bool is_kq3_family(int model) { return std::strcmp(model_name(model), "KQ3") == 0; }

bool is_alias_group(const Symbol& s) { return s.type_word == kBitAliasTypeWord; }
bool is_hidden(const Symbol& s) { return (s.flags & kFlagAuxiliary) != 0; }
bool is_one_bit(const Symbol& s) { return type_code(s) == kTypeBit || type_code(s) == kTypeBool; }

struct NameScan {
  char (*names)[kSafeNameSize];
  int first;
  int count;
  int self;
};

bool name_in_use(const char* name, void* context) {
  const NameScan* scan = static_cast<const NameScan*>(context);
  if (is_runtime_name(name) || is_lua_keyword(name)) return true;
  for (int i = scan->first; i < scan->count; ++i) {
    if (i != scan->self && std::strcmp(scan->names[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

// The simulation name of every record; a name the run-time mangling changed is kept apart from
// every other name of the table.
void fill_lua_names(const SymbolTable& table, char (*names)[kSafeNameSize]) {
  bool mangled[kSymbolCapacity] = {};
  for (int i = table.first_user; i < table.count && i < kSymbolCapacity; ++i) {
    // Most names stay as hdl_safe makes them; the others take the keyword rule's digit.
    hdl_safe(table.records[i].name, names[i]);
    mangled[i] = is_lua_keyword(names[i]) || is_runtime_name(names[i]);
    if (mangled[i]) simulation_name(table.records[i].name, false, names[i]);
  }
  NameScan scan{names, table.first_user, table.count < kSymbolCapacity ? table.count : kSymbolCapacity, 0};
  for (int i = table.first_user; i < scan.count; ++i) {
    if (!mangled[i]) continue;
    scan.self = i;
    make_name_distinct(names[i], name_in_use, &scan);
  }
}

namespace {

void write_header(FILE* f, int model, const char* kind) {
  char date[kDateSize];
  local_date_time(date, sizeof date);
  std::fprintf(f, "-- %s", date);
  if (date[0] == '\0' || date[std::strlen(date) - 1] != '\n') std::fputc('\n', f);
  emit(f, "-- **********************************************************");
  emit(f, "-- %s %s", kVersionText, kind);
  emit(f, "-- Destination PLC: %s", model_name(model));
  emit(f, "%s", "");
}

// The declaration type word: "BIT", "BIT_VECTOR, 8", ...; null when the type has none.
void write_type_word(FILE* f, const Symbol& s) {
  switch (type_code(s)) {
    case kTypeBit: case kTypeBool: std::fputs("BIT", f); return;
    case kTypeBitArray: std::fprintf(f, "BIT_VECTOR, %d", s.width); return;
    case kTypeInt: std::fputs("INT", f); return;
    case kTypeSint: std::fputs("SINT", f); return;
    case kTypeUint: case kTypeWord: std::fputs("UINT", f); return;
    case kTypeUsint: case kTypeByte: std::fputs("USINT", f); return;
    case kTypeDint: case kTypeTimerValue: std::fputs("DINT", f); return;
    default: std::fputs("DINT", f); return;
  }
}

const char* name_of(int i) { return g_lua.names[i]; }

void declare(FILE* f, int i, const char* word) {
  const Symbol& s = g_lua.table->records[i];
  std::fprintf(f, "   signal( \"%s\", ", name_of(i));
  write_type_word(f, s);
  std::fprintf(f, ", %s )\n", word);
}

void write_system_timers(FILE* f) {
  emit(f, "   signal( \"appclk\", TIMER, SYSTEM )");
  emit(f, "   appclk = timer( 500 * ns )");
  emit(f, "%s", "");
  emit(f, "   signal( \"POR\", TIMER, SYSTEM )");
  emit(f, "   POR = timer( 10 * ns )");
  emit(f, "%s", "");
  emit(f, "   signal( \"POR_delayed\", TIMER, SYSTEM )");
  emit(f, "   POR_delayed = timer( 100 * ns )");
  emit(f, "%s", "");
}

void write_init_start(FILE* f) {
  emit(f, "function init( delta, time )");
  emit(f, "   -- Simulation time, time delta etc:");
  emit(f, "%s", "");
  emit(f, "   min, sec, ms, us, ns = set_simulation_delta( delta )");
  emit(f, "   -- Simulation time in seconds for offline simulation");
  emit(f, "   -- Has no effect on the online simulation");
  emit(f, "%s", "");
  emit(f, "   set_simulation_time( time )");
  emit(f, "   -- System input variables (clock, reset):");
  emit(f, "%s", "");
}

void write_section(FILE* f, const char* title) {
  emit(f, "%s", "");
  emit(f, "   -- %s", title);
  emit(f, "%s", "");
}

void write_signals(FILE* f, const SymbolTable& t) {
  progress("Generation: Constants and global variables");
  write_system_timers(f);
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls == kClsSystemInput && is_one_bit(s)) {
      std::fprintf(f, "   signal( \"%s\", BIT, INPUT )\n   %s = bit(0)\n", name_of(i), name_of(i));
    }
  }
  progress("Generation: Input and input from external variables");
  write_section(f, "Input variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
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
    if (is_alias_group(s) || is_hidden(s) || type_code(s) == kTypeFbInstance) continue;
    if (s.cls == kClsIntern || s.cls == kClsAuxiliary) declare(f, i, "INTERN");
  }
}

void write_timers_and_counters(FILE* f, const SymbolTable& t) {
  progress("Generation: Timer and counter");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls == kClsTimer) {
      std::fprintf(f, "   signal( \"%s\", TIMER, INTERN )\n", name_of(i));
      std::fprintf(f, "   %s = timer( %d * us )\n", name_of(i), s.vardef1 < 0 ? 0 : s.vardef1);
    } else if (s.cls == kClsCounter) {
      std::fprintf(f, "   signal( \"%s\", COUNTER, INTERN )\n", name_of(i));
      std::fprintf(f, "   %s = counter( %d )\n", name_of(i), s.vardef1 < 0 ? 0 : s.vardef1);
    }
  }
}

// The class word of an alias group from its members' class; INTERN for members of any other
// class, so that the declaration always names one.
const char* group_class_word(const SymbolTable& t, const Symbol& group) {
  int member = -1;
  for (int i = t.first_user; i < t.count && member < 0; ++i) {
    const Symbol& s = t.records[i];
    if (!is_alias_group(s) && s.alias_link != 0 && &t.records[s.alias_link & kGroupIndexMask] == &group) {
      member = i;
    }
  }
  const int cls = member >= 0 ? t.records[member].cls : group.cls;
  if (cls == kClsInput || cls == kClsExternal) return "INPUT";
  if (cls == kClsOutput || cls == kClsGlobal) return "OUTPUT";
  return "INTERN";
}

// The members of group `index`, most significant position first.
void write_group_members(FILE* f, const SymbolTable& t, int index) {
  int positions[kSymbolCapacity];
  for (int& p : positions) p = -1;
  int top = -1;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (is_alias_group(s) || s.alias_link == 0) continue;
    if (static_cast<int>(s.alias_link & kGroupIndexMask) != index) continue;
    const int position = static_cast<int>((s.alias_link >> kMemberPositionShift) & kMemberPositionMask);
    if (position >= kSymbolCapacity) continue;
    positions[position] = i;
    if (position > top) top = position;
  }
  std::fputs("{ ", f);
  for (int p = top; p >= 0; --p) {
    if (positions[p] < 0) continue;
    std::fprintf(f, p > 0 ? "\"%s\", " : "\"%s\" }", name_of(positions[p]));
  }
  if (top < 0) std::fputs("}", f);
  std::fputc('\n', f);
}

void write_alias_groups(FILE* f, const SymbolTable& t) {
  progress("Generation: Alias variables");
  write_section(f, "Alias variables:");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (!is_alias_group(s)) continue;
    std::fprintf(f, "   signal( \"%s\", BIT_ALIAS, %s )\n", name_of(i), group_class_word(t, s));
    std::fprintf(f, "   %s = bit_alias", name_of(i));
    write_group_members(f, t, i);
  }
}

bool has_init_value(const Symbol& s) {
  switch (s.cls) {
    case kClsInput: case kClsOutput: case kClsExternal: case kClsGlobal: case kClsIntern:
    case kClsAuxiliary:
      return s.name[0] != '\0' && !is_alias_group(s) && lua_constructor(type_code(s)) != nullptr;
    default:
      return false;
  }
}

void write_init_values(FILE* f, const SymbolTable& t) {
  progress("Generation: Init values");
  emit(f, "%s", "");
  emit(f, "   -- Init values");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (!has_init_value(s)) continue;
    std::fprintf(f, "   %s = ", name_of(i));
    write_initial_value(f, s);
    std::fputc('\n', f);
  }
  emit(f, "end");
  emit(f, "%s", "");
}

void write_init(FILE* f, const SymbolTable& t) {
  write_init_start(f);
  write_signals(f, t);
  write_timers_and_counters(f, t);
  write_alias_groups(f, t);
  write_init_values(f, t);
}

}  // namespace

void write_functions(FILE* f, const LuaInput& in);
void write_simulate(FILE* f, const LuaInput& in);

int write_lua(const LuaInput& in) {
  progress("Initialising the LUA-code generation");
  g_lua.reported_path = 0;
  FILE* f = std::fopen(in.lua_path, "w");
  if (f == nullptr) {
    g_lua.reported_path = 1;
    return kE806;
  }
  static char buffer[kLuaBufferSize];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  const bool full = is_kq3_family(in.effective_model);
  write_header(f, in.effective_model, "generated LUA-Code");
  if (full) {
    g_lua.table = in.table;
    g_lua.current = g_lua.names;
    fill_lua_names(*in.table, g_lua.names);
    for (const StmtNode*& n : g_lua.node_of) n = nullptr;
    for (const StmtNode* n = in.chain; n != nullptr; n = n->next) {
      if (n->variable >= 0 && n->variable < kSymbolCapacity) g_lua.node_of[n->variable] = n;
    }
    write_init(f, *in.table);
    write_functions(f, in);
    write_simulate(f, in);
  }
  const int written = emit_finish(f);
  std::fclose(f);
  if (written != 0) {
    g_lua.reported_path = 1;
    return kE806;
  }
  const int stimulus = write_stimulus_file(in);
  progress("LUA-Generation has finished");
  return stimulus;
}

void write_lua_header(FILE* f, int model, const char* kind) { write_header(f, model, kind); }

}  // namespace lumo
