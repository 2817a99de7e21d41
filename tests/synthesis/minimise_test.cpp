// Truth tables and the minimisers on small functions whose covers are fixed, the polarity
// choice, the constant markers and the input limit.
#include <string>

#include "synth_fixture.h"

using namespace lumo;

class MinimiseTest : public SynthTest {
 protected:
  void SetUp() override {
    SynthTest::SetUp();
    bits({"a", "b", "c", "d"});
  }
};

TEST_F(MinimiseTest, SmallFunctionsAtEachLevel) {
  struct Case {
    int level;
    ExprNode* (*make)();
    const char* cover;
  };
  Case cases[] = {
      // a & b OR a & NOT b: one term a (level 2 from the terms, level 1 from the table).
      {kMinComplete, [] { return OR(AND(V("a"), V("b")), AND(V("a"), NOT(V("b")))); }, "ON: a"},
      {kMinEspresso, [] { return OR(AND(V("a"), V("b")), AND(V("a"), NOT(V("b")))); }, "ON: a"},
      // XOR: both covers two terms, the ON cover wins.
      {kMinComplete, [] { return XOR(V("a"), V("b")); }, "ON: a&!b | !a&b"},
      {kMinEspresso, [] { return XOR(V("a"), V("b")); }, "ON: !a&b | a&!b"},
      {kMinNone, [] { return XOR(V("a"), V("b")); }, "ON: !a&b | a&!b"},
      // a OR b OR c: ON 7, OFF 1 -> the OFF cover.
      {kMinEspresso, [] { return OR(V("a"), OR(V("b"), V("c"))); }, "OFF: !a&!b&!c"},
      // A sum of products at level 2 takes the polarity of the smaller cover as well: the ON
      // cover a | b | c against the one OFF term; on a tie (2 against 2) the ON cover.
      {kMinComplete, [] { return OR(V("a"), OR(V("b"), V("c"))); }, "OFF: !a&!b&!c"},
      {kMinComplete, [] { return OR(AND(V("a"), V("b")), AND(NOT(V("a")), V("c"))); }, "ON: a&b | !a&c"},
      // Not a sum of products at level 2: the table's ON 7 / OFF 1.
      {kMinComplete, [] { return NOT(AND(V("a"), AND(V("b"), V("c")))); }, "OFF: a&b&c"},
      // At level 0 the canonical minterm cover of the smaller set.
      {kMinNone, [] { return NOT(AND(V("a"), V("b"))); }, "OFF: a&b"},
      // At level 0 a sum of products stands as written, all three terms.
      {kMinNone, [] { return OR(V("a"), OR(V("b"), V("c"))); }, "ON: a | b | c"},
      {kMinNone, [] { return OR(AND(V("a"), NOT(V("a"))), V("b")); }, "ON: b"},
      // Constants and contradictions.
      {kMinComplete, [] { return OR(V("a"), NOT(V("a"))); }, "TRUE"},
      {kMinEspresso, [] { return OR(V("a"), NOT(V("a"))); }, "TRUE"},
      {kMinNone, [] { return OR(V("a"), NOT(V("a"))); }, "ON: a | !a"},
      {kMinComplete, [] { return OR(V("b"), ONE()); }, "TRUE"},
      {kMinComplete, [] { return AND(V("b"), ONE()); }, "ON: b"},
      {kMinComplete, [] { return OR(AND(V("a"), NOT(ZERO())), AND(V("b"), NOT(ONE()))); }, "ON: a"},
      // Level 2 merge order: the emitted rows first, then the positive, then the negative rows.
      {kMinComplete, [] { return OR(AND(V("a"), V("b")), OR(AND(NOT(V("a")), V("c")), AND(V("b"), V("c")))); },
       "ON: a&b | !a&c"},
      {kMinComplete, [] { return OR(AND(V("a"), V("b")), AND(NOT(V("a")), AND(V("b"), V("c")))); },
       "ON: b&c | a&b"},
  };
  for (const Case& c : cases) {
    ExprNode* t = c.make();
    std::string text = tree_text(t);
    EXPECT_EQ(c.cover, minimised(t, c.level)) << text << " level " << c.level;
  }
  EXPECT_EQ(0, errors());
  EXPECT_EQ(0, pool_in_use());
}

TEST_F(MinimiseTest, ConstantFalseIsFalseAtEveryLevel) {
  ExprNode* (*makers[])() = {
      [] { return ZERO(); },
      [] { return AND(V("a"), NOT(V("a"))); },
      [] { return AND(V("a"), ZERO()); },
      [] { return NOT(ONE()); },
      [] { return OR(AND(V("a"), NOT(V("a"))), AND(V("b"), ZERO())); },
  };
  for (int level : {kMinNone, kMinEspresso, kMinComplete}) {
    for (auto make : makers) {
      ExprNode* t = make();
      std::string text = tree_text(t);
      EXPECT_EQ("FALSE", minimised(t, level)) << text << " level " << level;
    }
    EXPECT_EQ("TRUE", minimised(ONE(), level));
    EXPECT_EQ("TRUE", minimised(NOT(ZERO()), level));
  }
}

TEST_F(MinimiseTest, NominBlockLeavesTheTermsAsWritten) {
  set_minimisation(false);
  EXPECT_EQ("ON: a&b | a&!b", minimised(OR(AND(V("a"), V("b")), AND(V("a"), NOT(V("b")))),
                                        kMinComplete));
  EXPECT_EQ("OFF: !a&!b", minimised(OR(V("a"), XOR(V("b"), V("a"))), kMinEspresso));
  set_minimisation(true);
  EXPECT_EQ("ON: a", minimised(OR(AND(V("a"), V("b")), AND(V("a"), NOT(V("b")))), kMinComplete));
}

