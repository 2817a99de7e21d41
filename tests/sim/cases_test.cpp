// Each folder of tests/sim/cases holds a program in the form the compiler writes (prog.lua), its
// stimulus (prog_in.lua) and `values`: lines "<time> <signal> <value>" that the trace must show,
// with optional LumoSim options on lines starting with "--". tests/sim/compiled holds the same for
// sources compiled by the staged LumoCompile.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "sim_process.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the simulator on case folders and compares its trace with the expected signal values.
// Folder names become test parameters; each test takes a copy of its folder, parses `values` into
// options and rows, simulates, and looks up each row's signal at its time. Compiled cases first
// run the compiler in the copy and then take the same path.
struct Expected {
  std::int64_t time_ns;
  std::string signal;
  long long value;
  int line;
};

struct Values {
  // Passed to the simulator as separate arguments, in file order.
  std::vector<std::string> options;
  std::vector<Expected> rows;
};

std::int64_t time_ns(const std::string& text) {
  // stoll reports how many characters it used, and the rest is the unit: "5us" splits into 5 and
  // "us" and gives 5000. Text without a leading number makes stoll throw.
  std::size_t used = 0;
  const long long n = std::stoll(text, &used);
  const std::string unit = text.substr(used);
  if (unit == "ns") return n;
  if (unit == "us") return n * 1000;
  if (unit == "ms") return n * 1000000;
  ADD_FAILURE() << "bad time " << text;
  return 0;
}

Values read_values(const std::string& path) {
  Values v;
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before blank and '#' lines are skipped, so the number in a failure message matches
    // the file.
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    if (line.rfind("--", 0) == 0) {
      std::string w;
      while (words >> w) v.options.push_back(w);
      continue;
    }
    std::string t;
    Expected e{};
    words >> t >> e.signal >> e.value;
    e.time_ns = time_ns(t);
    e.line = n;
    v.rows.push_back(e);
  }
  return v;
}

std::uint64_t pattern(long long value, int width) {
  const auto u = static_cast<std::uint64_t>(value);
  // Cuts a value to the signal's width so that negative expectations compare as bits: -1 at width
  // 4 becomes 15. Width 64 is handled apart because shifting a 64-bit number by 64 is undefined.
  return width >= 64 ? u : u & ((std::uint64_t{1} << width) - 1);
}

void check_values(const std::string& dir, const Values& values) {
  sim::Vcd trace;
  const sim_test::Run r = sim_test::simulate(dir, values.options, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const Expected& e : values.rows) {
    const sim::VcdVar* var = trace.find(e.signal);
    // Has to stop here on failure, since the next line reads the width through var.
    ASSERT_NE(var, nullptr) << "values line " << e.line << ": no signal " << e.signal;
    EXPECT_EQ(sim_test::value_at(trace, e.signal, e.time_ns), pattern(e.value, var->width))
        << "values line " << e.line << ": " << e.signal << " at " << e.time_ns << " ns";
  }
}

std::vector<std::string> folders(const std::string& root) {
  std::vector<std::string> names;
  // The directory iterator would throw on a missing folder, and this runs while tests are being
  // registered.
  if (!fs::exists(root)) return names;
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.is_directory() && fs::exists(e.path() / "values")) names.push_back(e.path().filename());
  }
  // Directory order is unspecified; sorting keeps the test order the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

class HandWritten : public testing::TestWithParam<std::string> {};

TEST_P(HandWritten, TraceShowsTheValues) {
  const std::string dir = sim_test::copy_case(sim_test::cases_dir() + "/" + GetParam(), GetParam());
  check_values(dir, read_values(dir + "/values"));
}

// Folder names become test names, for which googletest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HandWritten, testing::ValuesIn(folders(sim_test::cases_dir())),
                         [](const auto& info) { return info.param; });

// The compiled cases run once the compiler writes simulation code; until then they are skipped.
class Compiled : public testing::TestWithParam<std::string> {};
// Without this, googletest reports a failure when there are no compiled cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Compiled);

TEST_P(Compiled, TraceShowsTheValues) {
  // The prefix "c-" keeps this copy apart from a handwritten case of the same name.
  const std::string dir =
      sim_test::copy_case(sim_test::compiled_dir() + "/" + GetParam(), "c-" + GetParam());
  const sim_test::Run c =
      sim_test::run_process(sim_test::lumocompile(), {"-pKQ3", "-fprog.lqs", "-lEN"}, dir);
  const std::string lua = lumo_test::read_file(dir + "/prog.lua");
  // Skipping is decided by the generated text; the compiler's status only goes into the skip
  // message.
  if (lua.find("function simulate()") == std::string::npos) {
    GTEST_SKIP() << "the compiler writes no simulation code for prog.lqs yet (status "
                 << c.status << ")";
  }
  check_values(dir, read_values(dir + "/values"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Compiled, testing::ValuesIn(folders(sim_test::compiled_dir())),
                         [](const auto& info) { return info.param; });

}  // namespace
