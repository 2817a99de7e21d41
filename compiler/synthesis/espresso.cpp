// Level 1 (ESPRESSO): the prime implicants the merge passes leave, in their order, then the
// covering step.
//
// No implicant table is built: the primes come straight from the set's bitmap (see the walk
// below), and a prime covers exactly the minterms of the set inside its cube, so the coverage
// columns are not stored either: the covering step enumerates each prime's minterms once into an
// index (minterm -> rows, row -> minterms). The room for the primes is checked against the cap
// as it grows and the bytes of the covering step before it starts, so a set beyond the cap ends
// within the walk, never after the covering work.

#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

inline uint64_t literals(const Cube& c) {
  return c.plain | c.negated;
}
inline bool same_cube(const Cube& a, const Cube& b) {
  return a.plain == b.plain && a.negated == b.negated;
}

void* espresso_alloc(size_t bytes) {
  return synth_alloc(bytes, g_synth.espresso_cap);
}
void* espresso_calloc(size_t bytes) {
  return synth_calloc(bytes, g_synth.espresso_cap);
}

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
  uint64_t h =
      c.plain * 0x9E3779B97F4A7C15ULL ^ (c.negated + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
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

// ---- primes of the minterm set ------------------------------------------------------------------
//
// The merge passes end with every prime implicant of the set (the last pass leaves its
// one-literal rows as they are), grouped by the pass that made it, and within a pass in the
// order of the pairs that first produced it. With minterm m standing for the row of counting
// order m, that order is the lexicographic order of a cube's minterm numbers, ascending: the
// pair that first produces a cube is its lower half on its highest free bit followed by its
// upper half. So the primes are found straight from the set's bitmap and sorted by (free bits,
// lowest minterm, free bit positions ascending), which gives the rows the passes would leave.
//
// Implicants are walked shape by shape: for a set S of free bits, I_S has bit m set when the cube
// with free bits S and the other bits of m is an implicant (m has the bits of S clear). I_S of
// S + {b} is I_S AND I_S shifted by 2^b; a shape whose bitmap is empty ends its branch. A cube is
// prime when none of its neighbours across a bound bit is an implicant of the same shape.

struct PrimeWalk {
  int u;                            // bits of a minterm number
  int64_t words;                    // words of a bitmap
  uint64_t valid;                   // valid bits of a word
  uint64_t* levels;                 // u + 1 bitmaps, one per walk depth
  int bit_column[kCubeColumnsMax];  // local column of each minterm bit
  uint64_t literal_mask;            // local columns of the minterms
  bool failed;                      // a table would pass the cap: the walk stops
  Cube* primes;                     // stored primes (capacity `capacity`)
  uint64_t* shapes;                 // free-bit set of each stored prime
  uint64_t* lowest;                 // lowest minterm of each stored prime
  int64_t count;
  int64_t capacity;
  int64_t points;  // minterms over all primes
};

constexpr int kInWordBits = 6;
constexpr int64_t kPrimesFirstRoom = 1024;
const uint64_t kBitPatterns[kInWordBits] = {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL,
                                            0xF0F0F0F0F0F0F0F0ULL, 0xFF00FF00FF00FF00ULL,
                                            0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};

// The words a shape's bitmap uses: every submask of `free_words`.
uint64_t shape_free_words(const PrimeWalk& w, uint64_t shape) {
  return static_cast<uint64_t>(w.words - 1) & ~(shape >> kInWordBits);
}

Cube prime_cube(const PrimeWalk& w, uint64_t shape, uint64_t m) {
  Cube c = {0, 0};
  for (int b = 0; b < w.u; ++b) {
    if ((shape >> b) & 1) continue;
    uint64_t col = 1ULL << w.bit_column[b];
    if ((m >> b) & 1) {
      c.plain |= col;
    } else {
      c.negated |= col;
    }
  }
  return c;
}

// Doubles the room for primes. False (and w.failed) when the tables would pass the cap.
bool grow_primes(PrimeWalk& w) {
  int64_t capacity = w.capacity > 0 ? 2 * w.capacity : kPrimesFirstRoom;
  size_t rows = static_cast<size_t>(capacity);
  auto* primes = static_cast<Cube*>(espresso_alloc(sizeof(Cube) * rows));
  auto* shapes = static_cast<uint64_t*>(espresso_alloc(sizeof(uint64_t) * rows));
  auto* lowest = static_cast<uint64_t*>(espresso_alloc(sizeof(uint64_t) * rows));
  if (primes == nullptr || shapes == nullptr || lowest == nullptr) {
    synth_free(primes);
    synth_free(shapes);
    synth_free(lowest);
    w.failed = true;
    return false;
  }
  if (w.count > 0) {
    std::memcpy(primes, w.primes, sizeof(Cube) * static_cast<size_t>(w.count));
    std::memcpy(shapes, w.shapes, sizeof(uint64_t) * static_cast<size_t>(w.count));
    std::memcpy(lowest, w.lowest, sizeof(uint64_t) * static_cast<size_t>(w.count));
  }
  synth_free(w.primes);
  synth_free(w.shapes);
  synth_free(w.lowest);
  w.primes = primes;
  w.shapes = shapes;
  w.lowest = lowest;
  w.capacity = capacity;
  return true;
}

// Stores the primes of one shape.
void collect_primes(PrimeWalk& w, const uint64_t* implicants, uint64_t shape) {
  int free_count = __builtin_popcountll(shape);
  bool widest = free_count == w.u - 1;  // the last pass keeps its rows as they are
  uint64_t free_words = shape_free_words(w, shape);
  uint64_t word = 0;
  do {
    uint64_t x = implicants[word];
    // Neighbours one bit at a time: in a dense bitmap the first one usually leaves nothing.
    for (int b = 0; b < w.u && x != 0 && !widest; ++b) {
      if ((shape >> b) & 1) continue;
      if (b >= kInWordBits) {
        x &= ~implicants[word ^ (1ULL << (b - kInWordBits))];
      } else {
        const uint64_t all = implicants[word];
        int s = 1 << b;
        x &= ~(((all >> s) & ~kBitPatterns[b]) | ((all << s) & kBitPatterns[b]));
      }
    }
    for (uint64_t bits = x; bits != 0; bits &= bits - 1) {
      if (w.count == w.capacity && !grow_primes(w)) return;
      uint64_t m = (word << kInWordBits) | static_cast<uint64_t>(__builtin_ctzll(bits));
      w.primes[w.count] = prime_cube(w, shape, m);
      w.shapes[w.count] = shape;
      w.lowest[w.count] = m;
      ++w.count;
      w.points += int64_t{1} << free_count;
    }
    word = (word - free_words) & free_words;
  } while (word != 0);
}

// Walks the shapes that extend `shape` by bits above `top`; depth indexes w.levels.
void walk_shapes(PrimeWalk& w, int depth, uint64_t shape, int top) {
  const uint64_t* parent = w.levels + static_cast<int64_t>(depth) * w.words;
  collect_primes(w, parent, shape);
  if (w.failed || depth + 1 >= w.u) return;  // the widest rows keep one literal
  uint64_t* child = w.levels + static_cast<int64_t>(depth + 1) * w.words;
  for (int b = top + 1; b < w.u; ++b) {
    uint64_t next = shape | (1ULL << b);
    uint64_t free_words = shape_free_words(w, next);
    uint64_t any = 0;
    uint64_t word = 0;
    do {
      uint64_t x;
      if (b >= kInWordBits) {
        x = parent[word] & parent[word | (1ULL << (b - kInWordBits))];
      } else {
        x = parent[word] & (parent[word] >> (1 << b)) & ~kBitPatterns[b];
      }
      child[word] = x;
      any |= x;
      word = (word - free_words) & free_words;
    } while (word != 0);
    if (any != 0) walk_shapes(w, depth + 1, next, b);
    if (w.failed) return;
  }
}

// Merge-pass order of two primes.
bool prime_before(const PrimeWalk& w, int64_t a, int64_t b) {
  int da = __builtin_popcountll(w.shapes[a]);
  int db = __builtin_popcountll(w.shapes[b]);
  if (da != db) return da < db;
  if (w.lowest[a] != w.lowest[b]) return w.lowest[a] < w.lowest[b];
  for (uint64_t x = w.shapes[a], y = w.shapes[b]; x != 0; x &= x - 1, y &= y - 1) {
    int bx = __builtin_ctzll(x);
    int by = __builtin_ctzll(y);
    if (bx != by) return bx < by;
  }
  return false;
}

// Bottom-up merge sort of prime indices by prime_before.
void sort_primes(const PrimeWalk& w, int64_t* index, int64_t* scratch, int64_t n) {
  for (int64_t width = 1; width < n; width *= 2) {
    for (int64_t lo = 0; lo < n; lo += 2 * width) {
      int64_t mid = lo + width < n ? lo + width : n;
      int64_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      int64_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi)
        scratch[k++] = prime_before(w, index[j], index[i]) ? index[j++] : index[i++];
      while (i < mid) scratch[k++] = index[i++];
      while (j < hi) scratch[k++] = index[j++];
    }
    for (int64_t i = 0; i < n; ++i) index[i] = scratch[i];
  }
}

