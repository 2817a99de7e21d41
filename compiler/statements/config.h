// Configuration statements: a property given to a variable instead of a value.
//
//   configuration := name '.' member ':=' value ';'     (member: the table in config.cpp)
//                  | timer-or-counter ':=' value ';'    (the plain value, member VARDEF)
//
// They are compiled by the configuration pass, which runs once over the program body between
// the declaration part and the statement pass: clocks, resets, output enables and enables
// become auxiliary signals (class 28) whose only assignment is the condition, compiled by the
// expression compiler onto the auxiliary's chain node; values,
// modes, polarities, limits, pulse and pause times, debounce and delay times are recorded in
// the variable's record (fields in core/symbols.h). The statement pass steps over them.
#pragma once

#include "core/limits.h"
#include "reader/reader.h"

namespace lumo {

// Member codes (bit n of a class's member mask stands for code n).
enum MemberCode : int {
  kMemberNone = 0, kMemberOe = 1, kMemberReset = 2, kMemberClk = 3, kMemberCrit = 4,
  kMemberMode = 6, kMemberEnable = 7, kMemberPol = 8, kMemberTdb = 9, kMemberDelay = 10,
  kMemberWidth = 11, kMemberUpperLimit = 12, kMemberLowerLimit = 13, kMemberVal = 14,
  kMemberPulse = 15, kMemberPause = 16, kMemberValPause = 28, kMemberValPulse = 29,
  kMemberVardef = 30,
};

// Where a configuration statement stands.
enum ConfigPlace : int {
  kPlaceBody = 0,       // level 0 of the program body
  kPlaceStructure = 1,  // inside an IF or CASE structure (E138, except value members)
  kPlaceFunction = 2,   // inside a FUNCTION body (E701 for timers and counters)
};

// Results of the two entries below.
constexpr int kConfigFailed = 0;       // an error was reported
constexpr int kConfigDone = 2;         // compiled; the statement's ';' is consumed
constexpr int kConfigValueMember = 3;  // name.VAL, .VAL_PULSE, .VAL_PAUSE: marked, stepped over

// The member code of a member word (exact, in capitals), kMemberNone when unknown.
int member_code(const char* word);
// True when `member` may be configured on a variable of class `cls`.
bool member_allowed(int cls, int member);

// `name.member := value ;` with the stream right after ":=": reads the value up to and
// including ';' and applies it. `line` is the statement's line (every message goes there).
// Answers kConfigFailed, kConfigDone, kConfigValueMember or kFatal.
int compile_configuration(int variable, const char* member, int line, int place);
// `timer := value ;` or `counter := value ;` with the stream right after ":=" (member VARDEF).
int compile_value_definition(int variable, int line, int place);

// The statement pass, at the '.' after a left-side name: a run-time value member (VAL,
// VAL_PULSE, VAL_PAUSE) is read with the ":=" after it, and the generated variable it stands
// for is answered; any other member answers 0 with nothing consumed (a configuration
// statement, stepped over). A run-time value that has no generated variable (VAL on a pulse
// timer, VAL_PULSE on another) reports E116, a missing ":=" E071, a lone '=' or ':' E073;
// each answers -1.
int runtime_value_left_side(const char* name, int line);

// One configuration statement of `variable` that begins at `start` (`in_structure` inside an IF
// or CASE), handed over by the statement compiler in its configuration setting: a member
// setting goes to compile_configuration, a value of a timer or counter to
// compile_value_definition. 1 done, 0 after a reported error, kFatal.
int compile_configuration_statement(int variable, bool in_structure, const SourcePos& start);

// Gives every record created after the variable chain was built (auxiliary signals, run-time
// value variables) its chain node, in table order. 1, or kFatal (E802 reported).
int append_missing_chain_nodes();

// The configuration pass from the read position (the first word after the declaration part),
// with the variable chain already built: the statement compiler in its configuration setting,
// statement after statement up to END_PROGRAM (E004 without line when the file ends first),
// each configuration statement going to compile_configuration_statement; then the run-time
// value variables of the timers and their chain nodes. The read position and line are put back
// where the pass began, for the statement pass. 1, or kFatal.
int configuration_pass();

// Run state of the configuration (reset by config_reset()).
struct ConfigState {
  int auxiliaries;                      // auxiliary signals created in this run
  char text[kStatementTextMax + 1];     // the value text of the statement being compiled
  char shown[kConfigTextShown + 1];     // the text a message names (E103, a refused name)
};
extern ConfigState g_config;

void config_reset();

}  // namespace lumo
