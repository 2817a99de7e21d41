// The output buffer of the generated files: the text reaches the file whole and in order across
// the buffer's flushes, and a refused write is reported at the close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/message_codes.h"
#include "outputs/out_text.h"

namespace lumo {
namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string scratch_path(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("out_text_") + std::to_string(::getpid()) + name))
      .string();
}

OutText g_text;

// Small pieces that cross the buffer's end several times, one piece longer than the whole
// buffer, numbers at their limits and a formatted text longer than one line: the file holds
// exactly the text in the order it was given.
TEST(OutTextTest, TextArrivesWholeAndInOrder) {
  const std::string path = scratch_path(".txt");
  ASSERT_TRUE(out_open(g_text, path.c_str()));
  std::string want;
  for (int i = 0; i < 30000; ++i) {
    out_put(g_text, "ab ");
    out_number(g_text, i - 15000);
    out_char(g_text, '\n');
    want += "ab " + std::to_string(i - 15000) + "\n";
  }
  const std::string big(kOutTextBufferSize + 77, 'x');
  out_put(g_text, big.c_str());
  want += big;
  out_line(g_text, "");
  want += "\n";
  out_number(g_text, INT64_MIN);
  out_char(g_text, ' ');
  out_number(g_text, INT64_MAX);
  out_char(g_text, ' ');
  out_unsigned(g_text, UINT64_MAX, true);
  out_char(g_text, ' ');
  out_unsigned(g_text, 0);
  want += "-9223372036854775808 9223372036854775807 ffffffffffffffff 0";
  const std::string long_name(900, 'n');
  out_format(g_text, "[%s|%d]", long_name.c_str(), 42);
  want += "[" + long_name + "|42]";
  out_format(g_text, " %s = %d\n", "T", -7);
  want += " T = -7\n";
  EXPECT_EQ(0, out_close(g_text));
  const std::string got = read_all(path);
  EXPECT_EQ(want.size(), got.size());
  EXPECT_TRUE(got == want);
  std::filesystem::remove(path);
}

TEST(OutTextTest, RefusedWritesAndMissingFolderAreReported) {
  EXPECT_FALSE(out_open(g_text, "/missing-folder/x.lua"));
  if (!out_open(g_text, "/dev/full")) GTEST_SKIP() << "no /dev/full";
  out_put(g_text, "a line that the device refuses\n");
  EXPECT_EQ(kE806, out_close(g_text));
}

}  // namespace
}  // namespace lumo