// Bytes the covering step needs beside the primes: its index of minterms per prime and of primes
// per minterm, the hash of the set, the counts and the segment tree.
long long covering_bytes(int64_t primes, int64_t points, int64_t set_count) {
  long long per_prime = 2 * sizeof(int64_t) + 4 * sizeof(int64_t) + 1;
  long long per_point = 2 * sizeof(int32_t);
  long long per_minterm = 2 * sizeof(int64_t) + 4 * sizeof(uint64_t) + 1;
  return primes * per_prime + points * per_point + set_count * per_minterm;
}

// A function whose minterms have a small cover (wide ANDs and ORs): its primes come from that
// cover faster than from a walk that touches almost every shape. Level 2's cover of the set is
// the small cover; beyond these sizes, or for the full space, the walk does the work.
constexpr int kPrimesFromCoverInputsMin = 10;
constexpr int64_t kPrimesFromCoverTermsMax = 512;
constexpr int64_t kPrimesFromCoverMax = 2048;

// The primes through a small cover into w.primes / w.shapes / w.lowest (allocated here).
// Answers 1, 0 when the walk must do it, kFatal when memory is short.
int primes_through_cover(PrimeWalk& w, const Cube* set, int64_t set_count) {
  int columns = 64 - __builtin_clzll(w.literal_mask);
  CubeTable* table = cube_table_new(set_count, columns, nullptr, g_synth.espresso_cap);
  if (table == nullptr) return kFatal;
  std::memcpy(table->rows, set, sizeof(Cube) * static_cast<size_t>(set_count));
  int64_t last = minimise_complete(set_count - 1, columns, &table);
  if (last < 0) {
    cube_table_free(table);
    return kFatal;
  }
  Cube* primes = nullptr;
  int64_t n = last + 1 <= kPrimesFromCoverTermsMax
                  ? primes_of_cover(table->rows, last + 1, kPrimesFromCoverMax, &primes)
                  : -1;
  cube_table_free(table);
  if (n == kFatal) return kFatal;
  bool usable = n > 0;
  for (int64_t i = 0; i < n && usable; ++i) usable = literals(primes[i]) != 0;
  if (!usable) {
    synth_free(primes);
    return 0;
  }
  w.shapes = static_cast<uint64_t*>(espresso_alloc(sizeof(uint64_t) * static_cast<size_t>(n)));
  w.lowest = static_cast<uint64_t*>(espresso_alloc(sizeof(uint64_t) * static_cast<size_t>(n)));
  if (w.shapes == nullptr || w.lowest == nullptr) {
    synth_free(primes);
    return kFatal;
  }
  w.points = 0;
  for (int64_t i = 0; i < n; ++i) {
    uint64_t shape = 0;
    uint64_t lowest = 0;
    for (int b = 0; b < w.u; ++b) {
      uint64_t col = 1ULL << w.bit_column[b];
      if (!(literals(primes[i]) & col)) shape |= 1ULL << b;
      if (primes[i].plain & col) lowest |= 1ULL << b;
    }
    w.shapes[i] = shape;
    w.lowest[i] = lowest;
    w.points += int64_t{1} << __builtin_popcountll(shape);
  }
  w.primes = primes;
  w.count = n;
  w.capacity = n;
  return 1;
}

