// LumoSim: the offline simulator of the generated Lua simulation code.
//
//   LumoSim -moffline -i<stimulus> -o<result> <program>   (see --help)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cycle.h"
#include "expect.h"
#include "lua_host.h"
#include "options.h"
#include "stimulus.h"
#include "trace.h"
#include "vcd_reader.h"

namespace {

// Differences listed before the rest is only counted.
constexpr std::size_t kDifferencesShown = 10;

// Bad options, a result path that names an input and an unreadable expected trace all end here
// with kExitUsage, apart from failures of the scripts themselves.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "LumoSim: %s\nTry 'LumoSim --help'.\n", message.c_str());
  return sim::kExitUsage;
}

// Prints the message as it stands: a Lua error already starts with its file and line, so callers
// add the "LumoSim: " prefix only to texts without one.
int program_error(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return sim::kExitProgram;
}

// Parses the script in a Lua state of its own without running it. An unreadable file and a syntax
// error both give kExitDifferences.
int check_file(const std::string& path) {
  sim::Script s;
  std::string error;
  if (!sim::read_script(path, s, error) || !sim::LuaHost::check_syntax(s, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return sim::kExitDifferences;
  }
  return sim::kExitFinished;
}

// The module name of the trace: the program's base name in letters, digits and underscores.
std::string scope_name(const std::string& program) {
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // kept.
  std::string base = program.substr(program.find_last_of('/') + 1);
  // Cuts at the first dot, not the last: "plc/my-press.v2.lua" becomes "my-press" here and
  // "my_press" after the loop. A name like ".lua" leaves nothing and falls back to "program".
  base = base.substr(0, base.find('.'));
  for (char& c : base) {
    // The cast matters because isalnum is undefined for negative values, which a plain char
    // holding a non-ASCII byte can have.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return base.empty() ? std::string("program") : base;
}

// Appends the whole stream to `text`. The rewind also makes the switch from writing to reading
// valid on the same stream.
bool read_back(std::FILE* f, std::string& text) {
  std::rewind(f);
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  return std::ferror(f) == 0;
}

int compare_with(const sim::Options& o, sim::TraceWriter& trace) {
  sim::Vcd expected;
  sim::Vcd got;
  std::string error;
  std::string text;
  if (!sim::read_vcd_file(o.expect, expected, error)) return usage_error(error);
  if (!read_back(trace.file(), text) || !sim::parse_vcd(text, got, error)) {
    return program_error("LumoSim: cannot read the trace back: " + error);
  }
  // The argument order matters: the expected trace comes first and sets the order of the
  // differences.
  const std::vector<sim::Difference> diffs = sim::compare_traces(expected, got);
  if (diffs.empty()) {
    if (!o.quiet) std::fprintf(stderr, "LumoSim: the trace matches %s\n", o.expect.c_str());
    return sim::kExitFinished;
  }
  // Differences go to stdout even with o.quiet, which silences only the message of a match.
  std::printf("LumoSim: the trace differs from %s:\n", o.expect.c_str());
  for (std::size_t i = 0; i < diffs.size() && i < kDifferencesShown; ++i) {
    std::printf("  %s\n", sim::describe(diffs[i]).c_str());
  }
  if (diffs.size() > kDifferencesShown) {
    // With 13 differences, 10 are listed and this prints "... and 3 more".
    std::printf("  ... and %zu more\n", diffs.size() - kDifferencesShown);
  }
  return sim::kExitDifferences;
}

// True when `a` names the same existing file as `b`.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  // The error_code overload keeps a missing file, such as a result not yet written, from throwing;
  // it simply counts as different.
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

int run(const sim::Options& o) {
  // Checked before anything is opened, so that the trace cannot be written over a script the run
  // is about to read.
  if (same_file(o.result, o.program) || same_file(o.result, o.stimulus)) {
    return usage_error("the result file " + o.result + " is the program or its stimulus");
  }
  sim::Script program;
  sim::StimulusChoice stimulus;
  std::string error;
  if (!sim::read_script(o.program, program, error)) return program_error("LumoSim: " + error);
  if (!sim::choose_stimulus(o.stimulus, stimulus, error)) return program_error("LumoSim: " + error);
  // A trace is kept when it is written or compared.
  const bool traced = !o.result.empty() || !o.expect.empty();
  // The time limit counts from this construction, so loading the scripts and init() use up part of
  // max_seconds too.
  sim::LuaHost host(o.max_seconds);
  if (!host.open(error)) return program_error(error);
  if (traced) host.keep_trace();
  if (!host.load(program, true, error)) return program_error(error);
  // Checked after loading, since the chunk has to run before its global functions exist; the host
  // later calls both by name.
  if (!host.defines("init") || !host.defines("simulate")) {
    return program_error(o.program + ": defines no init( delta, time ) and simulate()");
  }
  if (stimulus.present) {
    if (!host.load(stimulus.script, false, error)) return program_error(error);
    if (!host.defines("stimulate")) {
      return program_error(o.stimulus + ": defines no stimulate( time )");
    }
  }
  sim::TraceWriter trace;
  // Reached only once both scripts have loaded, so a script that fails to load ends the run before
  // the result is opened. When only o.expect is given, the path is empty.
  if (traced && !trace.open(o.result, error)) return program_error("LumoSim: " + error);
  if (!host.init(o.delta_ns, o.time_ns, error)) return program_error(error);
  // The signal list is asked for after init() has succeeded and before the first cycle, so the
  // header precedes the steps.
  if (traced) trace.header(scope_name(o.program), host.signals(), o.delta_ns);
  const sim::CycleSettings settings{o.delta_ns, o.time_ns, stimulus.present, !o.quiet};
  std::int64_t steps = 0;
  if (!sim::run_cycles(host, traced ? &trace : nullptr, settings, steps, error)) {
    return program_error(error);
  }
  if (!o.quiet) {
    std::fprintf(stderr, "LumoSim: %lld steps of %s, %s simulated\n",
                 static_cast<long long>(steps), sim::format_time(o.delta_ns).c_str(),
                 sim::format_time(o.time_ns).c_str());
  }
  // Only a run that finished all its cycles is compared; an error on the way has already returned
  // kExitProgram.
  if (!o.expect.empty()) return compare_with(o, trace);
  return sim::kExitFinished;
}

}  // namespace

int main(int argc, char** argv) {
  sim::Options o;
  std::string error;
  if (!sim::parse_options(argc, argv, o, error)) return usage_error(error);
  // Help wins over a syntax check, and a check over a run.
  if (o.help) {
    std::fputs(sim::usage_text(), stdout);
    return sim::kExitFinished;
  }
  if (!o.check.empty()) return check_file(o.check);
  return run(o);
}
