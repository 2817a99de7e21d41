// Random small functions (fixed seeds): every cover of both minimisers equals its function, and
// each cover is row for row the one a plain, literal rendering of the two algorithms gives
// (pairwise scans, explicit coverage columns), so every order and tie-break is checked.
#include <random>
#include <vector>

#include "synth_fixture.h"

using namespace lumo;

namespace {

using Row = std::vector<uint8_t>;  // field per column: 0, 1, 3

// ---- the plain rendering ------------------------------------------------------------------------

enum Relation { kNone, kIdentical, kFirstContains, kSecondContains };

// The codes act as sets of allowed values: 0 leaves a column free, so a row contains another when
// it has 0 wherever the two differ. {1, 0} against {1, 3} differ in column 1 alone, where the
// first has 0, giving kFirstContains; {1, 0} against {0, 1} each fix a column the other leaves
// free, giving kNone. Both rows must have the same length, since a.size() bounds the loop for
// both.
Relation compare(const Row& a, const Row& b) {
  bool a_free = true;  // a has 0 wherever they differ
  bool b_free = true;
  bool differ = false;
  for (size_t c = 0; c < a.size(); ++c) {
    if (a[c] == b[c]) continue;
    differ = true;
    if (a[c] != 0) a_free = false;
    if (b[c] != 0) b_free = false;
  }
  if (!differ) return kIdentical;
  if (a_free) return kFirstContains;
  if (b_free) return kSecondContains;
  return kNone;
}

// Divide and conquer: split on one column that holds both 1 and 3, solve the two halves, then
// merge them. The chosen column is 0 in both halves and no other column can gain a value, so the
// recursion goes at most one level per column. Rows {1, 1} and {3, 1} split on column 0 into {0,
// 1} twice, which merge into the single row {0, 1}.
std::vector<Row> plain_complete(const std::vector<Row>& t) {
  size_t u = t.empty() ? 0 : t[0].size();
  int best = -1;
  size_t best_sum = 0;
  for (size_t c = 0; c < u; ++c) {
    size_t ones = 0, threes = 0;
    for (const Row& r : t) {
      ones += r[c] == 1;
      threes += r[c] == 3;
    }
    // The column with the most literals wins among those holding both values. The strict > keeps
    // the leftmost on a tie: for {1, 1} and {3, 3} both sums are 2 and column 0 is taken. A
    // different tie-break would still give a correct cover, but other rows in another order.
    if (ones > 0 && threes > 0 && (best < 0 || ones + threes > best_sum)) {
      best = static_cast<int>(c);
      best_sum = ones + threes;
    }
  }
  // With no column left to split on, what remains is absorption. Of identical rows the earlier one
  // stays, and survivors keep their input order. The inner loop stops once row i itself is
  // dropped, so an absorbed row removes nothing more.
  if (best < 0) {
    std::vector<bool> present(t.size(), true);
    for (size_t i = 0; i < t.size(); ++i) {
      for (size_t j = i + 1; j < t.size() && present[i]; ++j) {
        if (!present[j]) continue;
        Relation rel = compare(t[i], t[j]);
        if (rel == kIdentical || rel == kFirstContains) present[j] = false;
        if (rel == kSecondContains) present[i] = false;
      }
    }
    std::vector<Row> out;
    for (size_t i = 0; i < t.size(); ++i) {
      if (present[i]) out.push_back(t[i]);
    }
    return out;
  }
  std::vector<Row> pos, neg;
  for (const Row& r : t) {
    Row c = r;
    c[best] = 0;
    // A row with 0 in the split column passes both tests and goes into both halves, because it
    // holds whichever value that input takes. The two halves together can therefore have more rows
    // than t.
    if (r[best] != 3) pos.push_back(c);
    if (r[best] != 1) neg.push_back(c);
  }
  std::vector<Row> P = plain_complete(pos), N = plain_complete(neg);
  std::vector<bool> used_p(P.size()), used_n(N.size());
  std::vector<Row> out;
  for (size_t i = 0; i < P.size(); ++i) {
    for (size_t k = 0; k < N.size() && !used_p[i]; ++k) {
      if (used_n[k]) continue;
      // The split column is still 0 in P and N here, so a row pushed from this loop is free of it.
      // That is right only for a cube that holds in both halves: the shared row, or the smaller
      // one when one contains the other. The containing row stays unused, so it can pair again or
      // get its literal back below.
      Relation rel = compare(P[i], N[k]);
      if (rel == kIdentical) {
        out.push_back(P[i]);
        used_p[i] = used_n[k] = true;
      } else if (rel == kSecondContains) {  // N contains P
        out.push_back(P[i]);
        used_p[i] = true;
      } else if (rel == kFirstContains) {   // P contains N
        out.push_back(N[k]);
        used_n[k] = true;
      }
    }
  }
  // Rows that found no partner hold in one half alone, so the split literal has to return: 1 for
  // the P side, 3 for the N side. The order is part of the result: merged rows first, then the
  // rest of P, then the rest of N.
  for (size_t i = 0; i < P.size(); ++i) {
    if (used_p[i]) continue;
    out.push_back(P[i]);
    out.back()[best] = 1;
  }
  for (size_t k = 0; k < N.size(); ++k) {
    if (used_n[k]) continue;
    out.push_back(N[k]);
    out.back()[best] = 3;
  }
  // Rows copied into both halves can make the merged list longer than the input. In that case the
  // input comes back untouched, without even absorption at this level.
  return out.size() <= t.size() ? out : t;
}

// A cube together with the minterms it covers. Rows that leave the table are first marked with
// present = false, so indices stay valid until the table is compacted.
struct CoverRow {
  Row fields;
  // 0 means not covered and 1 covered. The selection step rewrites 1 to 2 when an essential row
  // already takes the minterm, and to 3 when a greedy pick does, so counting the 1s gives what a
  // row would still add.
  std::vector<uint8_t> cover;  // one coverage column per minterm
  bool present = true;
};

// Two cubes merge when they differ in exactly one column and both have a literal there: {1, 3, 0}
// and {1, 1, 0} merge in column 1. A literal facing a 0 is refused, and identical rows count no
// difference. *column can be written even when the answer is false, so read it after true alone.
bool mergeable(const Row& a, const Row& b, size_t* column) {
  int differing = 0;
  for (size_t c = 0; c < a.size(); ++c) {
    if (a[c] == b[c]) continue;
    if (a[c] == 0 || b[c] == 0) return false;
    ++differing;
    *column = c;
  }
  return differing == 1;
}

// Answers the cover, or one empty row for the TRUE marker.
std::vector<Row> plain_espresso(const std::vector<Row>& minterms) {
  // Two stages: merge passes build the primes with their coverage, then a selection takes the
  // essential rows and fills up greedily. For a OR b the minterms {3, 1}, {1, 3}, {1, 1} merge
  // into {0, 1}, covering minterms 0 and 2, and {1, 0}, covering 1 and 2; minterms 0 and 1 have
  // one row each, so both rows are essential. The list must not be empty, since minterms[0] gives
  // the width.
  size_t m_count = minterms.size();
  size_t u = minterms[0].size();
  std::vector<CoverRow> rows;
  for (const Row& r : minterms) rows.push_back({r, std::vector<uint8_t>(m_count, 0), true});
  if (m_count == 1) return minterms;
  if (u >= 2) {
    size_t begin = 0;
    bool first = true;
    // Each pass removes one literal from the cubes it merges. Rows before begin are primes from
    // earlier passes and are not compared again, rows from begin to end are this pass's input, and
    // new cubes are appended from end on.
    for (int target = static_cast<int>(u) - 1; target >= 1; --target) {
      size_t end = rows.size();
      std::vector<bool> merged(end, false);
      for (size_t b = begin; b < end; ++b) {
        for (size_t k = b + 1; k < end; ++k) {
          size_t column;
          if (!mergeable(rows[b].fields, rows[k].fields, &column)) continue;
          // A copy, not a reference: the push_back below may move the storage of rows. Rows
          // already merged still take part in later pairs, as a cube can have several neighbours
          // and each pair may give a different prime.
          CoverRow m = rows[b];
          m.fields[column] = 0;
          merged[b] = merged[k] = true;
          bool literal = false;
          for (uint8_t f : m.fields) literal = literal || f != 0;
          if (!literal) return {Row(u, 0)};
          // In the first pass row indices are minterm indices, so b and k name the two covered
          // columns directly. Compaction breaks that link, and later passes join the coverage of
          // the two halves instead.
          if (first) {
            std::fill(m.cover.begin(), m.cover.end(), 0);
            m.cover[b] = m.cover[k] = 1;
          } else {
            for (size_t c = 0; c < m_count; ++c) m.cover[c] = rows[b].cover[c] | rows[k].cover[c];
          }
          bool seen = false;
          // The same cube is reached through different pairs: {1, 0} with {3, 0} and {0, 1} with
          // {0, 3} both give {0, 0}. Its coverage is the same each time, so the first copy is
          // enough. Row end - 1 is scanned too but cannot match, as it has one literal more than
          // m.
          for (size_t i = end - 1; i < rows.size(); ++i) seen = seen || rows[i].fields == m.fields;
          if (!seen) rows.push_back(m);
        }
        // Decided after the inner loop, when all pairs containing b have been tried, those with an
        // earlier partner included. A minterm without a neighbour is a prime itself and gets its
        // own coverage bit here; without it the selection would see that minterm as uncovered and
        // drop the row.
        if (!merged[b] && first) rows[b].cover[b] = 1;
        if (merged[b]) rows[b].present = false;
      }
      std::vector<CoverRow> compact;
      size_t next_begin = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        // Counts the primes that survive in front of the first new cube, which is where the next
        // pass must start in the compacted table.
        if (i == end) next_begin = compact.size();
        if (rows[i].present) compact.push_back(rows[i]);
      }
      if (rows.size() == end) next_begin = compact.size();
      size_t produced = rows.size() - end;
      rows = compact;
      begin = next_begin;
      first = false;
      if (produced == 0) break;
    }
  }
  if (rows.size() > 1) {
    std::vector<bool> chosen(rows.size(), false);
    // A minterm covered by a single row makes that row essential. All essentials are found before
    // any coverage is marked as taken, so the result does not depend on the order of the minterms.
    for (size_t m = 0; m < m_count; ++m) {
      int ones = 0, any = 0, who = -1;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].cover[m] == 1) {
          ++ones;
          who = static_cast<int>(i);
        }
        if (rows[i].cover[m] != 0) ++any;
      }
      if (ones == 1 && any == 1) chosen[who] = true;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!chosen[i]) continue;
      for (size_t m = 0; m < m_count; ++m) {
        if (rows[i].cover[m] != 1) continue;
        for (size_t j = 0; j < rows.size(); ++j) {
          if (j != i && !chosen[j] && rows[j].cover[m] == 1) rows[j].cover[m] = 2;
        }
      }
    }
    auto ones_of = [&](size_t i) {
      int n = 0;
      for (uint8_t v : rows[i].cover) n += v == 1;
      return n;
    };
    // A row whose minterms are all taken by essential rows has nothing to add and leaves before
    // the greedy choice.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!chosen[i] && ones_of(i) == 0) rows[i].present = false;
    }
    // The row adding the most open minterms is taken, the earliest on a tie. For the three-input
    // function that is false on 000 and 111, six primes cover two minterms each and none is
    // essential: row 0 is taken first, then rows 3 and 4, each still adding two, and the others
    // fall to zero and are dropped. The loop ends when no candidate is left.
    for (;;) {
      int best = -1, best_count = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].present || chosen[i]) continue;
        int n = ones_of(i);
        if (best < 0 || n > best_count) {
          best = static_cast<int>(i);
          best_count = n;
        }
      }
      if (best < 0 || best_count < 1) break;
      chosen[best] = true;
      for (size_t m = 0; m < m_count; ++m) {
        if (rows[best].cover[m] != 1) continue;
        for (size_t j = 0; j < rows.size(); ++j) {
          if (rows[j].present && !chosen[j] && rows[j].cover[m] == 1) rows[j].cover[m] = 3;
        }
      }
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].present && !chosen[i] && ones_of(i) == 0) rows[i].present = false;
      }
    }
  }
  // Every row still present has been chosen by now, or is the one row that needed no selection.
  // They come out in table order, so the order of the greedy picks does not show in the result.
  std::vector<Row> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].present) continue;
    bool repeated = false;
    for (size_t j = i + 1; j < rows.size(); ++j) repeated = repeated || (rows[j].present && rows[j].fields == rows[i].fields);
    if (!repeated) out.push_back(rows[i].fields);
  }
  return out;
}

