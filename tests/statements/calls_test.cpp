// Calls of functions and function blocks, looked at where the end-to-end cases cannot: the
// sequences a call leaves for the generators, the marks each instance keeps of its parameters,
// and the states of the variables a block drives.
#include <string>

#include "statements/calls.h"
#include "stmt_fixture.h"

namespace {

// A small library: a block with an enable input, a value input, two outputs and two
// configuration parameters (P with the default 5, C without one), and a function of two inputs.
const char* const kLibrary =
    "@V: 1.2 test\n"
    "@1: FUNCTION_BLOCK BLK\n@1.1: KQ_ALL\n@2.0: EN BIT\n@2.1: X INT\n@3.1: Q BIT\n@3.2: V INT\n"
    "@4.1: P UINT, 1, 10 D:5\n@4.2: C USINT: 1 2 4\n@5en: test block\n@6:\n@7:\n@9:\n"
    "@1: FUNCTION F\n@1.1: KQ_ALL\n@2.0: INT\n@2.1: INT\n@2.2: BIT\n@3en: test function\n@4:\n"
    "function F( X00, X01 ) return X00 end\n";

const char* const kHead =
    "USELIB t;\nUSES BLK.t.lib;\nUSES F.t.lib;\nPROGRAM p\nPLC_TYPE = \"KQ3\";\n"
    "VAR_INPUT a; END_VAR; VAR_OUTPUT q; END_VAR;\n"
    "VAR i1 : BLK; i2 : BLK; n : INT; m : INT; b : BIT; END_VAR;\n";

class CallsTest : public StmtTest {
 protected:
  void SetUp() override {
    StmtTest::SetUp();
    lumo::calls_reset();
    lumo_test::write_file(dir_ + "/t.lib", kLibrary);
  }
  void TearDown() override {
    lumo::calls_reset();
    StmtTest::TearDown();
  }

  // Compiles the program kHead + `body` (the body from line 8 on) and runs the calls' checks
  // of the post-check.
  void run_body(const std::string& body) {
    compile_source(std::string(kHead) + body + "\nEND_PROGRAM\n");
    lumo::report_unused_functions();
    lumo::check_instance_parameters();
  }

  // A sequence as text: v<name> for a variable, p<name> for a block parameter, f<name> for a
  // function, the value of a constant, the operators by their spelling.
  std::string shape(const lumo::SeqEntry* e, const lumo::UnitNode* block) {
    std::string out;
    for (; e->code != 0 || e->flags != 0; ++e) {
      if (!out.empty()) out += " ";
      if (e->flags & lumo::kEntryParameter) {
        out += std::string("p") + block->table.records[e->code].name;
      } else if (e->flags & lumo::kEntryFunction) {
        out += std::string("f") + lumo::g_sym.program.records[e->code].name;
      } else if (e->flags & lumo::kEntryVariable) {
        out += std::string("v") + lumo::sym(e->code).name;
      } else if (e->flags & lumo::kEntryConstant) {
        out += std::to_string(e->code);
      } else {
        switch (e->code) {
          case 36: out += "#"; break;
          case 28: out += "("; break;
          case 29: out += ")"; break;
          case 30: out += "c("; break;
          case 31: out += ")c"; break;
          case 34: out += ","; break;
          case 35: out += ":="; break;
          default: out += "op" + std::to_string(e->code); break;
        }
      }
    }
    return out;
  }
};

TEST_F(CallsTest, BlockCallSequenceHoldsItsItemsAndTheDefaults) {
  run_body("i1(EN := a, X := -3, Q := q, V := m, C := 4);\ni2(C := 1);");
  EXPECT_EQ("3:W301 7:E754", codes()) << "input X of i2; no message for i1";
  const int i1 = lumo::find_symbol("i1");
  const lumo::UnitNode* block = lumo::find_block_unit("BLK");
  ASSERT_NE(nullptr, block);
  const lumo::StmtNode* node = lumo::chain_node_of(i1);
  ASSERT_NE(nullptr, node);
  ASSERT_NE(nullptr, node->value);
  EXPECT_EQ("# ( c( pEN := va , pX := -3 , pQ := vq , pV := vm , pC := 4 , pP := 5 )c )",
            shape(node->value, block));
  ASSERT_NE(nullptr, lumo::instance_call(i1));
  EXPECT_EQ(node->value, lumo::instance_call(i1)->sequence);
  EXPECT_EQ(1u, state("i1"));
  EXPECT_EQ(lumo::kUnitCalled, lumo::sym(lumo::find_symbol("BLK")).unit_state & lumo::kUnitCalled);
}

// The marks are the instance's own: an appended default counts as set, a parameter named by
// one instance stays unset for another.
TEST_F(CallsTest, ParameterMarksArePerInstance) {
  run_body("i1(X := 1, C := 1);\ni2(X := 2);");
  EXPECT_EQ("3:W301 7:E755", codes());
  const int i1 = lumo::find_symbol("i1");
  const int i2 = lumo::find_symbol("i2");
  const lumo::UnitNode* block = lumo::find_block_unit("BLK");
  int p = -1, c = -1;
  for (int k = 0; k < block->table.count; ++k) {
    if (std::string(block->table.records[k].name) == "P") p = k;
    if (std::string(block->table.records[k].name) == "C") c = k;
  }
  EXPECT_TRUE(lumo::instance_parameter_set(i1, p));
  EXPECT_TRUE(lumo::instance_parameter_set(i1, c));
  EXPECT_TRUE(lumo::instance_parameter_set(i2, p));
  EXPECT_FALSE(lumo::instance_parameter_set(i2, c));
}

TEST_F(CallsTest, BoundOutputsAreDrivenByTheBlock) {
  run_body("i1(X := 1, C := 1, Q := q, V := m);\nIF a THEN\nm := 1;\nEND_IF;");
  EXPECT_EQ("10:E122 3:W301 7:E754 7:E755", codes()) << "i2 is judged as an empty call";
  EXPECT_EQ(static_cast<uint32_t>(lumo::kStateBlockOutput), state("q"));
  EXPECT_EQ(1u, state("i1"));
}

TEST_F(CallsTest, FunctionCallIsOneOperandOfItsResultType) {
  run_body("i1(X := 1, C := 1);\ni2(X := 1, C := 1);\nn := F(m, 1) + 2;\nb := F(m, 0);");
  EXPECT_EQ("11:E103", codes());
  const lumo::StmtNode* node = lumo::chain_node_of(lumo::find_symbol("n"));
  ASSERT_NE(nullptr, node->value);
  EXPECT_EQ("# ( ( fF c( vm , 1 )c op13 2 ) )", shape(node->value, nullptr));
  EXPECT_EQ(lumo::kUnitCalled | lumo::kUnitListed, lumo::sym(lumo::find_symbol("F")).unit_state);
}

// A call as an argument is written inside the outer call's parentheses; a negative constant
// argument keeps its sign.
TEST_F(CallsTest, NestedCallStaysInsideItsArgumentList) {
  run_body("i1(X := 1, C := 1);\ni2(X := 1, C := 1);\nn := F(F(m, 1), 0);\nm := F(-7, 1);");
  EXPECT_EQ("", codes());
  EXPECT_EQ("# ( fF c( fF c( vm , 1 )c , 0 )c )",
            shape(lumo::chain_node_of(lumo::find_symbol("n"))->value, nullptr));
  EXPECT_EQ("# ( fF c( -7 , 1 )c )",
            shape(lumo::chain_node_of(lumo::find_symbol("m"))->value, nullptr));
}

}  // namespace
