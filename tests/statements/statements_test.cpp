// The statement and expression compilers on program bodies: messages on their lines, the
// single-assignment states, the CASE label rules, the nesting limit and the final output-enable
// check.
#include <string>

#include "statements/config.h"
#include "statements/expr.h"
#include "stmt_fixture.h"

namespace {

// One line of declarations (line 3), so that the body starts on line 4.
const char* const kDecls =
    "VAR_INPUT a; b; END_VAR; VAR_OUTPUT q; END_VAR; VAR x : INT; y : INT; s : SINT; "
    "u : UINT; by : BYTE; w : WORD; v : BIT_ARRAY(8); t : BOOL; k : BOOL; END_VAR;";

struct BodyCase {
  const char* body;
  const char* codes;  // the listing as "line:code" items
};

const BodyCase kBodyCases[] = {
    // Everyday statements, mixed widths that are allowed, precedence, comparisons.
    {"x := 100;\ns := y;\nt := x = 5;\nq := a AND NOT b OR t XOR k;\ny := x * 2 + x MOD 3 - -4;",
     ""},
    {"IF (x > 5) AND a OR NOT (y <= 3) THEN\nk := 1;\nELSIF x <> y THEN\nk := v(7);\nELSE\n"
     "k := 0;\nEND_IF;",
     ""},
    {"t := 1;", ""},
    // Width and sign against the target.
    {"u := x;", "4:S501"},
    {"x := u;", "4:W501"},
    {"by := w;", "4:W501"},
    {"t := x;", "4:E103"},
    {"t := 2;", "4:E103"},
    {"x := a + 1;", "4:E101"},
    {"x := y = 1;", "4:E101"},
    {"v := x = 1;", "4:E101"},
    {"x := a;\nv := y;", "5:W501"},
    // Operands, operators, parentheses, constants.
    {"q := a b;", "4:E000"},
    {"q := a THEN b;", "4:E000"},
    {"IF b THEN\nq := a\nELSE\nq := k;\nEND_IF;", "5:E025"},
    {"q := a < b;", "4:E110"},
    {"q := zz;", "4:E110"},
    {"q := v(9);", "4:E142"},
    {"q := a.b.c;", "4:E000"},
    {"x := 12ab;", "4:E142"},
    {"x := (y + 1;", "4:E024"},
    {"x := y + 1);", "4:E023"},
    // Conditions and structure words.
    {"IF x THEN\nq := a;\nEND_IF;", "4:E102"},
    // The orderings take no Boolean operand; "=" and "<>" compare a Boolean like a bit.
    {"IF (x < y) < 3 THEN\nq := a;\nEND_IF;", "4:E101"},
    {"IF (x > 1) >= (y > 1) THEN\nq := a;\nEND_IF;", "4:E101"},
    {"IF 1 <= (x > 1) THEN\nq := a;\nEND_IF;", "4:E101"},
    {"IF (x > 1) = (y > 1) THEN\nq := a;\nELSIF (x < 1) <> t THEN\nq := b;\nELSE\nq := 0;\n"
     "END_IF;",
     ""},
    {"IF a < b THEN\nq := a;\nELSE\nq := b;\nEND_IF;", ""},
    {"IF a q := b;\nEND_IF;", "4:E031"},
    {"ELSIF a THEN", "4:E035"},
    {"ELSIF x THEN", "4:E035"},  // misplaced: its condition is not compiled
    {"ELSE", "4:E036"},
    {"END_IF;", "4:E037"},
    {"IF a THEN\nq := b;\nEND_CASE;\nEND_IF;", "6:E038"},
    {"q := a;\n1: k := a;", "5:E039"},
    {"IF a THEN\nq := b;", "5:E032"},
    {"CASE x OF\n1: q := b;", "5:E034"},
    // The left side.
    {"a := b;", "4:E075"},
    {"q = a;", "4:E073"},
    {"q : a;", "4:E073"},
    {"q a;", "4:E071"},
    {"q := a;\nzz := a;", "5:E000"},
    // Single assignment.
    {"x := 1;\nx := 2;", "5:E122"},
    {"IF a THEN\nx := 1;\nx := 2;\nEND_IF;", "6:E122"},
    {"IF a THEN\nx := 1;\nEND_IF;\nIF b THEN\nx := 2;\nEND_IF;", "8:E122"},
    {"IF a THEN\nq := b;\nEND_IF;\nq := a;", "7:E122"},
    {"IF a THEN\nIF b THEN\nx := 1;\nEND_IF;\nx := 2;\nEND_IF;", "8:E122"},
    {"IF a THEN\nx := 1;\nELSE\nx := 2;\nEND_IF;", ""},
    {"CASE x OF\n1: y := 1;\n2: y := 2;\nELSE\ny := 0;\nEND_CASE;\nIF a THEN\ny := 3;\nEND_IF;",
     "11:E122"},
    {"IF a THEN\nIF b THEN\nk := 1;\nELSE\nt := 1;\nEND_IF;\nEND_IF;\nt := a;", "11:E122"},
    // The first failed statement ends the scan: nothing after it is compiled or reported.
    {"q := a b;\nx := 1;\nx := 2;", "4:E000"},
    {"x := 1;\nx := 2;\ny := zz;", "5:E122"},
    {"IF a THEN\nx := 1;\nELSE\nx := 2;\nend_if;", "8:E000"},
    // CASE labels by the selector's type.
    {"CASE x OF\n1,2: y := 1;\n2: y := 2;\nEND_CASE;", "6:E041"},
    {"CASE s OF\n255: y := 1;\nEND_CASE;", "5:E142"},
    {"CASE u OF\n65535: y := 1;\nEND_CASE;", ""},
    {"CASE by OF\n200: y := 1;\n256: y := 2;\nEND_CASE;", "6:E142"},
    {"CASE v OF\n255: y := 1;\n256: y := 2;\nEND_CASE;", "6:E142"},
    // One bit of a group is a single bit.
    {"CASE v(3) OF\n0: y := 1;\n1: y := 2;\nEND_CASE;", ""},
    {"CASE v(3) OF\n0: y := 1;\n2: y := 2;\nEND_CASE;", "6:E142"},
    {"CASE a OF\n1: y := 1;\n2: y := 2;\nEND_CASE;", "6:E142"},
    {"CASE x OF\n1,2,3,4,5,6,7,8,9,10,11: y := 1;\nEND_CASE;", "5:W081"},
    {"CASE x > 1 OF\n0: y := 1;\nEND_CASE;", "4:E101"},
    {"CASE t OF\n0: y := 1;\n2: y := 2;\nEND_CASE;", "6:E142"},
};

class BodyCodes : public StmtTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyCodes, ListsTheMessagesOnTheirLines) {
  run(kDecls, GetParam().body);
  EXPECT_EQ(GetParam().codes, codes()) << GetParam().body << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodyCodes, ::testing::ValuesIn(kBodyCases));

