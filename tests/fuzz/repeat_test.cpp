// The run state of one compile must not reach the next: every example compiled twice in one
// process, with the other examples in between, writes the same files byte for byte. The files
// of each compile are kept in a folder of their own, so that a stale file cannot hide a change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver/startup.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {

struct Example {
  std::string base;   // file name without ".lqs"
  std::string model;  // -p value
};

// Every file a compile of `example` leaves in a fresh folder, by name.
std::map<std::string, std::string> compile_once(const Example& example, const std::string& tag) {
  const std::string dir = lumo_test::scratch_dir(tag);
  const std::string source = example.base + ".lqs";
  fs::copy_file(fs::path(LUMO_EXAMPLES_DIR) / source, fs::path(dir) / source);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  setenv("VANTIX_5", dir.c_str(), 1);
  std::vector<std::string> args = {"LumoCompile", "-p" + example.model, "-f" + source, "-lEN"};
  if (example.model.rfind("RL", 0) == 0) args.push_back("-mCOMPLETE");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  lumo::run_compiler(static_cast<int>(args.size()), argv.data());
  fs::current_path(before);
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] = lumo_test::read_file(e.path().string());
  }
  return files;
}

// The Lua files open with the date and time of their compile ("-- <date>"); the rest must match.
std::string without_date_line(const std::string& name, const std::string& bytes) {
  const bool lua = name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
  if (!lua || bytes.rfind("-- ", 0) != 0) return bytes;
  const size_t end = bytes.find('\n');
  return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}

std::vector<Example> examples() {
  std::vector<Example> list;
  for (const fs::directory_entry& e : fs::directory_iterator(LUMO_EXAMPLES_DIR)) {
    if (e.path().extension() != ".lqs") continue;
    const std::string base = e.path().stem().string();
    list.push_back({base, base.rfind("legacy_", 0) == 0 ? "RL2" : "KQ3"});
  }
  return list;
}

TEST(RepeatedCompile, EveryExampleTwiceInOneProcessWritesTheSameFiles) {
  const std::vector<Example> list = examples();
  ASSERT_GE(list.size(), 2u);
  std::vector<std::map<std::string, std::string>> first;
  for (const Example& ex : list) first.push_back(compile_once(ex, "repeat-1-" + ex.base));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::map<std::string, std::string> second =
        compile_once(list[i], "repeat-2-" + list[i].base);
    ASSERT_EQ(first[i].size(), second.size()) << list[i].base;
    for (const auto& [name, bytes] : first[i]) {
      ASSERT_TRUE(second.count(name)) << list[i].base << ": " << name << " missing";
      // The compile log carries the time of its run; every other file must match exactly, the
      // Lua files but for their date line.
      if (name == "comp_lumo.log") continue;
      EXPECT_EQ(without_date_line(name, bytes), without_date_line(name, second.at(name)))
          << list[i].base << ": " << name << " differs";
    }
    EXPECT_TRUE(first[i].count(list[i].base + ".err")) << list[i].base;
  }
}

}  // namespace
