// Weak stand-in while the legacy path is being written: nothing is compiled.
#include "legacy/legacy.h"

namespace lumo {

__attribute__((weak)) int run_legacy_path() { return 0; }

}  // namespace lumo
