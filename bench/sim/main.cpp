// Simulation speed and memory of LumoSim on the compile-speed programs, against a bare baseline
// measured in the same run: the same simulate() under plain Lua 5.4 with constructors that return
// their argument, no typing and no trace.
//
//   bench_sim <programs folder> [runs] [steps]
//
// The simulation code is the compiler's when the staged LumoCompile writes it, else the stand-in
// writer's. Reported per program: steps per second of the baseline, of LumoSim without and with
// its trace, LumoSim's cost per step relative to the baseline, the trace's share, and the peak
// resident memory of a whole LumoSim run and of a baseline run. "cost" is LumoSim's time per
// step over the baseline's, "cost2" over the variant with Boolean bits.
//
// Each program runs with two stimuli: the compiler's own (its inputs change at two times only,
// so most steps change nothing) and a busy one written here, in which input i toggles every
// i + 2 steps, so that values change in nearly every step and the trace records many of them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "../common/process_run.h"
#include "cycle.h"
#include "lua_host.h"
#include "standin_writer.h"
#include "stimulus.h"
#include "trace.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 5;
constexpr std::int64_t kDefaultSteps = 2000;
constexpr std::int64_t kDeltaNs = 10;
constexpr int kMaxSeconds = 600;
const int kSizes[] = {300, 1000, 2313};

const char* kBarePrelude = R"lua(
local function same(v) return v end
bit, int, sint, uint, usint, dint, bit_array = same, same, same, same, same, same, same
function timer() return {} end
function counter() return {} end
function bit_alias() return {} end
function signal() end
function set_simulation_delta() return 60000000000, 1000000000, 1000000, 1000, 1 end
function set_simulation_time() end
SYSTEM, INPUT, OUTPUT, INTERN = "SYSTEM", "INPUT", "OUTPUT", "INTERN"
BIT, BIT_VECTOR, INT, SINT, UINT, USINT, DINT = "BIT", "BIT_VECTOR", "INT", "SINT", "UINT", "USINT", "DINT"
TIMER, COUNTER, BIT_ALIAS, HIGH, LOW = "TIMER", "COUNTER", "BIT_ALIAS", "HIGH", "LOW"
SINGLE_SHOT, SINGLE_SHOT_SE, CONT, CONT_SE = "SINGLE_SHOT", "SINGLE_SHOT_SE", "CONT", "CONT_SE"
-- The generated code joins one-bit values (comparisons give Booleans) with & | ~; plain Lua
-- knows these operators on integers only, so Booleans count as 0 and 1 here.
local function n(v) if v == true then return 1 elseif v == false then return 0 end return v end
debug.setmetatable(true, {
  __band = function(a, b) return n(a) & n(b) end,
  __bor = function(a, b) return n(a) | n(b) end,
  __bxor = function(a, b) return n(a) ~ n(b) end,
  __bnot = function(a) return ~n(a) end,
})
)lua";

// The bare baseline takes every IF branch whose condition reads a bit (0 and 1 are both true
// in Lua); this variant's bit() gives Booleans, so that it takes the branches the real run
// takes. Reported beside the baseline, for a fair reading of the cost.
const char* kBooleanBits = R"lua(
function bit(v) return v == true or v == 1 end
)lua";

struct Program {
  std::string name;
  sim::Script lua;
  sim::Script stimulus;
  std::string origin;  // "compiler" or "stand-in"
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run_lua(lua_State* L, const sim::Script& s) {
  if (luaL_loadbuffer(L, s.text.data(), s.text.size(), s.path.c_str()) != LUA_OK ||
      lua_pcall(L, 0, 0, 0) != LUA_OK) {
    std::fprintf(stderr, "baseline: %s\n", lua_tostring(L, -1));
    return false;
  }
  return true;
}

bool call(lua_State* L, const char* f, int nargs) {
  if (lua_pcall(L, nargs, 0, 0) == LUA_OK) return true;
  std::fprintf(stderr, "baseline %s: %s\n", f, lua_tostring(L, -1));
  return false;
}

// Seconds for `steps` steps of the bare baseline; negative on a Lua error.
double bare_run(const Program& p, std::int64_t steps, bool boolean_bits) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  double t = -1;
  const bool prelude = luaL_dostring(L, kBarePrelude) == LUA_OK &&
                       (!boolean_bits || luaL_dostring(L, kBooleanBits) == LUA_OK);
  if (prelude && run_lua(L, p.lua) && run_lua(L, p.stimulus)) {
    lua_getglobal(L, "init");
    lua_pushnumber(L, kDeltaNs * 1e-9);
    lua_pushnumber(L, static_cast<double>(steps * kDeltaNs) * 1e-9);
    if (call(L, "init", 2)) {
      const Clock::time_point start = Clock::now();
      bool ok = true;
      for (std::int64_t k = 0; k < steps && ok; ++k) {
        lua_getglobal(L, "stimulate");
        lua_pushinteger(L, k * kDeltaNs);
        ok = call(L, "stimulate", 1);
        lua_getglobal(L, "simulate");
        ok = ok && call(L, "simulate", 0);
      }
      if (ok) t = seconds_since(start);
    }
  }
  lua_close(L);
  return t;
}

