// The one writing helper of the text reports: a formatted line through the FILE's buffer.
#pragma once

#include <cstdio>

namespace lumo {

// Writes the formatted text followed by a line feed.
void emit(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Ends a report: flushes `f` and answers 0, or kE806 (not reported) when anything written to it
// was lost.
int emit_finish(FILE* f);

}  // namespace lumo
