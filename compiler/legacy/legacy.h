// The legacy compile path of the CPLD models RL1, RL2, RL1_E, RL2_E, RL2_KQ1 and RL2_KQ1E.
#pragma once

namespace lumo {

// Compiles the source for a legacy model: 1 without errors, 0 after errors or when nothing was
// compiled, kFatal when memory runs out.
int run_legacy_path();

}  // namespace lumo
