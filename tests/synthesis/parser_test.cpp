// The Boolean parser: precedence and chaining, the character-level operator rules, constants,
// comparisons of one-bit operands and of groups, the restricted grammar of extra statements, and
// the error cases with where each leaves the stream.
#include <random>
#include <string>
#include <vector>

#include "synth_fixture.h"

using namespace lumo;

class ParserTest : public SynthTest {
 protected:
  void SetUp() override {
    SynthTest::SetUp();
    bits({"a", "b", "c", "d"});
    group("g", {"g2", "g1", "g0"});
  }
  // Parses `text` with the full grammar; answers the tree text and frees the tree.
  std::string full(const std::string& text) {
    open(text);
    ExprNode* t = parse_expression();
    std::string s = tree_text(t);
    free_tree(t);
    return s;
  }
  std::string extra(const std::string& text) {
    open(text);
    ExprNode* t = parse_extra_condition();
    std::string s = tree_text(t);
    free_tree(t);
    return s;
  }
  bool listed(const char* text) { return listing().find(text) != std::string::npos; }
};

TEST_F(ParserTest, PrecedenceChainingAndPrefixNot) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case table[] = {
      {"a OR b XOR c AND NOT d;", "OR(a,XOR(b,AND(c,NOT(d))))"},
      {"a OR b OR c;", "OR(a,OR(b,c))"},
      {"a & b AND c;", "AND(a,AND(b,c))"},
      {"a XOR b XOR c;", "XOR(a,XOR(b,c))"},
      {"a & b OR c & d;", "OR(AND(a,b),AND(c,d))"},
      {"-a & -(b);", "AND(NOT(a),NOT(b))"},
      {"NOT (a OR b);", "NOT(OR(a,b))"},
      {"NOT a & b;", "AND(NOT(a),b)"},       // NOT binds to one primary
      {"(a OR b) & c;", "AND(OR(a,b),c)"},
      {"a ORb;", "OR(a,b)"},                // OR by its two letters alone
      {"A & B;", "AND(a,b)"},               // names are looked up without regard to case
      {"a (* note *) OR // rest\n b;", "OR(a,b)"},
      {"NOTa;", "null"},                    // "NOTa" is an unknown identifier
  };
  for (const Case& c : table) EXPECT_EQ(c.tree, full(c.text)) << c.text;
}

TEST_F(ParserTest, ConstantsAreLeavesDecidedByTheirValue) {
  EXPECT_EQ("1", full("1;"));
  EXPECT_EQ("0", full("0;"));
  EXPECT_EQ("1", full("2#01;"));   // leading zeros do not make it ZERO
  EXPECT_EQ("0", full("2#000;"));
  EXPECT_EQ("1", full("16#10;"));
  EXPECT_EQ("AND(a,0)", full("a & 0;"));
  EXPECT_EQ(0, errors());
}

TEST_F(ParserTest, WhereTheStreamIsLeft) {
  EXPECT_EQ("a", full("a OF x"));
  EXPECT_EQ("OF x", rest());             // CASE a OF: the stream stands before OF
  EXPECT_EQ("AND(a,b)", full("a & b;"));
  EXPECT_EQ(";", rest());
  EXPECT_EQ(0, errors());
  // "(a & b" and ";": E024, the tree is still returned and the ';' consumed.
  EXPECT_EQ("AND(a,b)", full("(a & b;"));
  EXPECT_EQ("", rest());
  EXPECT_EQ(1, errors());
  EXPECT_TRUE(listed("Line 1: E024  ')' missing"));
}

TEST_F(ParserTest, OperatorErrors) {
  struct Case {
    const char* text;
    const char* message;
    const char* rest;  // where the stream is left
  };
  const Case cases[] = {
      {"a ON b;", "E052  OR expected", "ON b;"},
      {"a XAND b;", "E053  XOR expected", "XAND b;"},
      {"a ANY b;", "E054  AND expected", "ANY b;"},
      {"a & qq;", "E015  Identifier 'qq' unknown or reserved keyword", ";"},
      {"NOT NOT a;", "E015  Identifier 'NOT' unknown or reserved keyword", "a;"},
      {"a OR g;", "E141  Using groups demands for explicit comparison", ";"},
  };
  for (const Case& c : cases) {
    restart_messages();
    EXPECT_EQ("null", full(c.text)) << c.text;
    EXPECT_EQ(c.rest, rest()) << c.text;
    EXPECT_EQ(1, errors()) << c.text;
    EXPECT_TRUE(listed(c.message)) << c.text;
  }
  EXPECT_EQ(0, pool_in_use());  // every failing level freed what it had built
}

