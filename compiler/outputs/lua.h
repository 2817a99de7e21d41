// The Lua simulation code of a compiled program and its default stimulus.
//
// The simulation file declares every signal in `init`, writes each user function, and one
// `simulate()` that recomputes every signal in table order; the stimulus file holds
// `stimulate( time )` with one test pattern per one-bit input. Both start with the same four
// header lines; outside the KQ3 family they hold the header alone.
#pragma once

#include <cstdio>

#include "core/limits.h"

namespace lumo {

struct SymbolTable;
struct StmtNode;

// A user function for the simulation file: its name record in the program's table, its own
// table (result, inputs and locals) and the chain of its body's assignments. A FUNCTION imported
// from a library has no table: its Lua code is copied from the library file (open for reading),
// from `code_pos` up to the next tag line.
struct LuaFunction {
  int symbol;
  const SymbolTable* table;
  const StmtNode* chain;
  FILE* library = nullptr;
  long code_pos = -1;
};

// A run-time value variable of a timer (the variable that name.VAL, name.VAL_PULSE or
// name.VAL_PAUSE stands for): `simulate()` hands its value to the timer's member.
struct LuaTimerValue {
  int timer;           // the timer's record
  int variable;        // the generated variable's record
  const char* member;  // "VAL", "VAL_PULSE" or "VAL_PAUSE"
};

struct LuaInput {
  const char* lua_path;
  const char* stimulus_path;
  int effective_model;
  const SymbolTable* table;      // the program's checked table
  const StmtNode* chain;         // the program's variable chain
  const LuaFunction* functions;  // in the order of the unit list
  int function_count;
  const LuaTimerValue* timer_values;  // the timers' run-time value variables
  int timer_value_count;
};

// Lua run state: the simulation name of every record of the table being written.
// `names` are the program's; while a function is written `current` points at `locals`, the names
// of the function's own table (its calls still name program records).
struct LuaState {
  char names[kSymbolCapacity][kSafeNameSize];
  char locals[kSymbolCapacity][kSafeNameSize];
  char (*current)[kSafeNameSize];
  const StmtNode* node_of[kSymbolCapacity];
  int timer_value_of[kSymbolCapacity];  // entry of LuaInput::timer_values per variable, or -1
  const SymbolTable* table;  // the table whose records the sequences name
  int reported_path;  // 0 none, 1 the simulation file, 2 the stimulus file could not be written
};
extern LuaState g_lua;
void lua_reset();

// Writes both files. 0, or kE806 (not reported) when a file cannot be created or written;
// g_lua.reported_path then says which.
int write_lua(const LuaInput& in);

}  // namespace lumo
