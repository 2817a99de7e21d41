// The generation phase of the main path.
#include "driver/generation.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/comm.h"
#include "declarations/declarations.h"
#include "driver/mainpath.h"
#include "outputs/lua.h"
#include "outputs/pinfile.h"
#include "statements/statements.h"
#include "units/library.h"
#include "units/units.h"
#include "outputs/screen.h"

namespace lumo {

namespace {

// Drives the writing of the compile's results once the front end has ended without errors.
// run_generation first hands the program table, the variable chain and a list of functions to the
// Lua writer, then writes the network information, screen and pin files through the handles the
// driver opened, closing each one in turn. Its input is global run state filled by the earlier
// phases, so it must run before the symbol table is released. The helpers collect that input, and
// write failures become messages that name the file.
void log_result(const char* format, int code) {
  char line[64];
  std::snprintf(line, sizeof line, format, code);
  log_step(line);
}

// A file that was open but could not be written is named by E806.
void report_write_failure(int result, const char* name) {
  if (result != kE806) return;
  msg_arg(name);
  report_code(kE806, -1);
}

// The stimulus beside the simulation file: "<base>_in.lua".
void stimulus_path(const char* lua_path, char* out, size_t size) {
  // A dot counts as the extension only after the last slash. "out/prog.lua" gives base 8 and
  // "out/prog_in.lua", while "out.d/prog" keeps its whole length and becomes "out.d/prog_in.lua".
  const char* dot = std::strrchr(lua_path, '.');
  const char* slash = std::strrchr(lua_path, '/');
  const int base = dot && (!slash || dot > slash) ? static_cast<int>(dot - lua_path)
                                                   : static_cast<int>(std::strlen(lua_path));
  std::snprintf(out, size, "%.*s_in.lua", base, lua_path);
}

// The record named exactly `name` in the program's table, or -1.
int program_record(const char* name) {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    if (std::strcmp(t.records[i].name, name) == 0) return i;
  }
  return -1;
}

// The run-time value variables of the program's timers, found through the qualified names they
// stand for ("T.VAL", or "T.VAL_PULSE" and "T.VAL_PAUSE" for a timer given pulse and pause).
int collect_timer_values(LuaTimerValue* out, int capacity) {
  static const char* const kPlain[] = {"VAL"};
  static const char* const kPulse[] = {"VAL_PULSE", "VAL_PAUSE"};
  const SymbolTable& t = g_sym.program;
  int count = 0;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    // The same class, usage and pulse tests as in create_runtime_value_variables, which made these
    // variables. The two must stay in step, or the names looked up here will not match.
    if (s.cls != kClsTimer || (s.usage & kUsageRuntimeValue) == 0) continue;
    const bool pulse = (s.state & kStatePulseMode) != 0;
    const char* const* members = pulse ? kPulse : kPlain;
    const int member_count = pulse ? 2 : 1;
    for (int m = 0; m < member_count && count < capacity; ++m) {
      char qualified[kQualifiedNameSize + kSymbolNameSize];
      std::snprintf(qualified, sizeof qualified, "%s.%s", s.name, members[m]);
      qualified[kQualifiedNameSize - 1] = '\0';  // as the list keeps it
      char alias[kAliasNameSize] = {};
      // A name without an alias entry is skipped, so a pulse timer can add fewer than two entries.
      if (alias_of(qualified, alias) != 1) continue;
      const int variable = program_record(alias);
      if (variable >= 0) out[count++] = LuaTimerValue{i, variable, members[m]};
    }
  }
  return count;
}

// A library FUNCTION whose code can be read and that is not written yet.
bool library_function_wanted(const UnitNode* u, const LuaFunction* written, int count) {
  // The slot range is tested before the slot is used as an index, so the order of these conditions
  // matters.
  if (u->kind != kUnitFunction || u->code_pos < 0 || u->library_slot < 0 ||
      u->library_slot >= kLibrarySlotCount || g_lib.slots[u->library_slot].file == nullptr) {
    return false;
  }
  // Compared by symbol, so two unit nodes that share one symbol still give a single entry.
  for (int k = 0; k < count; ++k) {
    if (written[k].symbol == u->symbol_index) return false;
  }
  return true;
}