// Seconds for `steps` steps of LumoSim's cycle loop, with the trace written to `trace_path` or,
// when it is empty, without a trace (as LumoSim runs without -o and --expect).
double lumosim_run(const Program& p, std::int64_t steps, const std::string& trace_path) {
  sim::LuaHost host(kMaxSeconds);
  std::string error;
  if (!host.open(error)) return -1;
  if (!trace_path.empty()) host.keep_trace();
  if (!host.load(p.lua, true, error) || !host.load(p.stimulus, false, error) ||
      !host.init(kDeltaNs, steps * kDeltaNs, error)) {
    std::fprintf(stderr, "LumoSim: %s\n", error.c_str());
    return -1;
  }
  const Clock::time_point start = Clock::now();
  if (!trace_path.empty()) {
    sim::TraceWriter trace;
    std::int64_t done = 0;
    if (!trace.open(trace_path, error)) return -1;
    trace.header(p.name, host.signals(), kDeltaNs);
    if (!sim::run_cycles(host, &trace, {kDeltaNs, steps * kDeltaNs, true, false}, done, error)) {
      std::fprintf(stderr, "LumoSim: %s\n", error.c_str());
      return -1;
    }
    return seconds_since(start);
  }
  std::int64_t done = 0;
  if (!sim::run_cycles(host, nullptr, {kDeltaNs, steps * kDeltaNs, true, false}, done, error)) {
    std::fprintf(stderr, "LumoSim: %s\n", error.c_str());
    return -1;
  }
  return seconds_since(start);
}

// Peak resident memory in MB of `work` run in a child process.
double child_peak_mb(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss / 1024.0;
}

double best_of(int runs, const std::function<double()>& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const double t = f();
    if (t < 0) return -1;
    best = std::min(best, t);
  }
  return best;
}

bool prepare(const fs::path& programs, const fs::path& scratch, const std::string& compiler,
             int n, Program& p) {
  p.name = "prog" + std::to_string(n);
  const fs::path src = programs / (p.name + ".lqs");
  if (!fs::exists(src)) return false;
  fs::copy_file(src, scratch / (p.name + ".lqs"), fs::copy_options::overwrite_existing);
  bench::run_compiler(compiler, scratch, {"-pKQ3", "-f" + p.name, "-lEN"});
  std::string error;
  const std::string lua_path = (scratch / (p.name + ".lua")).string();
  const std::string stim_path = (scratch / (p.name + "_in.lua")).string();
  if (sim::read_script(lua_path, p.lua, error) &&
      p.lua.text.find("function simulate()") != std::string::npos &&
      sim::read_script(stim_path, p.stimulus, error)) {
    p.origin = "compiler";
    return true;
  }
  sim::Script source;
  if (!sim::read_script(src.string(), source, error)) return false;
  std::string lua;
  std::string stimulus;
  if (!bench_sim::write_standin(source.text, lua, stimulus, error)) {
    std::fprintf(stderr, "%s: %s\n", p.name.c_str(), error.c_str());
    return false;
  }
  std::ofstream(lua_path) << lua;
  std::ofstream(stim_path) << stimulus;
  p.lua = {lua_path, lua};
  p.stimulus = {stim_path, stimulus};
  p.origin = "stand-in";
  return true;
}

// The constructor of a declared input's type, for the busy stimulus.
std::string input_value(const std::string& type, const std::string& width, const std::string& v) {
  if (type == "BIT_VECTOR") return "bit_array( " + v + ", " + width + " )";
  std::string ctor = type;
  for (char& c : ctor) c = static_cast<char>(c - 'A' + 'a');
  return ctor + "( " + v + " )";
}

