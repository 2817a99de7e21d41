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

inline uint64_t literals(const Cube& c) {
  return c.plain | c.negated;
}

// Working state of one reduction.
struct Reduction {
  int u;
  int64_t words;
  uint64_t valid;   // valid bits of a word (all unless u < 6)
  uint64_t* on;     // ON-set bitmap
  uint32_t* count;  // cubes of the cover covering each point
  Cube* cubes;      // the cover being improved, in order
  uint8_t* alive;
  int64_t n;
  // Expand's choice once no other cube can be taken in: false raises the lowest column, true the
  // literal that leaves most literals raisable (toward the prime with fewest literals).
  bool widest;
  // Literal index of the cubes for expand: bitsets over the cubes, one per literal (slot 2j:
  // plain in column j, 2j + 1: negated) and one of the live cubes (slot 2u).
  uint64_t* index;
  int64_t index_words;
  int64_t held[2 * kCubeColumnsMax + 1];  // cubes holding each literal when the index was built
};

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

// Literals among `among` that c can each raise alone without touching the OFF-set (a literal
// that cannot be raised stays so as c grows).
uint64_t raisable(const Reduction& r, const Cube& c, uint64_t among) {
  uint64_t result = 0;
  for (uint64_t m = literals(c) & among; m != 0; m &= m - 1) {
    uint64_t bit = m & (~m + 1);
    Cube wider = {c.plain & ~bit, c.negated & ~bit};
    if (!touches_off(r, wider)) result |= bit;
  }
  return result;
}

uint64_t* index_slot(const Reduction& r, int slot) {
  return r.index + slot * r.index_words;
}