void generate_lua(int model) {
  // `in` keeps pointers to this buffer and to the static arrays below, so they must stay valid
  // until write_lua returns. Each call overwrites them.
  static char stimulus[kPathBufferSize + sizeof "_in.lua"];
  stimulus_path(g_run.files.lua, stimulus, sizeof stimulus);
  LuaInput in{};
  in.lua_path = g_run.files.lua;
  in.stimulus_path = stimulus;
  in.effective_model = model;
  in.table = &g_sym.program;
  in.chain = g_sym.current.chain_head;
  static LuaFunction functions[kUnitCapacity];
  int count = 0;
  for (int i = 0; i < g_units.function_count && count < kUnitCapacity; ++i) {
    const UnitNode* u = g_units.functions[i];
    if (u == nullptr) continue;
    if (u->from_library) {
      // The program calls it by name: its code comes from the library, once.
      if (!library_function_wanted(u, functions, count)) continue;
      // A library function has no table or chain here. Its file and code position take their
      // place, whereas a function of the program carries its own table and chain.
      LuaFunction fn{u->symbol_index, nullptr, nullptr};
      fn.library = g_lib.slots[u->library_slot].file;
      fn.code_pos = u->code_pos;
      functions[count++] = fn;
      continue;
    }
    if (!u->body_read) continue;
    functions[count++] = LuaFunction{u->symbol_index, &u->table, u->chain_head};
  }
  in.functions = functions;
  in.function_count = count;
  static LuaTimerValue timer_values[kSymbolCapacity];
  in.timer_values = timer_values;
  in.timer_value_count = collect_timer_values(timer_values, kSymbolCapacity);
  if (write_lua(in) == kE806) {
    report_write_failure(kE806, g_lua.reported_path == 2 ? stimulus : g_run.files.lua);
  }
}

}  // namespace

NetinfoInput netinfo_input_of_run() {
  NetinfoInput in{};
  const char* model = model_name_of(g_run.requested_model);
  // A model without a name is passed on as an empty string, so the field is never null.
  in.model = model ? model : "";
  in.plc_name = g_decl.plc_name;
  in.program_name = g_decl.program_name;
  in.network = comm_table_display(kNetworkTable, g_comm.network);
  in.serial = g_comm.network == kNetModRtuSlave || g_comm.network == kNetModRtuMaster;
  in.bitrate = comm_table_display(kBitrateTable, g_comm.bitrate);
  in.format = comm_table_display(kFormatTable, g_comm.format);
  return in;
}

void run_generation() {
  log_phase("Generating the LUA-code");
  const SymbolTable& table = g_sym.program;
  const int model = g_run.effective_model;
  generate_lua(model);

  const int netinfo = write_netinfo(output_file(kOutNetinfo), netinfo_input_of_run(), table);
  log_result("NetInfo is generated, Returncode: %d", netinfo);
  close_output_file(kOutNetinfo);
  // The result is kept until the file is closed. Only kE806 needs the file name as argument; any
  // other value goes to report_code as it is.
  if (netinfo == kE806) {
    report_write_failure(netinfo, g_run.files.netinfo);
  } else {
    report_code(netinfo, -1);
  }

  report_write_failure(write_screen_file(output_file(kOutScn), model), g_run.files.scn);
  close_output_file(kOutScn);
  log_step("Screen File generated");

  // Must come before write_pin_file, which is not given the table.
  fill_pin_names(table, model);
  report_write_failure(write_pin_file(output_file(kOutPin), model), g_run.files.pin);
  close_output_file(kOutPin);
  log_step("Pin Information File generated");
}

}  // namespace lumo
