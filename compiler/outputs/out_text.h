// A generated file written through one large buffer of its own: the writers add text piece by
// piece to memory, and the buffer goes to the file in a few big writes when it is full and at the
// close, instead of one stdio call per token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace lumo {

constexpr size_t kOutTextBufferSize = size_t{1} << 17;  // bytes held before they are written

struct OutText {
  FILE* file;
  size_t used;
  bool failed;  // a write was refused: the file is incomplete
  char data[kOutTextBufferSize];
};

// Creates (or empties) the file at `path` for writing; false when it cannot be created.
bool out_open(OutText& out, const char* path);
// Writes what is held and closes the file: 0, or kE806 (not reported) when text was lost.
int out_close(OutText& out);
// Writes what is held to the file.
void out_flush(OutText& out);

inline void out_put(OutText& out, const char* text, size_t length) {
  if (length > kOutTextBufferSize - out.used) {
    out_flush(out);
    if (length > kOutTextBufferSize) {
      if (std::fwrite(text, 1, length, out.file) != length) out.failed = true;
      return;
    }
  }
  std::memcpy(out.data + out.used, text, length);
  out.used += length;
}

inline void out_put(OutText& out, const char* text) { out_put(out, text, std::strlen(text)); }

inline void out_char(OutText& out, char c) {
  if (out.used == kOutTextBufferSize) out_flush(out);
  out.data[out.used++] = c;
}

// The text and a line feed.
inline void out_line(OutText& out, const char* text) {
  out_put(out, text);
  out_char(out, '\n');
}

// A number in decimal, with a minus sign when it is negative.
void out_number(OutText& out, int64_t value);
// A number in decimal or, with `hex`, in lower-case hexadecimal digits (no prefix).
void out_unsigned(OutText& out, uint64_t value, bool hex = false);
// Formatted text as printf writes it; for the rare lines that need it.
void out_format(OutText& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace lumo
