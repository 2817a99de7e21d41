// Run state of the synthesis module and the counted allocator of the minimisers' tables.

#include "synthesis/synthesis.h"

#include <cstdlib>
#include <cstring>

#include "synthesis/minimise.h"

namespace lumo {

// Holds the single state object of the synthesis module and charges the minimisers' tables against
// a byte budget. A request passes within_cap and is taken from the C heap; counted then writes its
// size into a header, which synth_free reads back to lower the total again.
SynthesisState g_synth = {
    nullptr, 0, 0, 0, 0, nullptr, 0,
    0,
    true, kPolarityOn, -1,
    nullptr,
    0, 0, kEspressoTableBytesMax, kCompleteTableBytesMax, false,
    {},
};

namespace {
// Each counted block starts with its size, padded to keep the payload 16-byte aligned.
constexpr size_t kBlockHeader = 16;
}  // namespace

void synthesis_reset() {
  pool_release();
  g_synth.refuse_pool_above = 0;
  g_synth.expr_depth = 0;
  g_synth.minimisation_on = true;
  g_synth.polarity = kPolarityOn;
  g_synth.first_variable = -1;
  g_synth.equation_file = nullptr;
  // Counted blocks must have gone through synth_free before this point: one freed afterwards would
  // push the count below zero.
  g_synth.bytes_in_use = 0;
  g_synth.bytes_peak = 0;
  g_synth.espresso_cap = kEspressoTableBytesMax;
  g_synth.complete_cap = kCompleteTableBytesMax;
  g_synth.primes_by_walk_only = false;
}

void set_minimisation(bool on) { g_synth.minimisation_on = on; }
void set_equation_file(FILE* file) { g_synth.equation_file = file; }

static void* counted(void* raw, size_t bytes) {
  if (raw == nullptr) return nullptr;
  std::memcpy(raw, &bytes, sizeof bytes);
  g_synth.bytes_in_use += static_cast<long long>(bytes);
  if (g_synth.bytes_in_use > g_synth.bytes_peak) g_synth.bytes_peak = g_synth.bytes_in_use;
  return static_cast<char*>(raw) + kBlockHeader;
}

static bool within_cap(size_t bytes, long long cap) {
  // For larger sizes the header could wrap size_t and the cast to long long could turn negative,
  // so they are refused before any arithmetic.
  if (bytes > (static_cast<size_t>(1) << 62)) return false;
  return cap <= 0 || g_synth.bytes_in_use + static_cast<long long>(bytes) <= cap;
}

void* synth_alloc(size_t bytes, long long cap) {
  if (!within_cap(bytes, cap)) return nullptr;
  return counted(std::malloc(bytes + kBlockHeader), bytes);
}

void* synth_calloc(size_t bytes, long long cap) {
  if (!within_cap(bytes, cap)) return nullptr;
  return counted(std::calloc(1, bytes + kBlockHeader), bytes);
}

void synth_free(void* block) {
  if (block == nullptr) return;
  char* raw = static_cast<char*>(block) - kBlockHeader;
  size_t bytes;
  std::memcpy(&bytes, raw, sizeof bytes);
  g_synth.bytes_in_use -= static_cast<long long>(bytes);
  std::free(raw);
}

// Live blocks still count, so the peak restarts from the present usage and not from 0.
void synth_reset_peak() { g_synth.bytes_peak = g_synth.bytes_in_use; }

}  // namespace lumo
