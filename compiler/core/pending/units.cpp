// Weak stand-ins while the library module is being written: no library is read.
#include "core/codes.h"
#include "units/library.h"
#include "units/listing.h"

namespace lumo {

__attribute__((weak)) void libraries_reset() {}
__attribute__((weak)) int open_library(const char*) { return 0; }
__attribute__((weak)) void libraries_close_all() {}
__attribute__((weak)) int library_listing(const char*) { return kStop; }

}  // namespace lumo