// ---- helpers -----------------------------------------------------------------------------------

std::vector<Row> rows_of(const CubeTable* t, int64_t last) {
  std::vector<Row> out;
  // A constant TRUE table is judged by its flag, not its rows, and becomes the one row without
  // literals that plain_espresso also uses for TRUE. Otherwise last is the index of the last row,
  // inclusive, and rows no longer present are skipped as in the plain rendering.
  if (t->constant == kConstantTrue) return {Row(t->columns, 0)};
  for (int64_t r = 0; r <= last; ++r) {
    if (!t->present[r]) continue;
    Row row(t->columns);
    for (int j = 0; j < t->columns; ++j) row[j] = static_cast<uint8_t>(cube_get_local(t->rows[r], j));
    out.push_back(row);
  }
  return out;
}

// Column 0 is the highest bit of the row number: u = 3 and r = 4 (binary 100) give {1, 3, 3}. The
// two covers_exactly functions read the bits in the same order and must change with it.
Row minterm_row(int u, int r) {
  Row row(u);
  for (int j = 0; j < u; ++j) row[j] = (r >> (u - 1 - j)) & 1 ? 1 : 3;
  return row;
}

// The comparison goes both ways: a row of the wanted value left uncovered fails, and so does a
// covered row of the other value. With value 0 the cover is checked against the OFF set. The
// outputs are a single word, which limits u to 6.
bool covers_exactly(const std::vector<Row>& cover, int u, uint64_t outputs, int value) {
  for (int r = 0; r < (1 << u); ++r) {
    bool in = false;
    for (const Row& c : cover) {
      bool match = true;
      for (int j = 0; j < u && match; ++j) {
        int bit = (r >> (u - 1 - j)) & 1;
        match = c[j] == 0 || (c[j] == 1) == (bit == 1);
      }
      in = in || match;
    }
    if (in != (((outputs >> r) & 1) == static_cast<uint64_t>(value))) return false;
  }
  return true;
}