void index_set(Reduction& r, int64_t i, const Cube& c, bool on) {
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

void index_drop(Reduction& r, int64_t i) {
  r.alive[i] = 0;
  index_slot(r, 2 * r.u)[i >> kWordShift] &= ~(1ULL << (i & (kWordBits - 1)));
}

// Visits the live cubes other than `skip` that hold every literal of `need`, 64 cubes per step.
template <typename Visit>
void for_each_holding(const Reduction& r, const Cube& need, int64_t skip, Visit visit) {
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
inline uint64_t raise_for(const Cube& c, const Cube& o) {
  return literals(c) & ~((c.plain & o.plain) | (c.negated & o.negated));
}

// The column to raise next: the raisable one most candidates need raised; the lowest on a tie.
int next_raise(const Reduction& r, const Cube& c, uint64_t feasible, const int64_t* candidates,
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
int widest_raise(const Reduction& r, const Cube& c, uint64_t feasible) {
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

// Orders of the cubes for expand and reduce; when one stops gaining, the next one gets a turn.
enum CubeOrder : int {
  kLargestFirst,   // fewest literals first
  kSmallestFirst,  // most literals first
  kLoneFirst,      // lowest weight first: literals that few other cubes share
  kMixedFirst,     // three fixed mixes of the cubes, each keyed by a hash of the cube
  kMixedSecond,
  kMixedThird,
  kCubeOrders
};

int64_t mixed_key(const Cube& c, int variant) {
  uint64_t h = (c.plain * 0x9E3779B97F4A7C15ULL) ^ (c.negated * 0xC2B2AE3D27D4EB4FULL) ^
               (static_cast<uint64_t>(variant) * 0x165667B19E3779F9ULL);
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ULL;
  h ^= h >> 32;
  return static_cast<int64_t>(h >> 1);
}

// Stable merge sort of positions by key.
void sort_by_key(int64_t* items, int64_t n, const int64_t* key, int64_t* temp) {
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
int64_t order_cubes(const Reduction& r, int variant, int64_t* order, int64_t* key, int64_t* temp) {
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
bool redundant(const Reduction& r, const Cube& c) {
  bool result = true;
  for_each_point(r, c, [&](uint64_t p) { result = result && r.count[p] >= 2; });
  return result;
}

// Max-heap of positions keyed by key[position], the lower position first on a tie.
bool heap_above(const int64_t* key, int64_t a, int64_t b) {
  return key[a] > key[b] || (key[a] == key[b] && a < b);
}

void heap_push(int64_t* heap, int64_t* size, const int64_t* key, int64_t a) {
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

int64_t heap_pop(int64_t* heap, int64_t* size, const int64_t* key) {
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

void compact(Reduction& r) {
  int64_t k = 0;
  for (int64_t i = 0; i < r.n; ++i) {
    if (!r.alive[i]) continue;
    r.cubes[k] = r.cubes[i];
    r.alive[k++] = 1;
  }
  r.n = k;
}

// Buffers of one reduction beside the cover: index lists for the passes, a second cover for the
// reduced cubes of last_gasp, and the best cover seen. Every list holds twice the input rows, as
// last_gasp appends at most one prime per cube.
struct Workspace {
  int64_t* order;
  int64_t* heap;
  int64_t* scratch;
  Reduction gasp;
  Cube* best;
  int64_t best_n;
  Cost best_cost;
};

// Tries to replace two or more cubes by one: every cube is reduced against all the others (each
// on its own), each reduced cube is expanded to a prime taking in other reduced cubes, and those
// primes join the cover before irredundant chooses again. True when a prime was added.
bool last_gasp(Reduction& r, Workspace& w) {
  compact(r);
  recount(r);
  Reduction& g = w.gasp;
  g.n = 0;
  uint64_t all = r.u >= kWordBits ? ~0ULL : (1ULL << r.u) - 1;
  for (int64_t i = 0; i < r.n; ++i) {
    uint64_t ones = all;
    uint64_t zeros = all;
    bool any = false;
    for_each_point(r, r.cubes[i], [&](uint64_t p) {
      if (r.count[p] != 1) return;
      any = true;
      ones &= p;
      zeros &= ~p;
    });
    if (!any) continue;
    g.cubes[g.n] = {ones, zeros};
    g.alive[g.n++] = 1;
  }
  bool added = false;
  index_build(g);
  for (int64_t a = 0; a < g.n; ++a) {
    if (!g.alive[a] || expand_cube(g, a, w.scratch, w.heap) == 0) continue;
    r.cubes[r.n] = g.cubes[a];
    r.alive[r.n++] = 1;
    added = true;
  }
  if (added) irredundant(r, w.order, w.scratch, w.heap);
  return added;
}

void keep_if_better(const Reduction& r, Workspace& w) {
  Cost now = cost_of(r);
  if (w.best_n > 0 && !better(now, w.best_cost)) return;
  w.best_cost = now;
  w.best_n = take_cover(r, w.best);
}

// Functions of at most this many points get a further start from their minterms.
constexpr int64_t kMintermStartPointsMax = 8192;

// Rounds of reduce, expand and irredundant at most (each must gain).
constexpr int kRoundsMax = 64;

// Rounds of reduce, expand and irredundant while they gain; when a round gains nothing,
// last_gasp gets one try to move on, then the next order of the cubes, from the best cover.
void improve(Reduction& r, Workspace& w) {
  expand(r, kLargestFirst, w.order, w.scratch, w.heap);
  irredundant(r, w.order, w.scratch, w.heap);
  keep_if_better(r, w);
  int variant = kLargestFirst;
  int idle = 0;  // orders in a row that gained nothing
  for (int round = 0; round < kRoundsMax; ++round) {
    reduce(r, variant, w.order, w.heap, w.scratch);
    expand(r, variant, w.order, w.scratch, w.heap);
    irredundant(r, w.order, w.scratch, w.heap);
    Cost before = w.best_cost;
    keep_if_better(r, w);
    if (better(w.best_cost, before)) {
      idle = 0;
      continue;
    }
    if (last_gasp(r, w)) {
      keep_if_better(r, w);
      if (better(w.best_cost, before)) {
        idle = 0;
        continue;
      }
    }
    if (++idle >= kCubeOrders) break;
    // The next order starts again from the best cover.
    variant = (variant + 1) % kCubeOrders;
    r.n = w.best_n;
    std::memcpy(r.cubes, w.best, sizeof(Cube) * static_cast<size_t>(w.best_n));
    std::memset(r.alive, 1, static_cast<size_t>(w.best_n));
  }
}

// Bytes of a literal index for twice `rows` cubes.
size_t index_bytes(int u, int64_t rows) {
  return sizeof(uint64_t) * static_cast<size_t>((2 * rows + kWordBits - 1) / kWordBits) *
         static_cast<size_t>(2 * u + 1);
}

bool workspace_new(Workspace* w, const Reduction& r, int64_t rows) {
  size_t list = static_cast<size_t>(2 * rows);
  w->order = static_cast<int64_t*>(reduce_alloc(sizeof(int64_t) * list));
  w->scratch = static_cast<int64_t*>(reduce_alloc(sizeof(int64_t) * list));
  w->heap = static_cast<int64_t*>(reduce_alloc(sizeof(int64_t) * list));
  w->best = static_cast<Cube*>(reduce_alloc(sizeof(Cube) * list));
  w->gasp = r;
  w->gasp.count = nullptr;
  w->gasp.cubes = static_cast<Cube*>(reduce_alloc(sizeof(Cube) * list));
  w->gasp.alive = static_cast<uint8_t*>(reduce_alloc(list));
  w->gasp.index = static_cast<uint64_t*>(reduce_alloc(index_bytes(r.u, rows)));
  w->best_n = 0;
  return w->order != nullptr && w->scratch != nullptr && w->heap != nullptr && w->best != nullptr &&
         w->gasp.cubes != nullptr && w->gasp.alive != nullptr && w->gasp.index != nullptr;
}

void release(Reduction& r, Workspace& w) {
  synth_free(r.on);
  synth_free(r.count);
  synth_free(r.cubes);
  synth_free(r.alive);
  synth_free(w.order);
  synth_free(w.scratch);
  synth_free(w.heap);
  synth_free(w.best);
  synth_free(w.gasp.cubes);
  synth_free(w.gasp.alive);
  synth_free(w.gasp.index);
  synth_free(r.index);
}

// The reduction's cover and function from the table's rows; false when memory is short.
bool reduction_new(Reduction* r, const CubeTable* t, int64_t last, int64_t rows) {
  r->u = t->columns;
  r->words = r->u > kWordShift ? int64_t{1} << (r->u - kWordShift) : 1;
  r->valid = r->u >= kWordShift ? ~0ULL : (1ULL << (1 << r->u)) - 1;
  size_t list = static_cast<size_t>(2 * rows);
  r->on = static_cast<uint64_t*>(reduce_alloc(sizeof(uint64_t) * static_cast<size_t>(r->words)));
  r->count = static_cast<uint32_t*>(reduce_alloc(sizeof(uint32_t) * (size_t{1} << r->u)));
  r->cubes = static_cast<Cube*>(reduce_alloc(sizeof(Cube) * list));
  r->alive = static_cast<uint8_t*>(reduce_alloc(list));
  r->index = static_cast<uint64_t*>(reduce_alloc(index_bytes(r->u, rows)));
  if (r->on == nullptr || r->count == nullptr || r->cubes == nullptr || r->alive == nullptr ||
      r->index == nullptr) {
    return false;
  }
  for (int64_t i = 0; i <= last; ++i) {
    if (!t->present[i]) continue;
    r->cubes[r->n] = t->rows[i];
    r->alive[r->n++] = 1;
  }
  for (int64_t i = 0; i < r->n; ++i) {
    for_each_point(*r, r->cubes[i],
                   [&](uint64_t p) { r->on[p >> kWordShift] |= 1ULL << (p & (kWordBits - 1)); });
  }
  return true;
}

// Cost of rows 0..last of a table.
Cost table_cost(const CubeTable* t, int64_t last) {
  Cost cost = {0, 0};
  for (int64_t i = 0; i <= last && i < t->count; ++i) {
    if (!t->present[i]) continue;
    ++cost.terms;
    cost.literals += cube_literal_count(t->rows[i]);
  }
  return cost;
}

// True when every cube of the best cover is an essential prime, the only prime through one of
// its points: then that cover is the one minimum cover of the function. A point p lies in one
// prime only when the cube from p over every direction that stays in the ON-set is an
// implicant, and then it is that prime.
bool all_essential(Reduction& r, const Workspace& w) {
  r.n = w.best_n;
  std::memcpy(r.cubes, w.best, sizeof(Cube) * static_cast<size_t>(w.best_n));
  std::memset(r.alive, 1, static_cast<size_t>(w.best_n));
  recount(r);
  uint64_t all = r.u >= kWordBits ? ~0ULL : (1ULL << r.u) - 1;
  auto in_on = [&](uint64_t p) { return (r.on[p >> kWordShift] >> (p & (kWordBits - 1))) & 1; };
  for (int64_t i = 0; i < r.n; ++i) {
    const uint64_t free_bits = ~literals(r.cubes[i]) & all;
    bool essential = false;
    for_each_point(r, r.cubes[i], [&](uint64_t p) {
      if (essential || r.count[p] != 1) return;
      uint64_t directions = 0;
      for (int b = 0; b < r.u; ++b) directions |= in_on(p ^ (1ULL << b)) << b;
      essential = directions == free_bits;
    });
    if (!essential) return false;
  }
  return true;
}

// Improves rows 0..last of t, expanding with the given choice (Reduction::widest). *out receives
// a new table with the best cover found when it beats `bar`, else null; *minimum is set when that
// cover is the one minimum cover (every cube an essential prime). Answers 1, or kFatal (E802
// reported).
int improve_table(const CubeTable* t, int64_t last, bool widest, Cost bar, CubeTable** out,
                  bool* minimum) {
  *out = nullptr;
  *minimum = false;
  int64_t rows = 0;
  for (int64_t i = 0; i <= last; ++i) rows += t->present[i] ? 1 : 0;
  if (rows == 0) return 1;
  Reduction r{};
  r.widest = widest;  // before the workspace copies r for last_gasp
  Workspace w{};
  if (!reduction_new(&r, t, last, rows) || !workspace_new(&w, r, rows)) {
    release(r, w);
    report_code(kE802, -1);
    return kFatal;
  }
  improve(r, w);
  int status = 1;
  *minimum = all_essential(r, w);
  if (better(w.best_cost, bar)) {
    *out = cube_table_new(w.best_n, t->columns, t->column_index, g_synth.complete_cap);
    if (*out == nullptr) {
      report_code(kE802, -1);
      status = kFatal;
    } else {
      std::memcpy((*out)->rows, w.best, sizeof(Cube) * static_cast<size_t>(w.best_n));
    }
  }
  release(r, w);
  return status;
}

// The points of the function as minterm rows (a start of its own, and the input of the prime
// start). Null when memory is short or there are more than `points_max` points.
CubeTable* minterm_cover(const CubeTable* t, int64_t last, int64_t points_max) {
  int u = t->columns;
  uint64_t all = u >= kWordBits ? ~0ULL : (1ULL << u) - 1;
  size_t words = u > kWordShift ? size_t{1} << (u - kWordShift) : 1;
  auto* on = static_cast<uint64_t*>(reduce_alloc(sizeof(uint64_t) * words));
  if (on == nullptr) return nullptr;
  Reduction probe{};
  probe.u = u;
  int64_t points = 0;
  for (int64_t i = 0; i <= last; ++i) {
    if (!t->present[i]) continue;
    for_each_point(probe, t->rows[i], [&](uint64_t p) {
      uint64_t bit = 1ULL << (p & (kWordBits - 1));
      if (!(on[p >> kWordShift] & bit)) ++points;
      on[p >> kWordShift] |= bit;
    });
  }
  CubeTable* set = points <= points_max
                       ? cube_table_new(points, u, t->column_index, g_synth.espresso_cap)
                       : nullptr;
  if (set != nullptr) {
    int64_t k = 0;
    for (uint64_t p = 0; p <= all && k < points; ++p) {
      if (on[p >> kWordShift] >> (p & (kWordBits - 1)) & 1) set->rows[k++] = {p, ~p & all};
    }
  }
  synth_free(on);
  return set;
}

// The prime start: the minterms through the merge passes and the covering step of level 1
// (every prime, then a cover chosen among them). Null with E802.
CubeTable* prime_cover(const CubeTable* t, int64_t last) {
  CubeTable* set = minterm_cover(t, last, int64_t{1} << t->columns);
  if (set == nullptr) return nullptr;
  int64_t cover_last = minimise_espresso(0, set->count - 1, t->columns, t->columns, &set);
  if (cover_last < 0) {
    cube_table_free(set);
    return nullptr;
  }
  set->count = cover_last + 1;
  return set;
}

// The splitting start: the minterms through level 2's recursive splitting. Null with E802.
CubeTable* split_cover(const CubeTable* t, int64_t last) {
  CubeTable* set = minterm_cover(t, last, int64_t{1} << t->columns);
  if (set == nullptr) return nullptr;
  int64_t cover_last = minimise_complete(set->count - 1, t->columns, &set);
  if (cover_last < 0) {
    cube_table_free(set);
    return nullptr;
  }
  set->count = cover_last + 1;
  return set;
}

// Improves one more start (consumed) against the best result so far. 1 or kFatal.
int try_start(CubeTable* start, bool widest, Cost first, CubeTable** result, bool* minimum) {
  Cost bar = *result != nullptr ? table_cost(*result, (*result)->count - 1) : first;
  CubeTable* better_one = nullptr;
  int status = improve_table(start, start->count - 1, widest, bar, &better_one, minimum);
  cube_table_free(start);
  if (status == 1 && better_one != nullptr) {
    cube_table_free(*result);
    *result = better_one;
  }
  return status;
}

}  // namespace

int64_t reduce_cover(int64_t last, CubeTable** table, int second_start) {
  CubeTable* t = *table;
  if (t == nullptr || t->constant != kNotConstant || last < 0) return last;
  if (last >= t->count) last = t->count - 1;
  if (t->columns > kReduceInputsMax) return last;  // kept as the first stage wrote it
  const Cost first = table_cost(t, last);
  CubeTable* result = nullptr;
  bool minimum = false;
  // The cover chosen among every prime (level 1's) is improved with the widest expansion, the
  // other starts with the plain one: the two choices lead to different local minima, and on
  // random functions of 10 and more inputs that pairing gave the smallest covers.
  const bool input_of_primes = second_start == kSplitStart;
  if (improve_table(t, last, input_of_primes, first, &result, &minimum) != 1) return kFatal;
  // Further starts while the best cover may not be the minimum: each start ends in another
  // local minimum of the loop.
  if (second_start != kNoSecondStart && !minimum && t->columns >= 2) {
    CubeTable* other = second_start == kPrimeStart ? prime_cover(t, last) : split_cover(t, last);
    bool widest = second_start == kPrimeStart;
    if (other == nullptr || try_start(other, widest, first, &result, &minimum) != 1) {
      if (other == nullptr) report_code(kE802, -1);
      cube_table_free(result);
      return kFatal;
    }
  }
  if (!minimum) {
    CubeTable* minterms = minterm_cover(t, last, kMintermStartPointsMax);
    if (minterms != nullptr && try_start(minterms, false, first, &result, &minimum) != 1) {
      cube_table_free(result);
      return kFatal;
    }
  }
  if (result == nullptr) return last;
  cube_table_free(t);
  *table = result;
  return result->count - 1;
}

}  // namespace lumo
