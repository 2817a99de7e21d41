// Generates legacy programs at the RL2 limits and compiles each with the staged compiler at the
// three minimisation levels, reporting the median whole-process wall time, the peak resident
// memory of the compiler process, and the exit status.
//
//   bench_legacy [runs] [compiler] [program prefix [--write-only]]
//
// The realistic program: every input pin of RL2 (12), every output (16) and in/out pin (8, each
// with an output enable), 64 internals; every output, in/out and internal is assigned once in an
// IF / ELSIF / ELSE or CASE structure over inputs and earlier internals, its equation reading 4 to
// 18 variables, most of them fewer than 10. The worst case: every equation reads 18 variables.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../common/process_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kInputs = 12;
constexpr int kOutputs = 16;
constexpr int kInOuts = 8;
constexpr int kInternals = 64;
constexpr int kMaxVariables = 18;
constexpr int kGroupWidth = 3;
constexpr int kTimeoutSeconds = 300;  // one run of one level
constexpr double kRepeatBelowMs = 10000;  // slower runs are not repeated
const char* const kLevels[] = {"NO", "ESPRESSO", "COMPLETE"};

// "<prefix><n>"; formatted, since a string sum here trips a false warning of the compiler.
std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", prefix, n);
  return text;
}

std::string input_name(int i) { return numbered("in", i + 1); }

struct Generator {
  std::mt19937 rng;
  bool worst;
  std::ostringstream out;

  explicit Generator(unsigned seed, bool worst_case) : rng(seed), worst(worst_case) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // Variables an equation reads: 4 to 9 mostly, sometimes up to 18.
  int variable_count(int available) {
    int k = kMaxVariables;
    if (!worst) {
      const int p = uniform(0, 99);
      k = p < 75 ? uniform(4, 9) : p < 95 ? uniform(10, 14) : uniform(15, 18);
    }
    return std::min(k, available);
  }

  // A random AND / OR of the names, some negated.
  std::string expression(const std::vector<std::string>& names) {
    if (names.empty()) return uniform(0, 1) ? "1" : "0";
    std::string e;
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) e += uniform(0, 2) == 0 ? " OR " : " & ";
      e += (uniform(0, 3) == 0 ? "NOT " : "") + names[i];
    }
    return names.size() > 1 && uniform(0, 3) == 0 ? "NOT (" + e + ")" : e;
  }

  // Deals the names round-robin into `slots` lists.
  std::vector<std::vector<std::string>> deal(const std::vector<std::string>& names, int slots) {
    std::vector<std::vector<std::string>> lists(static_cast<size_t>(slots));
    for (size_t i = 0; i < names.size(); ++i) lists[i % lists.size()].push_back(names[i]);
    return lists;
  }

  void if_structure(const std::string& target, std::vector<std::string> names) {
    const int branches = std::clamp((static_cast<int>(names.size()) + 3) / 4, 1, 6);
    auto slots = deal(names, 2 * branches + 1);
    for (int b = 0; b < branches; ++b) {
      out << (b == 0 ? "IF " : "ELSIF ") << expression(slots[2 * b]) << " THEN " << target
          << " := " << expression(slots[2 * b + 1]) << ";\n";
    }
    out << "ELSE " << target << " := " << expression(slots.back()) << ";\nEND_IF;\n";
  }

  void case_structure(const std::string& target, int group, std::vector<std::string> rest) {
    const int labels = std::clamp(static_cast<int>(rest.size()), 1, 6);
    auto slots = deal(rest, labels + 1);
    out << "CASE g" << group << " OF\n";
    for (int l = 0; l < labels; ++l) {
      out << "  " << l << ": " << target << " := " << expression(slots[l]) << ";\n";
    }
    out << "  ELSE " << target << " := " << expression(slots.back()) << ";\nEND_CASE;\n";
  }

  // One signal's structure over inputs and the internals before it.
  void signal(const std::string& target, int internals_before) {
    std::vector<std::string> pool;
    for (int i = 0; i < kInputs; ++i) pool.push_back(input_name(i));
    for (int i = 0; i < internals_before; ++i) pool.push_back(numbered("n", i + 1));
    const int k = variable_count(static_cast<int>(pool.size()));
    if (!worst && k >= kGroupWidth + 2 && uniform(0, 2) == 0) {
      const int group = uniform(0, kInputs / kGroupWidth - 1);
      std::vector<std::string> rest;
      for (const std::string& n : pool) {
        bool member = false;
        for (int m = 0; m < kGroupWidth; ++m) member |= n == input_name(group * kGroupWidth + m);
        if (!member) rest.push_back(n);
      }
      std::shuffle(rest.begin(), rest.end(), rng);
      rest.resize(static_cast<size_t>(k - kGroupWidth));
      case_structure(target, group, rest);
      return;
    }
    std::shuffle(pool.begin(), pool.end(), rng);
    pool.resize(static_cast<size_t>(k));
    if_structure(target, pool);
  }

  std::string program() {
    out << "PROGRAM bench\nVAR_INPUT\n";
    for (int i = 0; i < 9; ++i) out << "  " << input_name(i) << ";\n";
    out << "  in10 AT T1;\n  in11 AT T2;\n  in12 AT POR;\nEND_VAR\nVAR_OUTPUT\n";
    for (int i = 0; i < kOutputs; ++i) out << "  o" << i + 1 << ";\n";
    out << "END_VAR\nVAR_IN_OUT\n";
    for (int i = 0; i < kInOuts; ++i) out << "  io" << i + 1 << ";\n";
    out << "END_VAR\nVAR_INTERN\n";
    for (int i = 0; i < kInternals; ++i) out << "  n" << i + 1 << ";\n";
    out << "END_VAR\nVAR_ALIAS\n";
    for (int g = 0; g < kInputs / kGroupWidth; ++g) {
      out << "  g" << g << " [" << input_name(g * 3) << ", " << input_name(g * 3 + 1) << ", "
          << input_name(g * 3 + 2) << "];\n";
    }
    out << "END_VAR\n";
    for (int i = 0; i < kInternals; ++i) signal(numbered("n", i + 1), i);
    for (int i = 0; i < kOutputs; ++i) signal(numbered("o", i + 1), kInternals);
    for (int i = 0; i < kInOuts; ++i) {
      signal(numbered("io", i + 1), kInternals);
      out << "io" << i + 1 << ".OE := " << input_name(i) << ";\n";
    }
    out << "END_PROGRAM\n";
    return out.str();
  }
};

