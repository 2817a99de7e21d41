// Writing a generated file through its own buffer.
#include "outputs/out_text.h"

#include <cstdarg>

#include "core/message_codes.h"

namespace lumo {

namespace {

constexpr int kDigitsMax = 24;  // digits of a 64-bit number, in decimal or hexadecimal
constexpr int kFormattedLineMax = 512;  // longest text of one out_format call kept in one piece

}  // namespace

bool out_open(OutText& out, const char* path) {
  out.used = 0;
  out.failed = false;
  out.file = std::fopen(path, "w");
  if (out.file == nullptr) return false;
  // The text arrives in big pieces already; the stream's own buffer would only copy it again.
  std::setvbuf(out.file, nullptr, _IONBF, 0);
  return true;
}

void out_flush(OutText& out) {
  if (out.used == 0) return;
  if (std::fwrite(out.data, 1, out.used, out.file) != out.used) out.failed = true;
  out.used = 0;
}

int out_close(OutText& out) {
  out_flush(out);
  if (std::ferror(out.file)) out.failed = true;
  if (std::fclose(out.file) != 0) out.failed = true;
  out.file = nullptr;
  return out.failed ? kE806 : 0;
}

void out_unsigned(OutText& out, uint64_t value, bool hex) {
  const unsigned base = hex ? 16 : 10;
  char digits[kDigitsMax];
  int n = kDigitsMax;
  do {
    digits[--n] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0 && n > 0);
  out_put(out, digits + n, static_cast<size_t>(kDigitsMax - n));
}

void out_number(OutText& out, int64_t value) {
  if (value < 0) {
    out_char(out, '-');
    out_unsigned(out, uint64_t{0} - static_cast<uint64_t>(value));
    return;
  }
  out_unsigned(out, static_cast<uint64_t>(value));
}

void out_format(OutText& out, const char* format, ...) {
  char text[kFormattedLineMax];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) {
    out.failed = true;
    return;
  }
  if (static_cast<size_t>(n) < sizeof text) {
    out_put(out, text, static_cast<size_t>(n));
    return;
  }
  // Longer than the line buffer: formatted straight to the file after what is held.
  out_flush(out);
  va_start(args, format);
  if (std::vfprintf(out.file, format, args) < 0) out.failed = true;
  va_end(args);
}

}  // namespace lumo