// The same over a table of several words.
bool covers_exactly_wide(const std::vector<Row>& cover, int u, const std::vector<uint64_t>& outputs,
                         int value) {
  for (int r = 0; r < (1 << u); ++r) {
    bool in = false;
    for (const Row& c : cover) {
      bool match = true;
      for (int j = 0; j < u && match; ++j) {
        int bit = (r >> (u - 1 - j)) & 1;
        match = c[j] == 0 || (c[j] == 1) == (bit == 1);
      }
      in = in || match;
    }
    // Row r sits in word r / 64 at bit r % 64, so row 70 is bit 6 of word 1.
    if (in != (static_cast<int>((outputs[r / 64] >> (r % 64)) & 1) == value)) return false;
  }
  return true;
}

}  // namespace

TEST(SynthesisProperty, BothMinimisersOnRandomFunctions) {
  synthesis_reset();
  std::mt19937_64 rng(20240611);
  for (int trial = 0; trial < 600; ++trial) {
    int u = 1 + trial % 6;
    // Six inputs fill all 64 bits, and 1ULL << 64 would be undefined, hence the separate case. For
    // u = 3 the mask is 0xFF.
    uint64_t mask = u == 6 ? ~0ULL : (1ULL << (1 << u)) - 1;
    uint64_t outputs = rng() & mask;
    if (trial % 5 == 1) outputs &= rng();           // sparse
    if (trial % 5 == 2) outputs |= rng() & mask;    // dense
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(&outputs, u, &tt));
    for (int value : {1, 0}) {
      int64_t count = value ? tt.on_count : tt.off_count;
      // Constant functions are left out: an empty set has no minterms[0] for plain_espresso to
      // read, and its merge passes stop at one literal, so they would not reduce a full set to
      // TRUE.
      if (count == 0 || count == (1LL << u)) continue;
      std::vector<Row> minterms;
      // Ascending row numbers matter, because the input order decides the ties in both algorithms
      // and so the rows that are compared.
      for (int r = 0; r < (1 << u); ++r) {
        if (((outputs >> r) & 1) == static_cast<uint64_t>(value)) minterms.push_back(minterm_row(u, r));
      }
      for (int level : {kMinComplete, kMinEspresso}) {
        CubeTable* set = minterm_table(&tt, value, 0, kEspressoTableBytesMax);
        // The minimisers get the address of set, so the table read and freed afterwards is
        // whatever it points to then. u << (u - 1) is the number of row pairs that differ in one
        // input: 12 for u = 3.
        int64_t last = level == kMinComplete
                           ? minimise_complete(set->count - 1, u, &set)
                           : minimise_espresso(int64_t{u} << (u - 1), set->count - 1, u, u, &set);
        ASSERT_GE(last, 0);
        std::vector<Row> got = rows_of(set, last);
        cube_table_free(set);
        std::vector<Row> want = level == kMinComplete ? plain_complete(minterms) : plain_espresso(minterms);
        // Kept apart from the row comparison, so a failure tells a wrong function from a mere
        // difference in rows or order.
        EXPECT_TRUE(covers_exactly(got, u, outputs, value)) << "trial " << trial << " level " << level;
        EXPECT_EQ(want, got) << "trial " << trial << " u " << u << " value " << value << " level " << level;
      }
    }
    truth_table_release(&tt);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

TEST(SynthesisProperty, CompleteOnRandomTermLists) {
  synthesis_reset();
  std::mt19937 rng(77);
  for (int trial = 0; trial < 400; ++trial) {
    int u = 2 + trial % 6;
    int terms = 1 + static_cast<int>(rng() % 7);
    std::vector<Row> rows;
    for (int t = 0; t < terms; ++t) {
      Row r(u);
      // Unlike minterms, these terms can overlap, repeat, contain each other or have no literal at
      // all, which exercises absorption and the fallback to the input list.
      for (int j = 0; j < u; ++j) r[j] = static_cast<uint8_t>(std::vector<int>{0, 1, 3}[rng() % 3]);
      rows.push_back(r);
    }
    CubeTable* table = cube_table_new(terms, u, nullptr);
    for (int t = 0; t < terms; ++t) {
      for (int j = 0; j < u; ++j) cube_set_local(&table->rows[t], j, rows[t][j]);
    }
    int64_t last = minimise_complete(terms - 1, u, &table);
    ASSERT_GE(last, 0);
    EXPECT_EQ(plain_complete(rows), rows_of(table, last)) << "trial " << trial;
    cube_table_free(table);
  }
}

// Random trees through minimise() at every level: the written cover, in its polarity, is the
// tree's function on every row (sums of products, constants and contradictions included).
class MinimiseProperty : public SynthTest {};

namespace {

// Of ten picks three give a leaf, one NOT, two OR, three AND and one XOR; depth 0 forces a leaf,
// which bounds the tree. About one leaf in twelve is a constant. The caller owns the tree.
ExprNode* random_tree(std::mt19937& rng, int depth, const char* const* names, int vars) {
  int pick = static_cast<int>(rng() % 10);
  if (depth == 0 || pick < 3) {
    if (rng() % 12 == 0) return make_constant_leaf(rng() % 2 ? kLeafOne : kLeafZero, 0);
    return make_leaf(names[rng() % vars]);
  }
  if (pick == 3) return make_node(random_tree(rng, depth - 1, names, vars), nullptr, kExprNot);
  int32_t code = pick < 6 ? kExprOr : pick < 9 ? kExprAnd : kExprXor;
  // The left subtree is built in its own statement because C++ does not fix the order in which
  // arguments are evaluated. With both calls inside make_node, the same seed could give different
  // trees on different compilers.
  ExprNode* left = random_tree(rng, depth - 1, names, vars);
  return make_node(left, random_tree(rng, depth - 1, names, vars), code);
}

// Value of a cover on one row (fields per global column), in the cover's polarity.
int cover_value(const MinimiseResult& r, const std::vector<uint8_t>& fields) {
  const CubeTable* t = r.table;
  int on;
  if (t->constant == kConstantTrue) {
    on = 1;
  } else if (t->constant == kConstantFalse) {
    on = 0;
  } else {
    on = 0;
    for (int64_t row = 0; row <= r.last && !on; ++row) {
      // A row without literals would match every input. It is skipped, so a cover that is always
      // true has to say so through t->constant or the comparison fails.
      if (!t->present[row] || cube_literal_count(t->rows[row]) == 0) continue;
      bool match = true;
      for (int j = 0; j < t->columns && match; ++j) {
        int f = cube_get_local(t->rows[row], j);
        // Table columns are local; column_index leads to the global column that fields is indexed
        // by.
        if (f != kFieldAbsent) match = fields[t->column_index[j]] == f;
      }
      on = match ? 1 : 0;
    }
  }
  return r.polarity == kPolarityOn ? on : 1 - on;
}

}  // namespace

TEST_F(MinimiseProperty, EveryLevelKeepsTheFunctionOfRandomTrees) {
  static const char* const kNames[] = {"p", "q", "r", "s", "t"};
  bits({"p", "q", "r", "s", "t"});
  const int columns = column_count();
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 300; ++trial) {
    ExprNode* tree = random_tree(rng, 1 + trial % 5, kNames, 2 + trial % 4);
    for (int level : {kMinNone, kMinEspresso, kMinComplete}) {
      g_run.min_level = level;
      // minimise() gets a copy because the original is evaluated below and used again for the next
      // level. The test frees the original alone, so the pool check at the end also shows that the
      // copy was released.
      MinimiseResult r = minimise(copy_tree(tree));
      ASSERT_NE(nullptr, r.table);
      std::vector<uint8_t> fields(columns, 0);
      for (int row = 0; row < 32; ++row) {
        // Here bit j belongs to column j, lowest first, unlike minterm_row. The 32 rows cover all
        // values of the five names, and columns beyond them stay 0.
        for (int j = 0; j < 5; ++j) fields[j] = (row >> j) & 1 ? kFieldPlain : kFieldNegated;
        ASSERT_EQ(eval_tree(tree, fields.data(), columns), cover_value(r, fields))
            << tree_text(tree) << " level " << level << " row " << row;
      }
      cube_table_free(r.table);
    }
    free_tree(tree);
  }
  EXPECT_EQ(0, errors());
  EXPECT_EQ(0, pool_in_use());
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// The same row-for-row comparison on a few larger functions (7 and 8 inputs), where the merge
// passes run over several levels and the covering step has real choices to make.
TEST(SynthesisProperty, BothMinimisersOnLargerRandomFunctions) {
  synthesis_reset();
  std::mt19937_64 rng(99);
  for (int trial = 0; trial < 12; ++trial) {
    int u = 7 + trial % 2;
    int rows = 1 << u;
    std::vector<uint64_t> outputs(rows / 64);
    for (uint64_t& w : outputs) {
      w = rng();
      // Two more random words leave about one bit in eight set; the OR below sets about seven in
      // eight.
      if (trial % 3 == 1) w &= rng() & rng();  // sparse
      if (trial % 3 == 2) w |= rng() | rng();  // dense
    }
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(outputs.data(), u, &tt));
    for (int value : {1, 0}) {
      std::vector<Row> minterms;
      for (int r = 0; r < rows; ++r) {
        if (static_cast<int>((outputs[r / 64] >> (r % 64)) & 1) == value) minterms.push_back(minterm_row(u, r));
      }
      if (minterms.empty() || static_cast<int>(minterms.size()) == rows) continue;
      for (int level : {kMinComplete, kMinEspresso}) {
        CubeTable* set = minterm_table(&tt, value, 0, kEspressoTableBytesMax);
        int64_t last = level == kMinComplete
                           ? minimise_complete(set->count - 1, u, &set)
                           : minimise_espresso(int64_t{u} << (u - 1), set->count - 1, u, u, &set);
        ASSERT_GE(last, 0);
        std::vector<Row> got = rows_of(set, last);
        cube_table_free(set);
        std::vector<Row> want = level == kMinComplete ? plain_complete(minterms) : plain_espresso(minterms);
        EXPECT_EQ(want, got) << "trial " << trial << " u " << u << " value " << value << " level " << level;
      }
    }
    truth_table_release(&tt);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// Level 1 on wide ANDs and ORs of 10 to 14 inputs, whose sets have small covers: there the
// primes come from the cover instead of the walk over the bitmap, and the cover is row for row
// the one of the walk alone (whose order the plain rendering checks above).
TEST(SynthesisProperty, EspressoPrimesThroughACoverAreThoseOfTheWalk) {
  synthesis_reset();
  std::mt19937 rng(5150);
  for (int trial = 0; trial < 10; ++trial) {
    const int u = 10 + trial % 5;
    const int rows = 1 << u;
    // An AND / OR chain over every input, some negated, evaluated left to right.
    std::vector<int> negated(u), op(u);
    for (int j = 0; j < u; ++j) {
      negated[j] = static_cast<int>(rng() % 4 == 0);
      op[j] = static_cast<int>(rng() % 2);
    }
    std::vector<uint64_t> outputs(rows / 64, 0);
    // The chain has no operator precedence: a OR b AND c is evaluated as (a OR b) AND c. The first
    // input just starts the value.
    for (int r = 0; r < rows; ++r) {
      bool value = false;
      for (int j = 0; j < u; ++j) {
        bool lit = (((r >> (u - 1 - j)) & 1) != 0) != (negated[j] != 0);
        value = j == 0 ? lit : (op[j] ? (value || lit) : (value && lit));
      }
      if (value) outputs[r / 64] |= 1ULL << (r % 64);
    }
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(outputs.data(), u, &tt));
    for (int value : {1, 0}) {
      int64_t count = value ? tt.on_count : tt.off_count;
      if (count < 2 || count == rows) continue;
      std::vector<Row> covers[2];
      for (int walk_only : {0, 1}) {
        // The switch is global, so it is set before each run and put back after the pair.
        // covers[0] is the normal route and covers[1] the walk alone.
        g_synth.primes_by_walk_only = walk_only != 0;
        CubeTable* set = minterm_table(&tt, value, 0, kEspressoTableBytesMax);
        int64_t last = minimise_espresso(int64_t{u} << (u - 1), set->count - 1, u, u, &set);
        ASSERT_GE(last, 0);
        covers[walk_only] = rows_of(set, last);
        cube_table_free(set);
      }
      g_synth.primes_by_walk_only = false;
      // Enumerating one of the two covers is enough, since the next line requires the other to be
      // equal.
      EXPECT_TRUE(covers_exactly_wide(covers[0], u, outputs, value)) << "trial " << trial;
      EXPECT_EQ(covers[1], covers[0]) << "trial " << trial << " value " << value;
    }
    truth_table_release(&tt);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}

// The polarity choice of minimise_truth_table on random tables: whatever the order in which it
// minimises the two sets, the result is the one of minimising both, each through the level's
// minimiser and the reduction stage (the ON cover on p <= s of the reduced counts, else the OFF
// cover). Products and ORs of literals (one-term ON or OFF covers) are mixed in.
TEST(SynthesisProperty, PolarityChoiceIsThatOfBothCovers) {
  synthesis_reset();
  std::mt19937_64 rng(31337);
  for (int trial = 0; trial < 500; ++trial) {
    int u = 1 + trial % 7;
    int rows = 1 << u;
    uint64_t mask = rows >= 64 ? ~0ULL : (1ULL << rows) - 1;
    std::vector<uint64_t> outputs((rows + 63) / 64, 0);
    int kind = trial % 4;
    if (kind < 2) {
      for (uint64_t& w : outputs) w = rng();
    } else {
      // A product of some literals; kind 3 takes its complement (an OR of literals).
      uint64_t fixed_mask = rng() & ((1ULL << u) - 1);
      // Taking the bits from within the mask keeps the product satisfiable. With u = 3, mask 101
      // and bits 100, rows 4 and 6 are in. An empty mask gives a constant, which is skipped below.
      uint64_t fixed_bits = rng() & fixed_mask;
      for (int r = 0; r < rows; ++r) {
        bool in = (static_cast<uint64_t>(r) & fixed_mask) == fixed_bits;
        if (in != (kind == 3)) outputs[r / 64] |= 1ULL << (r % 64);
      }
    }
    // The random words fill all 64 bits, and for fewer than six inputs those past the last row
    // must be cleared.
    outputs[0] &= mask;
    TruthTable tt;
    ASSERT_EQ(1, truth_table_from_outputs(outputs.data(), u, &tt));
    if (tt.on_count == 0 || tt.off_count == 0) {
      truth_table_release(&tt);
      continue;
    }
    for (int level : {kMinComplete, kMinEspresso}) {
      std::vector<Row> covers[2];
      int64_t terms[2];
      for (int value : {1, 0}) {
        int64_t last = -1;
        CubeTable* set = minimise_one_set(&tt, value, level, &terms[value], &last);
        ASSERT_NE(nullptr, set);
        covers[value] = rows_of(set, last);
        cube_table_free(set);
      }
      // A tie goes to the ON cover, so the OFF cover needs strictly fewer terms to win.
      bool on_wins = terms[1] <= terms[0];
      MinimiseResult r;
      ASSERT_EQ(1, minimise_truth_table(&tt, level, true, &r));
      EXPECT_EQ(on_wins ? kPolarityOn : kPolarityOff, r.polarity)
          << "trial " << trial << " level " << level << " p " << terms[1] << " s " << terms[0];
      EXPECT_EQ(covers[on_wins ? 1 : 0], rows_of(r.table, r.last)) << "trial " << trial;
      cube_table_free(r.table);
    }
    truth_table_release(&tt);
  }
  EXPECT_EQ(0, g_synth.bytes_in_use);
}
