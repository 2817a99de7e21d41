// Reduction stage after either minimiser: turns a cover into a prime and irredundant cover of the
// same function and keeps improving it while it gains (expand, irredundant, reduce, over and
// over). The function is the union of the cover's cubes; it is held as a bitmap over the 2^u
// points of the cover's columns, so that a cube's test against the OFF-set is a scan of the
// 64-bit words the cube touches. Point p gives local column j the value of bit j of p.
//
// Expand raises literals of a cube while it stays inside the ON-set, choosing first the
// literals that let it swallow other cubes; irredundant drops cubes whose every point is covered
// by others; reduce shrinks each cube to the smallest cube holding the points only it covers, so
// that the next expand can move it. The best cover seen (fewer terms, then fewer literals) is
// the result; the stage answers the input unchanged unless it found a strictly better one.

#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

constexpr int kWordShift = 6;
constexpr int kWordBits = 64;
constexpr int kLowColumns = 6;  // columns whose bits select a point inside a word
const uint64_t kLowPatterns[kLowColumns] = {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL,
                                            0xF0F0F0F0F0F0F0F0ULL, 0xFF00FF00FF00FF00ULL,
                                            0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};

inline uint64_t literals(const Cube& c) { return c.plain | c.negated; }

// Working state of one reduction.
struct Reduction {
  int u;
  int64_t words;
  uint64_t valid;      // valid bits of a word (all unless u < 6)
  uint64_t* on;        // ON-set bitmap
  uint32_t* count;     // cubes of the cover covering each point
  Cube* cubes;         // the cover being improved, in order
  uint8_t* alive;
  int64_t n;
};

void* reduce_alloc(size_t bytes) { return synth_calloc(bytes, g_synth.complete_cap); }

// The in-word mask of a cube and its high part: the words it touches are (high_value | s) for
// every submask s of high_free.
struct CubeWords {
  uint64_t mask;
  uint64_t high_value;
  uint64_t high_free;
};

CubeWords cube_words(const Reduction& r, const Cube& c) {
  CubeWords cw = {r.valid, 0, 0};
  for (int j = 0; j < kLowColumns && j < r.u; ++j) {
    uint64_t bit = 1ULL << j;
    if (c.plain & bit) cw.mask &= kLowPatterns[j];
    if (c.negated & bit) cw.mask &= ~kLowPatterns[j];
  }
  if (r.u > kLowColumns) {
    uint64_t high_all = (1ULL << (r.u - kLowColumns)) - 1;
    cw.high_value = (c.plain >> kLowColumns) & high_all;
    cw.high_free = ~(literals(c) >> kLowColumns) & high_all;
  }
  return cw;
}

// True when the cube holds a point of the OFF-set.
bool touches_off(const Reduction& r, const Cube& c) {
  CubeWords cw = cube_words(r, c);
  uint64_t s = 0;
  do {
    if (~r.on[cw.high_value | s] & cw.mask) return true;
    s = (s - cw.high_free) & cw.high_free;
  } while (s != 0);
  return false;
}

// Visits every point of a cube.
template <typename Visit>
void for_each_point(const Reduction& r, const Cube& c, Visit visit) {
  uint64_t all = r.u >= kWordBits ? ~0ULL : (1ULL << r.u) - 1;
  uint64_t free_bits = ~literals(c) & all;
  uint64_t s = 0;
  do {
    visit(c.plain | s);
    s = (s - free_bits) & free_bits;
  } while (s != 0);
}

void add_counts(Reduction& r, const Cube& c, int delta) {
  for_each_point(r, c, [&](uint64_t p) { r.count[p] += static_cast<uint32_t>(delta); });
}

void recount(Reduction& r) {
  std::memset(r.count, 0, sizeof(uint32_t) * (size_t{1} << r.u));
  for (int64_t i = 0; i < r.n; ++i) {
    if (r.alive[i]) add_counts(r, r.cubes[i], 1);
  }
}

inline bool contains(const Cube& big, const Cube& small) {
  return (big.plain & ~small.plain) == 0 && (big.negated & ~small.negated) == 0;
}

// Literals of c that can each be raised alone without touching the OFF-set.
uint64_t raisable(const Reduction& r, const Cube& c) {
  uint64_t result = 0;
  for (uint64_t m = literals(c); m != 0; m &= m - 1) {
    uint64_t bit = m & (~m + 1);
    Cube wider = {c.plain & ~bit, c.negated & ~bit};
    if (!touches_off(r, wider)) result |= bit;
  }
  return result;
}

