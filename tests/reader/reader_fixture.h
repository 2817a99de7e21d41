// A fixture for reader tests: a scratch source file opened as the current stream, the error
// listing in English captured in a scratch file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "temp_files.h"

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = lumo_test::scratch_dir("reader");
    lumo::messages_reset();
    lumo::g_msg.language = lumo::kEnglish;
    lumo::g_msg.header_written = true;  // no path header in the captured listing
    ASSERT_TRUE(lumo::listing_open((dir_ + "/t.err").c_str()));
    lumo::symbols_reset();
    lumo::reader_reset();
  }
  void TearDown() override {
    lumo::reader_reset();
    lumo::listing_close();
  }

  // Writes `text` as the source and opens it (current line 1).
  void open(const std::string& text) {
    const std::string path = dir_ + "/t.lqs";
    lumo_test::write_file(path, text);
    ASSERT_EQ(1, lumo::source_open(path.c_str()));
  }

  // The listing written so far.
  std::string listing() {
    if (lumo::g_msg.listing) std::fflush(lumo::g_msg.listing);
    return lumo_test::read_file(dir_ + "/t.err");
  }

  int errors() const { return lumo::g_msg.counters[lumo::kCntErrors]; }
  int warnings() const { return lumo::g_msg.counters[lumo::kCntWarnings]; }
  int line() const { return lumo::g_msg.counters[lumo::kCntLine]; }

  // Reads one word; answers the word text, or "<r>" for a result other than 1.
  std::string word(int mode, int limit = 20) {
    char buf[128];
    int r = lumo::read_word(buf, sizeof buf, limit, mode);
    if (r == lumo::kWordRead) return buf;
    if (r == lumo::kWordLabelList) return "L:" + std::string(buf);
    return "<" + std::to_string(r) + ">";
  }

  // All words of the source up to the end of the file, joined by '|'.
  std::string words(int mode, int limit = 20) {
    std::string all;
    for (int guard = 0; guard < 1000; ++guard) {
      std::string w = word(mode, limit);
      if (w == "<-1>") break;
      if (!all.empty()) all += "|";
      all += w;
    }
    return all;
  }

  std::string dir_;
};
