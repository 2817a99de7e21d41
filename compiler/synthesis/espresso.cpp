// Level 1 (ESPRESSO): merge passes of implicants, then the covering step.
//
// A merged row covers exactly the minterms of the set that lie in its cube, so the coverage
// columns are not stored: the covering step enumerates each prime's minterms once into an index
// (minterm -> rows, row -> minterms). Partners of a row in a merge pass are found by looking up
// the row with one literal flipped in a hash of the pass's rows, in row order, which is the order
// of the pairwise scan.

#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

inline uint64_t literals(const Cube& c) { return c.plain | c.negated; }
inline bool same_cube(const Cube& a, const Cube& b) {
  return a.plain == b.plain && a.negated == b.negated;
}

void* espresso_alloc(size_t bytes) { return synth_alloc(bytes, g_synth.espresso_cap); }
void* espresso_calloc(size_t bytes) { return synth_calloc(bytes, g_synth.espresso_cap); }

// Open-addressing set of row indices keyed by their cubes. A slot holds the upper half of the
// cube's hash beside the row index + 1 (0: empty), so that a probe reads a row only when the
// hashes agree. Row numbers stay below 2^31 (the working rows are bounded by
// kEspressoTableBytesMax, a minterm set by 2^kTruthTableInputsMax rows).
struct CubeHash {
  uint64_t* slots;
  uint64_t mask;
  const Cube* rows;
};

constexpr uint64_t kSlotIndexBits = 0xFFFFFFFFULL;

