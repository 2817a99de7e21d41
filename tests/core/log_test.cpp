// The compile log: scrambling with the running key position, the system block, a log that
// cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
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

TEST(LogFile, UnwritableDirectoryMeansNoLog) {
  log_reset();
  EXPECT_FALSE(log_open("/nonexistent/folder"));
  EXPECT_FALSE(log_is_open());
  EXPECT_EQ(log_write("x"), 0);
}

}  // namespace
}  // namespace lumo