// Groups of inputs and of internals, and a constant.
const char* const kLeftSideDecls =
    "VAR_INPUT a; b; END_VAR; VAR x; y; m; n; END_VAR; VAR CONSTANT c : INT := 3; END_VAR; "
    "VAR_ALIAS gin [a, b]; gx [x, y]; gm [m, n]; END_VAR;";

const BodyCase kLeftSideCases[] = {
    {"gin := 1;", "4:E075"},
    {"gx := 2;\nx := a;", "5:E124"},
    {"m := a;\ngm := 3;", "5:E124"},
    {"c := 4;", "4:E076"},
    {"x := a;\ny := b;", ""},
};

class LeftSides : public StmtTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(LeftSides, AreWritableOnceThroughGroupOrMember) {
  run(kLeftSideDecls, GetParam().body);
  EXPECT_EQ(GetParam().codes, codes()) << GetParam().body << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Bodies, LeftSides, ::testing::ValuesIn(kLeftSideCases));

struct StateCase {
  const char* body;
  const char* name;
  uint32_t state;
};

const StateCase kStateCases[] = {
    {"x := 1;", "x", lumo::kStateComplete},
    {"IF a THEN\nx := 1;\nELSE\nx := 2;\nEND_IF;", "x", lumo::kStateComplete},
    {"IF a THEN\nx := 1;\nEND_IF;", "x", lumo::kStateIfBranch},
    // One branch and the ELSE assign x, the ELSIF branch does not: x is not complete.
    {"IF a THEN\nx := 1;\nELSIF b THEN\ny := 1;\nELSE\nx := 0;\nEND_IF;", "x",
     lumo::kStateIfBranch},
    {"CASE x OF\n1: y := 1;\n2: y := 2;\nELSE\ny := 0;\nEND_CASE;", "y", lumo::kStateComplete},
    {"CASE x OF\n1: y := 1;\n2: k := 1;\nELSE\ny := 0;\nEND_CASE;", "y", lumo::kStateCaseBranch},
    // A complete nested IF in the ELSE completes the outer one.
    {"IF a THEN\nx := 1;\nELSE\nIF b THEN\nx := 2;\nELSE\nx := 3;\nEND_IF;\nEND_IF;", "x",
     lumo::kStateComplete},
    // A first assignment in a nested ELSE is recorded, not left unassigned.
    {"IF a THEN\nIF b THEN\ny := 1;\nELSE\nx := 2;\nEND_IF;\nEND_IF;", "x", lumo::kStateElseBranch},
    {"CASE x OF\n1: y := 1;\nEND_CASE;", "x", lumo::kStateNone},
    {"IF a THEN\nk := 1;\ny := 1;\nELSIF b THEN\ny := 0;\nELSE\nk := 0;\ny := 0;\nEND_IF;", "k",
     lumo::kStateIfBranch},
    {"IF a THEN\nk := 1;\ny := 1;\nELSIF b THEN\ny := 0;\nELSE\nk := 0;\ny := 0;\nEND_IF;", "y",
     lumo::kStateComplete},
    {"CASE x OF\n1: k := 1;\n2: y := 1;\nELSE\nk := 0;\nEND_CASE;", "k", lumo::kStateCaseBranch},
    {"CASE x OF\nELSE\ny := 1;\nEND_CASE;", "y", lumo::kStateComplete},
};

