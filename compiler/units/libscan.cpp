// Words, tags and the version line of library files.
#include "units/libscan.h"

#include <cstring>

#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"

namespace lumo {

namespace {

bool is_white(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct GroupRow {
  const char* name;
  uint64_t mask;
};
const GroupRow kGroups[] = {
    {"KQ_ALL", kMaskKqAll}, {"KQ3_Fam", kMaskKq3Family}, {"KQ7A", kMaskKq7A},
    {"KQ7", kMaskKq7},      {"KQ7ADE", kMaskKq7ADE},
};

// A text file may begin with the UTF-8 byte order mark; the first line begins after it.
constexpr long kByteOrderMarkSize = 3;
bool starts_with_byte_order_mark(FILE* f) {
  static const unsigned char kMark[kByteOrderMarkSize] = {0xEF, 0xBB, 0xBF};
  std::fseek(f, 0, SEEK_SET);
  for (unsigned char m : kMark) {
    if (std::fgetc(f) != m) return false;
  }
  return true;
}

}  // namespace

uint64_t validity_mask(const char* group) {
  for (const GroupRow& g : kGroups) {
    if (std::strcmp(group, g.name) == 0) return g.mask;
  }
  return 0;
}

bool mask_admits(uint64_t mask, int effective_model) {
  int bit = effective_model - kMaskFirstModel;
  if (bit < 0 || bit >= 64) return false;
  return (mask >> bit) & 1u;
}

// Built-in type names of the reader's type table, exact, without width and class check. BOOL is
// stored as BIT; the bit groups range over their full default width.
LibType lib_type_lookup(const char* name) {
  constexpr int kWidestExactBits = 62;
  for (const DataTypeRow& t : kDataTypes) {
    bool match = std::strcmp(name, t.name) == 0 || (t.second_name && std::strcmp(name, t.second_name) == 0);
    if (!match) continue;
    LibType out{t.code == kTypeBool ? kTypeBit : t.code, t.default_width, t.min_value, t.max_value};
    if (t.width_given) {
      out.min = 0;
      out.max = t.default_width > kWidestExactBits ? INT64_MAX
                                                   : (int64_t{1} << t.default_width) - 1;
    }
    return out;
  }
  return LibType{0, 0, 0, 0};
}

void lib_skip_blanks(FILE* f) {
  int c;
  while ((c = std::fgetc(f)) == ' ' || c == '\t') {
  }
  if (c != EOF) std::ungetc(c, f);
}

void lib_skip_white(FILE* f) {
  int c;
  while ((c = std::fgetc(f)) != EOF && is_white(c)) {
  }
  if (c != EOF) std::ungetc(c, f);
}

// word := non-white characters; a word that begins with '@' ends after its first ':'.
int lib_read_word(FILE* f, char* out, int size) {
  lib_skip_white(f);
  int n = 0;
  bool too_long = false;
  int c = std::fgetc(f);
  if (c == EOF) {
    out[0] = '\0';
    return kLibEnd;
  }
  bool tag = (c == '@');
  while (c != EOF && !is_white(c)) {
    if (n < size - 1) {
      out[n++] = static_cast<char>(c);
    } else {
      too_long = true;
    }
    if (tag && c == ':') break;
    c = std::fgetc(f);
    if (c != EOF && is_white(c)) std::ungetc(c, f);
  }
  out[n] = '\0';
  return too_long ? kLibTooLong : kLibWord;
}

int lib_read_line(FILE* f, char* out, int size) {
  int n = 0;
  bool too_long = false;
  bool any = false;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') {
    any = true;
    if (c == '\r') continue;
    if (n < size - 1) {
      out[n++] = static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  out[n] = '\0';
  if (c == EOF && !any) return kLibEnd;
  return too_long ? kLibTooLong : kLibWord;
}

void lib_read_to_at(FILE* f, char* out, int size) {
  int n = 0;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '@') {
    if (c == '\r') continue;
    if (n < size - 1) out[n++] = static_cast<char>(c);
  }
  if (c == '@') std::ungetc(c, f);
  out[n] = '\0';
}

bool lib_skip_to_tag(FILE* f, const char* tag) {
  char word[kLibWordSize];
  int r;
  while ((r = lib_read_word(f, word, sizeof word)) != kLibEnd) {
    if (r == kLibWord && std::strcmp(word, tag) == 0) return true;
  }
  return false;
}

void copy_cut(char* dst, size_t size, const char* src) {
  size_t n = std::strlen(src);
  if (n >= size) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

bool is_tag(const char* word) {
  size_t n = std::strlen(word);
  return n >= 2 && word[0] == '@' && word[n - 1] == ':';
}

namespace {

// One number of a numbered tag: at least one and at most kLibTagDigitsMax digits; -1 otherwise.
int read_tag_number(const char** p) {
  int n = 0;
  int digits = 0;
  while (**p >= '0' && **p <= '9') {
    if (++digits > kLibTagDigitsMax) return -1;
    n = n * 10 + (*(*p)++ - '0');
  }
  return digits > 0 ? n : -1;
}

}  // namespace

int numbered_tag(const char* word, int major) {
  if (word[0] != '@') return -1;
  const char* p = word + 1;
  int m = read_tag_number(&p);
  if (m != major || *p != '.') return -1;
  ++p;
  int n = read_tag_number(&p);
  if (n < 0 || p[0] != ':' || p[1] != '\0') return -1;
  return n;
}

void lib_read_version(FILE* f, LibVersion* out) {
  out->present = false;
  out->too_many_digits = false;
  out->number = kLibVersionDefault;
  out->text[0] = '\0';
  std::fseek(f, 0, SEEK_SET);
  int c;
  int before = '\n';  // the start of the file counts as the start of a line
  while ((c = std::fgetc(f)) != EOF && c != '@') {
    before = c;
  }
  if (c == EOF) {
    std::fseek(f, 0, SEEK_SET);
    return;
  }
  long at = std::ftell(f) - 1;
  bool line_start = before == '\n' || before == '\r' ||
                    (at == kByteOrderMarkSize && starts_with_byte_order_mark(f));
  std::fseek(f, at + 1, SEEK_SET);
  int v = std::fgetc(f);
  int colon = std::fgetc(f);
  if (!line_start || v != 'V' || colon != ':') {
    std::fseek(f, at, SEEK_SET);
    return;
  }
  out->present = true;
  lib_skip_blanks(f);
  lib_read_line(f, out->text, sizeof out->text);
  int digits = 0;
  int number = 0;
  for (const char* p = out->text; *p; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (++digits > kLibVersionDigitsMax) {
      out->too_many_digits = true;
      break;
    }
    number = number * 10 + (*p - '0');
  }
  out->number = number;
}

}  // namespace lumo
