// Reading a library file: words, tags and the version line. Shared by the import of entries and
// the content listing; used inside this folder only.
//
// A library file is text of words separated by blanks, tabs and line ends. A tag is a word that
// begins with '@' and ends with ':' ("@1:", "@2.3:", "@5de:"); text glued to a tag ("@2.0:INT")
// is read as the next word.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/limits.h"

namespace lumo {

// Validity groups of library entries: a mask whose bit n stands for model index 6 + n.
constexpr uint64_t kMaskKqAll = 0xc78f;
constexpr uint64_t kMaskKq3Family = 0xf;
constexpr uint64_t kMaskKq7A = 0x100;
constexpr uint64_t kMaskKq7 = 0x80;
constexpr uint64_t kMaskKq7ADE = 0xc100;
constexpr int kMaskFirstModel = 6;  // model index of bit 0

// The mask of a group name; 0 for a name that is not a group (admits no model).
uint64_t validity_mask(const char* group);
// Does `mask` admit the effective model?
bool mask_admits(uint64_t mask, int effective_model);

// Result of reading a word.
enum LibWordResult : int { kLibEnd = 0, kLibWord = 1, kLibTooLong = 2 };

// Reads the next word into `out` (`size` bytes). Leading white space is skipped. A word that does
// not fit is read to its end and answers kLibTooLong with the part that fits.
int lib_read_word(FILE* f, char* out, int size);
// Skips blanks and tabs (not line ends).
void lib_skip_blanks(FILE* f);
// Skips blanks, tabs and line ends.
void lib_skip_white(FILE* f);
// Reads the rest of the current line (line end consumed, CR dropped) into `out`. Longer text is
// consumed and answers kLibTooLong. End of file with nothing read answers kLibEnd.
int lib_read_line(FILE* f, char* out, int size);
// Reads text up to the next '@' (not consumed) into `out`, cut at `size` - 1 bytes.
void lib_read_to_at(FILE* f, char* out, int size);
// Skips to the next word that is the tag `tag`; true when found (stream after the tag).
bool lib_skip_to_tag(FILE* f, const char* tag);

bool is_tag(const char* word);
// Copies `src` into `dst` (`size` bytes), cut to fit.
void copy_cut(char* dst, size_t size, const char* src);
// "@<major>.<n>:" with the given major number: n, or -1.
int numbered_tag(const char* word, int major);

// The version line. `text` receives the line's text (kListingLineMax + 1 bytes) or "".
struct LibVersion {
  bool present;
  bool too_many_digits;  // more digits than a version number holds
  int number;            // kLibVersionDefault without version line
  char text[kListingLineMax + 1];
};
// Reads the version line from the start of the file and leaves the stream at the start of the
// file's content after it (at the first '@' when there is no version line). The first '@' of
// the file begins the version line only when it stands at the start of a line (a UTF-8 byte
// order mark before it is passed over).
void lib_read_version(FILE* f, LibVersion* out);
inline bool version_refused(const LibVersion& v) {
  return v.too_many_digits || v.number < kLibVersionMin;
}

// The data types that library entries name (type names of the symbol table, without width).
struct LibType {
  int code;       // data type code; 0 when unknown
  int width;
  int64_t min;
  int64_t max;
};
LibType lib_type_lookup(const char* name);

}  // namespace lumo
