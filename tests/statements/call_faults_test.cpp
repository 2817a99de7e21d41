// Faults of function and block calls, one program per row, since the first failed statement
// ends the scan: the program imports the shipped libraries' entries and has two FUNCTIONs of its
// own; each row is a body and the listing it must give, lines counted from the body's first.
#include <string>
#include <vector>

#include "statements/calls.h"
#include "stmt_fixture.h"

namespace {

const char* const kShippedLibraries[] = {"standard.lib", "timer.lib", "memory.lib",
                                         "devices.lib"};

// Imports and units before the program; the FUNCTION list and the declarations on one line.
const char* const kUnits =
    "USELIB timer;\nUSELIB memory;\nUSELIB devices;\n"
    "USES ADD.standard.lib;\nUSES SUB.standard.lib;\nUSES MUL.standard.lib;\n"
    "USES DIV.standard.lib;\nUSES MODULO.standard.lib;\nUSES ABSOLUTE.standard.lib;\n"
    "USES MAX.standard.lib;\nUSES MIN.standard.lib;\nUSES LIMIT.standard.lib;\n"
    "USES SEL.standard.lib;\nUSES GT.standard.lib;\nUSES GE.standard.lib;\n"
    "USES EQ.standard.lib;\nUSES NE.standard.lib;\nUSES LE.standard.lib;\n"
    "USES LT.standard.lib;\nUSES TON.timer.lib;\nUSES SHIFT_REG.memory.lib;\n"
    "USES LCD_TEXT.devices.lib;\n"
    "FUNCTION pick : INT VAR_INPUT b : BYTE; s : SINT; g : BIT_ARRAY(4); END_VAR; pick := 1; "
    "END_FUNCTION\n"
    "FUNCTION wide : INT VAR_INPUT f : SFINT; END_VAR; wide := 2; END_FUNCTION\n"
    "PROGRAM p\nPLC_TYPE = \"KQ3\";\n"
    "FUNCTION pick, wide; VAR_INPUT a; b; END_VAR; VAR_OUTPUT q; END_VAR; "
    "VAR t1 : TON; t2 : TON; s1 : SHIFT_REG; d1 : LCD_TEXT; n : INT; m : INT; d : DINT; "
    "by : BYTE; w : WORD; x : UINT; c3 : BOOL; q2; q3; END_VAR; VAR CONSTANT k : BOOL := 0; "
    "END_VAR; VAR_ALIAS gx [q2, q3]; END_VAR;\n";
constexpr int kBodyLine = 28;  // the body's first line

struct FaultCase {
  const char* body;
  const char* codes;          // "line:code" items, lines of the body counted from 1
  const char* text = nullptr;  // a message text the listing holds
};

const FaultCase kFaultCases[] = {
    // Function calls: the argument list.
    {"m := ADD(n);", "1:E000"},
    {"m := ADD(n, n, 1);", "1:E711", "E711  Too many call parameter in function"},
    {"m := ABSOLUTE n;", "1:E000"},
    {"m := ABSOLUTE(n;", "1:E000"},
    {"m := ABSOLUTE(THEN);", "1:E000"},
    {"m := ABSOLUTE(zz);", "1:E110", "E110  'zz': Unknown variable or operator"},
    {"m := ABSOLUTE(12ab);", "1:E142"},
    {"m := ADD((1), 2);", "1:E000"},
    {"m := ADD(1 + 1, 2);", "1:E000"},
    {"m := ADD(/, 2);", "1:E000"},
    {"m := ADD(NOT 1, 2);", "1:E000"},
    {"m := ADD(ABSOLUTE(n), -32768) + DIV(n, 2);", ""},
    // Function calls: argument and result types.
    {"m := ABSOLUTE(40000);", "1:E117", "E117  '40000': Unknown data type"},
    {"m := ADD(t1, 1);", "1:E999", "E999  Unknown error"},
    {"m := ADD(d, 1);", "1:W501", "W501  By assignment of 32 bit to variable X00 (16 bit) information may be lost"},
    {"c3 := ADD(n, n);", "1:E103"},
    {"c3 := GT(n, 1) + c3;", "1:E101"},
    {"c3 := GT(n, 1) AND LT(n, 9);", ""},
    // Constants against the inputs' types (BYTE, SINT, BIT_ARRAY(4), SFINT).
    {"m := pick(200, -128, 15);", ""},
    {"m := pick(255, 127, 0);", ""},
    {"m := pick(-1, 0, 0);", "1:E117", "E117  '-1': Unknown data type"},
    {"m := pick(256, 0, 0);", "1:E117"},
    {"m := pick(0, 128, 0);", "1:E117"},
    {"m := pick(0, 0, 16);", "1:E117"},
    {"m := wide(-8388608);", ""},
    {"m := wide(8388608);", "1:E117"},
    // Block calls: the parameter list.
    {"t1(IN := a, XX := a);", "1:E752", "E752  FUNCTION_BLOCK instance is used with incorrect parameter 'XX'"},
    {"t1(IN := a, x.y := a);", "1:E015", "E015  Identifier 'x.y' unknown or reserved keyword"},
    {"t1(5 := a);", "1:E077"},
    {"t1(IN a);", "1:E000"},
    {"t1(IN := );", "1:E000"},
    {"t1(IN := a, IN := b);", "1:E752", "parameter 'IN'"},
    {"t1(IN := zz);", "1:E015"},
    {"t1 := 5;", "1:E000"},
    {"t1(IN := (a));", "1:E000"},
    {"t1(IN := a AND b);", "1:E000"},
    {"t1(IN := NOT a);", "1:E000"},
    // Block calls: what the parameters take.
    {"t1(IN := a, Q := 1);", "1:E752", "parameter 'Q'"},
    {"t1(IN := a, PT := x);", "1:E752", "parameter 'PT'"},
    {"t1(IN := a, PT := 0);", "1:E146", "E146 Constant value 0 exceeds the limits"},
    {"t1(IN := a, PT := 65536);", "1:E146"},
    {"t1(IN := a, PT := 65535);", ""},
    {"s1(SHIFT := a, DIN := b, CLEAR := 0, DIR := 2);", "1:E147", "E147 Value 2 of constant is not valid"},
    {"s1(SHIFT := a, DIN := 2, CLEAR := 0, DIR := 0);", "1:E501"},
    {"s1(SHIFT := a, DIN := -1, CLEAR := 0, DIR := 0);", "1:E501", "E501  The variable -1 inside parameter assignment of FUNCTION_BLOCK has a different bitsize (2 bit, must be 1 bit)"},
    {"d1(VALUE := by);", "1:E501"},
    {"d1(VALUE := w);", "1:E502", "E502  For parameter assignment inside FUNCTION_BLOCK, the parameter (INT) and the assigned variable (WORD) show different data types"},
    {"d1(VALUE := -32767);", ""},
    {"d1(VALUE := -32768);", "1:E501"},  // magnitude bits and a sign bit: 17
    {"t1(IN := a, ET := n);", "1:E502"},
    {"t1(IN := a, Q := a);", "1:E075", "E075  Assignment to input \"a\" is not possible"},
    {"t1(IN := a, Q := k);", "1:E076", "E076  Assignment to constant variable k is not possible"},
    {"IF a THEN\nt1(IN := a);\nEND_IF;", "2:E751", "E751  FUNCTION_BLOCK instance is only outside IF or CASE allowed"},
    {"CASE n OF\n1: t1(IN := a);\nEND_CASE;", "2:E751"},
    // Block calls: one assignment per instance, one driver per variable.
    {"t1(IN := a);\nt1(IN := b);", "2:E122", "E122  The variable t1 has been assigned already"},
    {"q := a;\nt1(IN := b, Q := q);", "2:E122", "E122  The variable q has been assigned already"},
    {"t1(IN := a, Q := q);\nq := b;", "2:E122"},
    {"t1(IN := a, ET := x);\nIF a THEN\nx := 1;\nEND_IF;", "3:E122"},
    {"t1(IN := a, Q := q2, ET := q2);", "1:E122"},
    {"t1(IN := a, Q := q2, ET := x);\nt2(IN := q2, Q := q);", ""},
    {"gx := 2;\nt1(IN := a, Q := q2);", "2:E124", "E124  Assignment to q2 conflicts"},
    {"t1(IN := a, Q := q2);\ngx := 1;", "2:E124", "E124  Assignment to gx conflicts"},
};

class CallFaultTest : public StmtTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    StmtTest::SetUp();
    lumo::calls_reset();
    for (const char* lib : kShippedLibraries) {
      lumo_test::write_file(dir_ + "/" + lib,
                            lumo_test::read_file(std::string(LUMO_SHIPPED_LIB_DIR) + "/" + lib));
    }
    ASSERT_EQ(0, lumo::open_library("standard.lib"));
  }
  void TearDown() override {
    lumo::calls_reset();
    StmtTest::TearDown();
  }

  // Compiles kUnits + `body` statement by statement up to the first failed one, as the scan does.
  void run_body(const std::string& body) {
    compile_source(std::string(kUnits) + body + "\nEND_PROGRAM\n", false, true);
  }

  // The listing's "line:code" items with the lines counted from the body's first.
  std::string body_codes() {
    std::string out;
    std::string all = codes();
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find(' ', at);
      if (end == std::string::npos) end = all.size();
      const std::string item = all.substr(at, end - at);
      const size_t colon = item.find(':');
      const int line = std::stoi(item.substr(0, colon)) - kBodyLine + 1;
      out += (out.empty() ? "" : " ") + std::to_string(line) + item.substr(colon);
      at = end + 1;
    }
    return out;
  }
};