// Level 1 on the ON-set of a table over (a, b, c) given by its output bits (bit r = row r).
std::string espresso_on(uint64_t outputs) {
  TruthTable tt;
  EXPECT_EQ(1, truth_table_from_outputs(&outputs, 3, &tt));
  CubeTable* set = minterm_table(&tt, 1, 0, kEspressoTableBytesMax);
  int64_t last = minimise_espresso(3 << 2, set->count - 1, 3, 3, &set);
  MinimiseResult r = {set, last, kPolarityOn};
  std::string text = SynthTest::cover_text(r);
  cube_table_free(set);
  truth_table_release(&tt);
  return text;
}

TEST_F(MinimiseTest, EspressoEssentialsThenTheFirstPrimeOnATie) {
  // ON = {0, 1, 3, 7}: primes !a&!b, !a&c, b&c; !a&!b (minterm 0) and b&c (minterm 7) are
  // essential and cover the rest. OFF = {2, 4, 5, 6} also needs two terms: the ON cover wins.
  ExprNode* t = OR(AND(NOT(V("a")), NOT(V("b"))), AND(V("b"), V("c")));
  EXPECT_EQ("ON: !a&!b | b&c", minimised(t, kMinEspresso));
  // ON = {1..6}: six primes !a&c, !b&c, !a&b, b&!c, a&!b, a&!c (merge order), none essential.
  // Greedy: !a&c (first of six with two), then b&!c (first with two left), then a&!b.
  EXPECT_EQ("ON: !a&c | b&!c | a&!b", espresso_on(0x7E));
}

TEST_F(MinimiseTest, InputLimitByModel) {
  // Eighteen further variables x0..x18.
  static char names[19][8];
  for (int i = 0; i < 19; ++i) {
    std::snprintf(names[i], sizeof names[i], "x%d", i);
    bits({names[i]});
  }
  auto product = [&](int count) {
    ExprNode* t = V(names[count - 1]);
    for (int i = count - 2; i >= 0; --i) t = AND(V(names[i]), t);
    return t;
  };
  std::string eighteen = minimised(product(18), kMinComplete);
  EXPECT_EQ(0, errors());
  EXPECT_NE("FALSE", eighteen);
  EXPECT_EQ("FALSE", minimised(product(19), kMinComplete));
  EXPECT_EQ(1, errors());
  EXPECT_NE(std::string::npos, listing().find("E161  Right side exceeds maximum number of variables"));
  g_run.effective_model = kKQ3;
  EXPECT_NE("FALSE", minimised(product(19), kMinComplete));
  EXPECT_EQ(1, errors());
}

TEST_F(MinimiseTest, EspressoTablesBeyondTheCapGiveE802) {
  uint64_t outputs[4] = {~0ULL, ~0ULL, ~0ULL, ~1ULL};  // 8 inputs, every row ON but one
  TruthTable tt;
  ASSERT_EQ(1, truth_table_from_outputs(outputs, 8, &tt));
  CubeTable* set = minterm_table(&tt, 1, 0, kEspressoTableBytesMax);
  ASSERT_NE(nullptr, set);
  long long baseline = g_synth.bytes_in_use;
  g_synth.espresso_cap = baseline + 8192;  // far below the merge passes' tables
  EXPECT_EQ(kFatal, minimise_espresso(8 << 7, set->count - 1, 8, 8, &set));
  EXPECT_EQ(1, errors());
  EXPECT_NE(std::string::npos, listing().find("E802  Memory limit exceeded"));
  EXPECT_EQ(baseline, g_synth.bytes_in_use);  // every working table released
  cube_table_free(set);
  truth_table_release(&tt);
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// The limits of the other models: 64 used columns, and enumerated tables of at most
// kTruthTableInputsMax inputs (a larger one ends the equation with E802, never a huge table).
TEST_F(MinimiseTest, ColumnAndTableLimitsOfTheOtherModels) {
  g_run.effective_model = kKQ3;
  static char names[kInputLimitOther + 1][8];
  for (int i = 0; i <= kInputLimitOther; ++i) {
    std::snprintf(names[i], sizeof names[i], "y%d", i);
    bits({names[i]});
  }
  auto chain = [&](int count, int32_t code) {
    ExprNode* t = V(names[count - 1]);
    for (int i = count - 2; i >= 0; --i) t = make_node(V(names[i]), t, code);
    return t;
  };
  std::string product = "ON: y0";
  for (int i = 1; i < kInputLimitOther; ++i) product += "&y" + std::to_string(i);
  EXPECT_EQ(product, minimised(chain(kInputLimitOther, kExprAnd), kMinComplete));
  EXPECT_EQ(0, errors());
  EXPECT_EQ("FALSE", minimised(chain(kInputLimitOther + 1, kExprAnd), kMinComplete));
  EXPECT_NE(std::string::npos, listing().find("E161"));
  restart_messages();
  EXPECT_EQ("null", minimised(chain(kTruthTableInputsMax + 1, kExprXor), kMinComplete));
  EXPECT_NE(std::string::npos, listing().find("E802  Memory limit exceeded"));
  EXPECT_EQ(0, pool_in_use());
  EXPECT_EQ(0, g_synth.bytes_in_use);
}