// Expands cube i to a prime, preferring the literals whose raising brings other cubes inside
// it; cubes it comes to contain are dropped. `candidates` is scratch for n indices.
void expand_cube(Reduction& r, int64_t i, int64_t* candidates) {
  Cube c = r.cubes[i];
  uint64_t feasible = raisable(r, c);
  if (feasible == 0) return;
  // Cubes that c could swallow: every literal c would have to raise is raisable alone.
  int64_t k = 0;
  for (int64_t d = 0; d < r.n; ++d) {
    if (d == i || !r.alive[d]) continue;
    const Cube& o = r.cubes[d];
    uint64_t keep = (c.plain & o.plain) | (c.negated & o.negated);
    uint64_t raise = literals(c) & ~keep;
    if ((raise & ~feasible) == 0) candidates[k++] = d;
  }
  while (feasible != 0) {
    int score[kCubeColumnsMax] = {};
    int best = -1;
    for (int64_t a = 0; a < k; ++a) {
      const Cube& o = r.cubes[candidates[a]];
      uint64_t keep = (c.plain & o.plain) | (c.negated & o.negated);
      uint64_t raise = literals(c) & ~keep;
      for (uint64_t m = raise & feasible; m != 0; m &= m - 1) ++score[__builtin_ctzll(m)];
    }
    for (uint64_t m = feasible; m != 0; m &= m - 1) {
      int j = __builtin_ctzll(m);
      if (best < 0 || score[j] > score[best]) best = j;
    }
    uint64_t bit = 1ULL << best;
    c.plain &= ~bit;
    c.negated &= ~bit;
    feasible = raisable(r, c) & literals(c);
    // Keep the candidates that are still within reach.
    int64_t kept = 0;
    for (int64_t a = 0; a < k; ++a) {
      const Cube& o = r.cubes[candidates[a]];
      uint64_t keep = (c.plain & o.plain) | (c.negated & o.negated);
      uint64_t raise = literals(c) & ~keep;
      if (raise != 0 && (raise & ~feasible) == 0) candidates[kept++] = candidates[a];
    }
    k = kept;
  }
  r.cubes[i] = c;
  for (int64_t d = 0; d < r.n; ++d) {
    if (d != i && r.alive[d] && contains(c, r.cubes[d])) r.alive[d] = 0;
  }
}

// Expands every cube, the largest first (they are the likeliest to swallow others).
void expand(Reduction& r, int64_t* order, int64_t* scratch) {
  int64_t k = 0;
  for (int lits = 0; lits <= r.u; ++lits) {
    for (int64_t i = 0; i < r.n; ++i) {
      if (r.alive[i] && cube_literal_count(r.cubes[i]) == lits) order[k++] = i;
    }
  }
  for (int64_t a = 0; a < k; ++a) {
    if (r.alive[order[a]]) expand_cube(r, order[a], scratch);
  }
}

// True when every point of the cube is covered at least twice.
bool redundant(const Reduction& r, const Cube& c) {
  bool result = true;
  for_each_point(r, c, [&](uint64_t p) { result = result && r.count[p] >= 2; });
  return result;
}

// Drops redundant cubes. The cubes that cover a point alone stay; among the others the points
// they still have to cover are given to the cube covering most of them, over and over (counts
// of remaining open points only fall, so a stale count is re-checked before it is taken), and
// the cubes never taken are dropped.
void irredundant(Reduction& r, int64_t* order, int64_t* open) {
  recount(r);
  int64_t k = 0;
  for (int64_t i = 0; i < r.n; ++i) {
    if (r.alive[i] && redundant(r, r.cubes[i])) order[k++] = i;
  }
  if (k == 0) return;
  // need[p]: 1 while point p is covered by none of the kept cubes. Counts of the redundant
  // cubes are taken out, so count[p] > 0 marks the points the kept cubes cover.
  for (int64_t a = 0; a < k; ++a) add_counts(r, r.cubes[order[a]], -1);
  auto open_points = [&](const Cube& c) {
    int64_t n = 0;
    for_each_point(r, c, [&](uint64_t p) { n += r.count[p] == 0 ? 1 : 0; });
    return n;
  };
  for (int64_t a = 0; a < k; ++a) open[a] = open_points(r.cubes[order[a]]);
  for (;;) {
    int64_t best = -1;
    for (int64_t a = 0; a < k; ++a) {
      if (open[a] > 0 && (best < 0 || open[a] > open[best])) best = a;
    }
    if (best < 0) break;
    int64_t now = open_points(r.cubes[order[best]]);
    if (now < open[best]) {
      open[best] = now;
      continue;
    }
    add_counts(r, r.cubes[order[best]], 1);
    open[best] = -1;  // taken
  }
  for (int64_t a = 0; a < k; ++a) {
    if (open[a] != -1) r.alive[order[a]] = 0;
  }
}

// Shrinks every cube to the smallest cube holding the points only it covers (counts kept
// current); a cube without such a point is dropped. The largest cubes go first.
void reduce(Reduction& r, int64_t* order) {
  recount(r);
  int64_t k = 0;
  for (int lits = 0; lits <= r.u; ++lits) {
    for (int64_t i = 0; i < r.n; ++i) {
      if (r.alive[i] && cube_literal_count(r.cubes[i]) == lits) order[k++] = i;
    }
  }
  uint64_t all = r.u >= kWordBits ? ~0ULL : (1ULL << r.u) - 1;
  for (int64_t a = 0; a < k; ++a) {
    int64_t i = order[a];
    const Cube c = r.cubes[i];
    uint64_t ones = all;
    uint64_t zeros = all;
    bool any = false;
    for_each_point(r, c, [&](uint64_t p) {
      if (r.count[p] != 1) return;
      any = true;
      ones &= p;
      zeros &= ~p;
    });
    if (!any) {
      add_counts(r, c, -1);
      r.alive[i] = 0;
      continue;
    }
    Cube smaller = {ones, zeros};
    add_counts(r, c, -1);
    add_counts(r, smaller, 1);
    r.cubes[i] = smaller;
  }
}

