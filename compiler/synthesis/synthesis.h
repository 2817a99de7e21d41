// Run state of the logic-synthesis module: the node pool, the minimisation switch, the polarity
// of the last minimisation, the equation file, and the allocation figures of the minimisers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "synthesis/expr.h"

namespace lumo {

struct PoolIndex;  // free-slot bitmaps of the node pool (expr.cpp)

struct SynthesisState {
  // node pool
  ExprNode* slots;
  int32_t slot_count;         // 0 before the pool is reserved
  int32_t high_water;         // one past the highest slot ever handed out
  int32_t in_use;             // slots marked 'T'
  int32_t freed_below;        // freed slots below the high-water mark
  PoolIndex* index;           // lowest-free-slot search
  int32_t refuse_pool_above;  // tests: a reservation of more slots fails (0: none refused)

  // Boolean parser
  int expr_depth;             // parenthesis / NOT nesting of the expression being read

  // minimisation
  bool minimisation_on;       // off inside a #NOMIN block
  int polarity;               // of the last minimisation: 1 ON-set, 3 OFF-set
  int first_variable;         // first variable's symbol index; -1: the table's first user index

  // equation writer
  FILE* equation_file;        // the device report, or null

  // allocation figures of the minimisers (bytes)
  long long bytes_in_use;
  long long bytes_peak;
  long long espresso_cap;     // kEspressoTableBytesMax unless a test lowers it
  long long complete_cap;     // kCompleteTableBytesMax unless a test lowers it
  bool primes_by_walk_only;   // tests: level 1 finds every set's primes by the bitmap walk

  // Boolean parser: scratch field of the member bits of a group in a comparison
  char comparison_names[kComparisonMembersMax][kLeafTextSize];
};

extern SynthesisState g_synth;

// Releases the pool and every allocation of the module; back to the start state.
void synthesis_reset();

// Minimisation switch of the #NOMIN / #ENDNOMIN directives.
void set_minimisation(bool on);
// The polarity chosen by the last minimisation (kPolarityOn / kPolarityOff).
inline int last_polarity() { return g_synth.polarity; }
// The device report that write_equation appends to (null: none).
void set_equation_file(FILE* file);

// Allocation of the minimisers' tables, counted in bytes_in_use / bytes_peak. `cap` bounds the
// bytes in use after the allocation (0: no bound). Null on failure or beyond the cap.
void* synth_alloc(size_t bytes, long long cap = 0);  // block carries its size
void* synth_calloc(size_t bytes, long long cap = 0);
void synth_free(void* block);
void synth_reset_peak();

}  // namespace lumo
