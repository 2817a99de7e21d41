// The reduction stage after the minimisers: on random functions (fixed seeds) every cover it
// gives is the function, checked by enumeration, prime and irredundant, and never larger than
// the cover of the level's minimiser alone; covers that are already minimal stay exactly as the
// minimiser wrote them; constants and single terms come out as such.
#include <random>
#include <vector>

#include "synth_fixture.h"

using namespace lumo;

namespace {

// Points of u inputs: point p gives local column j bit (u - 1 - j) of p, as the truth table does.
bool cube_holds(const Cube& c, int u, uint64_t p) {
  for (int j = 0; j < u; ++j) {
    int bit = static_cast<int>((p >> (u - 1 - j)) & 1);
    if ((c.plain >> j) & 1 && bit == 0) return false;
    if ((c.negated >> j) & 1 && bit == 1) return false;
  }
  return true;
}

std::vector<Cube> cubes_of(const CubeTable* t, int64_t last) {
  std::vector<Cube> out;
  for (int64_t r = 0; r <= last; ++r) {
    if (t->present[r]) out.push_back(t->rows[r]);
  }
  return out;
}

// Bit p of the answer: some cube holds point p.
std::vector<bool> function_of(const std::vector<Cube>& cover, int u) {
  std::vector<bool> f(size_t{1} << u, false);
  for (uint64_t p = 0; p < f.size(); ++p) {
    for (const Cube& c : cover) f[p] = f[p] || cube_holds(c, u, p);
  }
  return f;
}

int literal_total(const std::vector<Cube>& cover) {
  int n = 0;
  for (const Cube& c : cover) n += cube_literal_count(c);
  return n;
}

// Every cube is prime (no literal can go) and has a point no other cube holds.
void expect_prime_and_irredundant(const std::vector<Cube>& cover, int u, const std::vector<bool>& f,
                                  const std::string& where) {
  for (size_t i = 0; i < cover.size(); ++i) {
    const Cube& c = cover[i];
    for (int j = 0; j < u; ++j) {
      uint64_t bit = 1ULL << j;
      if (!((c.plain | c.negated) & bit)) continue;
      Cube wider = {c.plain & ~bit, c.negated & ~bit};
      bool inside = true;
      for (uint64_t p = 0; p < f.size() && inside; ++p) inside = !cube_holds(wider, u, p) || f[p];
      EXPECT_FALSE(inside) << where << ": cube " << i << " is not prime in column " << j;
    }
    bool alone = false;
    for (uint64_t p = 0; p < f.size() && !alone; ++p) {
      if (!cube_holds(c, u, p)) continue;
      bool other = false;
      for (size_t k = 0; k < cover.size() && !other; ++k)
        other = k != i && cube_holds(cover[k], u, p);
      alone = !other;
    }
    EXPECT_TRUE(alone) << where << ": cube " << i << " is redundant";
  }
}

// A cover written as "a&!b | c" over the columns a, b, c, d.
CubeTable* table_of(const std::string& text) {
  std::vector<Cube> cubes(1, Cube{0, 0});
  bool negated = false;
  for (char ch : text) {
    if (ch == '|') cubes.push_back({0, 0});
    if (ch == '!') negated = true;
    if (ch >= 'a' && ch <= 'd') {
      uint64_t bit = 1ULL << (ch - 'a');
      (negated ? cubes.back().negated : cubes.back().plain) |= bit;
      negated = false;
    }
  }
  CubeTable* t = cube_table_new(static_cast<int64_t>(cubes.size()), 4, nullptr);
  for (size_t i = 0; i < cubes.size(); ++i) t->rows[i] = cubes[i];
  return t;
}

bool same_cover(const std::vector<Cube>& a, const std::vector<Cube>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].plain != b[i].plain || a[i].negated != b[i].negated) return false;
  }
  return true;
}

}  // namespace