// Sorts the primes of w into merge-pass order, into *out. 1 or kFatal.
int sorted_primes(PrimeWalk& w, Cube** out) {
  auto* index =
      static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * static_cast<size_t>(w.count + 1)));
  auto* scratch =
      static_cast<int64_t*>(espresso_alloc(sizeof(int64_t) * static_cast<size_t>(w.count + 1)));
  Cube* sorted =
      static_cast<Cube*>(espresso_alloc(sizeof(Cube) * static_cast<size_t>(w.count + 1)));
  int status = kFatal;
  if (index != nullptr && scratch != nullptr && sorted != nullptr) {
    for (int64_t i = 0; i < w.count; ++i) index[i] = i;
    sort_primes(w, index, scratch, w.count);
    for (int64_t i = 0; i < w.count; ++i) sorted[i] = w.primes[index[i]];
    *out = sorted;
    sorted = nullptr;
    status = 1;
  }
  synth_free(index);
  synth_free(scratch);
  synth_free(sorted);
  return status;
}

// The primes of the set in merge-pass order, into *out (count in *count). 1, or kFatal when
// the tables would pass the cap (decided before the walk stores anything).
void walk_free(PrimeWalk& w) {
  synth_free(w.levels);
  synth_free(w.primes);
  synth_free(w.shapes);
  synth_free(w.lowest);
}