uint64_t hash_cube(const Cube& c) {
  uint64_t h = c.plain * 0x9E3779B97F4A7C15ULL ^ (c.negated + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  return h ^ (h >> 29);
}

bool hash_init(CubeHash* h, int64_t entries, const Cube* rows) {
  uint64_t size = 16;
  while (size < static_cast<uint64_t>(entries) * 2) size <<= 1;
  h->slots = static_cast<uint64_t*>(espresso_calloc(sizeof(uint64_t) * size));
  h->mask = size - 1;
  h->rows = rows;
  return h->slots != nullptr;
}

void hash_free(CubeHash* h) {
  synth_free(h->slots);
  h->slots = nullptr;
}

// Index of the row equal to `c`, or -1.
int64_t hash_find(const CubeHash* h, const Cube& c) {
  uint64_t key = hash_cube(c);
  uint64_t tag = key & ~kSlotIndexBits;
  for (uint64_t i = key & h->mask;; i = (i + 1) & h->mask) {
    uint64_t v = h->slots[i];
    if (v == 0) return -1;
    int64_t row = static_cast<int64_t>(v & kSlotIndexBits) - 1;
    if ((v & ~kSlotIndexBits) == tag && same_cube(h->rows[row], c)) return row;
  }
}

// Inserts row `index` unless an equal row is there; true when inserted.
bool hash_insert(CubeHash* h, int64_t index) {
  const Cube& c = h->rows[index];
  uint64_t key = hash_cube(c);
  uint64_t tag = key & ~kSlotIndexBits;
  for (uint64_t i = key & h->mask;; i = (i + 1) & h->mask) {
    uint64_t v = h->slots[i];
    if (v == 0) {
      h->slots[i] = tag | static_cast<uint64_t>(index + 1);
      return true;
    }
    int64_t row = static_cast<int64_t>(v & kSlotIndexBits) - 1;
    if ((v & ~kSlotIndexBits) == tag && same_cube(h->rows[row], c)) return false;
  }
}

// Working rows of the merge passes.
struct Rows {
  Cube* cube;
  uint8_t* merged;  // merged or noted as a partner in the current pass
  int64_t count;
  int64_t capacity;
};

bool rows_reserve(Rows* r, int64_t capacity) {
  if (capacity <= r->capacity) return true;
  Cube* cube = static_cast<Cube*>(espresso_alloc(sizeof(Cube) * static_cast<size_t>(capacity)));
  uint8_t* merged = static_cast<uint8_t*>(espresso_calloc(static_cast<size_t>(capacity)));
  if (cube == nullptr || merged == nullptr) {
    synth_free(cube);
    synth_free(merged);
    return false;
  }
  if (r->count > 0) {
    std::memcpy(cube, r->cube, sizeof(Cube) * static_cast<size_t>(r->count));
    std::memcpy(merged, r->merged, static_cast<size_t>(r->count));
  }
  synth_free(r->cube);
  synth_free(r->merged);
  r->cube = cube;
  r->merged = merged;
  r->capacity = capacity;
  return true;
}

void rows_free(Rows* r) {
  synth_free(r->cube);
  synth_free(r->merged);
  r->cube = nullptr;
  r->merged = nullptr;
}

enum PassResult { kPassDone, kPassTrue, kPassNoMemory };

// One merge pass over rows [begin, end): appends the merged rows, removes the rows that merged.
// *produced gets the number of rows appended (they follow the kept rows of the range after the
// compaction, starting at *next_begin).
PassResult merge_pass(Rows* r, int64_t begin, int64_t end, int64_t* produced,
                      int64_t* next_begin) {
  int64_t range = end - begin;
  int lits = cube_literal_count(r->cube[begin]);
  for (int64_t i = begin; i < end; ++i) {
    int l = cube_literal_count(r->cube[i]);
    if (l > lits) lits = l;
  }
  // Every row has at most `lits` partners and each merge is found from its first row.
  int64_t bound = range * lits / 2 + 1;
  if (!rows_reserve(r, end + bound)) return kPassNoMemory;
  CubeHash in_range;
  CubeHash appended;
  if (!hash_init(&in_range, range, r->cube)) return kPassNoMemory;
  if (!hash_init(&appended, bound, r->cube)) {
    hash_free(&in_range);
    return kPassNoMemory;
  }
  for (int64_t i = begin; i < end; ++i) {
    hash_insert(&in_range, i);
    r->merged[i] = 0;
  }
  int64_t count = end;
  PassResult result = kPassDone;
  for (int64_t b = begin; b < end && result == kPassDone; ++b) {
    // Partners in row order: the row with one literal flipped, found later in the range.
    int64_t partner[kCubeColumnsMax];
    int column[kCubeColumnsMax];
    int found = 0;
    const Cube cb = r->cube[b];
    for (uint64_t m = literals(cb); m != 0; m &= m - 1) {
      uint64_t bit = m & (~m + 1);
      Cube flipped = {cb.plain ^ bit, cb.negated ^ bit};
      int64_t k = hash_find(&in_range, flipped);
      if (k <= b) continue;
      int pos = found++;
      while (pos > 0 && partner[pos - 1] > k) {
        partner[pos] = partner[pos - 1];
        column[pos] = column[pos - 1];
        --pos;
      }
      partner[pos] = k;
      column[pos] = __builtin_ctzll(bit);
    }
    for (int f = 0; f < found; ++f) {
      uint64_t bit = 1ULL << column[f];
      Cube merged = {cb.plain & ~bit, cb.negated & ~bit};
      r->merged[b] = 1;
      r->merged[partner[f]] = 1;
      if (literals(merged) == 0) {
        result = kPassTrue;
        break;
      }
      r->cube[count] = merged;
      r->merged[count] = 0;
      if (hash_insert(&appended, count)) ++count;
    }
  }
  hash_free(&in_range);
  hash_free(&appended);
  if (result != kPassDone) return result;
  // Compact: the range keeps its primes, the appended rows follow them.
  int64_t k = begin;
  for (int64_t i = begin; i < end; ++i) {
    if (!r->merged[i]) r->cube[k++] = r->cube[i];
  }
  *next_begin = k;
  for (int64_t i = end; i < count; ++i) r->cube[k++] = r->cube[i];
  *produced = count - end;
  r->count = k;
  for (int64_t i = 0; i < r->count; ++i) r->merged[i] = 0;
  return kPassDone;
}

// Segment tree over rows answering the leftmost row with the largest count.
struct MaxTree {
  int64_t* value;  // node values; leaves at [size, 2 size)
  int64_t size;
};

bool max_tree_init(MaxTree* t, const int64_t* counts, int64_t n) {
  t->size = 1;
  while (t->size < n) t->size <<= 1;
  t->value = static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * 2 * t->size));
  if (t->value == nullptr) return false;
  for (int64_t i = 0; i < t->size; ++i) t->value[t->size + i] = i < n ? counts[i] : -1;
  for (int64_t i = t->size - 1; i >= 1; --i) {
    int64_t a = t->value[2 * i];
    int64_t b = t->value[2 * i + 1];
    t->value[i] = a >= b ? a : b;
  }
  return true;
}

void max_tree_set(MaxTree* t, int64_t row, int64_t v) {
  int64_t i = t->size + row;
  t->value[i] = v;
  for (i >>= 1; i >= 1; i >>= 1) {
    int64_t a = t->value[2 * i];
    int64_t b = t->value[2 * i + 1];
    t->value[i] = a >= b ? a : b;
  }
}

// Leftmost row holding the maximum.
int64_t max_tree_first(const MaxTree* t) {
  int64_t i = 1;
  while (i < t->size) i = t->value[2 * i] >= t->value[2 * i + 1] ? 2 * i : 2 * i + 1;
  return i - t->size;
}

