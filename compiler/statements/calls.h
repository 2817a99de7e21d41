// Calls of FUNCTION and FUNCTION_BLOCK units: function calls inside expressions, block calls as
// statements, and what the post-check and the generators read of them afterwards.
//
// Function call (inside an expression):
//   call     := function-name '(' argument { ',' argument } ')'
//   argument := variable | ['-'] constant
// Arguments are matched in order with the function's inputs; every input takes one argument.
//
// Block call (a statement at the outermost level of a body):
//   block-call := instance '(' [ item { ',' item } ] ')' ';'
//   item       := parameter ':=' value
//   value      := variable | ['-'] constant
// Inputs take a constant or a variable, outputs a variable that nothing else assigns (the block
// becomes its one driver), configuration parameters a constant from their list or range. Each
// instance is called once; the configuration parameters it leaves out take their defaults.
//
// Sequences. A call leaves these entries in an expression sequence:
//   function call:  (function, kEntryFunction | result kind) (30) argument { (34) argument } (31)
//                   the function's index is one of the program's table, in unit bodies too;
//   block call:     (36) (28) (30) item { (34) item } (31) (29) (0, 0), each item being
//                   (parameter, kEntryParameter) (35) value, the parameter's index one of the
//                   block's own table. The sequence is the instance's value sequence (its node
//                   of the variable chain).
#pragma once

#include <cstdint>

#include "core/limits.h"
#include "statements/statements.h"

namespace lumo {

constexpr uint32_t kEntryFunction = 0x20;   // the name entry of a function call
constexpr uint32_t kEntryParameter = 0x40;  // a parameter of a block call

// Assignment state of a variable bound to a block output: the block is its driver, so it
// counts as completely assigned for every later assignment.
constexpr int kStateBlockOutput = 4;

// Unit states of FUNCTION and FUNCTION_BLOCK names (bits of the symbol's unit state).
constexpr uint8_t kUnitCalled = 1;
constexpr uint8_t kUnitListed = 2;

// Words of a bit set over the records of a block's table.
constexpr int kParameterSetWords = (kUnitSymbolCapacity + 31) / 32;

// One block instance of the program as its call left it.
struct InstanceCall {
  const SeqEntry* sequence;  // the call's sequence, null while the instance is not called
  int line;                  // line of the call
  uint32_t set[kParameterSetWords];  // parameters given or defaulted, by local index
};

struct CallState {
  InstanceCall instances[kSymbolCapacity];  // by the instance's index in the program's table
  int body_call_line[kSymbolCapacity];      // first call of a FUNCTION in a unit body, 0 none
  SeqEntry entries[kSequenceEntriesMax];    // the call being read
  char words[kStatementTextMax + 1];        // the parameter list's tokens, NUL-separated
  const char* tokens[kStatementTextMax / 2 + 1];
  int token_count;
  char message_text[3][kSymbolNameSize + kConstantDigitsMax];  // texts of message arguments
};

extern CallState g_calls;

// Clears the instances' call records.
void calls_reset();

// ---- what the post-check and the generators read --------------------------------------------

// The call of a block instance (an index of the program's table), or null when it has none.
const InstanceCall* instance_call(int instance);
// Whether the instance's call gave or defaulted the parameter `local` of its block.
bool instance_parameter_set(int instance, int local);
// Every FUNCTION called in a unit body (which comes before the program's FUNCTION list) that the
// program does not list: W302 at its first such call.
void report_unlisted_body_calls();
// Every FUNCTION of the source or of a library that no expression calls: W301 with its name at
// its declaration line.
void report_unused_functions();
// Every block instance whose call leaves a parameter unset: E754 for an input (except input 0 of
// a library block), E755 for a configuration parameter, at the instance's declaration line. An
// instance without a call is judged as if called with an empty list.
void check_instance_parameters();

// ---- for the expression compiler -------------------------------------------------------------

// The FUNCTION of the program's table named `name` while a unit's table is current (a unit body
// calls the program's functions), else 0.
int program_function_index(const char* name);
// Whether `word` names a FUNCTION callable here.
bool is_function_name(const char* word);

// After the name of the FUNCTION `function` (an index of the program's table) in an expression:
// reads its argument list from the expression's tokens. Answers the call's term, or -1 after a
// reported error.
int parse_function_call(int function);
// The result type of a call term: its type mask, its data type code and width.
int call_result_mask(int term);
void call_result_type(int term, int* type_code, int* width);
// Writes the call's entries into the expression sequence. False when they do not fit.
bool emit_function_call(int term);

}  // namespace lumo
