// A fixture for the configuration tests: the declaration fixture's compile, then the
// configuration pass over the same source. Every program declares, one section per line:
//   line 3  VAR_INPUT a; b; In1;          line 6  VAR_TIMER T1; T2;
//   line 4  VAR_OUTPUT q;                 line 7  VAR_COUNTER C1;
//   line 5  VAR n : INT; g : BOOL;
// and its body starts on line 8.
#pragma once

#include <string>

#include "../declarations/decl_fixture.h"
#include "declarations/timers.h"
#include "statements/config.h"
#include "statements/statements.h"

class ConfigTest : public DeclTest {
 protected:
  void SetUp() override {
    DeclTest::SetUp();
    lumo::statements_reset();
    lumo::install_statement_hooks();
    lumo::config_reset();
  }
  void TearDown() override {
    lumo::statements_reset();
    DeclTest::TearDown();
  }

  static std::string program(const std::string& body, const std::string& more_decls = "") {
    return std::string("PROGRAM p\nPLC_TYPE = \"KQ3\";\n") +
           "VAR_INPUT a; b; In1; END_VAR;\n" +
           "VAR_OUTPUT q; END_VAR;\n" +
           "VAR n : INT; g : BOOL;" + more_decls + " END_VAR;\n" +
           "VAR_TIMER T1; T2; END_VAR;\n" +
           "VAR_COUNTER C1; END_VAR;\n" + body + "\nEND_PROGRAM\n";
  }

  // Declarations, the variable chain, then the configuration pass as the driver runs them;
  // answers the pass's result (or the declaration pass's when it did not read a program).
  int configure(const std::string& body, const std::string& more_decls = "") {
    return configure_source(program(body, more_decls));
  }
  int configure_source(const std::string& source) {
    const int declared = compile(source);
    if (declared != lumo::kDeclProgram) return declared;
    if (lumo::build_variable_chain(-1) != 1) return -1;
    return lumo::configuration_pass();
  }
};
