// Names that source identifiers take in generated code, and the names a declaration may not use.
//
// hdl_safe: letters kept in their case, every run of other characters folded to one underscore,
//   hardware-description reserved words and the system signal names get a '0'.
// lua_safe: letters, digits and underscores kept, other characters dropped, Lua keywords and the
//   system signal names get a '0'.
// The '0' rule: appended when the name is shorter than kSafeSuffixLimit characters, otherwise it
// replaces the last character, so a long name does not grow.
#pragma once

#include "core/limits.h"

namespace lumo {

// Each writes at most kSafeNameMax characters and the NUL into `out` (kSafeNameSize bytes) and
// returns `out`. An empty text gives an empty name.
const char* hdl_safe(const char* text, char* out);
const char* lua_safe(const char* text, char* out);

// The name every variable takes in the Lua code: hdl_safe of the source name (of "%s_WR" for a
// variable read and written through its pin), then also kept clear of the Lua keywords, so that
// a variable named `local` or `nil` does not break the generated code, and of the run-time names
// (is_runtime_name), so that it cannot replace a constructor, unit or entry point.
const char* simulation_name(const char* source_name, bool read_write, char* out);
// The reading side of a read-write variable: hdl_safe of "%s_RD" and the Lua keyword check.
const char* read_name(const char* source_name, char* out);
// The port name kept with a variable: lua_safe of the name, of "%s_1" for VAR_INPUT and
// VAR_IN_OUT (classes 0 and 4), of "%s_0" for the single-port block classes 25 and 26.
const char* port_name(const char* source_name, int var_class, char* out);

// The generated name variants of one variable (one entry per variable in the generators' table):
// the plain source name for listings, the simulation name written into the Lua code, the read
// name of a read-write variable (empty otherwise), and the port name kept with the entry.
struct NameVariants {
  char plain[kSafeNameSize];
  char simulation[kSafeNameSize];
  char read[kSafeNameSize];
  char port[kSafeNameSize];
};
void make_name_variants(const char* source_name, int var_class, bool read_write,
                        NameVariants* out);

// Makes `name` (kSafeNameSize bytes) distinct from every name for which `taken` answers true, by
// giving it a trailing digit 1, 2, ... 9, then two digits, in place of the '0' rule's digit (or
// in addition when it has none), keeping at most kSafeNameMax characters. Returns false when no
// free name was found within 100 tries.
using NameTaken = bool (*)(const char* name, void* context);
bool make_name_distinct(char* name, NameTaken taken, void* context);

// The model name written into generated files: "KQ3" for the KQ3 family (KQ4 models included),
// "OBRIX", "KQ7", "KQ7A" .. "KQ7E"; "" for every other model index.
const char* model_name(int model_index);

// True when `name` may not be declared (E001): the system signal names and further system
// signals, the member words, modifiers, network signals, interrupt and I/O signal names, timer
// mode names, network types, the pin names of the effective model, and, unless
// `system_declaration`, the hardware-description reserved words. Compared without regard to case.
bool reserved_at_declaration(const char* name, bool system_declaration);

// Single lists, for the generators and tests.
bool is_hdl_reserved_word(const char* name);   // the 96 words, compared in capitals
bool is_lua_keyword(const char* name);         // the 21 words, compared in lower case
bool is_system_signal(const char* name);       // the 13 names, without regard to case
// The names of the simulator's run time and of the generated code itself: constructors, class,
// type, mode and polarity words, time units, entry points and their parameters, the run-time
// helpers and the Lua libraries' globals. Exact case, as Lua compares.
bool is_runtime_name(const char* name);
bool is_model_pin_name(const char* name, int effective_model);

}  // namespace lumo
