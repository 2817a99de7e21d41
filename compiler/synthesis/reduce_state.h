// Working state of the reduction stage and its three steps (expand, irredundant, reduce), shared
// by the stage's loop (reduce.cpp) and the steps themselves (reduce_steps.cpp). Private to the
// synthesis folder: the stage's entry point is reduce_cover in minimise.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "synthesis/minimise.h"

namespace lumo::reduction {

constexpr int kWordShift = 6;
constexpr int kWordBits = 64;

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

// Zeroed memory charged to the compile's memory limit.
void* reduce_alloc(size_t bytes);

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

// Counts, for every point, the live cubes covering it.
void recount(Reduction& r);

// Builds the literal index of the live cubes.
void index_build(Reduction& r);

// Expands cube i to a prime (see reduce_steps.cpp); answers the number of cubes it took in.
int64_t expand_cube(Reduction& r, int64_t i, int64_t* candidates, int64_t* reach);

// The three steps over the whole cover; `variant` picks the order the cubes are taken in.
void expand(Reduction& r, int variant, int64_t* order, int64_t* scratch, int64_t* key);
void irredundant(Reduction& r, int64_t* order, int64_t* open, int64_t* heap);
void reduce(Reduction& r, int variant, int64_t* order, int64_t* key, int64_t* temp);

}  // namespace lumo::reduction
