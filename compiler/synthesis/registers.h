// Register assignments of a one-bit signal (a macrocell): clock, reset, output enable, debounce
// and critical path, written as extension statements `name.EXT := condition;`; the timer and
// counter extensions; constants assigned to a group member by member; and the per-variable
// assignment state that finds double assignments.
//
// Symbol record fields used here (core/symbols.h):
//   clock_link    clock defined (0 / 1)                       CLK
//   reset_link    reset defined (0 / 1)                       RE, RESET
//   value_slot    outputs, in/outs: output enable defined (1 when given, 0 or -1 when not);
//                 inputs: delay time (-1 none); timers and counters: value slot, -2 after VARDEF
//   debounce      debounce time (0 none)
//   flags         kFlagCrit: critical-path condition given    CRIT
//   timer_flags   bit 0 enable given, bit 1 restart given     ENABLE, restart
//   mode_defined  MODE given;  usage bits 0..1: the mode value; usage bit value 4: timer value used
//   polarity      -1 unset, 1 HIGH, 3 LOW                      POL (the equation writer sets 3 too)
//   vardef1/2     preset value and preset unit                 VARDEF
#pragma once

#include <cstdint>

#include "core/limits.h"

namespace lumo {

struct ExprNode;
struct SourcePos;

// Kinds of record_condition.
enum ConditionKind : int {
  kCondOutputEnable = 0,
  kCondReset = 1,
  kCondClock = 2,
  kCondCritical = 3,
  kCondMode = 5,
  kCondEnable = 6,
  kCondPolarity = 7,
  kCondDebounce = 8,
  kCondDelay = 9,
  kCondRestart = 16,
};

// Assignment kinds of check_assignment and the state values they leave.
enum AssignKind : int {
  kAssignNone = 0,
  kAssignDirect = 1,  // unconditional assignment
  kAssignIf = 2,      // inside an IF structure
  kAssignCase = 3,    // inside a CASE structure, or an IF nested in one
};
constexpr int kCheckAssign = 0;        // mode of check_assignment: a new assignment
constexpr int kCheckOutputEnable = 5;  // mode of check_assignment: the output-enable check

// Timer and counter bits.
constexpr int32_t kTimerEnableGiven = 1;
constexpr int32_t kTimerRestartGiven = 2;
constexpr int32_t kUsageTimerValueUsed = 4;
constexpr int32_t kValueSlotVardef = -2;
constexpr int32_t kOutputEnableGiven = 1;

// Run state: the assignment state (one entry per column, every record from the first variable to
// the end of the table; alias groups keep an unused entry) and the POL markers.
struct RegisterState {
  int32_t assign_state[kSymbolCapacity];
  int first_variable;          // symbol index of entry 0
  int entries;                 // entries in use; 0 before the legacy driver creates the state
  uint8_t polarity_given[kSymbolCapacity];
};

extern RegisterState g_reg;

void registers_reset();

// Creates the assignment state over the records first_variable .. record count - 1, all 0.
void create_assignment_state(int first_variable);
// State of the variable with symbol index `index` (0 outside the state).
int32_t assignment_state_of(int index);

// Whether the symbol is an alias group (a BIT_ALIAS group record).
bool is_alias_group(int index);
// The members of a group in member-list order (most significant first): their symbol indices
// into `out` (at most `capacity`); answers the count.
int group_members(int group, int* out, int capacity);

// Reads the assignment operator after the left side: ":=" answers 1; "=" reports E073 and
// answers 1; ":" and another character reports E072, skips the statement (its ';' included) and
// answers 0; anything else reports E071, skips the statement and answers 0.
int read_assignment_operator();
// Skips to the end of the statement and consumes its ';' (nothing at the end of the file).
void skip_statement();
// After a rejected right side that began at `start`: returns there and skips up to and including
// the statement's ';'. A reader that failed at the ';' has already consumed it, so skipping on
// from where it stopped would run into the next statement.
void skip_statement_from(const SourcePos& start);

// Compiles `variable.EXT := condition;` with the stream just after the dot. Answers 1 done,
// 0 statement rejected (message given, statement skipped), kFatal out of memory.
int compile_extension(int variable);

// Records that a condition of `kind` exists for the variable. 0 accepted, 1 rejected (message at
// the current line).
int record_condition(int variable, int kind);

// `group := constant;` for a multi-bit variable, with the stream at the constant: one equation
// per member (`= __VCC` / `= __GND`), each member checked as an unconditional assignment.
// Answers 1, or kFatal.
int assign_constant(int variable);

// Mode kCheckAssign: checks and records a new assignment of `kind` to `name`: 0 accepted,
// 1 rejected (E131, E121, E122), kFatal (E802 reported twice). Mode kCheckOutputEnable: the
// final check of an assigned VAR_IN_OUT variable: 1 after E241, else 0 (W122 on the models whose
// pins ignore the condition).
int check_assignment(const char* name, int kind, int mode);

// Reads the left side of an assignment and its operator into `name` (`size` bytes, identifiers
// of at most `limit` characters). With `list_mode` further names after ',' are appended as
// ",%s". Answers 1 when an assignment follows, 0 otherwise.
int read_assignment_head(char* name, int size, int limit, bool list_mode);

}  // namespace lumo
