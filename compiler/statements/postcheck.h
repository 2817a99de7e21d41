// The post-check: the whole-program checks that run once after the statement pass and before
// any output file is written, and the tables it leaves for the generators (pin names, the
// retentive-memory table, the serial defaults).
#pragma once

#include <cstdint>

#include "core/limits.h"

namespace lumo {

// One variable of the retentive area.
struct RetainEntry {
  int variable;
  int bit_offset;
  int width;
  int64_t initial_value;
};

// The retentive-memory table; `total_bits` is -1 when the table was not built or overflowed.
struct RetainTable {
  RetainEntry entries[kRetainEntryMax];
  int count;
  int total_bits;
};

// Runs every check in its order over the program's table. 0, or a negative value when the
// variables' assignments are refused (incompletely defined variables, alias conflicts).
int run_post_check();

// The retentive-memory table of the last post-check.
const RetainTable& retain_table();

// Clears the module's run state.
void postcheck_reset();

}  // namespace lumo
