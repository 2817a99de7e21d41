// The user functions and `simulate()` of the simulation file.
#include <cstring>

#include "core/log.h"
#include "core/symbols.h"
#include "declarations/pins.h"
#include "outputs/lua.h"
#include "outputs/lua_text.h"
#include "core/limits.h"

namespace lumo {

namespace {

constexpr int kSystemSignalAppclk = 0;
constexpr int kSystemSignalPor = 3;
constexpr int kSystemSignalPorDelayed = 4;

const char* name_of(int i) { return g_lua.current[i]; }
bool is_hidden(const Symbol& s) { return (s.flags & kFlagAuxiliary) != 0; }

// The variable named by a clock, reset or enable field, or -1.
int signal_index(const SymbolTable& t, const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  for (int i = t.first_user; i < t.count; ++i) {
    if (std::strcmp(t.records[i].name, name) == 0) return i;
  }
  return -1;
}

// The hidden auxiliaries are written as globals: a program with many timers would pass the
// number of locals one Lua function may hold.
void write_auxiliaries(OutText& f, const SymbolTable& t) {
  for (int i = t.first_user; i < t.count; ++i) {
    if (!is_hidden(t.records[i])) continue;
    write_assignment(f, i, g_lua.node_of[i], 1);
  }
}

// A system-signal input follows the system signal it is bound to; the others keep their value.
void write_system_inputs(OutText& f, const SymbolTable& t) {
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls != kClsSystemInput) continue;
    const int position = s.pin - kKq3SignalBase;
    if (position == kSystemSignalAppclk) out_format(f, "   %s = appclk\n", name_of(i));
    if (position == kSystemSignalPor) out_format(f, "   %s = POR\n", name_of(i));
    if (position == kSystemSignalPorDelayed) out_format(f, "   %s = POR_delayed\n", name_of(i));
  }
}

// "   T.ENABLE = <the auxiliary's expression>", when the auxiliary has a plain assignment.
void write_condition_member(OutText& f, int owner, const char* member, int aux) {
  if (aux < 0) return;
  const StmtNode* node = g_lua.node_of[aux];
  if (node == nullptr || node->value == nullptr) return;
  out_format(f, "   %s.%s = ", name_of(owner), member);
  write_expression(f, node->value);
  out_char(f, '\n');
}

const char* mode_word(const Symbol& s) {
  switch (s.usage & kUsageModeMask) {
    case kModeCont: return "CONT";
    case kModeSingleShotSe: return "SINGLE_SHOT_SE";
    case kModeContSe: return "CONT_SE";
    default: return "SINGLE_SHOT";
  }
}

void write_timer_members(OutText& f, const SymbolTable& t, int i) {
  const Symbol& s = t.records[i];
  out_format(f, "   %s.MODE = %s\n", name_of(i), mode_word(s));
  if (s.polarity == kPolarityHigh || s.polarity == kPolarityLow) {
    out_format(f, "   %s.POL = %s\n", name_of(i), s.polarity == kPolarityHigh ? "HIGH" : "LOW");
  }
  // The pause of a timer given a second value (a continuous timer needs one).
  if (s.cls == kClsTimer && s.value_slot >= 0) {
    out_format(f, "   %s.PAUSE = %d * us\n", name_of(i), s.value_slot);
  }
  char enable[kSignalNameSize + 1] = {};
  std::memcpy(enable, s.type_name_area, kSignalNameSize);
  write_condition_member(f, i, "ENABLE", signal_index(t, enable));
  write_condition_member(f, i, "RESET", signal_index(t, s.reset_text));
}

void write_registers(OutText& f, const SymbolTable& t, int i) {
  const Symbol& s = t.records[i];
  const int clock = s.clock_link != 0 ? signal_index(t, s.clock_text) : -1;
  const int reset = s.reset_link != 0 ? signal_index(t, s.reset_text) : -1;
  if (clock >= 0) out_format(f, "   %s.CLK = %s\n", name_of(i), name_of(clock));
  if (reset >= 0) out_format(f, "   %s.RESET = %s\n", name_of(i), name_of(reset));
}

bool is_recomputed(const Symbol& s) {
  switch (s.cls) {
    case kClsOutput: case kClsGlobal: case kClsIntern: case kClsAuxiliary: return !is_hidden(s);
    default: return false;
  }
}

void write_variable(OutText& f, const SymbolTable& t, int i) {
  const Symbol& s = t.records[i];
  if (is_recomputed(s)) {
    write_assignment(f, i, g_lua.node_of[i], 1);
    write_registers(f, t, i);
  } else if (s.cls == kClsTimer) {
    write_timer_members(f, t, i);
  } else if (s.cls == kClsCounter) {
    const int clock = signal_index(t, s.clock_text);
    if (clock >= 0) out_format(f, "   %s.CLK = %s\n", name_of(i), name_of(clock));
    write_timer_members(f, t, i);
  } else if (s.cls == kClsInput && s.debounce >= 1) {
    out_format(f, "   %s.TDB = %d*us\n", name_of(i), s.debounce);
  }
}

// "   T.VAL_PULSE = T_000" after the run-time value variable's own line, so that the value the
// program gives it reaches the timer in the same step.
void write_timer_value(OutText& f, const LuaInput& in, int i) {
  const int k = g_lua.timer_value_of[i];
  if (k < 0 || k >= in.timer_value_count) return;
  const LuaTimerValue& v = in.timer_values[k];
  if (v.timer < in.table->first_user || v.timer >= in.table->count) return;
  out_format(f, "   %s.%s = %s\n", name_of(v.timer), v.member, name_of(i));
}

