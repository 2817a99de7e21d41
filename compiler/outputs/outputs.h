// Run state of the output generators and the text reports they write at the end of a clean
// main-path compile: the screen file (screen.h), the pin file (pinfile.h) and the network
// information file (netinfo.h).
//
// Every writer gets the FILE* that the driver opened and the already-checked symbol table, writes
// through the file's buffer one line at a time (emit.h), and answers 0, kUnknownErrorCode when
// the file is not open, or kE806 (not reported) when the text could not be written. The driver
// closes the files.
#pragma once

#include "core/limits.h"

namespace lumo {

// The names printed by the pin file: one entry per pin number of the model, empty when no
// variable is bound to the pin (printed as not connected).
struct PinNameTable {
  char inputs[kPinNameInputsMax][kPinNameSize];
  char outputs[kPinNameOutputsMax][kPinNameSize];
  char analogs[kPinNameAnalogsMax][kPinNameSize];
};

// One screen record: three display lines of at most kScreenLineMax characters. The first
// kLcdScreens records are the LCD screens; on OBRIX all kScreenRecords are message screens.
struct ScreenRecord {
  char lines[kScreenLines][kScreenLineMax + 1];
};

struct OutputState {
  PinNameTable pins;
  ScreenRecord screens[kScreenRecords];
};

extern OutputState g_out;

// Clears the pin-name tables and the screen records.
void outputs_reset();

}  // namespace lumo
