// A fixture for the unit and library tests: a scratch folder that is the library folder and
// holds the source, the error listing in English captured in a scratch file, and a fresh symbol
// table with its keyword records.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "outputs/names.h"
#include "reader/reader.h"
#include "temp_files.h"
#include "units/library.h"
#include "units/units.h"

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = lumo_test::scratch_dir("units");
    lumo::settings_reset();
    lumo::g_run.effective_model = lumo::kKQ3;
    std::snprintf(lumo::g_run.library_folder, sizeof lumo::g_run.library_folder, "%s/",
                  dir_.c_str());
    lumo::messages_reset();
    lumo::g_msg.language = lumo::kEnglish;
    lumo::g_msg.header_written = true;  // no path header in the captured listing
    ASSERT_TRUE(lumo::listing_open((dir_ + "/t.err").c_str()));
    lumo::symbols_reset();
    lumo::set_reserved_check(lumo::reserved_at_declaration);
    lumo::enter_keywords();
    lumo::reader_reset();
    lumo::libraries_reset();
    lumo::units_reset();
  }
  void TearDown() override {
    lumo::units_reset();
    lumo::libraries_reset();
    lumo::reader_reset();
    lumo::listing_close();
    lumo::symbols_reset();
  }

  void write(const std::string& name, const std::string& text) {
    lumo_test::write_file(dir_ + "/" + name, text);
  }
  // Writes `text` as the source and opens it (current line 1).
  void open_source(const std::string& text) {
    write("t.lqs", text);
    ASSERT_EQ(1, lumo::source_open((dir_ + "/t.lqs").c_str()));
  }
  std::string listing() {
    if (lumo::g_msg.listing) std::fflush(lumo::g_msg.listing);
    return lumo_test::read_file(dir_ + "/t.err");
  }
  int errors() const { return lumo::g_msg.counters[lumo::kCntErrors]; }
  int warnings() const { return lumo::g_msg.counters[lumo::kCntWarnings]; }

  std::string dir_;
};
