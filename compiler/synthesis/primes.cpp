// Every prime implicant of a function given by a cover, by recursive splitting: with x the most
// binate column and f = x f1 + x' f0, the primes of f are the largest products of a prime of f1
// and a prime of f0 (the primes without x), x p for the primes p of f1 inside no such product,
// and x' q likewise. A unate cover's primes are its cubes that no other cube contains. Fast where
// the cover is small (wide ANDs and ORs, whose bitmap walk touches almost every cube shape); the
// number of cubes is bounded, and beyond it the caller walks the bitmap instead.

#include <cstring>

#include "core/codes.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

inline uint64_t literals(const Cube& c) {
  return c.plain | c.negated;
}

inline bool contains(const Cube& big, const Cube& small) {
  return (big.plain & ~small.plain) == 0 && (big.negated & ~small.negated) == 0;
}

inline bool disjoint(const Cube& a, const Cube& b) {
  return ((a.plain & b.negated) | (a.negated & b.plain)) != 0;
}

// A list of cubes from the synthesis allocator.
struct CubeList {
  Cube* cube;
  int64_t count;
};

constexpr int64_t kNoRoom = -1;  // the bound on cubes was passed
// Products of two cofactors' primes one join may form, per prime of the bound: the containment
// check over them is quadratic.
constexpr int64_t kProductsPerPrime = 8;

Cube* list_alloc(int64_t count) {
  return static_cast<Cube*>(
      synth_alloc(sizeof(Cube) * static_cast<size_t>(count > 0 ? count : 1), g_synth.espresso_cap));
}

// Drops every cube another one contains (of equal cubes the first stays). Answers the count.
int64_t keep_largest(Cube* cubes, int64_t count) {
  int64_t kept = 0;
  for (int64_t i = 0; i < count; ++i) {
    bool inside = false;
    for (int64_t j = 0; j < count && !inside; ++j) {
      if (j == i || !contains(cubes[j], cubes[i])) continue;
      inside = !contains(cubes[i], cubes[j]) || j < i;
    }
    if (!inside) cubes[kept++] = cubes[i];
  }
  return kept;
}

// The most binate column (most literals on both sides; the lowest on a tie), or -1.
int binate_column(const Cube* cubes, int64_t count) {
  int plain[kCubeColumnsMax] = {};
  int negated[kCubeColumnsMax] = {};
  for (int64_t i = 0; i < count; ++i) {
    for (uint64_t m = cubes[i].plain; m != 0; m &= m - 1) ++plain[__builtin_ctzll(m)];
    for (uint64_t m = cubes[i].negated; m != 0; m &= m - 1) ++negated[__builtin_ctzll(m)];
  }
  int best = -1;
  for (int c = 0; c < kCubeColumnsMax; ++c) {
    if (plain[c] == 0 || negated[c] == 0) continue;
    if (best < 0 || plain[c] + negated[c] > plain[best] + negated[best]) best = c;
  }
  return best;
}

int64_t primes_recursive(const Cube* cubes, int64_t count, int64_t limit, CubeList* out);

// The primes of f = x f1 + x' f0 from those of the cofactors. Answers the count or kNoRoom /
// kFatal.
int64_t join_cofactors(const CubeList& p1, const CubeList& p0, uint64_t xbit, int64_t limit,
                       CubeList* out) {
  if (p1.count * p0.count > limit * kProductsPerPrime) return kNoRoom;
  int64_t room = p1.count * p0.count + p1.count + p0.count;
  Cube* all = list_alloc(room);
  if (all == nullptr) return kFatal;
  int64_t n = 0;
  for (int64_t i = 0; i < p1.count; ++i) {
    for (int64_t j = 0; j < p0.count; ++j) {
      if (disjoint(p1.cube[i], p0.cube[j])) continue;
      all[n++] = {p1.cube[i].plain | p0.cube[j].plain, p1.cube[i].negated | p0.cube[j].negated};
    }
  }
  n = keep_largest(all, n);
  const int64_t products = n;
  for (int pass = 0; pass < 2; ++pass) {
    const CubeList& side = pass == 0 ? p1 : p0;
    for (int64_t i = 0; i < side.count; ++i) {
      bool inside = false;
      for (int64_t k = 0; k < products && !inside; ++k) inside = contains(all[k], side.cube[i]);
      if (inside) continue;
      Cube c = side.cube[i];
      (pass == 0 ? c.plain : c.negated) |= xbit;
      all[n++] = c;
    }
  }
  if (n > limit) {
    synth_free(all);
    return kNoRoom;
  }
  out->cube = all;
  out->count = n;
  return n;
}

int64_t primes_recursive(const Cube* cubes, int64_t count, int64_t limit, CubeList* out) {
  out->cube = nullptr;
  out->count = 0;
  Cube* work = list_alloc(count);
  if (work == nullptr) return kFatal;
  std::memcpy(work, cubes, sizeof(Cube) * static_cast<size_t>(count));
  int64_t n = keep_largest(work, count);
  int x = binate_column(work, n);
  if (x < 0) {  // unate: the cubes left are the primes
    out->cube = work;
    out->count = n;
    return n;
  }
  uint64_t xbit = 1ULL << x;
  Cube* cof = list_alloc(n);
  if (cof == nullptr) {
    synth_free(work);
    return kFatal;
  }
  CubeList side[2] = {{nullptr, 0}, {nullptr, 0}};
  int64_t status = 0;
  for (int s = 0; s < 2 && status >= 0; ++s) {
    int64_t k = 0;
    for (int64_t i = 0; i < n; ++i) {
      if ((s == 0 ? work[i].negated : work[i].plain) & xbit) continue;
      cof[k++] = {work[i].plain & ~xbit, work[i].negated & ~xbit};
    }
    status = primes_recursive(cof, k, limit, &side[s]);
  }
  synth_free(cof);
  synth_free(work);
  if (status >= 0) status = join_cofactors(side[0], side[1], xbit, limit, out);
  synth_free(side[0].cube);
  synth_free(side[1].cube);
  return status;
}

}  // namespace

int64_t primes_of_cover(const Cube* cover, int64_t count, int64_t limit, Cube** out) {
  CubeList result = {nullptr, 0};
  int64_t n = primes_recursive(cover, count, limit, &result);
  *out = result.cube;
  if (n < 0) {
    synth_free(result.cube);
    *out = nullptr;
  }
  return n;
}

}  // namespace lumo