// A stimulus in which the i-th declared input (from 0) toggles between 0 and 1 every i + 2
// steps, written beside the program.
bool write_busy_stimulus(const fs::path& scratch, Program& p) {
  static const std::regex input(
      R"re(signal\(\s*"([A-Za-z_][A-Za-z0-9_]*)"\s*,\s*([A-Z_]+)\s*,\s*([0-9]*)\s*,?\s*INPUT\s*\))re");
  std::string text = "function stimulate( time )\n   local step = time // " +
                     std::to_string(kDeltaNs) + "\n";
  int i = 0;
  const std::string& lua = p.lua.text;
  for (std::sregex_iterator m(lua.begin(), lua.end(), input), end; m != end; ++m, ++i) {
    const std::string level = "( step // " + std::to_string(i + 2) + " ) % 2";
    text += "   " + (*m)[1].str() + " = " + input_value((*m)[2].str(), (*m)[3].str(), level) + "\n";
  }
  text += "end\n";
  if (i == 0) return false;
  p.stimulus.path = (scratch / (p.name + "_busy.lua")).string();
  p.stimulus.text = text;
  std::ofstream(p.stimulus.path) << text;
  return true;
}

struct Figures {
  double bare, fair, plain, traced;
};

// Runs the baselines and LumoSim on `p` with its stimulus and prints one line.
void measure(const Program& p, const fs::path& scratch, int runs, std::int64_t steps) {
  const std::string trace = (scratch / (p.name + ".vcd")).string();
  Figures f{};
  f.bare = best_of(runs, [&] { return bare_run(p, steps, false); });
  f.fair = best_of(runs, [&] { return bare_run(p, steps, true); });
  f.plain = best_of(runs, [&] { return lumosim_run(p, steps, ""); });
  f.traced = best_of(runs, [&] { return lumosim_run(p, steps, trace); });
  if (f.bare < 0 || f.fair < 0 || f.plain < 0 || f.traced < 0) return;
  const bench::ProcessRun whole = bench::run_compiler(
      LUMO_BENCH_SIMULATOR, scratch,
      {"-moffline", "-i" + p.stimulus.path, "-o" + trace, "--quiet",
       "--time", std::to_string(steps * kDeltaNs) + "ns", p.lua.path});
  const double bare_mb = child_peak_mb([&] { bare_run(p, steps, false); });
  std::printf("%-9s %-9s %10.0f %10.0f %10.0f %10.0f %5.2fx %5.2fx %6.1f%% %7.1f %7.1f%s\n",
              p.name.c_str(), p.origin.c_str(), steps / f.bare, steps / f.fair, steps / f.plain,
              steps / f.traced, f.plain / f.bare, f.plain / f.fair,
              100.0 * (f.traced - f.plain) / f.plain, whole.peak_kb / 1024.0, bare_mb,
              whole.status == 0 ? "" : " (LumoSim run failed)");
}

void print_heading(const char* stimulus) {
  std::printf("%s\n%-9s %-9s %10s %10s %10s %10s %6s %6s %7s %7s %7s\n", stimulus, "program",
              "code", "bare st/s", "bool st/s", "sim st/s", "+trace", "cost", "cost2", "trace",
              "sim MB", "bare MB");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <programs folder> [runs] [steps]\n", argv[0]);
    return 2;
  }
  const fs::path programs = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRuns;
  const std::int64_t steps = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultSteps;
  const fs::path scratch = fs::temp_directory_path() / ("bench_sim_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  std::printf("%d steps of %lld ns, best of %d runs\n", static_cast<int>(steps),
              static_cast<long long>(kDeltaNs), runs);
  std::vector<Program> prepared;
  for (int n : kSizes) {
    Program p;
    if (prepare(programs, scratch, LUMO_BENCH_COMPILER, n, p)) prepared.push_back(p);
  }
  print_heading("the compiler's stimulus");
  for (const Program& p : prepared) measure(p, scratch, runs, steps);
  print_heading("busy stimulus (input i toggles every i + 2 steps)");
  for (Program p : prepared) {
    if (write_busy_stimulus(scratch, p)) measure(p, scratch, runs, steps);
  }
  fs::remove_all(scratch);
  return 0;
}