// Minterm and row numbers in the covering index. Both stay far below 2^31: a minterm set has at
// most 2^kTruthTableInputsMax rows, and the working rows are bounded by kEspressoTableBytesMax.
using CoverIndex = int32_t;

// Covering step over the primes `rows[0..count)`; the minterms are the rows of `set`.
// chosen[i] = 1 for the rows of the cover. Answers 1 or kFatal.
int choose_cover(const Cube* rows, int64_t count, const Cube* set, int64_t set_count,
                 uint8_t* chosen) {
  int status = kFatal;
  uint64_t fixed_dc = ~literals(set[0]);  // columns absent in every minterm row
  CubeHash minterms;
  int64_t* row_start = nullptr;
  CoverIndex* row_minterms = nullptr;
  int64_t* cover_count = nullptr;
  int64_t* col_start = nullptr;
  CoverIndex* col_rows = nullptr;
  int64_t* remaining = nullptr;
  uint8_t* covered = nullptr;
  MaxTree tree = {nullptr, 0};
  int64_t total = 0;
  if (!hash_init(&minterms, set_count, set)) return kFatal;
  for (int64_t m = 0; m < set_count; ++m) hash_insert(&minterms, m);
  row_start = static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * (count + 1)));
  cover_count = static_cast<int64_t*>(espresso_calloc(sizeof(int64_t) * (set_count + 1)));
  if (row_start == nullptr || cover_count == nullptr) goto done;
  // Row -> minterms: every completion of the prime's free columns that is a minterm row.
  for (int pass = 0; pass < 2; ++pass) {
    int64_t k = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (pass == 0) row_start[i] = k;
      uint64_t free_cols = ~literals(rows[i]) & ~fixed_dc;
      uint64_t sub = 0;
      do {
        Cube c = {rows[i].plain | sub, rows[i].negated | (free_cols & ~sub)};
        int64_t m = hash_find(&minterms, c);
        if (m >= 0) {
          if (pass == 1) {
            row_minterms[k] = static_cast<CoverIndex>(m);
          } else {
            ++cover_count[m];
          }
          ++k;
        }
        sub = (sub - free_cols) & free_cols;
      } while (sub != 0);
    }
    if (pass == 0) {
      row_start[count] = k;
      total = k;
      row_minterms = static_cast<CoverIndex*>(espresso_alloc(sizeof(CoverIndex) * (total + 1)));
      if (row_minterms == nullptr) goto done;
    }
  }
  // Minterm -> rows.
  col_start = static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * (set_count + 1)));
  col_rows = static_cast<CoverIndex*>(espresso_alloc(sizeof(CoverIndex) * (total + 1)));
  remaining = static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * (count + 1)));
  covered = static_cast<uint8_t*>(espresso_calloc(set_count + 1));
  if (col_start == nullptr || col_rows == nullptr || remaining == nullptr || covered == nullptr) {
    goto done;
  }
  col_start[0] = 0;
  for (int64_t m = 0; m < set_count; ++m) col_start[m + 1] = col_start[m] + cover_count[m];
  for (int64_t m = 0; m < set_count; ++m) cover_count[m] = col_start[m];
  for (int64_t i = 0; i < count; ++i) {
    for (int64_t k = row_start[i]; k < row_start[i + 1]; ++k) {
      col_rows[cover_count[row_minterms[k]]++] = static_cast<CoverIndex>(i);
    }
  }
  // Essential rows: the only row covering a minterm.
  for (int64_t m = 0; m < set_count; ++m) {
    if (col_start[m + 1] - col_start[m] == 1) chosen[col_rows[col_start[m]]] = 1;
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!chosen[i]) continue;
    for (int64_t k = row_start[i]; k < row_start[i + 1]; ++k) covered[row_minterms[k]] = 1;
  }
  for (int64_t i = 0; i < count; ++i) {
    remaining[i] = -1;
    if (chosen[i]) continue;
    int64_t open = 0;
    for (int64_t k = row_start[i]; k < row_start[i + 1]; ++k) open += covered[row_minterms[k]] ? 0 : 1;
    remaining[i] = open > 0 ? open : -1;  // a row without an open minterm is removed
  }
  if (!max_tree_init(&tree, remaining, count)) goto done;
  // Greedy: the row covering most open minterms, the first on a tie.
  while (tree.value[1] >= 1) {
    int64_t best = max_tree_first(&tree);
    chosen[best] = 1;
    max_tree_set(&tree, best, -1);
    remaining[best] = -1;
    for (int64_t k = row_start[best]; k < row_start[best + 1]; ++k) {
      int64_t m = row_minterms[k];
      if (covered[m]) continue;
      covered[m] = 1;
      for (int64_t c = col_start[m]; c < col_start[m + 1]; ++c) {
        int64_t other = col_rows[c];
        if (remaining[other] < 1) continue;
        --remaining[other];
        if (remaining[other] == 0) remaining[other] = -1;
        max_tree_set(&tree, other, remaining[other]);
      }
    }
  }
  status = 1;
