// Runs the .case files of one topic folder against the staged LumoCompile, each as one test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "case_file.h"

namespace fs = std::filesystem;

namespace {

// Registers every .case file of a folder as a test and runs the staged compiler once for each. A
// CaseTest parses its case, writes the "file" sections into a scratch folder, starts the compiler
// there in a child process and then checks the exit status, streams and files against the other
// sections. main must set this path before RUN_ALL_TESTS, because the tests read it to find or
// copy the compiler. The scratch folder is removed only when the test passed, so a failure can be
// looked into.
std::string g_stage;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_all(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path scratch_for(const std::string& name) {
  const char* root = std::getenv("VANTIX_TEST_TMP");
  fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path() / "vantix-tests";
  // The process id keeps runners that work at the same time apart; leftovers under a reused id are
  // cleared next.
  fs::path dir = base / ("e2e-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Links are resolved so that {DIR} agrees with what getcwd reports in the child after its chdir.
  return fs::canonical(dir);
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

RunResult run_compiler(const e2e::Case& c, const fs::path& dir) {
  RunResult r;
  // Files take the output instead of pipes, so the parent can wait for the child first without a
  // full pipe blocking it.
  const fs::path out_file = dir / ".e2e-stdout";
  const fs::path err_file = dir / ".e2e-stderr";
  const std::string program =
      (c.copy_stage ? (dir / "stage").string() : g_stage) + "/tools/LumoCompile";
  pid_t pid = fork();
  if (pid == 0) {
    // A failed setup ends with 127, as does a failed execv. _exit leaves the stdio buffers
    // inherited from the parent unflushed, so nothing is printed twice.
    if (chdir(dir.c_str()) != 0) _exit(127);
    int o = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    setenv("VANTIX_5", dir.c_str(), 1);
    // Applied after VANTIX_5 is set, so a case can override it. The first = splits the entry, and
    // an entry without one is ignored.
    for (const std::string& kv : c.env) {
      size_t eq = kv.find('=');
      if (eq != std::string::npos) setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // Death by a signal is folded into the status as shells do it: signal 11 gives 128 + 11 = 139.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_all(out_file);
  r.err = read_all(err_file);
  fs::remove(out_file);
  fs::remove(err_file);
  return r;
}

std::string stream_or_file(const e2e::Section& s, const RunResult& r, const fs::path& dir) {
  if (s.name == "stdout") return r.out;
  if (s.name == "stderr") return r.err;
  return read_all(dir / s.name);
}

// Where the expectation writes "-- {DATE}" as a line, a line of the file that holds a local date
// and time in its place ("-- Thu Dec 31 13:33:07 2026") is shown as that mark.
std::string with_date_marks(const std::string& text, const std::string& expected) {
  if (expected.find("-- {DATE}\n") == std::string::npos) return text;
  static const std::regex date("^-- [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                               "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}$");
  std::istringstream lines(text);
  std::string out;
  std::string line;
  while (std::getline(lines, line)) {
    out += std::regex_match(line, date) ? "-- {DATE}" : line;
    // getline reaches the end of the stream only on a last line without a line end, so "a\nb"
    // gains none and "a\n" keeps its own.
    if (!lines.eof()) out += '\n';
  }
  if (!text.empty() && text.back() == '\n' && (out.empty() || out.back() != '\n')) out += '\n';
  return out;
}

class CaseTest : public testing::Test {
 public:
  explicit CaseTest(std::string path) : path_(std::move(path)) {}

  void TestBody() override {
    fs::path dir = scratch_for(fs::path(path_).stem().string());
    e2e::Case c;
    std::string error;
    ASSERT_TRUE(e2e::parse_case(path_, dir.string(), &c, &error)) << error;
    if (c.copy_stage) {
      // A private copy of the staged tree: the case may add files to its lib folder.
      fs::copy(g_stage, dir / "stage", fs::copy_options::recursive);
    }
    // Written after the stage copy, so a file section named below stage/ adds to or replaces part
    // of the private tree.
    for (const e2e::Section& s : c.sections) {
      if (s.kind == "file") write_all(dir / s.name, s.text);
    }
    RunResult r = run_compiler(c, dir);
    const std::string where = path_ + " (scratch " + dir.string() + ")";
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status) << where << "\nstdout:\n" << r.out << "\nstderr:\n" << r.err;
    }
    for (const e2e::Section& s : c.sections) {
      const std::string at = where + ":" + std::to_string(s.line) + " [" + s.kind + " " +
                             s.name + "]";
      if (s.kind == "stdout" || s.kind == "stderr") {
        EXPECT_EQ(stream_or_file(s, r, dir), s.text) << at;
      } else if (s.kind == "expect") {
        // Checked on its own because read_all gives an empty string for a missing file, which
        // would match an empty expectation.
        EXPECT_TRUE(fs::exists(dir / s.name)) << at << ": file missing";
        EXPECT_EQ(with_date_marks(read_all(dir / s.name), s.text), s.text) << at;
      } else if (s.kind == "exists") {
        EXPECT_TRUE(fs::exists(dir / s.name)) << at << ": file missing";
      } else if (s.kind == "absent") {
        EXPECT_FALSE(fs::exists(dir / s.name)) << at << ": file present";
      } else if (s.kind == "contains") {
        const std::string hay = stream_or_file(s, r, dir);
        std::istringstream lines(s.text);
        std::string needle;
        // Each non-empty line is looked for on its own, in any order, and may match just part of
        // an output line.
        while (std::getline(lines, needle)) {
          if (needle.empty()) continue;
          EXPECT_NE(hay.find(needle), std::string::npos)
              << at << ": missing \"" << needle << "\" in:\n" << hay;
        }
      } else if (s.kind != "file") {
        ADD_FAILURE() << at << ": unknown section kind";
      }
    }
    if (!HasFailure()) fs::remove_all(dir);
  }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_runner <stage folder> <cases folder>\n");
    return 2;
  }
  // Made absolute because the child changes folder before execv, where a relative path would no
  // longer lead to the program.
  g_stage = fs::absolute(argv[1]).string();
  const fs::path folder = argv[2];
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".case") cases.push_back(entry.path());
  }
  // The directory iterator gives no fixed order; sorting keeps the test order the same between
  // runs.
  std::sort(cases.begin(), cases.end());
  const std::string suite = folder.filename().string();
  for (const fs::path& p : cases) {
    const std::string path = p.string();
    testing::RegisterTest(suite.c_str(), p.stem().string().c_str(), nullptr, nullptr,
                          path.c_str(), 0, [path]() -> testing::Test* {
                            return new CaseTest(path);
                          });
  }
  return RUN_ALL_TESTS();
}
