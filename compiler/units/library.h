// Library files: the twenty library slots, opening a library (USELIB, and "standard.lib" by the
// driver), and importing FUNCTION and FUNCTION_BLOCK entries (USES) as units of the program.
//
// A library name from a source is a plain file name inside the library folder: a name that holds
// a directory separator ('/' or '\'), a drive colon, or "..", is refused with W403 and never
// opened.
#pragma once

#include <cstdio>

#include "core/limits.h"

namespace lumo {

struct LibrarySlot {
  FILE* file;                      // open for binary reading while the slot is taken
  char name[kLibraryNameSize];     // empty: the slot is free
};

struct LibraryState {
  LibrarySlot slots[kLibrarySlotCount];
  char message_name[kUsesWordSize];  // text of the %s of the last library message
};

extern LibraryState g_lib;

// Clears the twenty slots (closing files still open).
void libraries_reset();
// Closes every library file still open and frees its slot.
void libraries_close_all();

// Opens the library `name` (".lib" appended when none of its last four characters is a '.')
// into the first free slot. Answers 0, or the warning code, not reported (the message argument is
// set): -32404 (W404 already open), -32402 (W402 name longer than 15 characters), -32403 (W403 not
// readable, or not a plain file name), -32401 (W401 all slots taken).
int open_library(const char* name);

// The slot holding the library `name` exactly, or -1.
int find_library_slot(const char* name);

// Imports the entry `entry` of the open library `library` as a unit of the program: a FUNCTION
// as class 20, a FUNCTION_BLOCK as class 22, each with a unit node. Reports its messages at
// `line` (W421, W411, E803, E002) and answers 1 when imported, 0 after a warning or error,
// kFatal when memory ran out.
int import_entry(const char* library, const char* entry, int line);

// The statements of the source, read with the source reader right after their keyword:
//   USELIB name ;            opens a library (messages at the current line)
//   USES entry.library ;     imports one entry
// Each answers 1, -1000 after E000 (missing ';'; the words after the name are left for the
// dispatch), or kFatal.
int uselib_statement();
int uses_statement();

}  // namespace lumo
