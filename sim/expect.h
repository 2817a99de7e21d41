// Regression runs: the run's trace compared with an expected trace, signal by signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcd_reader.h"

namespace sim {

struct Difference {
  std::string signal;
  std::int64_t time_fs;
  std::string expected;  // "" when the signal has no value there (or is missing)
  std::string got;
};

// The first difference of every signal, in the expected trace's order, then the signals only
// the run has; a different end time counts as a difference of the signal "(end)".
std::vector<Difference> compare_traces(const Vcd& expected, const Vcd& got);

// "q: at 5000 ns expected 1, got 0" (time in ns).
std::string describe(const Difference& d);

}  // namespace sim
