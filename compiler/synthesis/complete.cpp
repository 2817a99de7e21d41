// Level 2 (COMPLETE): recursive splitting on the most binate column, cofactors minimised on
// their own, and the merge of the two results.
//
// The merge keeps the pairwise order of the plain rule (every positive row P against every
// remaining negative row N in order): for each P, the remaining N rows that P contains are
// emitted in order up to the first N that contains P, which ends P. The N rows compatible with P
// are found through per-column bitsets over N (one AND per literal of P and 64 rows), so a row
// never costs a scan over rows that conflict with it.

#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

constexpr int kWordBits = 64;

inline uint64_t literals(const Cube& c) { return c.plain | c.negated; }

Cube* alloc_cubes(int64_t count) {
  return static_cast<Cube*>(
      synth_alloc(sizeof(Cube) * static_cast<size_t>(count > 0 ? count : 1), g_synth.complete_cap));
}

// Splitting column: the binate column with the most literals; the lowest on a tie; -1 when the
// cover is unate.
int splitting_column(const Cube* rows, int64_t count, int columns) {
  int64_t plain[kCubeColumnsMax] = {};
  int64_t negated[kCubeColumnsMax] = {};
  for (int64_t r = 0; r < count; ++r) {
    for (uint64_t m = rows[r].plain; m != 0; m &= m - 1) ++plain[__builtin_ctzll(m)];
    for (uint64_t m = rows[r].negated; m != 0; m &= m - 1) ++negated[__builtin_ctzll(m)];
  }
  int best = -1;
  int64_t best_sum = 0;
  for (int c = 0; c < columns; ++c) {
    if (plain[c] == 0 || negated[c] == 0) continue;
    if (best < 0 || plain[c] + negated[c] > best_sum) {
      best = c;
      best_sum = plain[c] + negated[c];
    }
  }
  return best;
}

// Unate cover: removes contained rows in place (pairs i < j; identical rows keep the first,
// a containing row removes the contained one). Answers the new count, order kept.
int64_t remove_contained(Cube* rows, int64_t count) {
  uint8_t* alive = static_cast<uint8_t*>(synth_alloc(count > 0 ? count : 1, g_synth.complete_cap));
  if (alive == nullptr) return kFatal;
  std::memset(alive, 1, count);
  for (int64_t i = 0; i < count; ++i) {
    if (!alive[i]) continue;
    uint64_t li = literals(rows[i]);
    for (int64_t j = i + 1; j < count; ++j) {
      if (!alive[j]) continue;
      if ((rows[i].plain & rows[j].negated) | (rows[i].negated & rows[j].plain)) continue;
      uint64_t lj = literals(rows[j]);
      if ((li & ~lj) == 0) {
        alive[j] = 0;  // identical, or row i contains row j
      } else if ((lj & ~li) == 0) {
        alive[i] = 0;  // row j contains row i
        break;
      }
    }
  }
  int64_t kept = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (alive[i]) rows[kept++] = rows[i];
  }
  synth_free(alive);
  return kept;
}

// Cofactor on column x: rows without `opposite` in x, with x cleared.
int64_t cofactor(const Cube* rows, int64_t count, uint64_t xbit, bool positive, Cube* out) {
  int64_t k = 0;
  for (int64_t r = 0; r < count; ++r) {
    const Cube& c = rows[r];
    if ((positive ? c.negated : c.plain) & xbit) continue;
    out[k].plain = c.plain & ~xbit;
    out[k].negated = c.negated & ~xbit;
    ++k;
  }
  return k;
}