class States : public StmtTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(States, FollowTheBranchesThatAssign) {
  EXPECT_EQ(0, run(kDecls, GetParam().body)) << listing();
  EXPECT_EQ(GetParam().state, state(GetParam().name)) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(Bodies, States, ::testing::ValuesIn(kStateCases));

TEST_F(StmtTest, TwentiethNestedIfIsTooDeep) {
  std::string body;
  for (int i = 0; i < 20; ++i) body += "IF a THEN\n";
  body += "q := b;\n";
  for (int i = 0; i < 20; ++i) body += "END_IF;\n";
  run(kDecls, body);
  // The 20th IF (line 23) is refused and ends the scan: its END_IF is not reached.
  EXPECT_EQ("23:E003", codes());
}

// An IF or CASE refused for its condition or selector opens no level.
class RefusedStructure : public StmtTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedStructure, OpensNoLevel) {
  EXPECT_EQ(1, run(kDecls, GetParam())) << listing();
  EXPECT_EQ(lumo::kNoneOpen, lumo::open_structure()) << GetParam() << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Bodies, RefusedStructure,
                         ::testing::Values("IF a q := b;", "IF x THEN", "CASE x > 1 OF",
                                           "CASE s + u OF"));

TEST_F(StmtTest, TopLevelStructuresKeepCountingPast127) {
  std::string body;
  for (int i = 0; i < 128; ++i) body += "IF a THEN\nEND_IF;\n";
  body += "IF a THEN\nx := 1;\nEND_IF;\nIF b THEN\nELSE\nx := 2;\nEND_IF;\n";
  run(kDecls, body);
  EXPECT_EQ("265:E122", codes());
}

TEST_F(StmtTest, LongRightSideIsTooComplex) {
  std::string body = "y := x";
  for (int i = 0; i < 1500; ++i) body += " + x";
  run(kDecls, body + ";\n");
  EXPECT_EQ("4:E003", codes());
}

TEST_F(StmtTest, RightSideSequenceIsFullyBracketed) {
  run(kDecls, "IF a THEN\ny := x + x * 2;\nEND_IF;", false);
  // The THEN body's first node is empty; the assignment's node follows it.
  const lumo::StmtNode* root = lumo::chain_node_of(lumo::find_symbol("y"))->child;
  ASSERT_NE(nullptr, root);
  const lumo::StmtNode* n = root->child->next;
  ASSERT_NE(nullptr, n);
  ASSERT_NE(nullptr, n->value);
  std::string shape;
  for (const lumo::SeqEntry* e = n->value; e->code != 0 || e->flags != 0; ++e) {
    if (e->flags & lumo::kEntryVariable)
      shape += "v";
    else if (e->flags & lumo::kEntryConstant)
      shape += std::to_string(e->code);
    else if (e->code == 28)
      shape += "(";
    else if (e->code == 29)
      shape += ")";
    else if (e->code == 13)
      shape += "+";
    else if (e->code == 15)
      shape += "*";
  }
  EXPECT_EQ("((v+(v*2)))", shape);
  EXPECT_EQ(1, root->assigned_count);
}