// The walk over the set's bitmap, storing the primes; the room for them is checked against the
// cap as it grows, the bytes of the covering step once the walk is done. 1 or kFatal.
int primes_by_walk(PrimeWalk& w, const Cube* set, int64_t set_count) {
  w.levels = static_cast<uint64_t*>(
      espresso_calloc(sizeof(uint64_t) * static_cast<size_t>(w.words) * (w.u + 1)));
  if (w.levels == nullptr) return kFatal;
  for (int64_t i = 0; i < set_count; ++i) {
    uint64_t m = 0;
    for (int b = 0; b < w.u; ++b) m |= ((set[i].plain >> w.bit_column[b]) & 1) << b;
    w.levels[m >> kInWordBits] |= 1ULL << (m & 63);
  }
  walk_shapes(w, 0, 0, -1);
  if (w.failed) return kFatal;
  long long need = static_cast<long long>(w.count) * (sizeof(Cube) + 2 * sizeof(int64_t)) +
                   covering_bytes(w.count, w.points, set_count);
  if (g_synth.espresso_cap > 0 && g_synth.bytes_in_use + need > g_synth.espresso_cap) {
    return kFatal;
  }
  return 1;
}

// The primes of the set in merge-pass order, into *out (count in *count). 1, or kFatal when
// the tables would pass the cap (decided before anything is stored for the covering step).
int primes_of_set(const Cube* set, int64_t set_count, uint64_t literal_mask, Cube** out,
                  int64_t* count) {
  PrimeWalk w{};
  w.u = __builtin_popcountll(literal_mask);
  w.literal_mask = literal_mask;
  int rank = 0;
  for (int j = 0; j < kCubeColumnsMax; ++j) {
    if ((literal_mask >> j) & 1) w.bit_column[w.u - 1 - rank++] = j;
  }
  w.words = w.u > kInWordBits ? int64_t{1} << (w.u - kInWordBits) : 1;
  w.valid = w.u >= kInWordBits ? ~0ULL : (1ULL << (1 << w.u)) - 1;
  if (w.u > kTruthTableInputsMax) return kFatal;
  bool through_cover = w.u >= kPrimesFromCoverInputsMin && !g_synth.primes_by_walk_only;
  int status = through_cover ? primes_through_cover(w, set, set_count) : 0;
  if (status == 1) {
    long long need = covering_bytes(w.count, w.points, set_count);
    if (g_synth.espresso_cap > 0 && g_synth.bytes_in_use + need > g_synth.espresso_cap) {
      status = kFatal;
    }
  } else if (status == 0) {
    status = primes_by_walk(w, set, set_count);
  }
  if (status == 1) status = sorted_primes(w, out);
  if (status == 1) *count = w.count;
  walk_free(w);
  return status;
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
    for (int64_t k = row_start[i]; k < row_start[i + 1]; ++k)
      open += covered[row_minterms[k]] ? 0 : 1;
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
  // The minterm rows, in counting order; the coverage of a prime is the set's rows inside it.
  int64_t set_count = 0;
  Cube* set = static_cast<Cube*>(espresso_alloc(sizeof(Cube) * static_cast<size_t>(last + 1)));
  if (set == nullptr) return fail_no_memory();
  for (int64_t r = 0; r <= last; ++r) {
    if (t->present[r]) set[set_count++] = t->rows[r];
  }
  Cube* rows = nullptr;
  int64_t count = set_count;
  uint64_t literal_mask = set_count > 0 ? literals(set[0]) : 0;
  if (u >= 2 && set_count > 1 && __builtin_popcountll(literal_mask) >= 2) {
    if (primes_of_set(set, set_count, literal_mask, &rows, &count) != 1) {
      synth_free(set);
      return fail_no_memory();
    }
  } else {
    rows = static_cast<Cube*>(espresso_alloc(sizeof(Cube) * static_cast<size_t>(set_count + 1)));
    if (rows == nullptr) {
      synth_free(set);
      return fail_no_memory();
    }
    std::memcpy(rows, set, sizeof(Cube) * static_cast<size_t>(set_count));
  }
  if (count > 1) {
    uint8_t* chosen = static_cast<uint8_t*>(espresso_calloc(static_cast<size_t>(count)));
    if (chosen == nullptr || choose_cover(rows, count, set, set_count, chosen) != 1) {
      synth_free(chosen);
      synth_free(rows);
      synth_free(set);
      return fail_no_memory();
    }
    int64_t k = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (chosen[i]) rows[k++] = rows[i];
    }
    synth_free(chosen);
    count = drop_repeated(rows, k);
    if (count < 0) {
      synth_free(rows);
      synth_free(set);
      return fail_no_memory();
    }
  }
  synth_free(set);
  CubeTable* result = cube_table_new(count, t->columns, t->column_index, g_synth.espresso_cap);
  if (result == nullptr) {
    synth_free(rows);
    return fail_no_memory();
  }
  std::memcpy(result->rows, rows, sizeof(Cube) * static_cast<size_t>(count));
  synth_free(rows);
  cube_table_free(t);
  *table = result;
  return count - 1;
}

}  // namespace lumo