done:
  hash_free(&minterms);
  synth_free(row_start);
  synth_free(row_minterms);
  synth_free(cover_count);
  synth_free(col_start);
  synth_free(col_rows);
  synth_free(remaining);
  synth_free(covered);
  synth_free(tree.value);
  return status;
}

// Drops a row when an equal row follows it (the last occurrence stays). Answers the new count.
int64_t drop_repeated(Cube* rows, int64_t count) {
  CubeHash seen;
  if (!hash_init(&seen, count, rows)) return kFatal;
  uint8_t* keep = static_cast<uint8_t*>(espresso_alloc(count > 0 ? count : 1));
  if (keep == nullptr) {
    hash_free(&seen);
    return kFatal;
  }
  for (int64_t i = count - 1; i >= 0; --i) keep[i] = hash_insert(&seen, i) ? 1 : 0;
  int64_t k = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (keep[i]) rows[k++] = rows[i];
  }
  synth_free(keep);
  hash_free(&seen);
  return k;
}

int64_t fail_no_memory() {
  report_code(kE802, -1);
  return kFatal;
}

}  // namespace

int64_t minimise_espresso(int64_t capacity, int64_t last, int u, int n, CubeTable** table) {
  (void)capacity;
  (void)n;
  CubeTable* t = *table;
  if (t == nullptr || t->constant != kNotConstant || last <= 0) return last;
  if (last >= t->count) last = t->count - 1;
  // The minterm rows: the set the coverage refers to.
  int64_t set_count = 0;
  Cube* set = static_cast<Cube*>(espresso_alloc(sizeof(Cube) * static_cast<size_t>(last + 1)));
  if (set == nullptr) return fail_no_memory();
  for (int64_t r = 0; r <= last; ++r) {
    if (t->present[r]) set[set_count++] = t->rows[r];
  }
  Rows rows = {nullptr, nullptr, 0, 0};
  if (!rows_reserve(&rows, set_count > 0 ? set_count : 1)) {
    synth_free(set);
    return fail_no_memory();
  }
  std::memcpy(rows.cube, set, sizeof(Cube) * static_cast<size_t>(set_count));
  rows.count = set_count;
  bool constant_true = false;
  if (u >= 2 && set_count > 1) {
    int64_t begin = 0;
    int64_t end = rows.count;
    for (int target = u - 1; target >= 1; --target) {
      int64_t produced = 0;
      int64_t next_begin = 0;
      PassResult pass = merge_pass(&rows, begin, end, &produced, &next_begin);
      if (pass == kPassNoMemory) {
        rows_free(&rows);
        synth_free(set);
        return fail_no_memory();
      }
      if (pass == kPassTrue) {
        constant_true = true;
        break;
      }
      if (produced == 0) break;
      begin = next_begin;
      end = rows.count;
    }
  }
  if (constant_true) {
    rows_free(&rows);
    synth_free(set);
    CubeTable* marker = cube_table_constant(true);
    if (marker == nullptr) return fail_no_memory();
    cube_table_free(t);
    *table = marker;
    return 0;
  }
  int64_t count = rows.count;
  if (count > 1) {
    uint8_t* chosen = static_cast<uint8_t*>(espresso_calloc(static_cast<size_t>(count)));
    if (chosen == nullptr || choose_cover(rows.cube, count, set, set_count, chosen) != 1) {
      synth_free(chosen);
      rows_free(&rows);
      synth_free(set);
      return fail_no_memory();
    }
    int64_t k = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (chosen[i]) rows.cube[k++] = rows.cube[i];
    }
    synth_free(chosen);
    count = drop_repeated(rows.cube, k);
    if (count < 0) {
      rows_free(&rows);
      synth_free(set);
      return fail_no_memory();
    }
  }
  synth_free(set);
  CubeTable* result = cube_table_new(count, t->columns, t->column_index, g_synth.espresso_cap);
  if (result == nullptr) {
    rows_free(&rows);
    return fail_no_memory();
  }
  std::memcpy(result->rows, rows.cube, sizeof(Cube) * static_cast<size_t>(count));
  rows_free(&rows);
  cube_table_free(t);
  *table = result;
  return count - 1;
}

}  // namespace lumo
