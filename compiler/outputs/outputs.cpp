// Run state of the output generators.
#include "outputs/outputs.h"

namespace lumo {

OutputState g_out;

void outputs_reset() { g_out = OutputState{}; }

}  // namespace lumo