// Merges the cofactor results P (positive) and N (negative) on column x into `out` (room for
// p + q rows). Answers the row count or kFatal.
int64_t merge_cofactors(const Cube* P, int64_t p, const Cube* N, int64_t q, int columns,
                        uint64_t xbit, Cube* out) {
  int64_t words = (q + kWordBits - 1) / kWordBits;
  if (words == 0) words = 1;
  size_t set_bytes = sizeof(uint64_t) * static_cast<size_t>(words);
  // not_negated[c]: N rows without a negated literal in c; not_plain[c] likewise; alive.
  uint64_t* bits = static_cast<uint64_t*>(
      synth_calloc(set_bytes * (2 * static_cast<size_t>(columns) + 1), g_synth.complete_cap));
  uint8_t* p_kept = static_cast<uint8_t*>(synth_alloc(p > 0 ? p : 1, g_synth.complete_cap));
  if (bits == nullptr || p_kept == nullptr) {
    synth_free(bits);
    synth_free(p_kept);
    return kFatal;
  }
  uint64_t* alive = bits + 2 * static_cast<int64_t>(columns) * words;
  auto not_negated = [&](int c) { return bits + static_cast<int64_t>(c) * words; };
  auto not_plain = [&](int c) { return bits + (static_cast<int64_t>(columns) + c) * words; };
  for (int64_t k = 0; k < q; ++k) {
    uint64_t bit = 1ULL << (k % kWordBits);
    int64_t w = k / kWordBits;
    alive[w] |= bit;
    for (int c = 0; c < columns; ++c) {
      uint64_t cb = 1ULL << c;
      if (!(N[k].negated & cb)) not_negated(c)[w] |= bit;
      if (!(N[k].plain & cb)) not_plain(c)[w] |= bit;
    }
  }
  int64_t emitted = 0;
  const uint64_t* filters[2 * kCubeColumnsMax];
  for (int64_t i = 0; i < p; ++i) {
    const Cube& P_i = P[i];
    uint64_t lp = literals(P_i);
    int nf = 0;
    for (uint64_t m = P_i.plain; m != 0; m &= m - 1) filters[nf++] = not_negated(__builtin_ctzll(m));
    for (uint64_t m = P_i.negated; m != 0; m &= m - 1) filters[nf++] = not_plain(__builtin_ctzll(m));
    bool dropped = false;
    for (int64_t w = 0; w < words && !dropped; ++w) {
      uint64_t acc = alive[w];
      for (int f = 0; f < nf && acc != 0; ++f) acc &= filters[f][w];
      while (acc != 0) {
        int64_t k = w * kWordBits + __builtin_ctzll(acc);
        acc &= acc - 1;
        uint64_t ln = literals(N[k]);
        if ((ln & ~lp) == 0) {  // N contains P (or equals it): P once without x, P ends
          out[emitted++] = P_i;
          if (ln == lp) alive[w] &= ~(1ULL << (k % kWordBits));
          dropped = true;
          break;
        }
        if ((lp & ~ln) == 0) {  // P contains N: N without x
          out[emitted++] = N[k];
          alive[w] &= ~(1ULL << (k % kWordBits));
        }
      }
    }
    p_kept[i] = dropped ? 0 : 1;
  }
  int64_t total = emitted;
  for (int64_t i = 0; i < p; ++i) {
    if (!p_kept[i]) continue;
    out[total] = P[i];
    out[total].plain |= xbit;
    ++total;
  }
  for (int64_t k = 0; k < q; ++k) {
    if (!((alive[k / kWordBits] >> (k % kWordBits)) & 1)) continue;
    out[total] = N[k];
    out[total].negated |= xbit;
    ++total;
  }
  synth_free(bits);
  synth_free(p_kept);
  return total;
}

// Minimises `rows` (count rows); *out receives a new array (caller frees). Answers its count or
// kFatal.
int64_t complete_recursive(const Cube* rows, int64_t count, int columns, Cube** out) {
  *out = nullptr;
  int x = splitting_column(rows, count, columns);
  if (x < 0) {
    Cube* copy = alloc_cubes(count);
    if (copy == nullptr) return kFatal;
    std::memcpy(copy, rows, sizeof(Cube) * static_cast<size_t>(count));
    int64_t kept = remove_contained(copy, count);
    if (kept < 0) {
      synth_free(copy);
      return kFatal;
    }
    *out = copy;
    return kept;
  }
  uint64_t xbit = 1ULL << x;
  Cube* cof = alloc_cubes(count);
  if (cof == nullptr) return kFatal;
  Cube* P = nullptr;
  Cube* N = nullptr;
  int64_t pc = cofactor(rows, count, xbit, true, cof);
  int64_t p = complete_recursive(cof, pc, columns, &P);
  int64_t q = kFatal;
  if (p >= 0) {
    int64_t nc = cofactor(rows, count, xbit, false, cof);
    q = complete_recursive(cof, nc, columns, &N);
  }
  synth_free(cof);
  if (p < 0 || q < 0) {
    synth_free(P);
    synth_free(N);
    return kFatal;
  }
  Cube* merged = alloc_cubes(p + q);
  int64_t m = merged != nullptr ? merge_cofactors(P, p, N, q, columns, xbit, merged) : kFatal;
  synth_free(P);
  synth_free(N);
  if (m < 0) {
    synth_free(merged);
    return kFatal;
  }
  if (m <= count) {
    *out = merged;
    return m;
  }
  // The merged cover is larger: the rows stay as they were.
  synth_free(merged);
  Cube* copy = alloc_cubes(count);
  if (copy == nullptr) return kFatal;
  std::memcpy(copy, rows, sizeof(Cube) * static_cast<size_t>(count));
  *out = copy;
  return count;
}

}  // namespace

int64_t minimise_complete(int64_t last, int n, CubeTable** table) {
  (void)n;
  CubeTable* t = *table;
  if (t == nullptr || t->constant != kNotConstant || last < 0) return last;
  if (last >= t->count) last = t->count - 1;
  Cube* rows = alloc_cubes(last + 1);
  if (rows == nullptr) {
    report_code(kE802, -1);
    return kFatal;
  }
  int64_t count = 0;
  for (int64_t r = 0; r <= last; ++r) {
    if (t->present[r]) rows[count++] = t->rows[r];
  }
  Cube* result = nullptr;
  int64_t m = count > 0 ? complete_recursive(rows, count, t->columns, &result) : 0;
  synth_free(rows);
  if (m < 0) {
    report_code(kE802, -1);
    return kFatal;
  }
  if (count == 0) {
    synth_free(result);
    return last;
  }
  CubeTable* replaced = cube_table_new(m, t->columns, t->column_index, g_synth.complete_cap);
  if (replaced == nullptr) {
    synth_free(result);
    report_code(kE802, -1);
    return kFatal;
  }
  std::memcpy(replaced->rows, result, sizeof(Cube) * static_cast<size_t>(m));
  synth_free(result);
  cube_table_free(t);
  *table = replaced;
  return m - 1;
}

}  // namespace lumo
