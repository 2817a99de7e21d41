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
#include "synthesis/reduce_state.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

using namespace reduction;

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