// One assignment or top-level structure of a function body, in statement order.
struct BodyItem {
  const StmtNode* node;
  int order;
};

int collect_body(const StmtNode* chain, BodyItem* items, int capacity) {
  int n = 0;
  for (const StmtNode* c = chain; c != nullptr && n < capacity; c = c->next) {
    const StmtNode* root = c->child;
    if (root != nullptr && (root->kind == kNodeBranch || root->kind == kNodeCase)) {
      items[n++] = BodyItem{c, root->sequence_number};
    } else if (c->value != nullptr && c->variable >= 0) {
      items[n++] = BodyItem{c, c->sequence_number};
    }
  }
  // Statement order: a value computed in the body is there before it is read.
  for (int i = 1; i < n; ++i) {
    const BodyItem item = items[i];
    int j = i;
    for (; j > 0 && items[j - 1].order > item.order; --j) items[j] = items[j - 1];
    items[j] = item;
  }
  return n;
}

void write_function_body(OutText& f, const StmtNode* chain) {
  static BodyItem items[kUnitSymbolCapacity * 2];
  const int n = collect_body(chain, items, kUnitSymbolCapacity * 2);
  for (int i = 0; i < n; ++i) {
    const StmtNode* c = items[i].node;
    const StmtNode* root = c->child;
    if (root != nullptr && (root->kind == kNodeBranch || root->kind == kNodeCase)) {
      for (int k = 0; k < root->assigned_count; ++k) write_assignment(f, root->assigned[k], c, 1);
    } else {
      write_assignment(f, c->variable, c, 1);
    }
  }
}

// The Lua code of a library FUNCTION as its entry holds it, line by line up to the next tag line
// ("@1:" of the next entry) or the end of the file; a line longer than the read buffer is copied
// in pieces.
void write_library_function(OutText& f, const LuaFunction& fn) {
  if (std::fseek(fn.library, fn.code_pos, SEEK_SET) != 0) return;
  char piece[kLibraryCodeLineSize];
  int blank_lines = 0;  // held back: the code ends with one empty line, as a user function does
  bool line_start = true;
  while (std::fgets(piece, sizeof piece, fn.library) != nullptr) {
    size_t n = std::strlen(piece);
    const bool line_end = n > 0 && piece[n - 1] == '\n';
    while (n > 0 && (piece[n - 1] == '\n' || piece[n - 1] == '\r')) piece[--n] = '\0';
    if (line_start) {
      const char* text = piece;
      while (*text == ' ' || *text == '\t') ++text;
      if (*text == '@') break;
      if (*text == '\0' && line_end) {
        ++blank_lines;
        continue;
      }
      for (; blank_lines > 0; --blank_lines) out_char(f, '\n');
    }
    out_put(f, piece);
    if (line_end) out_char(f, '\n');
    line_start = line_end;
  }
  if (!line_start) out_char(f, '\n');
  out_char(f, '\n');
}

// function f( a, b ) with its result and locals as Lua locals, each starting from its value.
void write_function(OutText& f, const LuaFunction& fn) {
  if (fn.library != nullptr) {
    write_library_function(f, fn);
    return;
  }
  const SymbolTable& t = *fn.table;
  g_lua.table = fn.table;
  g_lua.current = g_lua.locals;
  fill_lua_names(t, g_lua.locals);
  out_format(f, "function %s(", g_lua.names[fn.symbol]);
  bool first = true;
  int result = -1;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls == kClsFuncResult && result < 0) result = i;
    if (s.cls != kClsFuncInput) continue;
    out_format(f, "%s %s", first ? "" : ",", g_lua.locals[i]);
    first = false;
  }
  out_put(f, " ) \n");
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls != kClsFuncResult && s.cls != kClsFuncIntern) continue;
    out_format(f, "   local %s = ", g_lua.locals[i]);
    if (lua_constructor(type_code(s)) != nullptr) write_initial_value(f, s);
    else out_put(f, "0");
    out_char(f, '\n');
  }
  out_char(f, '\n');
  write_function_body(f, fn.chain);
  if (result >= 0) out_format(f, "   return %s\n", g_lua.locals[result]);
  out_line(f, "end");
  out_char(f, '\n');
}

}  // namespace

void write_functions(OutText& f, const LuaInput& in) {
  log_step("Generation: User-defined functions");
  out_line(f, "   -- User-defined functions");
  out_char(f, '\n');
  for (int i = 0; i < in.function_count; ++i) write_function(f, in.functions[i]);
  g_lua.current = g_lua.names;
  g_lua.table = in.table;
}

void write_simulate(OutText& f, const LuaInput& in) {
  log_step("Generation: Simulate-function");
  const SymbolTable& t = *in.table;
  g_lua.current = g_lua.names;
  g_lua.table = in.table;
  out_line(f, "function simulate()");
  out_line(f, "   POR.POL = HIGH");
  out_line(f, "   POR.MODE = SINGLE_SHOT");
  out_line(f, "   POR_delayed.POL = HIGH");
  out_line(f, "   POR_delayed.MODE = SINGLE_SHOT");
  out_char(f, '\n');
  write_auxiliaries(f, t);
  write_system_inputs(f, t);
  for (int i = t.first_user; i < t.count; ++i) {
    if (g_lua.node_of[i] != nullptr) write_variable(f, t, i);
    write_timer_value(f, in, i);
  }
  out_line(f, "end");
  out_char(f, '\n');
}

}  // namespace lumo
