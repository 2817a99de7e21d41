// Runs the staged LumoSim (and LumoCompile, vcd2fst) as processes for the simulator tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcd_reader.h"

namespace sim_test {

struct Run {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs `program` with `args` in `dir`, standard output and error captured.
Run run_process(const std::string& program, const std::vector<std::string>& args,
                const std::string& dir);

std::string lumosim();     // the staged simulator
std::string lumocompile(); // the staged compiler
std::string cases_dir();   // tests/sim/cases
std::string compiled_dir();  // tests/sim/compiled

// A scratch folder holding copies of the files of case folder `name`.
std::string copy_case(const std::string& folder, const std::string& tag);

// Simulates prog.lua (with prog_in.lua when present) in `dir` into prog.vcd; checks that the
// trace is a VCD GTKWave accepts (vcd2fst) and reads it with the project's reader.
Run simulate(const std::string& dir, const std::vector<std::string>& extra, sim::Vcd& trace);

// The value of `signal` at `time_ns` as an unsigned pattern; fails the test when absent.
std::uint64_t value_at(const sim::Vcd& trace, const std::string& signal, std::int64_t time_ns);

}  // namespace sim_test