struct Cost {
  int64_t terms;
  int64_t literals;
};

Cost cost_of(const Reduction& r) {
  Cost cost = {0, 0};
  for (int64_t i = 0; i < r.n; ++i) {
    if (!r.alive[i]) continue;
    ++cost.terms;
    cost.literals += cube_literal_count(r.cubes[i]);
  }
  return cost;
}

bool better(const Cost& a, const Cost& b) {
  return a.terms < b.terms || (a.terms == b.terms && a.literals < b.literals);
}

// Copies the live cubes of r, in order, to `out`; answers their number.
int64_t take_cover(const Reduction& r, Cube* out) {
  int64_t k = 0;
  for (int64_t i = 0; i < r.n; ++i) {
    if (r.alive[i]) out[k++] = r.cubes[i];
  }
  return k;
}

void release(Reduction& r, int64_t* order, int64_t* scratch, Cube* best) {
  synth_free(r.on);
  synth_free(r.count);
  synth_free(r.cubes);
  synth_free(r.alive);
  synth_free(order);
  synth_free(scratch);
  synth_free(best);
}

// Rounds of reduce, expand and irredundant while they gain.
constexpr int kRoundsMax = 64;

}  // namespace

int64_t reduce_cover(int64_t last, CubeTable** table) {
  CubeTable* t = *table;
  if (t == nullptr || t->constant != kNotConstant || last < 0) return last;
  if (last >= t->count) last = t->count - 1;
  int u = t->columns;
  if (u > kReduceInputsMax) return last;  // kept as the first stage wrote it
  Reduction r{};
  r.u = u;
  r.words = u > kWordShift ? int64_t{1} << (u - kWordShift) : 1;
  r.valid = u >= kWordShift ? ~0ULL : (1ULL << (1 << u)) - 1;
  int64_t rows = 0;
  for (int64_t i = 0; i <= last; ++i) rows += t->present[i] ? 1 : 0;
  if (rows == 0) return last;
  size_t points = size_t{1} << u;
  r.on = static_cast<uint64_t*>(reduce_alloc(sizeof(uint64_t) * static_cast<size_t>(r.words)));
  r.count = static_cast<uint32_t*>(reduce_alloc(sizeof(uint32_t) * points));
  r.cubes = static_cast<Cube*>(reduce_alloc(sizeof(Cube) * static_cast<size_t>(rows)));
  r.alive = static_cast<uint8_t*>(reduce_alloc(static_cast<size_t>(rows)));
  auto* order = static_cast<int64_t*>(reduce_alloc(sizeof(int64_t) * static_cast<size_t>(rows)));
  auto* scratch = static_cast<int64_t*>(reduce_alloc(sizeof(int64_t) * static_cast<size_t>(rows)));
  Cube* best = static_cast<Cube*>(reduce_alloc(sizeof(Cube) * static_cast<size_t>(rows)));
  if (r.on == nullptr || r.count == nullptr || r.cubes == nullptr || r.alive == nullptr ||
      order == nullptr || scratch == nullptr || best == nullptr) {
    release(r, order, scratch, best);
    report_code(kE802, -1);
    return kFatal;
  }
  for (int64_t i = 0; i <= last; ++i) {
    if (!t->present[i]) continue;
    r.cubes[r.n] = t->rows[i];
    r.alive[r.n++] = 1;
  }
  for (int64_t i = 0; i < r.n; ++i) {
    for_each_point(r, r.cubes[i], [&](uint64_t p) {
      r.on[p >> kWordShift] |= 1ULL << (p & (kWordBits - 1));
    });
  }
  const Cost start = cost_of(r);
  expand(r, order, scratch);
  irredundant(r, order, scratch);
  Cost best_cost = cost_of(r);
  int64_t best_n = take_cover(r, best);
  for (int round = 0; round < kRoundsMax; ++round) {
    reduce(r, order);
    expand(r, order, scratch);
    irredundant(r, order, scratch);
    Cost now = cost_of(r);
    if (!better(now, best_cost)) break;
    best_cost = now;
    best_n = take_cover(r, best);
  }
  if (!better(best_cost, start)) {
    release(r, order, scratch, best);
    return last;
  }
  CubeTable* result = cube_table_new(best_n, t->columns, t->column_index, g_synth.complete_cap);
  if (result == nullptr) {
    release(r, order, scratch, best);
    report_code(kE802, -1);
    return kFatal;
  }
  std::memcpy(result->rows, best, sizeof(Cube) * static_cast<size_t>(best_n));
  release(r, order, scratch, best);
  cube_table_free(t);
  *table = result;
  return best_n - 1;
}

}  // namespace lumo
