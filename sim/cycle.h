// The cycle loop: step after step, stimulate( time ) and simulate(), the changes into the trace,
// then the end of the step (registers, timers, counters, debounce).
#pragma once

#include <cstdint>
#include <string>

#include "lua_host.h"
#include "trace.h"

namespace sim {

struct CycleSettings {
  std::int64_t delta_ns;
  std::int64_t time_ns;
  bool stimulate;  // the stimulus defines stimulate( time )
  bool progress;   // a progress line on standard error each second of a longer run
};

// Runs every step, recording into `trace` unless it is null; false with the program's message
// in `error`. `steps` counts the steps run.
bool run_cycles(LuaHost& host, TraceWriter* trace, const CycleSettings& settings,
                std::int64_t& steps, std::string& error);

// "20 us", "1.5 ms" for messages.
std::string format_time(std::int64_t ns);

}  // namespace sim
