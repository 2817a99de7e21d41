// The content listing of a library file (option -b): every entry with its parameters and its
// description, on standard error, in the run language.
#pragma once

namespace lumo {

// Lists the library `file_name` (used as given, relative to the current directory). Returns
// kStop after the listing, or kUnknownValue after "E806  Error while opening file %s." when the
// file cannot be opened or read.
int library_listing(const char* file_name);

}  // namespace lumo
