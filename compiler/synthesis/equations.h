// The equation writer: announces one equation, has its tree minimised and appends the sum of
// products to the device report (the legacy path's equation section).
#pragma once

#include <cstdio>

#include "synthesis/minimise.h"

namespace lumo {

struct ExprNode;

// Writes the equation `name = tree` to the equation file (synthesis.h: g_synth.equation_file;
// no file: only announced and minimised). Prints "LUMOC: Generating <name>" on standard output
// in the run's language. The tree is consumed. Returns 1, or kFatal when minimisation failed
// (E802 already reported; nothing written for this equation).
int write_equation(ExprNode* tree, const char* name);

// Writes an already minimised cover: the left side ("name = " or "NOT name = "), the terms in
// column order, the closing count, or "__VCC" / "__GND" for the markers. Sets the polarity field
// of the variable named `name` (exact case; program variables only) to 3 for an inverted
// equation. Does not free the table.
void write_cover(FILE* out, const MinimiseResult& result, const char* name);

}  // namespace lumo