TEST_P(CallFaultTest, ListsTheFaultOnItsLine) {
  run_body(GetParam().body);
  EXPECT_EQ(GetParam().codes, body_codes()) << GetParam().body;
  if (GetParam().text != nullptr) {
    EXPECT_NE(std::string::npos, listing().find(GetParam().text)) << listing();
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, CallFaultTest, ::testing::ValuesIn(kFaultCases));

// One argument more than inputs for every FUNCTION of standard.lib gives E711: each entry was
// imported with its number of inputs.
struct ArityCase {
  const char* name;
  int inputs;
};

const ArityCase kStandardFunctions[] = {
    {"ADD", 2}, {"SUB", 2}, {"MUL", 2}, {"DIV", 2}, {"MODULO", 2}, {"ABSOLUTE", 1},
    {"MAX", 2}, {"MIN", 2}, {"LIMIT", 3}, {"SEL", 3}, {"GT", 2},    {"GE", 2},
    {"EQ", 2},  {"NE", 2},  {"LE", 2},    {"LT", 2},
};

class StandardArityTest : public CallFaultTest {};

TEST_F(StandardArityTest, EveryStandardFunctionTakesItsInputsOnly) {
  for (const ArityCase& f : kStandardFunctions) {
    for (int extra = 0; extra <= 1; ++extra) {
      TearDown();
      SetUp();
      std::string args = "1";  // fits SEL's BIT input as well as an INT
      for (int i = 1; i < f.inputs + extra; ++i) args += ", n";
      // The comparisons (two-letter names) answer a BIT.
      const char* target = std::string(f.name).size() == 2 ? "c3" : "m";
      run_body(std::string(target) + " := " + f.name + "(" + args + ");");
      EXPECT_EQ(extra ? "1:E711" : "", body_codes()) << f.name << " with " << f.inputs + extra;
    }
  }
}

}  // namespace