TEST_F(ParserTest, OneBitComparisons) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case cases[] = {
      {"a = 1;", "a"},
      {"a = 0;", "NOT(a)"},
      {"a = 2#01;", "a"},
      {"a <> 1;", "NOT(a)"},
      {"(a OR b) = 0;", "NOT(OR(a,b))"},
      {"(a & b) <> 0 OR c;", "OR(NOT(NOT(AND(a,b))),c)"},
      {"a < 1;", "NOT(a)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tree, full(c.text)) << c.text;
  EXPECT_EQ(0, errors());
  EXPECT_EQ("null", full("a = 2;"));  // more than the one bit
  EXPECT_TRUE(listed("E146 Constant value 2 exceeds the limits"));
}

TEST_F(ParserTest, GroupComparisons) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case cases[] = {
      {"g = 5;", "AND(g2,AND(NOT(g1),g0))"},
      {"g = 1;", "AND(NOT(g2),AND(NOT(g1),g0))"},
      {"g = 2#0101;", "AND(g2,AND(NOT(g1),g0))"},
      {"g <> 5;", "NOT(AND(g2,AND(NOT(g1),g0)))"},
      {"g < 2;", "OR(AND(NOT(g2),AND(NOT(g1),NOT(g0))),AND(NOT(g2),AND(NOT(g1),g0)))"},
      {"g > 5;", "OR(AND(g2,AND(g1,NOT(g0))),AND(g2,AND(g1,g0)))"},
      {"g >= 7;", "AND(g2,AND(g1,g0))"},
      {"g <= 0;", "AND(NOT(g2),AND(NOT(g1),NOT(g0)))"},
      {"G=6 & a;", "AND(AND(g2,AND(g1,NOT(g0))),a)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tree, full(c.text)) << c.text;
  EXPECT_EQ(0, errors());
}

TEST_F(ParserTest, GroupComparisonErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"g > 7;", "E403  \"> comparison to maximum of field\" is not allowed"},
      {"g >= 0;", "E404  \">=0-comparison\" is always TRUE"},
      {"g < 0;", "E401  \"<0-comparison\" is not allowed."},
      {"g <= 7;", "E402  \"<= maximum of field\" is always TRUE"},
      {"g = 9;", "E146 Constant value 9 exceeds the limits"},    // not g = 1
      {"g > 9;", "E146 Constant value 9 exceeds the limits"},    // no silent empty range
      {"g >= 8;", "E146 Constant value 8 exceeds the limits"},
      {"g = x;", "E142  Constant not correct"},
  };
  for (const Case& c : cases) {
    restart_messages();
    EXPECT_EQ("null", full(c.text)) << c.text;
    EXPECT_EQ(1, errors()) << c.text;
    EXPECT_TRUE(listed(c.message)) << c.text << "\n" << listing();
  }
  EXPECT_EQ(0, pool_in_use());
}

