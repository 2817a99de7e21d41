// A fixture for the statement tests: the declaration fixture's scratch folder, listing and
// symbol table, then the statement phases over the program body as the driver runs them (the
// variable chain, one statement after the other up to END_PROGRAM or the first failed statement,
// finalising).
#pragma once

#include <cstring>
#include <string>

#include "../declarations/decl_fixture.h"
#include "core/message_codes.h"
#include "statements/statements.h"

class StmtTest : public DeclTest {
 protected:
  void SetUp() override {
    DeclTest::SetUp();
    lumo::statements_reset();
    lumo::install_statement_hooks();
  }
  void TearDown() override {
    lumo::statements_reset();
    DeclTest::TearDown();
  }

  // Compiles `decls` and `body` as a program for `plc_type` (the run's model is set by the test);
  // answers the error count of the whole run.
  int run(const std::string& decls, const std::string& body, bool finalise = true,
          const char* plc_type = "KQ3") {
    return compile_source(std::string("PROGRAM p\nPLC_TYPE = \"") + plc_type + "\";\n" + decls +
                              "\n" + body + "\nEND_PROGRAM\n",
                          finalise);
  }

  // Compiles the whole `source` as the driver does: units, declarations, the variable chain, then
  // one statement after the other up to END_PROGRAM (E032 / E034 for a structure still open) or
  // the first failed statement, then finalising. With `clean_declarations` the part before the
  // statements must compile without a message. Answers the error count of the whole run.
  int compile_source(const std::string& source, bool finalise = true,
                     bool clean_declarations = false) {
    lumo_test::write_file(dir_ + "/t.lqs", source);
    EXPECT_EQ(1, lumo::source_open((dir_ + "/t.lqs").c_str()));
    EXPECT_EQ(1, lumo::unit_pass());
    EXPECT_EQ(lumo::kDeclProgram, lumo::declaration_pass());
    if (clean_declarations) {
      EXPECT_EQ("", codes()) << "the program around the body compiles clean";
    }
    EXPECT_EQ(1, lumo::build_variable_chain(-1));
    lumo::begin_body();
    char word[32];
    for (;;) {
      int c;
      while ((c = lumo::skip_white_space()) == ';') {
      }
      if (c == lumo::kEof) break;
      lumo::unread_char();
      lumo::peek_word(word, sizeof word, 20);
      if (std::strcmp(word, "END_PROGRAM") == 0) {
        lumo::next_word(word, sizeof word, 20);
        if (lumo::open_structure() == lumo::kIfOpen)
          lumo::report_code(lumo::kE032, lumo::current_line() - 1);
        if (lumo::open_structure() == lumo::kCaseOpen)
          lumo::report_code(lumo::kE034, lumo::current_line() - 1);
        break;
      }
      const int before = lumo::error_count();
      const int r = lumo::compile_statement(0);
      EXPECT_NE(lumo::kFatal, r);
      // The first failed statement ends the scan, and the driver ends the run.
      if (r != 1 || lumo::error_count() != before) return errors();
    }
    if (finalise) lumo::finalise_variables();
    return errors();
  }

  uint32_t state(const char* name) {
    const lumo::Symbol* s = var(name);
    return s ? (s->state & lumo::kStateBits) : 99u;
  }
};
