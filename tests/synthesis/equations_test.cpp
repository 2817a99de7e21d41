// The equation writer: the announcement line, the left side and the polarity field, the terms in
// column order with the closing count, __VCC and __GND, and the failure before anything is written.
#include <cstdio>
#include <string>

#include "synth_fixture.h"

using namespace lumo;

class EquationTest : public SynthTest {
 protected:
  void SetUp() override {
    SynthTest::SetUp();
    bits({"a", "b", "c", "Q"});
    path_ = dir_ + "/t.zw";
    file_ = std::fopen(path_.c_str(), "w");
    ASSERT_NE(nullptr, file_);
    set_equation_file(file_);
  }
  void TearDown() override {
    if (file_ != nullptr) std::fclose(file_);
    SynthTest::TearDown();
  }
  // Writes one equation; answers what reached the device report.
  std::string written(ExprNode* tree, const char* name, int level = kMinComplete) {
    g_run.min_level = level;
    std::fflush(file_);
    long before = std::ftell(file_);
    EXPECT_EQ(1, write_equation(tree, name));
    std::fflush(file_);
    std::string all = lumo_test::read_file(path_);
    return all.substr(static_cast<size_t>(before));
  }
  int polarity_of(const char* name) { return sym(find_symbol(name)).polarity; }

  std::string path_;
  FILE* file_ = nullptr;
};

TEST_F(EquationTest, TermsInColumnOrderWithTheClosingCount) {
  // Columns a, b, c: the cover {a & b, NOT c}.
  EXPECT_EQ("Q = a & b OR\n\t\t NOT c\n\t\t\t\t; 2 \n",
            written(OR(AND(V("b"), V("a")), NOT(V("c"))), "Q"));
  EXPECT_EQ(-1, polarity_of("Q"));
  // A first negated literal gives two blanks after "=", a single literal no " & ".
  EXPECT_EQ("Q =  NOT a & b\n\t\t\t\t; 1 \n", written(AND(NOT(V("a")), V("b")), "Q"));
  EXPECT_EQ("Q = c\n\t\t\t\t; 1 \n", written(V("c"), "Q"));
  // Level 0 keeps the terms of a sum of products as written, three rows for three terms.
  EXPECT_EQ("Q = a OR\n\t\tb OR\n\t\tc\n\t\t\t\t; 3 \n",
            written(OR(V("a"), OR(V("b"), V("c"))), "Q", kMinNone));
  EXPECT_EQ(0, errors());
}

TEST_F(EquationTest, InvertedEquationSetsThePolarityField) {
  // a OR b OR c: the OFF cover (one term) wins; the left side is "NOT Q = ".
  EXPECT_EQ("NOT Q =  NOT a &  NOT b &  NOT c\n\t\t\t\t; 1 \n",
            written(OR(V("a"), OR(V("b"), V("c"))), "Q", kMinEspresso));
  EXPECT_EQ(3, polarity_of("Q"));
  // Only the exact name is marked: "q" and "Q.CLK" match no variable.
  sym(find_symbol("Q")).polarity = -1;
  written(OR(V("a"), OR(V("b"), V("c"))), "q", kMinEspresso);
  written(OR(V("a"), OR(V("b"), V("c"))), "Q.CLK", kMinEspresso);
  EXPECT_EQ(-1, polarity_of("Q"));
}

TEST_F(EquationTest, ConstantsAreVccAndGnd) {
  EXPECT_EQ("Q = __VCC\t\t; 1\n", written(OR(V("a"), NOT(V("a"))), "Q"));
  EXPECT_EQ(-1, polarity_of("Q"));
  for (int level : {kMinNone, kMinEspresso, kMinComplete}) {
    sym(find_symbol("Q")).polarity = -1;
    EXPECT_EQ("Q = __GND\t\t; 1\n", written(ZERO(), "Q", level)) << level;
    EXPECT_EQ("Q = __GND\t\t; 1\n", written(AND(V("a"), NOT(V("a"))), "Q", level)) << level;
    EXPECT_EQ("Q = __GND\t\t; 1\n", written(AND(V("a"), ZERO()), "Q", level)) << level;
    EXPECT_EQ(3, polarity_of("Q"));
  }
  EXPECT_EQ("Q = __VCC\t\t; 1\n", written(ONE(), "Q", kMinNone));
}

TEST_F(EquationTest, AnnouncementInTheMessageLanguage) {
  testing::internal::CaptureStdout();
  written(V("a"), "Q");
  g_run.language = kGerman;
  written(V("a"), "Q.CLK");
  EXPECT_EQ("LUMOC: Generating Q\nLUMOC: Generierung von Q.CLK\n",
            testing::internal::GetCapturedStdout());
}

TEST_F(EquationTest, FailedMinimisationWritesNothing) {
  g_synth.complete_cap = 1;  // no table can be had
  g_run.min_level = kMinComplete;
  std::fflush(file_);
  long before = std::ftell(file_);
  EXPECT_EQ(kFatal, write_equation(XOR(V("a"), V("b")), "Q"));
  std::fflush(file_);
  EXPECT_EQ(before, std::ftell(file_));
  EXPECT_TRUE(listing().find("E802  Memory limit exceeded") != std::string::npos);
  EXPECT_EQ(0, pool_in_use());  // the tree was consumed
}

// Variables declared after an alias group keep their own columns (the group's column stays
// unused), so their names are written right and no row is overrun.
TEST_F(EquationTest, ColumnsAfterAnAliasGroup) {
  group("grp", {"m1", "m0"});
  bits({"late"});
  EXPECT_EQ("Q = a & late OR\n\t\tm1 &  NOT m0\n\t\t\t\t; 2 \n",
            written(OR(AND(V("late"), V("a")), AND(V("m1"), NOT(V("m0")))), "Q"));
  // Through the enumerated table as well (level 1): ON and OFF covers tie, the ON cover wins.
  EXPECT_EQ("Q =  NOT late\n\t\t\t\t; 1 \n",
            written(NOT(AND(V("late"), OR(V("late"), V("m0")))), "Q", kMinEspresso));
}
