// The 32-bit result code of a run and the 8-bit process status it ends with on this platform.
#pragma once

#include <cstdint>

namespace lumo {

int process_status(int32_t code);
int32_t code_from_status(int status);  // the IDE's mapping back (0 gives the stop code)

}  // namespace lumo
