// Runs the staged compiler over the compile-speed programs and reports, per program, the median
// whole-process wall time and the peak resident memory of the compiler process.
//
//   bench_compile <programs folder> [runs] [compiler]
//
// Each program is copied into a scratch folder and compiled with -pKQ3 -f<name> -lEN `runs`
// times (default 21); the exit status must be the same every time. Every program obeys the
// language's rules, so its error listing must stay empty: a message is shown and marks the row.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/process_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultRuns = 21;
const int kSizes[] = {30, 100, 300, 1000, 2313};

bench::ProcessRun run_once(const std::string& compiler, const fs::path& dir,
                           const std::string& name) {
  return bench::run_compiler(compiler, dir, {"-pKQ3", "-f" + name, "-lEN"});
}

// The error listing of the last run, empty when the program compiled without a message.
std::string listing_of(const fs::path& dir, const std::string& name) {
  std::ifstream in(dir / (name + ".err"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <programs folder> [runs] [compiler]\n", argv[0]);
    return 2;
  }
  const fs::path programs = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRuns;
  const std::string compiler = argc > 3 ? argv[3] : LUMO_BENCH_COMPILER;
  const fs::path scratch =
      fs::temp_directory_path() / ("bench_compile_" + std::to_string(getpid()));
  fs::create_directories(scratch);

  std::printf("%6s %10s %10s %10s %8s\n", "N", "median ms", "min ms", "peak MB", "status");
  double median_1000 = 0;
  double median_2313 = 0;
  for (int n : kSizes) {
    const std::string name = "prog" + std::to_string(n);
    const fs::path src = programs / (name + ".lqs");
    if (!fs::exists(src)) continue;
    fs::copy_file(src, scratch / (name + ".lqs"), fs::copy_options::overwrite_existing);
    std::vector<double> times;
    long peak = 0;
    int status = -2;
    bool steady = true;
    for (int i = 0; i < runs; ++i) {
      bench::ProcessRun r = run_once(compiler, scratch, name);
      times.push_back(r.ms);
      peak = std::max(peak, r.peak_kb);
      if (status != -2 && r.status != status) steady = false;
      status = r.status;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    if (n == 1000) median_1000 = median;
    if (n == 2313) median_2313 = median;
    const std::string listing = listing_of(scratch, name);
    std::printf("%6d %10.2f %10.2f %10.1f %8d%s%s\n", n, median, times.front(), peak / 1024.0,
                status, steady ? "" : " (status varied)",
                listing.empty() ? "" : " (messages below)");
    if (!listing.empty()) std::printf("%s", listing.c_str());
  }
  if (median_1000 > 0 && median_2313 > 0) {
    std::printf("t(2313) / t(1000) = %.2f\n", median_2313 / median_1000);
  }
  fs::remove_all(scratch);
  return 0;
}