// A group wider than eight bits: the ordering comparison covers exactly the values below n.
TEST_F(ParserTest, OrderingOnAWideGroup) {
  std::vector<std::string> names;
  for (int i = 11; i >= 0; --i) names.push_back("w" + std::to_string(i));
  std::vector<const char*> members;
  for (const std::string& n : names) members.push_back(n.c_str());
  std::string list;
  for (const char* m : members) {
    add(m, kClsIntern, kTypeBit, 1, nullptr);
    list += std::string(m) + ",";
  }
  add("w", kClsAlias, kTypeBitAlias, 12, list.c_str());
  ASSERT_EQ(1, pool_reserve_sized(1 << 20, 0));
  open("w < 300;");
  ExprNode* t = parse_expression();
  ASSERT_NE(nullptr, t);
  // The enumerated table (the level that does not read sums of products directly): row r gives
  // w11..w0 the binary digits of r, so its output must be r < 300.
  int columns = column_count();
  std::vector<int32_t> used(columns, 0);
  mark_used_inputs(used.data(), columns, t);
  g_run.min_level = kMinEspresso;
  TruthTable table;
  ASSERT_EQ(1, build_truth_table(t, used.data(), 12, columns, &table));
  ASSERT_FALSE(table.sum_of_products);
  int wrong = 0;
  for (int v = 0; v < 4096; ++v) {
    if (static_cast<int>((table.outputs[v / 64] >> (v % 64)) & 1) != (v < 300 ? 1 : 0)) ++wrong;
  }
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(300, table.on_count);
  truth_table_release(&table);
  free_tree(t);
  EXPECT_EQ(0, errors());
}

TEST_F(ParserTest, ExtraStatementGrammar) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case cases[] = {
      {"a & NOT b;", "AND(a,NOT(b))"},
      {"a AND b & c;", "AND(a,AND(b,c))"},
      {"NOT (a & b);", "NOT(AND(a,b))"},
      {"-(a & -b);", "NOT(AND(a,NOT(b)))"},
      {"NOT a & b;", "AND(NOT(a),b)"},
      {"- a;", "NOT(a)"},
      {"g = 5 & a;", "AND(AND(g2,AND(NOT(g1),g0)),a)"},
      {"NOT g = 5;", "NOT(AND(g2,AND(NOT(g1),g0)))"},
      {"a = 0 & b = 1;", "AND(NOT(a),b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tree, extra(c.text)) << c.text;
  EXPECT_EQ(0, errors());
  // A missing ')' is reported, the character pushed back, and the product still returned.
  EXPECT_EQ("NOT(AND(a,b))", extra("NOT (a & b;"));
  EXPECT_EQ(";", rest());
  EXPECT_TRUE(listed("E024  ')' missing"));
}

TEST_F(ParserTest, ExtraStatementErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"a OR b;", "E091  Within Extra_statements neither OR nor XOR are allowed"},
      {"a & b XOR c;", "E091  Within Extra_statements neither OR nor XOR are allowed"},
      {"g & a;", "E141  Using groups demands for explicit comparison"},
      {"a & zz;", "E015  Identifier 'zz' unknown or reserved keyword"},
      {"a ANDY b;", "E054  AND expected"},
  };
  for (const Case& c : cases) {
    restart_messages();
    EXPECT_EQ("null", extra(c.text)) << c.text;
    EXPECT_EQ(1, errors()) << c.text;
    EXPECT_TRUE(listed(c.message)) << c.text << "\n" << listing();
  }
  // "ORDER" is a word of its own, not the keyword OR: it simply ends the product.
  bits({"ORDER"});
  EXPECT_EQ("a", extra("a ORDER"));
  EXPECT_EQ(0, pool_in_use());
}

// Deep nesting and long chains end with E003 or a correct tree, never with a crash.
TEST_F(ParserTest, NestingAndChainLimits) {
  std::string deep(kExprNestingMax + 50, '(');
  deep += "a" + std::string(kExprNestingMax + 50, ')') + ";";
  EXPECT_EQ("null", full(deep));
  EXPECT_TRUE(listed("E003  Expression to complex, abort"));
  std::string nots;
  for (int i = 0; i < kExprNestingMax + 10; ++i) nots += "NOT (";
  nots += "a" + std::string(kExprNestingMax + 10, ')') + ";";
  EXPECT_EQ("null", full(nots));
  EXPECT_EQ(0, pool_in_use());
  // Nesting within the limit is read.
  std::string ok(kExprNestingMax - 1, '(');
  ok += "a" + std::string(kExprNestingMax - 1, ')') + ";";
  EXPECT_EQ("a", full(ok));

  ASSERT_EQ(1, pool_reserve_sized(1 << 19, 0));
  std::string chain = "a";
  for (int i = 1; i < kExprChainMax; ++i) chain += " OR a";
  open(chain + ";");
  ExprNode* t = parse_expression();
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(kExprChainMax, count_terms(t, 1));
  free_tree(t);
  restart_messages();
  EXPECT_EQ("null", full(chain + " OR b;"));
  EXPECT_EQ(1, errors());
  EXPECT_TRUE(listed("E003  Expression to complex, abort"));
  EXPECT_EQ(0, pool_in_use());
}

