// LumoSim's command line: the offline run of one program with its stimulus, and the checking and
// regression options around it.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// Exit statuses of the simulator.
constexpr int kExitFinished = 0;     // run finished (or --check found no fault)
constexpr int kExitDifferences = 1;  // --expect: the trace differs (--check: the file has a fault)
constexpr int kExitUsage = 2;        // the command line is wrong
constexpr int kExitProgram = 3;      // a program or stimulus that does not load or fails

constexpr std::int64_t kDefaultDeltaNs = 10;
constexpr std::int64_t kDefaultTimeNs = 20000;
constexpr int kDefaultMaxSeconds = 60;

struct Options {
  std::string program;    // the simulation code (<base>.lua)
  std::string stimulus;   // -i, empty: none
  std::string result;     // -o, empty: no trace file
  std::string check;      // --check FILE
  std::string expect;     // --expect FILE
  std::int64_t delta_ns = kDefaultDeltaNs;
  std::int64_t time_ns = kDefaultTimeNs;
  int max_seconds = kDefaultMaxSeconds;
  bool quiet = false;
  bool help = false;
};

// Reads argv into `options`; on a fault returns false with the message in `error`.
bool parse_options(int argc, const char* const* argv, Options& options, std::string& error);

// "10ns", "10 ns", "20us", "2s", "1min" (whole numbers with a unit) -> nanoseconds.
// Returns false for anything else, zero, or more than the largest run length.
bool parse_duration(const std::string& text, std::int64_t& ns);

// The usage text of --help.
const char* usage_text();

}  // namespace sim
