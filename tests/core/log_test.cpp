// The compile log: scrambling with the running key position, the system block, a log that
// cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/log.h"
#include "driver/startup.h"
#include "temp_files.h"

namespace lumo {
namespace {

TEST(LogScramble, ThreeCharactersGiveNineCharacters) {
  int pos = 0;
  char out[64];
  log_scramble("abc", &pos, out);
  EXPECT_EQ(std::string(out).size(), 9u);
  EXPECT_EQ(pos, 3);
}

TEST(LogScramble, KeyPositionRunsAcrossWrites) {
  int pos = 0;
  char first[256], second[256], third[256];
  log_scramble("line\n", &pos, first);
  log_scramble("line\n", &pos, second);
  EXPECT_STRNE(first, second);
  pos = 0;
  log_scramble("line\n", &pos, first);
  log_scramble("0123456789", &pos, second);  // 15 characters in all: the key starts over
  log_scramble("line\n", &pos, third);
  EXPECT_STREQ(first, third);
}

TEST(LogScramble, XorWithTheKeyIsReversible) {
  int pos = 0;
  char zeros[64], text[64];
  log_scramble("\x01", &pos, zeros);
  pos = 0;
  log_scramble("\x02", &pos, text);
  unsigned k1 = 0, k2 = 0;
  ASSERT_EQ(std::sscanf(zeros, "%x", &k1), 1);
  ASSERT_EQ(std::sscanf(text, "%x", &k2), 1);
  EXPECT_EQ(k1 ^ 1u, k2 ^ 2u);  // both reveal the same key byte
}

TEST(LogScramble, HighBytesPrintAsEightDigits) {
  int pos = 0;
  char out[64];
  log_scramble("\xc3", &pos, out);
  EXPECT_EQ(std::string(out).size(), 9u);  // eight digits and a blank
}

TEST(LogFile, SystemBlockIsWrittenAndFlushed) {
  log_reset();
  std::string dir = lumo_test::scratch_dir("log");
  ASSERT_TRUE(log_open(dir.c_str()));
  std::string text = lumo_test::read_file(dir + "/comp_lumo.log");
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef "), std::string::npos);
  log_reset();
}

// Reads a scrambled log back: the key bytes are revealed by scrambling a known text.
std::string unscramble(const std::string& log) {
  const int kKeyBytes = 15;
  int pos = 0;
  char probe[16 * 9 + 1];
  log_scramble("AAAAAAAAAAAAAAA", &pos, probe);
  std::istringstream keys(probe);
  std::vector<unsigned> key;
  for (unsigned k; keys >> std::hex >> k;) key.push_back(k ^ 'A');
  EXPECT_EQ(key.size(), static_cast<size_t>(kKeyBytes));
  std::istringstream in(log);
  std::string text;
  size_t i = 0;
  for (unsigned v; in >> std::hex >> v; ++i) {
    text += static_cast<char>((v ^ key[i % key.size()]) & 0xff);
  }
  return text;
}

// Runs the start-up with the log directory set to `dir`; answers the log in clear text.
std::string run_and_read_log(const std::string& dir, std::vector<std::string> args) {
  setenv("VANTIX_5", dir.c_str(), 1);
  args.insert(args.begin(), "LumoCompile");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  run_compiler(static_cast<int>(argv.size()), argv.data());
  unsetenv("VANTIX_5");
  return unscramble(lumo_test::read_file(dir + "/comp_lumo.log"));
}

// Each expected line must follow the one before it.
void expect_in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line
                                        << "\nin:\n" << text;
    at = found + line.size();
  }
}

TEST(LogFile, StartUpLinesOfARun) {
  const std::string dir = lumo_test::scratch_dir("log-run");
  const std::string f = "-f" + dir + "/prog";
  const std::string text = run_and_read_log(dir, {"-pKQ5", f});
  expect_in_order(text, {"System information:\n", "Operating System: ",
                         "\n\nVANTIX Version number: VANTIX_5 V5.00\n",
                         "Compiler build number: 167\n\n",
                         "-------------------------------------------\n", "Date and time: ",
                         "\n\n-------------------------------------------\n",
                         "Installation and runtime information:\n",
                         "VANTIX Directory: " + dir + "\n", "2 call parameter:\n", "-pKQ5\n",
                         f + "\n"});
  EXPECT_EQ(text.find("Compiler exits"), std::string::npos);  // the normal end logs no code
  log_reset();
}

TEST(LogFile, MessagesAndPhasesOfTheMainPathAreCopied) {
  const std::string dir = lumo_test::scratch_dir("log-main");
  const std::string text =
      run_and_read_log(dir, {"-pKQ3", "-f" + dir + "/missing", "-lEN"});
  expect_in_order(text, {"3 call parameter:\n", "-lEN\n",
                         "--> Phase 0: Check installation of libraries\n",
                         "----> Library Check is done, no errors\n",
                         "--> Phase 1: Initialise all data\n",
                         dir + "/missing.lqs:\nE805  Error while opening file.\n"});
  log_reset();
}

TEST(LogFile, PhasesOfACleanCompileAreNumberedZeroToSix) {
  const std::string dir = lumo_test::scratch_dir("log-phases");
  lumo_test::write_file(dir + "/prog.lqs",
                        "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_INPUT\n a;\nEND_VAR;\n"
                        "VAR\n x;\nEND_VAR;\nx := a;\nEND_PROGRAM\n");
  const std::string text = run_and_read_log(dir, {"-pKQ3", "-f" + dir + "/prog", "-lEN"});
  expect_in_order(text, {"--> Phase 0: Check installation of libraries\n",
                         "--> Phase 1: Initialise all data\n",
                         "--> Phase 2: Compiler front-end starts\n",
                         "----> Count all variables and generate the data structure chain\n",
                         "--> Phase 3: Scanning the program\n",
                         "--> Phase 4: Post-checking the code\n",
                         "--> Phase 5: Generating the LUA-code\n",
                         "--> Phase 6: Compiling completely finished, close all files\n"});
  EXPECT_EQ(text.find("Compiler exits"), std::string::npos);
  log_reset();
}

TEST(LogFile, AFaultyBodyLogsTheReturnCodeOfItsEnd) {
  const std::string dir = lumo_test::scratch_dir("log-faulty");
  lumo_test::write_file(dir + "/prog.lqs",
                        "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n x;\nEND_VAR;\n"
                        "x := 1;\nx := 0;\nEND_PROGRAM\n");
  const std::string text = run_and_read_log(dir, {"-pKQ3", "-f" + dir + "/prog", "-lEN"});
  expect_in_order(text, {"--> Phase 3: Scanning the program\n",
                         "Line 7: E122  The variable x has been assigned already\n",
                         "----> Compiler exits with returncode: -1000\n"});
  // The failed statement ends the front end: the post-check does not run.
  EXPECT_EQ(text.find("Post-checking the code"), std::string::npos);
  EXPECT_EQ(text.find("Generating the LUA-code"), std::string::npos);
  log_reset();
}

TEST(LogFile, AStopOptionEndsTheLogAtItsArgument) {
  const std::string dir = lumo_test::scratch_dir("log-stop");
  const std::string text = run_and_read_log(dir, {"-d", "-pKQ3"});
  const std::string tail = "2 call parameter:\n-d\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  log_reset();
}

TEST(LogFile, UnwritableDirectoryMeansNoLog) {
  log_reset();
  EXPECT_FALSE(log_open("/nonexistent/folder"));
  EXPECT_FALSE(log_is_open());
  EXPECT_EQ(log_write("x"), 0);
}

}  // namespace
}  // namespace lumo