bench::ProcessRun run_once(const std::string& compiler, const fs::path& dir,
                           const std::string& level) {
  return bench::run_compiler(compiler, dir, {"-pRL2", "-fbench", "-m" + level, "-lEN"},
                             "bench.out", kTimeoutSeconds);
}

// Counts the equations announced (a run that ends for lack of memory leaves no report) and the
// E802 / E161 lines of the listing.
void summarise(const fs::path& dir, int* equations, int* e802, int* e161) {
  *equations = *e802 = *e161 = 0;
  std::ifstream out(dir / "bench.out");
  for (std::string line; std::getline(out, line);) {
    if (line.find("Generating") != std::string::npos) ++*equations;
  }
  std::ifstream err(dir / "bench.err");
  for (std::string line; std::getline(err, line);) {
    if (line.find("E802") != std::string::npos) ++*e802;
    if (line.find("E161") != std::string::npos) ++*e161;
  }
}

void bench_program(const std::string& title, const std::string& source, int runs,
                   const std::string& compiler, const fs::path& scratch) {
  std::ofstream(scratch / "bench.lqs") << source;
  std::printf("%s\n%-9s %10s %10s %8s %6s %5s %5s\n", title.c_str(), "level", "median ms",
              "peak MB", "status", "eqns", "E802", "E161");
  for (const char* level : kLevels) {
    std::vector<double> times;
    long peak = 0;
    bench::ProcessRun last{};
    for (int i = 0; i < runs; ++i) {
      last = run_once(compiler, scratch, level);
      times.push_back(last.ms);
      peak = std::max(peak, last.peak_kb);
      if (last.timed_out || last.ms > kRepeatBelowMs) break;
    }
    std::sort(times.begin(), times.end());
    int equations = 0, e802 = 0, e161 = 0;
    summarise(scratch, &equations, &e802, &e161);
    std::printf("%-9s %10.1f %10.1f %8d %6d %5d %5d%s\n", level, times[times.size() / 2],
                peak / 1024.0, last.status, equations, e802, e161,
                last.timed_out ? " (timed out)" : "");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  const std::string compiler = argc > 2 ? argv[2] : LUMO_BENCH_COMPILER;
  const fs::path scratch = fs::temp_directory_path() / ("bench_legacy_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  if (argc > 3) {  // keep the generated programs for a look: <prefix>1.lqs, 2, 3 (worst case)
    std::ofstream(std::string(argv[3]) + "1.lqs") << Generator(1, false).program();
    std::ofstream(std::string(argv[3]) + "2.lqs") << Generator(2, false).program();
    std::ofstream(std::string(argv[3]) + "3.lqs") << Generator(3, true).program();
  }
  if (argc > 4) return 0;  // programs only
  bench_program("realistic RL2 program (seed 1)", Generator(1, false).program(), runs, compiler,
                scratch);
  bench_program("realistic RL2 program (seed 2)", Generator(2, false).program(), runs, compiler,
                scratch);
  bench_program("worst case: every equation reads 18 variables", Generator(3, true).program(), 1,
                compiler, scratch);
  fs::remove_all(scratch);
  return 0;
}
