// A fixture for the declaration tests: a scratch folder with the source, the error listing in
// English captured in a scratch file, a fresh symbol table with its keyword records, and the
// model of the run. compile() runs the program-unit pass and the declaration pass on a source.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/comm.h"
#include "declarations/declarations.h"
#include "declarations/pins.h"
#include "outputs/names.h"
#include "reader/reader.h"
#include "temp_files.h"
#include "units/library.h"
#include "units/units.h"

class DeclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = lumo_test::scratch_dir("decl");
    lumo::settings_reset();
    set_model(lumo::kKQ3);
    std::snprintf(lumo::g_run.library_folder, sizeof lumo::g_run.library_folder, "%s/",
                  dir_.c_str());
    lumo::g_run.pin_map =
        static_cast<uint32_t*>(std::calloc(lumo::kPinMapWords, sizeof(uint32_t)));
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
    lumo::declarations_reset();
    lumo::install_declaration_readers();
  }
  void TearDown() override {
    lumo::units_reset();
    lumo::libraries_reset();
    lumo::reader_reset();
    lumo::listing_close();
    lumo::symbols_reset();
    std::free(lumo::g_run.pin_map);
    lumo::g_run.pin_map = nullptr;
  }

  static void set_model(int model) {
    lumo::g_run.requested_model = model;
    lumo::g_run.requested_model_decl = model;
    lumo::g_run.effective_model = lumo::kModelTable[model].effective;
  }

  // Runs the program-unit pass and the declaration pass over `text`; answers the pass's result.
  int compile(const std::string& text) {
    lumo_test::write_file(dir_ + "/t.lqs", text);
    EXPECT_EQ(1, lumo::source_open((dir_ + "/t.lqs").c_str()));
    int r = lumo::unit_pass();
    if (r != 1) return -100 + r;
    return lumo::declaration_pass();
  }
  // A program for the run's model: PLC_TYPE given (no W101), then `decls`, then one statement.
  int compile_program(const std::string& decls, const char* plc_type = "KQ3") {
    return compile(std::string("PROGRAM p\nPLC_TYPE = \"") + plc_type + "\";\n" + decls +
                   "\nEND_PROGRAM\n");
  }

  std::string listing() {
    if (lumo::g_msg.listing) std::fflush(lumo::g_msg.listing);
    return lumo_test::read_file(dir_ + "/t.err");
  }
  // The listing as "line:code" items separated by blanks ("-:code" without line number;
  // continuation lines are left out, "Too many errors" is "TooMany").
  std::string codes() {
    std::istringstream in(listing());
    std::string line, out;
    while (std::getline(in, line)) {
      std::string item;
      if (line.rfind("Line ", 0) == 0) {
        size_t colon = line.find(": ");
        std::string code = line.substr(colon + 2);
        item = line.substr(5, colon - 5) + ":" + code.substr(0, code.find(' '));
      } else if (line == "Too many errors") {
        item = "TooMany";
      } else if (!line.empty() && line[0] != ' ' && line.find("  ") != std::string::npos) {
        size_t prefixed = line.find(".lqs, ");  // the source path before a message
        std::string rest = prefixed != std::string::npos ? line.substr(prefixed + 6) : line;
        item = "-:" + rest.substr(0, rest.find(' '));
      } else {
        continue;
      }
      out += (out.empty() ? "" : " ") + item;
    }
    return out;
  }
  int errors() const { return lumo::g_msg.counters[lumo::kCntErrors]; }
  int warnings() const { return lumo::g_msg.counters[lumo::kCntWarnings]; }

  // The record of a declared name, or null.
  const lumo::Symbol* var(const char* name) {
    int i = lumo::find_symbol(name);
    return i >= lumo::kFirstUserIndex ? &lumo::sym(i) : nullptr;
  }

  std::string dir_;
};
