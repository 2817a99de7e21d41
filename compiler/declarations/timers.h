// Timers and counters after their declaration: the run-time value variables that the program
// changes a timer's time through (name.VAL, or name.VAL_PULSE and name.VAL_PAUSE in pulse
// mode), and the completeness rules every timer and counter must pass before code is
// generated. The settings themselves are set by the configuration statements; the fields that
// hold them are listed in core/symbols.h.
#pragma once

namespace lumo {

// For every timer marked as using a run-time value, in table order: its generated variables
// (class internal, kTypeTimerValue, the timer's value as initial value, the run-time mark in
// the state word, an assignment array of its own) and their entries in the qualified-name alias
// list. Answers 1, 0 after a reported E811 or E803 (creation stops), or kFatal.
int create_runtime_value_variables();

// The completeness rules of one timer or counter (other classes pass), each failure reported
// at the variable's declaration line: E622 .. E627, E640, W641 .. W643. A timer without upper
// limit gets the largest 32-bit value, a dropped restart condition is cleared. Answers the
// number of errors reported.
int check_timer_counter(int index);
// check_timer_counter for every user variable of the current table; the number of errors.
int check_timers_and_counters();

}  // namespace lumo
