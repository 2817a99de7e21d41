// Process helpers of the simulator tests.
#include "sim_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "temp_files.h"

namespace fs = std::filesystem;

namespace sim_test {

// A failure of the child before or at the exec comes back as a status, 126 or 127, and not as an
// exception or a test failure, so callers have to check status before they use the output.
Run run_process(const std::string& program, const std::vector<std::string>& args,
                const std::string& dir) {
  // The child opens these paths after its chdir while the parent reads them from its own working
  // directory, so dir has to be absolute for both to mean the same file.
  const std::string out_path = dir + "/.stdout";
  const std::string err_path = dir + "/.stderr";
  // The pointers refer to the strings of program and args, which stay alive until the exec; execvp
  // needs the closing null to find the end of the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves with _exit, because exit would run the test process's exit handlers and
    // flush its copied stdio buffers a second time.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Run r;
  // A program killed by signal 9 gives 137, so a crash cannot pass for exit status 0.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = lumo_test::read_file(out_path);
  r.err = lumo_test::read_file(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return r;
}

std::string lumosim() { return std::string(LUMO_STAGE) + "/tools/LumoSim"; }
std::string lumocompile() { return std::string(LUMO_STAGE) + "/tools/LumoCompile"; }
std::string cases_dir() { return LUMO_SIM_CASES; }
std::string compiled_dir() { return LUMO_SIM_COMPILED; }

std::string copy_case(const std::string& folder, const std::string& tag) {
  const std::string dir = lumo_test::scratch_dir("sim-" + tag);
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
  }
  return dir;
}

Run simulate(const std::string& dir, const std::vector<std::string>& extra, sim::Vcd& trace) {
  std::vector<std::string> args = {"-moffline"};
  if (fs::exists(dir + "/prog_in.lua")) args.push_back("-iprog_in.lua");
  args.push_back("-oprog.vcd");
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("prog.lua");
  Run r = run_process(lumosim(), args, dir);
  // After a failed run the trace stays as the caller passed it; the caller judges the status.
  if (r.status != 0) return r;
  const Run fst = run_process("vcd2fst", {"prog.vcd", "prog.fst"}, dir);
  EXPECT_EQ(fst.status, 0) << "vcd2fst refuses the trace: " << fst.err << fst.out;
  std::string error;
  EXPECT_TRUE(sim::read_vcd_file(dir + "/prog.vcd", trace, error)) << error;
  return r;
}

std::uint64_t value_at(const sim::Vcd& trace, const std::string& signal, std::int64_t time_ns) {
  const sim::VcdVar* v = trace.find(signal);
  if (v == nullptr) {
    ADD_FAILURE() << "no signal " << signal << " in the trace";
    // All ones cannot equal the expected pattern of a signal narrower than 64 bits.
    return ~0ull;
  }
  // The reader counts in femtoseconds: 10 ns is asked for as 10000000.
  const std::string value = sim::Vcd::value_at(*v, time_ns * 1000000);
  EXPECT_FALSE(value.empty()) << signal << " has no value at " << time_ns << " ns";
  return sim::vcd_bits(value);
}

}  // namespace sim_test
