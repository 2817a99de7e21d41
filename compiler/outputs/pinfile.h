// The pin file <base>.pin: the assignment of variables to the controller's pins, read by the
// IDE's I/O view.
//
//   +--------------------------------------------+
//   Inputpins:
//    In_01: <variable name>            one line per input pin of the model,
//    In_02: (Not connected)            "(Not connected)" for a free pin
//   +--------------------------------------------+
//   Outputpins:
//    Out_01: ...
//   +--------------------------------------------+      only on models with analog inputs
//   AD Converter:
//    AIn_01: ...
//   +--------------------------------------------+
//   <empty line>
//
// Pins per model (by effective model): the KQ3 family, KQ4 models included, 20 inputs and 16
// outputs; KQ7 10 and 4; KQ7A 10, 4 and 1 analog input; KQ7B to KQ7E 2, 4 and 6; OBRIX none.
#pragma once

#include <cstdio>

#include "core/symbols.h"

namespace lumo {

struct PinCounts {
  int inputs;
  int outputs;
  int analogs;
};
PinCounts pin_counts(int effective_model);

// Fills the pin-name tables of g_out from `table`: for each pin number k of the model, the first
// input (class 0), output (class 1) or analog input (class 13, pin code 256 + k) bound to pin k
// gives its name. Alias groups (which keep their member count in the pin field) and expansion
// pins of the KQ3 family name no pin. Other entries are cleared.
void fill_pin_names(const SymbolTable& table, int effective_model);

// Writes the pin-name tables of g_out for `effective_model`. Answers 0, kUnknownErrorCode when
// `f` is null, or kE806 (not reported) when the file could not be written.
int write_pin_file(FILE* f, int effective_model);

}  // namespace lumo
