// The legacy compile path of the CPLD models RL1, RL2, RL1_E, RL2_E, RL2_KQ1 and RL2_KQ1E: its
// own declarations with symbolic pins, the statement compiler that turns assignments, IF and
// CASE into one equation per signal, and the device report "<base>.zw".
//
// The phases of a legacy compile, reached from run_path (driver/startup.cpp):
//
//   phase                    function                    file                       results
//   1 pool, listing, source  run_legacy_path             legacy/driver.cpp          node pool,
//                                                                                   E805
//   2 declarations           read_legacy_declarations    legacy/declarations.cpp    symbol table,
//                                                                                   pins, limits
//   3 statements             compile_statements          legacy/driver.cpp,         one equation
//                                                        legacy/statements.cpp      per signal
//   4 equations              write_equation_list         legacy/driver.cpp,         minimised
//                                                        synthesis/equations.cpp    equations
//   5 device report          write_end_mark,             legacy/report.cpp          __END and the
//                            write_device_summary                                   sections
//   6 output enables         check_output_enables        legacy/driver.cpp          E241 / W122
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/codes.h"
#include "core/limits.h"

namespace lumo {

struct ExprNode;

// Compiles the source for a legacy model: 1 without errors, 0 after errors or when nothing was
// compiled, kFatal when memory runs out.
int run_legacy_path();

// ---- model families, pins and limits ----------------------------------------------------------

// RL1_E compiles as RL1 and RL2_E as RL2; the family decides pin tables and limits.
enum LegacyFamily : int { kFamilyRL1 = 0, kFamilyRL2, kFamilyKQ1, kFamilyKQ1E, kFamilyNone };

// Declaration sections that take pins.
enum PinSection : int { kSectionInput = 0, kSectionOutput = 1, kSectionInOut = 2 };

LegacyFamily legacy_family_of(int effective_model);
const char* legacy_family_name(LegacyFamily family);  // "RL1", "RL2", "RL2_KQ1", "RL2_KQ1E"

// Pin numbers 1..44; pins 1, 12, 13, 23 and 34 are reserved.
bool is_reserved_pin(int pin);
// Whether `pin` belongs to a row of `section` in the family's pin table.
bool pin_in_section(LegacyFamily family, int section, int pin);

// Result of a symbolic pin name.
constexpr int kPinNameUnknown = 0;      // no row of the family has the name (E221)
constexpr int kPinNameOtherSection = -1;  // the name belongs to another section (E203 / E204)
// The pin of a symbolic name (both spellings, compared without regard to case) for the family
// and section, or one of the two codes above.
int symbolic_pin(LegacyFamily family, int section, const char* name);

// The automatic allocation order of a section: the pins into `out`, the count as result.
int automatic_pin_order(LegacyFamily family, int section, const int** out);

// Device limits checked after the declarations (also the OBRIX row of the main path).
struct DeviceLimits {
  int internals;      // VAR_INTERN and auxiliary variables (E301)
  int io;             // inputs, in/outs, system inputs, outputs (E302)
  int outputs;        // outputs and in/outs (E303)
  int ext_inputs;     // external inputs (E611); -1: none allowed to be counted
  int ext_outputs;    // external outputs (E612); -1: none
};
const DeviceLimits& legacy_limits(LegacyFamily family);
const DeviceLimits& obrix_limits();
// Counts the program's variables and reports E301, E302, E303, E611, E612. Answers the number
// of messages.
int check_device_limits(const DeviceLimits& limits);

// ---- run state ---------------------------------------------------------------------------------

// One signal assigned in IF or CASE structures: the OR of the terms that drive it to 1 and the
// AND of the negated conditions that drive it to 0.
struct EquationEntry {
  int symbol;
  ExprNode* set_tree;
  ExprNode* clear_tree;
  bool unminimised;  // first assigned inside a #NOMIN block
};

struct LegacyState {
  LegacyFamily family;
  FILE* report;                       // the device report, open while the statements compile
  void* work_area;                    // the 32 MB work area of the compile
  bool end_found;                     // END_PROGRAM seen
  bool nomin;                         // inside a #NOMIN block
  int nesting;                        // IF / CASE structures open
  int equation_count;
  EquationEntry equations[kSymbolCapacity];
  int entry_of[kSymbolCapacity];      // equation entry + 1 of a symbol, 0 when none
  // Conditions of the open IF structures and label conditions of the open CASE structures; each
  // structure owns the entries from its base to the top.
  ExprNode* conditions[kLegacyConditionStackMax];
  int condition_top;
};

extern LegacyState g_legacy;

// Test setting: when positive, the node pool of every later legacy compile has this many slots
// (no fallback size), so that tests can exhaust it. Not touched by legacy_reset.
extern int32_t g_legacy_pool_slots;

// Frees every tree of the equation list and the condition stack, closes the report, releases the
// work area and clears the register state (assignment state, POL markers); back to the start
// state.
void legacy_reset();

// ---- passes --------------------------------------------------------------------------------------

// The declaration part: PROGRAM, the header keys, the variable and alias sections, automatic pins,
// the limits and the register fields. 1 when the compile may go on, 0 when it stops after the
// declarations, kFatal.
int read_legacy_declarations();

// One statement of the body. 1, 0 (statement rejected) or kFatal.
int compile_legacy_statement();
// Look-ahead for a keyword that reports and counts nothing: reads the next word (letters, digits,
// '_' and '#', after white space and comments) into `buf` and answers true when one stands there
// and fits `size` bytes. The stream is then after the word; otherwise its position is undefined.
// A caller that does not find its keyword returns to the position it saved, so that the word is
// read, and any fault of it reported, once by the statement compiler.
bool read_keyword_quietly(char* buf, int size);
// Writes the equation of every signal of the equation list, in order of first assignment.
int write_equation_list();

// Writes "\n\n__END" and the device summary to `out` (nothing when `out` is null).
void write_end_mark(FILE* out);
void write_device_summary(FILE* out);
// The output-enable check of every assigned VAR_IN_OUT variable. Answers the number of E241.
int check_output_enables();

// The whole compile after the files are open: 1, or kFatal.
int compile_legacy();

}  // namespace lumo
