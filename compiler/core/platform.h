// The few services that differ between operating systems: the program's own path, the name of
// the running system for the log, and the directory separator.
#pragma once

#include <cstddef>
#include <cstdio>

namespace lumo {

constexpr char kDirSeparator = '/';

// Absolute path of the running executable; false when it cannot be read or does not fit.
bool program_path(char* out, size_t size);
// One line naming the running system and the word width, e.g. "Linux 6.1.0 x86_64 64 Bit".
void system_name(char* out, size_t size);
// The local date and time in the 24-character form ("Thu Dec 31 06:15:27 2026").
void local_date_time(char* out, size_t size);
// Opens a file for reading as bytes; nullptr when it cannot be opened, names a folder (which
// some systems let fopen open, only to read nothing from it) or fails on its first read.
FILE* open_for_reading(const char* path);
// Deletes a file; a missing file is no error.
void remove_file(const char* path);

}  // namespace lumo
