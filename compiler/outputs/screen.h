// The screen file <base>.scn: a picture of the texts the program shows on the controller's
// display, one frame per screen record (outputs.h):
//
//   LCD n:                      (OBRIX: "Message n:")
//   +--------------------+
//   |<line 1>
//   |<line 2>
//   |<line 3>
//   +--------------------+
//   <empty line>
//
// The 8 LCD screens on the KQ3 family (KQ4 models included), KQ7 and KQ7A; the 32 message
// screens on OBRIX; every other model leaves the file empty.
#pragma once

#include <cstdio>

namespace lumo {

// Writes the screen records of g_out for `effective_model`. Answers 0, kUnknownErrorCode when
// `f` is null, or kE806 (not reported) when the file could not be written.
int write_screen_file(FILE* f, int effective_model);

}  // namespace lumo
