// Runs the staged compiler over the compile-speed programs and reports, per program, the median
// whole-process wall time and the peak resident memory of the compiler process.
//
//   bench_declarations <programs folder> [runs] [compiler]
//
// Each program is copied into a scratch folder and compiled with -pKQ3 -f<name> -lEN `runs`
// times (default 21); the exit status must be the same every time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultRuns = 21;
// Each N selects prog<N>.lqs; main also singles out 1000 and 2313 by value for the closing ratio,
// so changing those two here means changing them there.
const int kSizes[] = {30, 100, 300, 1000, 2313};

struct RunResult {
  double ms;
  long peak_kb;
  // 0 to 255 from a normal exit, -1 when a signal ended the child; 127 also stands for a failed
  // chdir, redirection or exec.
  int status;
};

RunResult run_once(const std::string& compiler, const fs::path& dir, const std::string& name) {
  const std::string f = "-f" + name;
  // Empties the buffer before fork; otherwise the child would inherit pending table rows and its
  // freopen would write them a second time.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("VANTIX_5", dir.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    // Runs after chdir and without a PATH search, so a relative compiler path is resolved from
    // `dir`.
    execl(compiler.c_str(), compiler.c_str(), "-pKQ3", f.c_str(), "-lEN", nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // Reports the usage of this child alone, so one run's peak does not carry over into the next.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  RunResult r{};
  r.ms = std::chrono::duration<double, std::milli>(end - start).count();
  r.peak_kb = usage.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <programs folder> [runs] [compiler]\n", argv[0]);
    return 2;
  }
  const fs::path programs = argv[1];
  // Text that is not a number gives 0, raised to 1, so `times` has an entry for the median and
  // minimum.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRuns;
  const std::string compiler = argc > 3 ? argv[3] : LUMO_BENCH_COMPILER;
  const fs::path scratch = fs::temp_directory_path() / ("bench_decl_" + std::to_string(getpid()));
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
    // Means no run yet; run_once yields -1 or 0 to 255, so it cannot be mistaken for a result.
    int status = -2;
    bool steady = true;
    for (int i = 0; i < runs; ++i) {
      RunResult r = run_once(compiler, scratch, name);
      times.push_back(r.ms);
      peak = std::max(peak, r.peak_kb);
      if (status != -2 && r.status != status) steady = false;
      status = r.status;
    }
    std::sort(times.begin(), times.end());
    // With 21 runs this is index 10, the middle; with 4 it is index 2, the upper of the middle
    // two.
    const double median = times[times.size() / 2];
    if (n == 1000) median_1000 = median;
    if (n == 2313) median_2313 = median;
    std::printf("%6d %10.2f %10.2f %10.1f %8d%s\n", n, median, times.front(), peak / 1024.0,
                status, steady ? "" : " (status varied)");
  }
  // A skipped program leaves its median at 0, which suppresses the ratio. Time proportional to N
  // would give about 2.31.
  if (median_1000 > 0 && median_2313 > 0) {
    std::printf("t(2313) / t(1000) = %.2f\n", median_2313 / median_1000);
  }
  fs::remove_all(scratch);
  return 0;
}
