// Reduction stage after either minimiser: turns a cover into a prime and irredundant cover of the
// same function and keeps improving it while it gains (expand, irredundant, reduce, over and
// over). The function is the union of the cover's cubes; it is held as a bitmap over the 2^u
// points of the cover's columns, so that a cube's test against the OFF-set is a scan of the
// 64-bit words the cube touches. Point p gives local column j the value of bit j of p.
//
// Expand raises literals of a cube while it stays inside the ON-set, choosing first the
// literals that let it swallow other cubes; irredundant drops cubes whose every point is covered
// by others; reduce shrinks each cube to the smallest cube holding the points only it covers, so
// that the next expand can move it. Once no other cube can be taken in, expand raises the lowest
// column, or (on the start made of level 1's primes) the literal that leaves most others
// raisable, which heads for the prime with fewest literals. The best cover seen (fewer terms,
// then fewer literals) is the result; the stage answers the input unchanged unless it found a
// strictly better one. The loop also runs from further starts (other covers of the same
// function) and keeps the best.
//
// This file holds the steps; reduce.cpp the loop that runs them and its starts.

#include <cstring>

#include "synthesis/reduce_state.h"
#include "synthesis/synthesis.h"

namespace lumo::reduction {

namespace {

constexpr int kLowColumns = 6;  // columns whose bits select a point inside a word
const uint64_t kLowPatterns[kLowColumns] = {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL,
                                            0xF0F0F0F0F0F0F0F0ULL, 0xFF00FF00FF00FF00ULL,
                                            0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};

}  // namespace

void* reduce_alloc(size_t bytes) {
  return synth_calloc(bytes, g_synth.complete_cap);
}

// The in-word mask of a cube and its high part: the words it touches are (high_value | s) for
// every submask s of high_free.
struct CubeWords {
  uint64_t mask;
  uint64_t high_value;
  uint64_t high_free;
};

static CubeWords cube_words(const Reduction& r, const Cube& c) {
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
static bool touches_off(const Reduction& r, const Cube& c) {
  CubeWords cw = cube_words(r, c);
  uint64_t s = 0;
  do {
    if (~r.on[cw.high_value | s] & cw.mask) return true;
    s = (s - cw.high_free) & cw.high_free;
  } while (s != 0);
  return false;
}


static void add_counts(Reduction& r, const Cube& c, int delta) {
  for_each_point(r, c, [&](uint64_t p) { r.count[p] += static_cast<uint32_t>(delta); });
}

void recount(Reduction& r) {
  std::memset(r.count, 0, sizeof(uint32_t) * (size_t{1} << r.u));
  for (int64_t i = 0; i < r.n; ++i) {
    if (r.alive[i]) add_counts(r, r.cubes[i], 1);
  }
}

static inline bool contains(const Cube& big, const Cube& small) {
  return (big.plain & ~small.plain) == 0 && (big.negated & ~small.negated) == 0;
}

// Literals among `among` that c can each raise alone without touching the OFF-set (a literal
// that cannot be raised stays so as c grows).
static uint64_t raisable(const Reduction& r, const Cube& c, uint64_t among) {
  uint64_t result = 0;
  for (uint64_t m = literals(c) & among; m != 0; m &= m - 1) {
    uint64_t bit = m & (~m + 1);
    Cube wider = {c.plain & ~bit, c.negated & ~bit};
    if (!touches_off(r, wider)) result |= bit;
  }
  return result;
}

static uint64_t* index_slot(const Reduction& r, int slot) {
  return r.index + slot * r.index_words;
}

static void index_set(Reduction& r, int64_t i, const Cube& c, bool on) {
  uint64_t bit = 1ULL << (i & (kWordBits - 1));
  int64_t w = i >> kWordShift;
  auto apply = [&](int slot) {
    uint64_t& word = index_slot(r, slot)[w];
    word = on ? word | bit : word & ~bit;
  };
  for (uint64_t m = c.plain; m != 0; m &= m - 1) apply(2 * __builtin_ctzll(m));
  for (uint64_t m = c.negated; m != 0; m &= m - 1) apply(2 * __builtin_ctzll(m) + 1);
}

void index_build(Reduction& r) {
  r.index_words = (r.n + kWordBits - 1) / kWordBits;
  std::memset(r.index, 0, sizeof(uint64_t) * static_cast<size_t>(r.index_words * (2 * r.u + 1)));
  uint64_t* alive = index_slot(r, 2 * r.u);
  std::memset(r.held, 0, sizeof r.held);
  for (int64_t i = 0; i < r.n; ++i) {
    if (!r.alive[i]) continue;
    alive[i >> kWordShift] |= 1ULL << (i & (kWordBits - 1));
    index_set(r, i, r.cubes[i], true);
    for (uint64_t m = r.cubes[i].plain; m != 0; m &= m - 1) ++r.held[2 * __builtin_ctzll(m)];
    for (uint64_t m = r.cubes[i].negated; m != 0; m &= m - 1) ++r.held[2 * __builtin_ctzll(m) + 1];
  }
}

static void index_drop(Reduction& r, int64_t i) {
  r.alive[i] = 0;
  index_slot(r, 2 * r.u)[i >> kWordShift] &= ~(1ULL << (i & (kWordBits - 1)));
}

// Visits the live cubes other than `skip` that hold every literal of `need`, 64 cubes per step.
template <typename Visit>
static void for_each_holding(const Reduction& r, const Cube& need, int64_t skip, Visit visit) {
  // The literals held by fewest cubes first, so that most words end after a load or two.
  const uint64_t* slots[2 * kCubeColumnsMax + 1];
  int64_t held[2 * kCubeColumnsMax + 1];
  int k = 0;
  auto add = [&](int slot) {
    int at = k++;
    while (at > 0 && held[at - 1] > r.held[slot]) {
      slots[at] = slots[at - 1];
      held[at] = held[at - 1];
      --at;
    }
    slots[at] = index_slot(r, slot);
    held[at] = r.held[slot];
  };
  for (uint64_t m = need.plain; m != 0; m &= m - 1) add(2 * __builtin_ctzll(m));
  for (uint64_t m = need.negated; m != 0; m &= m - 1) add(2 * __builtin_ctzll(m) + 1);
  slots[k++] = index_slot(r, 2 * r.u);
  for (int64_t w = 0; w < r.index_words; ++w) {
    uint64_t acc = slots[0][w];
    for (int f = 1; f < k && acc != 0; ++f) acc &= slots[f][w];
    if (w == skip >> kWordShift) acc &= ~(1ULL << (skip & (kWordBits - 1)));
    for (; acc != 0; acc &= acc - 1) visit(w * kWordBits + __builtin_ctzll(acc));
  }
}

// Literals c must raise to take in o.
static inline uint64_t raise_for(const Cube& c, const Cube& o) {
  return literals(c) & ~((c.plain & o.plain) | (c.negated & o.negated));
}

// The column to raise next: the raisable one most candidates need raised; the lowest on a tie.
static int next_raise(const Reduction& r, const Cube& c, uint64_t feasible, const int64_t* candidates,
               int64_t k) {
  int score[kCubeColumnsMax] = {};
  for (int64_t a = 0; a < k; ++a) {
    for (uint64_t m = raise_for(c, r.cubes[candidates[a]]) & feasible; m != 0; m &= m - 1) {
      ++score[__builtin_ctzll(m)];
    }
  }
  int best = -1;
  for (uint64_t m = feasible; m != 0; m &= m - 1) {
    int j = __builtin_ctzll(m);
    if (best < 0 || score[j] > score[best]) best = j;
  }
  return best;
}

// The literal to raise toward the prime with fewest literals: the one after whose raising most
// of the others can still be raised (the lowest column on a tie).
static int widest_raise(const Reduction& r, const Cube& c, uint64_t feasible) {
  int best = -1;
  int best_left = -1;
  for (uint64_t m = feasible; m != 0; m &= m - 1) {
    uint64_t bit = m & (~m + 1);
    Cube wider = {c.plain & ~bit, c.negated & ~bit};
    int left = __builtin_popcountll(raisable(r, wider, feasible & ~bit));
    if (left > best_left) {
      best_left = left;
      best = __builtin_ctzll(bit);
    }
  }
  return best;
}

// Expands cube i to a prime, preferring the literals whose raising brings other cubes inside
// it; cubes it comes to contain are dropped (their number is the answer). `candidates` and
// `reach` are scratch for n indices. The literal index must be current.
int64_t expand_cube(Reduction& r, int64_t i, int64_t* candidates, int64_t* reach) {
  const Cube old = r.cubes[i];
  Cube c = old;
  uint64_t feasible = raisable(r, c, ~0ULL);
  if (feasible == 0) return 0;
  // Cubes that c could swallow: they hold every literal of c that cannot be raised.
  int64_t k = 0;
  Cube fixed = {c.plain & ~feasible, c.negated & ~feasible};
  for_each_holding(r, fixed, i, [&](int64_t d) { candidates[k++] = d; });
  // The cubes the prime will contain hold its literals, the fixed ones among them: they are
  // all in this first list.
  const int64_t reachable = k;
  std::memcpy(reach, candidates, sizeof(int64_t) * static_cast<size_t>(k));
  while (feasible != 0) {
    bool free_choice = k == 0 && (feasible & (feasible - 1)) != 0;
    int column = r.widest && free_choice ? widest_raise(r, c, feasible)
                                         : next_raise(r, c, feasible, candidates, k);
    uint64_t bit = 1ULL << column;
    c.plain &= ~bit;
    c.negated &= ~bit;
    feasible = raisable(r, c, feasible);
    // Keep the candidates that are still within reach.
    int64_t kept = 0;
    for (int64_t a = 0; a < k; ++a) {
      uint64_t raise = raise_for(c, r.cubes[candidates[a]]);
      if (raise != 0 && (raise & ~feasible) == 0) candidates[kept++] = candidates[a];
    }
    k = kept;
  }
  r.cubes[i] = c;
  index_set(r, i, {old.plain & ~c.plain, old.negated & ~c.negated}, false);
  int64_t swallowed = 0;
  for (int64_t a = 0; a < reachable; ++a) {
    int64_t d = reach[a];
    if (!r.alive[d] || !contains(c, r.cubes[d])) continue;
    index_drop(r, d);
    ++swallowed;
  }
  return swallowed;
}

static int64_t mixed_key(const Cube& c, int variant) {
  uint64_t h = (c.plain * 0x9E3779B97F4A7C15ULL) ^ (c.negated * 0xC2B2AE3D27D4EB4FULL) ^
               (static_cast<uint64_t>(variant) * 0x165667B19E3779F9ULL);
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ULL;
  h ^= h >> 32;
  return static_cast<int64_t>(h >> 1);
}

// Stable merge sort of positions by key.
static void sort_by_key(int64_t* items, int64_t n, const int64_t* key, int64_t* temp) {
  for (int64_t width = 1; width < n; width *= 2) {
    for (int64_t lo = 0; lo < n; lo += 2 * width) {
      int64_t mid = lo + width < n ? lo + width : n;
      int64_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      int64_t i = lo;
      int64_t j = mid;
      int64_t k = lo;
      while (i < mid && j < hi) temp[k++] = key[items[j]] < key[items[i]] ? items[j++] : items[i++];
      while (i < mid) temp[k++] = items[i++];
      while (j < hi) temp[k++] = items[j++];
    }
    std::memcpy(items, temp, sizeof(int64_t) * static_cast<size_t>(n));
  }
}

// The live cubes in the given order, into `order`; answers their number. `key` and `temp` are
// scratch for n entries.
static int64_t order_cubes(const Reduction& r, int variant, int64_t* order, int64_t* key, int64_t* temp) {
  int64_t frequency[2 * kCubeColumnsMax] = {};
  if (variant == kLoneFirst) {
    for (int64_t i = 0; i < r.n; ++i) {
      if (!r.alive[i]) continue;
      for (uint64_t m = r.cubes[i].plain; m != 0; m &= m - 1) ++frequency[2 * __builtin_ctzll(m)];
      for (uint64_t m = r.cubes[i].negated; m != 0; m &= m - 1) {
        ++frequency[2 * __builtin_ctzll(m) + 1];
      }
    }
  }
  int64_t k = 0;
  for (int64_t i = 0; i < r.n; ++i) {
    if (!r.alive[i]) continue;
    order[k++] = i;
    const Cube& c = r.cubes[i];
    int64_t lits = cube_literal_count(c);
    if (variant == kLargestFirst) key[i] = lits;
    if (variant == kSmallestFirst) key[i] = -lits;
    if (variant >= kMixedFirst) key[i] = mixed_key(c, variant);
    if (variant == kLoneFirst) {
      key[i] = 0;
      for (uint64_t m = c.plain; m != 0; m &= m - 1) key[i] += frequency[2 * __builtin_ctzll(m)];
      for (uint64_t m = c.negated; m != 0; m &= m - 1) {
        key[i] += frequency[2 * __builtin_ctzll(m) + 1];
      }
    }
  }
  sort_by_key(order, k, key, temp);
  return k;
}

// Expands every cube in the given order; `scratch` and `key` serve as scratch of expand_cube
// once the order stands.
void expand(Reduction& r, int variant, int64_t* order, int64_t* scratch, int64_t* key) {
  int64_t k = order_cubes(r, variant, order, key, scratch);
  index_build(r);
  for (int64_t a = 0; a < k; ++a) {
    if (r.alive[order[a]]) expand_cube(r, order[a], scratch, key);
  }
}

// True when every point of the cube is covered at least twice.
static bool redundant(const Reduction& r, const Cube& c) {
  bool result = true;
  for_each_point(r, c, [&](uint64_t p) { result = result && r.count[p] >= 2; });
  return result;
}

// Max-heap of positions keyed by key[position], the lower position first on a tie.
static bool heap_above(const int64_t* key, int64_t a, int64_t b) {
  return key[a] > key[b] || (key[a] == key[b] && a < b);
}

static void heap_push(int64_t* heap, int64_t* size, const int64_t* key, int64_t a) {
  int64_t i = (*size)++;
  heap[i] = a;
  while (i > 0 && heap_above(key, heap[i], heap[(i - 1) / 2])) {
    int64_t parent = (i - 1) / 2;
    int64_t t = heap[i];
    heap[i] = heap[parent];
    heap[parent] = t;
    i = parent;
  }
}

static int64_t heap_pop(int64_t* heap, int64_t* size, const int64_t* key) {
  int64_t top = heap[0];
  heap[0] = heap[--*size];
  for (int64_t i = 0;;) {
    int64_t l = 2 * i + 1;
    int64_t r = l + 1;
    int64_t m = i;
    if (l < *size && heap_above(key, heap[l], heap[m])) m = l;
    if (r < *size && heap_above(key, heap[r], heap[m])) m = r;
    if (m == i) break;
    int64_t t = heap[i];
    heap[i] = heap[m];
    heap[m] = t;
    i = m;
  }
  return top;
}

// Drops redundant cubes. The cubes that cover a point alone stay; among the others the points
// they still have to cover are given to the cube covering most of them, over and over (counts
// of remaining open points only fall, so a stale count is re-checked before it is taken), and
// the cubes never taken are dropped.
void irredundant(Reduction& r, int64_t* order, int64_t* open, int64_t* heap) {
  recount(r);
  int64_t k = 0;
  for (int64_t i = 0; i < r.n; ++i) {
    if (r.alive[i] && redundant(r, r.cubes[i])) order[k++] = i;
  }
  if (k == 0) return;
  // The counts of the redundant cubes are taken out: count[p] > 0 marks the points the kept
  // cubes cover, and a point with count 0 is open until a taken cube covers it.
  for (int64_t a = 0; a < k; ++a) add_counts(r, r.cubes[order[a]], -1);
  auto open_points = [&](const Cube& c) {
    int64_t n = 0;
    for_each_point(r, c, [&](uint64_t p) { n += r.count[p] == 0 ? 1 : 0; });
    return n;
  };
  for (int64_t a = 0; a < k; ++a) open[a] = open_points(r.cubes[order[a]]);
  int64_t size = 0;
  for (int64_t a = 0; a < k; ++a) {
    if (open[a] > 0) heap_push(heap, &size, open, a);
  }
  while (size > 0) {
    int64_t a = heap_pop(heap, &size, open);
    int64_t now = open_points(r.cubes[order[a]]);
    if (now < open[a]) {
      open[a] = now;
      if (now > 0) heap_push(heap, &size, open, a);
      continue;
    }
    add_counts(r, r.cubes[order[a]], 1);
    open[a] = -1;  // taken
  }
  for (int64_t a = 0; a < k; ++a) {
    if (open[a] != -1) r.alive[order[a]] = 0;
  }
  // A cube taken early may be covered by the ones taken after it: the taken cubes are checked
  // once more in their order and dropped when redundant.
  for (int64_t a = 0; a < k; ++a) {
    int64_t i = order[a];
    if (!r.alive[i] || !redundant(r, r.cubes[i])) continue;
    add_counts(r, r.cubes[i], -1);
    r.alive[i] = 0;
  }
}

// Shrinks every cube, in the given order, to the smallest cube holding the points only it covers
// (counts kept current); a cube without such a point is dropped.
void reduce(Reduction& r, int variant, int64_t* order, int64_t* key, int64_t* temp) {
  recount(r);
  int64_t k = order_cubes(r, variant, order, key, temp);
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

}  // namespace lumo::reduction
