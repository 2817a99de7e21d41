// One whole-process run of the staged compiler for the benchmarks: wall time, peak resident
// memory and exit status of the child.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  double ms;
  long peak_kb;
  int status;      // exit status, or minus the signal that ended the run
  bool timed_out;  // ended by the alarm of `timeout_seconds`
};

// Runs `compiler` with `args` in `dir` (VANTIX_5 pointing there), standard output into
// `stdout_file` (a path relative to `dir`, or /dev/null), standard error discarded. A run longer
// than `timeout_seconds` (0: no limit) is ended by SIGALRM.
inline ProcessRun run_compiler(const std::string& compiler, const std::filesystem::path& dir,
                               const std::vector<std::string>& args,
                               const char* stdout_file = "/dev/null",
                               unsigned timeout_seconds = 0) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(compiler.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("VANTIX_5", dir.c_str(), 1);
    if (!freopen(stdout_file, "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    if (timeout_seconds > 0) alarm(timeout_seconds);
    execv(compiler.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  ProcessRun r{};
  r.ms = std::chrono::duration<double, std::milli>(end - start).count();
  r.peak_kb = usage.ru_maxrss;
  r.timed_out = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return r;
}

}  // namespace bench