TEST_F(StmtTest, AssignedInOutGetsItsOutputEnableCheck) {
  run("VAR_IN_OUT io; END_VAR; VAR_INPUT a; END_VAR;", "io := a;", false);
  lumo::Symbol* io = &lumo::sym(lumo::find_symbol("io"));
  io->value_slot = 1;  // an output enable was given
  lumo::finalise_variables();
  // (E212 before it: the in-out has no pin of its own on this model.)
  EXPECT_EQ("-:E212 5:W122", codes());
}

struct OutputEnableCase {
  int model;
  const char* plc_type;
  bool ignored;  // the model's pins ignore an output enable: W122
};

class OutputEnable : public StmtTest, public ::testing::WithParamInterface<OutputEnableCase> {};

TEST_P(OutputEnable, IsReportedIgnoredOnTheModelsWhosePinsIgnoreIt) {
  set_model(GetParam().model);
  run("VAR_IN_OUT io; END_VAR; VAR_INPUT a; END_VAR;", "io := a;", false, GetParam().plc_type);
  ASSERT_EQ(lumo::kStateComplete, state("io")) << listing();
  lumo::sym(lumo::find_symbol("io")).value_slot = 1;  // an output enable was given
  lumo::finalise_variables();
  EXPECT_EQ(GetParam().ignored, codes().find("W122") != std::string::npos) << codes();
  EXPECT_EQ(std::string::npos, codes().find("E241")) << codes();
}

INSTANTIATE_TEST_SUITE_P(Models, OutputEnable,
                         ::testing::Values(OutputEnableCase{lumo::kKQ3, "KQ3", true},
                                           OutputEnableCase{lumo::kKQ4P, "KQ4P", true},
                                           OutputEnableCase{lumo::kKQ7, "KQ7", true},
                                           OutputEnableCase{lumo::kKQ7A, "KQ7A", true},
                                           OutputEnableCase{lumo::kKQ7B, "KQ7B", false},
                                           OutputEnableCase{lumo::kOBRIX, "OBRIX", false}));

TEST_F(StmtTest, AssignedInOutWithoutOutputEnable) {
  run("VAR_IN_OUT io; END_VAR; VAR_INPUT a; END_VAR;", "io := a;");
  EXPECT_EQ("-:E212 5:E241", codes());
}

}  // namespace

namespace {

std::string g_seen;  // the configuration statements the hook was handed

int seen_configuration(int variable, bool in_structure, const lumo::SourcePos&) {
  g_seen += std::string(g_seen.empty() ? "" : " ") + lumo::sym(variable).name +
            (in_structure ? "/in" : "/top");
  lumo::skip_to_statement_end();
  lumo::read_char();
  return 1;
}

TEST_F(StmtTest, ConfigurationPassHandsOnlyConfigurationStatementsToItsHook) {
  lumo_test::write_file(dir_ + "/t.lqs",
                        std::string("PROGRAM p\nPLC_TYPE = \"KQ3\";\n") + kDecls +
                            "\nq.CLK := a;\nIF a THEN\nk.RE := b;\nx := 1;\nELSE\nCASE x OF\n"
                            "1: y := 2;\nEND_CASE;\nEND_IF;\n#NOMIN\nx := 1;\n#ENDNOMIN\n"
                            "t.CLK := a;\nIF a x := 2;\nw.RE := b;\nEND_PROGRAM\n");
  ASSERT_EQ(1, lumo::source_open((dir_ + "/t.lqs").c_str()));
  ASSERT_EQ(1, lumo::unit_pass());
  ASSERT_EQ(lumo::kDeclProgram, lumo::declaration_pass());
  lumo::StatementHooks hooks{};
  hooks.configuration_statement = seen_configuration;
  lumo::set_statement_hooks(hooks);
  g_seen.clear();
  char word[32];
  for (int i = 0; i < 100; ++i) {
    int c;
    while ((c = lumo::skip_white_space()) == ';') {
    }
    if (c == lumo::kEof) break;
    lumo::unread_char();
    lumo::peek_word(word, sizeof word, 20);
    if (std::strcmp(word, "END_PROGRAM") == 0) break;
    ASSERT_EQ(1, lumo::compile_statement(lumo::kStatementConfiguration));
  }
  // An IF without THEN opens no structure here, and says nothing: the statement pass refuses it.
  EXPECT_EQ("q/top k/in t/top w/top", g_seen);
  EXPECT_EQ("", codes());
  lumo::StatementHooks real{};
  real.configuration_statement = lumo::compile_configuration_statement;
  lumo::set_statement_hooks(real);
}

}  // namespace