// A range that would fill the node pool is refused instead of ending the run with E802.
TEST_F(ParserTest, HugeOrderingRangeIsRefused) {
  std::string list;
  for (int i = 15; i >= 0; --i) {
    std::string m = "h" + std::to_string(i);
    add(m.c_str(), kClsIntern, kTypeBit, 1, nullptr);
    list += m + ",";
  }
  add("h", kClsAlias, kTypeBitAlias, 16, list.c_str());
  EXPECT_EQ("null", full("h < 65000;"));
  EXPECT_EQ(1, errors());
  EXPECT_TRUE(listed("E003  Expression to complex, abort"));
  EXPECT_EQ(0, pool_in_use());
  // Equality works at any width; ordering only up to kComparisonWidthMax bits.
  add("k16", kClsIntern, kTypeBit, 1, nullptr);
  add("k", kClsAlias, kTypeBitAlias, 17, ("k16," + list).c_str());
  restart_messages();
  EXPECT_NE("null", full("k = 16#10000;"));
  EXPECT_EQ(0, errors());
  EXPECT_EQ("null", full("k < 3;"));
  EXPECT_TRUE(listed("E003  Expression to complex, abort"));
}

TEST_F(ParserTest, ConstantReaderPoolExhaustionGivesE801) {
  ASSERT_EQ(1, pool_reserve_sized(1, 0));
  ASSERT_NE(nullptr, new_node());
  EXPECT_EQ("null", full("1;"));
  EXPECT_TRUE(listed("E801  Memory overflow inside internal tree structure"));
}

// Malformed right sides: a message, no tree, nothing left in the pool.
TEST_F(ParserTest, MalformedInputFailsCleanly) {
  add("arr", kClsIntern, kTypeBitArray, 4, nullptr);
  const char* cases[] = {
      "",       ";",        ")",     "a &;",   "(",        "(a OR;", "NOT;",  "g <",
      "g = ;",  "a OR OR b;", "& a;", "a & (b XOR;", "arr;", "a OR arr;", "g = 2#;",
      "- - a;", "a XOR;", "a OR abcdefghijklmnopqrstu;",
  };
  for (const char* text : cases) {
    restart_messages();
    EXPECT_EQ("null", full(text)) << "[" << text << "]";
    EXPECT_GE(errors(), 1) << "[" << text << "]";
    EXPECT_EQ(0, pool_in_use()) << "[" << text << "]";
  }
  restart_messages();
  EXPECT_EQ("null", full("a OR arr;"));  // a bit array, like a group, needs a comparison
  EXPECT_TRUE(listed("E141  Using groups demands for explicit comparison"));
}

// Random token sequences: the parser always ends, and a failed parse leaves no node behind.
TEST_F(ParserTest, RandomTokenSequencesNeverLeakOrCrash) {
  const char* tokens[] = {"a", "b", "g", "OR", "XOR", "AND", "&", "NOT", "-", "(", ")",
                          "=", "<", ">", "<>", ">=", "1", "0", "2#10", "OF", "ON", "qq", " "};
  const int kTokens = sizeof tokens / sizeof tokens[0];
  std::mt19937 rng(4711);
  for (int trial = 0; trial < 400; ++trial) {
    std::string text;
    int length = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < length; ++i) text += std::string(tokens[rng() % kTokens]) + " ";
    text += ";";
    restart_messages();
    bool extra_grammar = trial % 2 == 1;
    open(text);
    ExprNode* t = extra_grammar ? parse_extra_condition() : parse_expression();
    if (t == nullptr) {
      EXPECT_GE(errors(), 1) << text;
    }
    free_tree(t);
    EXPECT_EQ(0, pool_in_use()) << text;
  }
}
