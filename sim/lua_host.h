// The one place that talks to Lua: a sandboxed Lua 5.4 state holding the run-time library, the
// program and its stimulus, driven step by step by the cycle loop. Every Lua error comes back as
// one "file:line: message" text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stimulus.h"

namespace sim {

struct SignalInfo {
  std::string name;
  int width;  // 1 for bits, timers and counters
};

struct Change {
  int index;            // position in the signal list
  std::int64_t value;   // 0/1 for one-bit signals, the integer for wider ones
};

class LuaHost {
 public:
  // A run longer than `max_seconds` of wall time is stopped with a message.
  explicit LuaHost(int max_seconds);
  ~LuaHost();
  LuaHost(const LuaHost&) = delete;
  LuaHost& operator=(const LuaHost&) = delete;

  // Each returns false with the message in `error`.
  bool open(std::string& error);                        // state, libraries, run-time library
  // Called before the program loads when the run keeps a trace: simulate() then records the
  // values it assigns where the program's text allows it.
  void keep_trace();
  // Runs the chunk in the sandbox; `program` marks the simulation code (as against the
  // stimulus), whose integer operators are the PLC's.
  bool load(const Script& script, bool program, std::string& error);
  bool init(std::int64_t delta_ns, std::int64_t time_ns, std::string& error);
  bool step(std::int64_t time_ns, bool stimulate, std::string& error);  // stimulate + simulate
  bool commit(std::string& error);                      // end of one step
  bool defines(const char* function) const;             // a global function of that name exists

  std::vector<SignalInfo> signals();
  // Appends the signals changed since the last call.
  void take_changes(std::vector<Change>& out);

  // Parses `script` without running it.
  static bool check_syntax(const Script& script, std::string& error);

  struct State;  // defined and used in the host file only

 private:
  void take_fast_changes(std::vector<Change>& out);
  void take_direct_changes(int look, std::vector<Change>& out);
  void take_slot_changes(std::vector<Change>* out);

  std::unique_ptr<State> s_;
};

}  // namespace sim
