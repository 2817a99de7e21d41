// Truth tables, cube tables and the two minimisers: turns the tree of one equation into a
// two-level cover (a sum of product terms) in the polarity with the smaller cover.
//
// Field values of a cube column: 0 variable absent, 1 plain, 3 negated. A cube table keeps only
// the columns its function reads ("used" columns, ascending global column order, local column j
// standing for global column column_index[j]); field reads by global column answer 0 for any
// column the table does not keep. Orders and tie-breaks ("lowest column") are those of the
// global columns, which the local order preserves.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/limits.h"

namespace lumo {

struct ExprNode;

// Field values.
constexpr int kFieldAbsent = 0;
constexpr int kFieldPlain = 1;
constexpr int kFieldNegated = 3;
// Answers of cube_field for column 0 of a constant row.
constexpr int kFieldConstTrue = 7;
constexpr int kFieldConstFalse = 5;

// Output polarity of a cover: its rows are the signal's ON-set or its OFF-set.
enum Polarity : int { kPolarityOn = 1, kPolarityOff = 3 };

// One product term over at most kCubeColumnsMax local columns: bit j of `plain` is a plain
// literal in local column j, bit j of `negated` a negated one (never both).
struct Cube {
  uint64_t plain;
  uint64_t negated;
};

// Marker of a one-row constant table.
enum CubeConstant : int { kNotConstant = 0, kConstantTrue = 1, kConstantFalse = 2 };

struct CubeTable {
  int columns;                        // local columns
  int column_index[kCubeColumnsMax];  // global column of each local column, ascending
  int64_t count;                      // rows in use: the last index is count - 1
  int64_t capacity;                   // rows allocated
  Cube* rows;
  uint8_t* present;  // 0 marks a removed row
  int constant;      // CubeConstant: row 0 is the TRUE / FALSE marker
};

// A truth table of one equation: either the product terms read straight from a sum-of-products
// tree, or the output of every row of the full table (row r gives the used columns the binary
// digits of r, the first used column the most significant one).
struct TruthTable {
  bool sum_of_products;               // `terms` holds the tree's product terms
  CubeTable* terms;                   // SOP path; null otherwise
  uint64_t* outputs;                  // full path: bit r = output of row r
  int inputs;                         // u
  int columns;                        // n, the global column count
  int column_index[kCubeColumnsMax];  // used columns, ascending
  int64_t rows;                       // SOP: rows of `terms`; full: 2^u
  int64_t on_count;
  int64_t off_count;
  int constant;  // CubeConstant the SOP path already decided (TRUE / FALSE)
};

// Result of minimise: the cover, the index of its last row, the polarity (also kept in the
// synthesis state, see synthesis.h).
struct MinimiseResult {
  CubeTable* table;  // null when minimisation failed (E802 reported)
  int64_t last;
  int polarity;
};

// ---- cube tables --------------------------------------------------------------------------------
// A zero-filled table of `rows` rows (all present) over `columns` local columns, the local
// columns mapped to `column_index` (may be null: identity). Null when the allocation fails or
// exceeds `byte_cap` (the caller reports E802).
CubeTable* cube_table_new(int64_t rows, int columns, const int* column_index,
                          long long byte_cap = kCompleteTableBytesMax);
void cube_table_free(CubeTable* table);
// The one-row TRUE or FALSE marker table. Null when the allocation fails.
CubeTable* cube_table_constant(bool value_true);
// Field of a row at a global column (0, 1, 3), or kFieldConstTrue / kFieldConstFalse for column 0
// of a constant table's row 0.
int cube_field(const CubeTable* table, int64_t row, int global_column);
bool cube_row_present(const CubeTable* table, int64_t row);
// Present rows with at least one literal (row 0 of a constant table counts as none): the
// number of product terms the equation writer will print.
int64_t cube_term_count(const CubeTable* table, int64_t last);
// Sets a field by local column (1 plain, 3 negated, 0 absent).
void cube_set_local(Cube* cube, int local_column, int field);
int cube_get_local(const Cube& cube, int local_column);
int cube_literal_count(const Cube& cube);

// ---- truth tables -------------------------------------------------------------------------------
// Builds the table of `tree` over the u used columns (`used[c]` != 0 marks column c, n columns).
// The SOP path is taken when minimisation is off or the level is 0 or 2 and the tree passes
// is_sum_of_products. Returns 1, or kFatal with E802 reported. The tree is left in place.
int build_truth_table(ExprNode* tree, const int32_t* used, int u, int n, TruthTable* out);
void truth_table_release(TruthTable* table);
// A full table from given outputs (the benchmark reads truth tables from files): 2^u rows over
// local columns 0..u-1; the bits are copied. Returns 1 or kFatal (no report).
int truth_table_from_outputs(const uint64_t* outputs, int u, TruthTable* out);
// The minterm rows of the full table whose output equals `value`, in row order, as a cube table
// with `extra_rows` spare rows of capacity. Null when the allocation fails or exceeds `byte_cap`.
CubeTable* minterm_table(const TruthTable* table, int value, int64_t extra_rows,
                         long long byte_cap);

// ---- minimisers --------------------------------------------------------------------------------
// Minimises the tree of one equation (frees the tree in every case) at the run's level
// (g_run.min_level) and the minimisation switch (synthesis.h). E161 beyond the model's input
// limit gives the FALSE marker. Sets the polarity. table null: E802 reported.
MinimiseResult minimise(ExprNode* tree);
// Steps after building: the polarity choice and the minimiser of `level` (0 none, 1 ESPRESSO,
// 2 COMPLETE) on an already built table, which stays owned by the caller. Returns 1 or kFatal.
int minimise_truth_table(const TruthTable* table, int level, bool minimisation_on,
                         MinimiseResult* out);
// Level 2: unate recursive splitting on the most binate column; the merged cover replaces the
// table only when it has no more rows. Returns the new last index, or kFatal (E802 reported).
// `n` is the global column count (informational; the table carries its columns).
int64_t minimise_complete(int64_t last, int n, CubeTable** table);
// Level 1: merge passes of implicants, then the covering step. `capacity` is the number of
// further rows the first merge pass may need (u * 2^(u-1)); working tables beyond
// kEspressoTableBytesMax give E802. Returns the new last index, or kFatal (E802 reported).
int64_t minimise_espresso(int64_t capacity, int64_t last, int u, int n, CubeTable** table);
// Second starts of the reduction stage: the other level's cover of the same function.
enum SecondStart : int {
  kNoSecondStart,
  kPrimeStart,  // every prime and the covering step of level 1 (after level 2)
  kSplitStart,  // the recursive splitting of level 2 (after level 1)
};

// Reduction stage after either minimiser (levels 1 and 2): turns the cover rows 0..last into a
// prime and irredundant cover of the same function (the union of the rows) and keeps improving
// it while it gains. It improves further starts as well and keeps the best result: the
// `second_start` cover of the same function, and for functions of few points their minterms;
// none once a result is the one minimum cover (every cube an essential prime). It never adds a
// term or a literal: the table is replaced only by a cover with fewer terms, or as many terms
// and fewer literals. Covers over more than kReduceInputsMax columns are kept. Returns the new
// last index, or kFatal (E802 reported).
int64_t reduce_cover(int64_t last, CubeTable** table, int second_start);
// One set of a full truth table (`value` 1: ON-set, 0: OFF-set) minimised at `level` (1 or 2):
// the level's minimiser, then the reduction stage. Answers the cover (owned by the caller), its
// term count in *terms and its last index in *last; null with E802 reported.
CubeTable* minimise_one_set(const TruthTable* table, int value, int level, int64_t* terms,
                            int64_t* last);
// Every prime implicant of the function of cover rows 0..count-1 (local columns), by recursive
// splitting; *out receives them (synth_free). Answers their number, -1 when more than `limit`
// cubes would be needed (nothing reported, *out null), or kFatal when memory is short.
int64_t primes_of_cover(const Cube* cover, int64_t count, int64_t limit, Cube** out);
// The input limit of the run's model (kInputLimitLegacy or kInputLimitOther).
int input_limit_of_model(int effective_model);

}  // namespace lumo