namespace {

// The sequence as text: names, values, operator spellings (logical forms in lower case, a
// negation as "neg", bit-select brackets as "[ ]"), without the start marker.
std::string sequence_text(const lumo::SeqEntry* e) {
  std::string out;
  for (; e->code != 0 || e->flags != 0; ++e) {
    std::string item;
    if (e->flags & lumo::kEntryVariable) {
      item = lumo::sym(e->code).name;
    } else if (e->flags & lumo::kEntryConstant) {
      item = std::to_string(e->code);
    } else {
      switch (e->code) {
        case 1:
          item = "OR";
          break;
        case 2:
          item = "XOR";
          break;
        case 3:
          item = "AND";
          break;
        case 4:
          item = "NOT";
          break;
        case 5:
          item = "=";
          break;
        case 6:
          item = "<>";
          break;
        case 7:
          item = "<";
          break;
        case 9:
          item = ">";
          break;
        case 13:
          item = "+";
          break;
        case 14:
          item = "-";
          break;
        case 15:
          item = "*";
          break;
        case 16:
          item = "/";
          break;
        case 17:
          item = "MOD";
          break;
        case 25:
          item = "neg";
          break;
        case 28:
          item = "(";
          break;
        case 29:
          item = ")";
          break;
        case 32:
          item = "[";
          break;
        case 33:
          item = "]";
          break;
        case 37:
          item = "or";
          break;
        case 38:
          item = "xor";
          break;
        case 39:
          item = "and";
          break;
        case 40:
          item = "not";
          break;
        default:
          continue;  // the start marker
      }
    }
    out += (out.empty() ? "" : " ") + item;
  }
  return out;
}

struct ShapeCase {
  int kind;            // lumo::ExprKind
  const char* target;  // assigned variable, or null for a condition
  const char* text;    // the statement text, tokens separated by blanks
  const char* shape;
};

const ShapeCase kShapes[] = {
    {lumo::kExprAssignment, "y", "x + x * 2 ", "( ( x + ( x * 2 ) ) )"},
    {lumo::kExprAssignment, "y", "x - y - 1 ", "( ( ( x - y ) - 1 ) )"},
    {lumo::kExprAssignment, "y", "( x - y ) MOD - 3 ", "( ( ( x - y ) MOD -3 ) )"},
    {lumo::kExprAssignment, "y", "- x / 2 ", "( ( ( neg x ) / 2 ) )"},
    {lumo::kExprAssignment, "k", "a OR b AND NOT t XOR k ",
     "( ( a OR ( ( b AND ( NOT t ) ) XOR k ) ) )"},
    {lumo::kExprAssignment, "k", "v ( 3 ) ", "( v [ 3 ] )"},
    {lumo::kExprAssignment, "k", "x = 5 ", "( ( x = 5 ) )"},
    {lumo::kExprCondition, nullptr, "x > 1 AND a OR NOT ( y <> 2 ) ",
     "( ( ( ( x > 1 ) and a ) or ( not ( y <> 2 ) ) ) )"},
    {lumo::kExprCondition, nullptr, "a AND b ", "( ( a AND b ) )"},
};

class Shapes : public StmtTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, OperationsAreBracketedByPrecedence) {
  run(kDecls, "");
  const ShapeCase& c = GetParam();
  const int target = c.target ? lumo::find_symbol(c.target) : lumo::kTargetCondition;
  lumo::ExprResult r{};
  ASSERT_NE(0, lumo::compile_expression(c.kind, 1, target, c.text, &r)) << listing();
  EXPECT_EQ(c.shape, sequence_text(lumo::expression_sequence())) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Expressions, Shapes, ::testing::ValuesIn(kShapes));

}  // namespace
