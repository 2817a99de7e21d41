// Command-line reading of LumoSim: every option as one argument or, for the long options taking
// a value, as two.
#include "options.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace sim {

namespace {

struct Unit {
  const char* word;
  std::int64_t ns;
};

// The time units of a duration; "s" and "sec" mean the same.
constexpr Unit kUnits[] = {{"ns", 1},           {"us", 1000},         {"ms", 1000000},
                           {"s", 1000000000},   {"sec", 1000000000},  {"min", 60000000000}};

// Longest run length and step: one hour.
constexpr std::int64_t kLongestNs = 3600LL * 1000000000LL;
constexpr int kLargestMaxSeconds = 86400;

bool take_value(int argc, const char* const* argv, int& i, std::string_view arg,
                std::string_view name, std::string& value) {
  if (arg == name) {
    if (i + 1 >= argc) return false;
    value = argv[++i];
    return true;
  }
  value = std::string(arg.substr(name.size() + 1));
  return true;
}

bool is_option(std::string_view arg, std::string_view name) {
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                         arg[name.size()] == '=');
}

}  // namespace

bool parse_duration(const std::string& text, std::int64_t& ns) {
  std::size_t i = 0;
  std::int64_t value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    if (value > kLongestNs) return false;
    ++i;
  }
  if (i == 0) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string word = text.substr(i);
  for (const Unit& u : kUnits) {
    if (word == u.word) {
      if (value == 0 || value > kLongestNs / u.ns) return false;
      ns = value * u.ns;
      return true;
    }
  }
  return false;
}

const char* usage_text() {
  return "usage: LumoSim [-moffline] [-i<stimulus>] [-o<result>] [options] <program>\n"
         "       LumoSim --check <file>\n"
         "Runs the simulation code <program> (<base>.lua) with the stimulus file and writes\n"
         "the waveform of every declared signal to <result> as a value change dump (VCD).\n"
         "  -moffline          offline simulation (the only mode)\n"
         "  -i<file>           stimulus file (<base>_in.lua) defining stimulate( time )\n"
         "  -o<file>           result file: the VCD trace\n"
         "  --delta <time>     step of the simulation (default 10 ns)\n"
         "  --time <time>      length of the run (default 20 us)\n"
         "  --expect <file>    compare the trace with an expected VCD; status 1 if they differ\n"
         "  --check <file>     load and check one Lua file; status 1 on a fault\n"
         "  --max-seconds <n>  stop a run that takes longer than n seconds (default 60)\n"
         "  --quiet            no progress or summary lines\n"
         "  --help             this text\n"
         "Times are whole numbers with a unit: ns, us, ms, s, min (10ns, 20 us, 1ms).\n"
         "Exit status: 0 run finished, 1 the trace differs from --expect, 2 usage error,\n"
         "3 a program or stimulus that does not load or fails at run time.\n";
}

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
  bool have_program = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg.substr(0, 2) == "-m" && arg.substr(0, 2) != "--") {
      if (arg != "-moffline") {
        error = "unknown mode '" + std::string(arg.substr(2)) + "' (only -moffline)";
        return false;
      }
    } else if (arg.substr(0, 2) == "-i" && arg.size() > 2) {
      o.stimulus = std::string(arg.substr(2));
    } else if (arg.substr(0, 2) == "-o" && arg.size() > 2) {
      o.result = std::string(arg.substr(2));
    } else if (is_option(arg, "--delta") || is_option(arg, "--time")) {
      const bool is_delta = is_option(arg, "--delta");
      const std::string_view name = is_delta ? "--delta" : "--time";
      if (!take_value(argc, argv, i, arg, name, value)) {
        error = std::string(name) + " needs a time";
        return false;
      }
      if (!parse_duration(value, is_delta ? o.delta_ns : o.time_ns)) {
        error = std::string(name) + ": '" + value + "' is no time (e.g. 10ns, 20us, 1ms)";
        return false;
      }
    } else if (is_option(arg, "--check") || is_option(arg, "--expect")) {
      const bool is_check = is_option(arg, "--check");
      const std::string_view name = is_check ? "--check" : "--expect";
      if (!take_value(argc, argv, i, arg, name, value) || value.empty()) {
        error = std::string(name) + " needs a file";
        return false;
      }
      (is_check ? o.check : o.expect) = value;
    } else if (is_option(arg, "--max-seconds")) {
      if (!take_value(argc, argv, i, arg, "--max-seconds", value)) {
        error = "--max-seconds needs a number";
        return false;
      }
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 1 || n > kLargestMaxSeconds) {
        error = "--max-seconds: '" + value + "' is no number of seconds from 1 to 86400";
        return false;
      }
      o.max_seconds = static_cast<int>(n);
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option '" + std::string(arg) + "'";
      return false;
    } else if (have_program) {
      error = "more than one program: '" + o.program + "' and '" + std::string(arg) + "'";
      return false;
    } else {
      o.program = std::string(arg);
      have_program = true;
    }
  }
  if (o.help || !o.check.empty()) return true;
  if (!have_program) {
    error = "no program given";
    return false;
  }
  if (o.delta_ns > o.time_ns) {
    error = "the step (--delta) is longer than the run (--time)";
    return false;
  }
  return true;
}

}  // namespace sim