// Covers that cannot get smaller, among them the covers the minimisers write for the edge
// cases of their own rules, leave the stage as they came, from either start.
TEST(ReductionStage, MinimalCoversStayAsWritten) {
  synthesis_reset();
  const char* const covers[] = {
      "a",            // a & b OR a & NOT b
      "a&!b | !a&b",  // XOR at level 2
      "!a&b | a&!b",  // XOR at level 1
      "!a&!b&!c",     // the OFF cover of a OR b OR c
      "a&b&c",        // the OFF cover of NOT (a & b & c)
      "a&b | !a&c",   // level 2 merge order
      "b&c | a&b",
      "!a&!b | b&c",         // essentials
      "!a&c | b&!c | a&!b",  // the greedy choice among six primes
      "a | b | c",
      "a&b&c&d | !a&!b&!c&!d",
  };
  for (const char* text : covers) {
    for (int second_start : {kNoSecondStart, kPrimeStart, kSplitStart}) {
      CubeTable* t = table_of(text);
      const CubeTable* before = t;
      std::vector<Cube> written = cubes_of(t, t->count - 1);
      int64_t last = reduce_cover(t->count - 1, &t, second_start);
      EXPECT_EQ(before, t) << text;
      EXPECT_TRUE(same_cover(written, cubes_of(t, last)))
          << text << " second start " << second_start;
      cube_table_free(t);
    }
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// Random functions of 1 to 8 inputs, both sets, both levels: the cover of minimise_one_set is
// the set, prime and irredundant, and has no more terms (and on as many terms no more
// literals) than the level's minimiser alone gives.
TEST(ReductionStage, RandomFunctionsAtBothLevelsAndPolarities) {
  synthesis_reset();
  std::mt19937_64 rng(424242);
  int smaller = 0;
  for (int trial = 0; trial < 240; ++trial) {
    const int u = 1 + trial % 8;
    const uint64_t rows = uint64_t{1} << u;
    std::vector<uint64_t> outputs((rows + 63) / 64);
    for (uint64_t& w : outputs) {
      w = rng();
      if (trial % 4 == 1) w &= rng();  // sparse
      if (trial % 4 == 2) w |= rng();  // dense
    }
    if (rows < 64) outputs[0] &= (1ULL << rows) - 1;
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(outputs.data(), u, &tt));
    for (int value : {1, 0}) {
      std::vector<bool> want(rows);
      for (uint64_t p = 0; p < rows; ++p) {
        want[p] = static_cast<int>((outputs[p / 64] >> (p % 64)) & 1) == value;
      }
      int64_t count = value ? tt.on_count : tt.off_count;
      if (count == 0 || count == static_cast<int64_t>(rows)) continue;
      for (int level : {kMinComplete, kMinEspresso}) {
        const std::string where = "trial " + std::to_string(trial) + " value " +
                                  std::to_string(value) + " level " + std::to_string(level);
        CubeTable* first = minterm_table(&tt, value, 0, kEspressoTableBytesMax);
        int64_t first_last = level == kMinComplete
                                 ? minimise_complete(first->count - 1, u, &first)
                                 : minimise_espresso(0, first->count - 1, u, u, &first);
        ASSERT_GE(first_last, 0);
        std::vector<Cube> alone = cubes_of(first, first_last);
        cube_table_free(first);
        int64_t terms = 0;
        int64_t last = -1;
        CubeTable* reduced = minimise_one_set(&tt, value, level, &terms, &last);
        ASSERT_NE(nullptr, reduced) << where;
        std::vector<Cube> cover = cubes_of(reduced, last);
        cube_table_free(reduced);
        EXPECT_EQ(want, function_of(cover, u)) << where;
        expect_prime_and_irredundant(cover, u, want, where);
        ASSERT_LE(cover.size(), alone.size()) << where;
        if (cover.size() == alone.size()) {
          EXPECT_LE(literal_total(cover), literal_total(alone)) << where;
        }
        smaller += cover.size() < alone.size() ? 1 : 0;
      }
    }
    truth_table_release(&tt);
  }
  EXPECT_GT(smaller, 0);  // the stage does find smaller covers
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// Covers given as random term lists (the sum-of-products path): the stage keeps the function,
// leaves a prime and irredundant cover, and turns a single product or a whole space into one
// term.
TEST(ReductionStage, RandomTermListsConstantsAndSingleTerms) {
  synthesis_reset();
  std::mt19937 rng(9001);
  for (int trial = 0; trial < 300; ++trial) {
    const int u = 2 + trial % 7;
    const int terms = 1 + static_cast<int>(rng() % 9);
    CubeTable* t = cube_table_new(terms, u, nullptr);
    for (int r = 0; r < terms; ++r) {
      for (int j = 0; j < u; ++j)
        cube_set_local(&t->rows[r], j, std::vector<int>{0, 1, 3}[rng() % 3]);
    }
    std::vector<Cube> given = cubes_of(t, terms - 1);
    std::vector<bool> f = function_of(given, u);
    int64_t last = reduce_cover(terms - 1, &t, trial % 3);
    ASSERT_GE(last, 0);
    std::vector<Cube> cover = cubes_of(t, last);
    cube_table_free(t);
    const std::string where = "trial " + std::to_string(trial);
    EXPECT_EQ(f, function_of(cover, u)) << where;
    EXPECT_LE(cover.size(), given.size()) << where;
    expect_prime_and_irredundant(cover, u, f, where);
  }
  struct Case {
    const char* given;
    const char* want;
  };
  const Case cases[] = {
      {"a&b | a&b&c | a&b&!d", "a&b"},  // a single product
      {"a&!c | a&b&!c&d", "a&!c"},
      {"a | !a", ""},  // the whole space: one term without literals
      {"a&b | a&!b | !a&c | !a&!c", ""},
      {"!a&!b&!c | !a&!b&c", "!a&!b"},
  };
  for (const Case& c : cases) {
    CubeTable* t = table_of(c.given);
    CubeTable* w = table_of(c.want);
    int64_t last = reduce_cover(t->count - 1, &t, kPrimeStart);
    EXPECT_TRUE(same_cover(cubes_of(w, w->count - 1), cubes_of(t, last))) << c.given;
    cube_table_free(t);
    cube_table_free(w);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// Constant functions and single products through the polarity choice at both levels.
TEST(ReductionStage, ConstantsAndSingleProductsThroughThePolarityChoice) {
  synthesis_reset();
  for (int level : {kMinComplete, kMinEspresso}) {
    for (uint64_t outputs : {uint64_t{0xFFFF}, uint64_t{0}}) {
      TruthTable tt;
      ASSERT_EQ(1, truth_table_from_outputs(&outputs, 4, &tt));
      MinimiseResult r;
      ASSERT_EQ(1, minimise_truth_table(&tt, level, true, &r));
      EXPECT_EQ(outputs != 0 ? kConstantTrue : kConstantFalse, r.table->constant);
      EXPECT_EQ(kPolarityOn, r.polarity);
      cube_table_free(r.table);
      truth_table_release(&tt);
    }
    // a & NOT c over (a, b, c, d): rows with bit 3 set and bit 1 clear. The ON cover is the one
    // term; its complement NOT a OR c needs two, and the stage keeps it so.
    uint64_t product = 0;
    for (int p = 0; p < 16; ++p)
      product |= static_cast<uint64_t>(((p >> 3) & 1) && !((p >> 1) & 1)) << p;
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(&product, 4, &tt));
    int64_t terms = 0;
    int64_t last = -1;
    CubeTable* on = minimise_one_set(&tt, 1, level, &terms, &last);
    ASSERT_NE(nullptr, on);
    EXPECT_EQ(1, terms);
    CubeTable* want_on = table_of("a&!c");
    EXPECT_TRUE(same_cover(cubes_of(want_on, 0), cubes_of(on, last))) << level;
    CubeTable* off = minimise_one_set(&tt, 0, level, &terms, &last);
    ASSERT_NE(nullptr, off);
    EXPECT_EQ(2, terms) << level;
    MinimiseResult r;
    ASSERT_EQ(1, minimise_truth_table(&tt, level, true, &r));
    EXPECT_EQ(kPolarityOn, r.polarity);
    EXPECT_TRUE(same_cover(cubes_of(want_on, 0), cubes_of(r.table, r.last))) << level;
    cube_table_free(r.table);
    cube_table_free(on);
    cube_table_free(off);
    cube_table_free(want_on);
    truth_table_release(&tt);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}
