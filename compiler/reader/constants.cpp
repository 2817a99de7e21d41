// The constant reader: decimal, binary and hexadecimal constants and the Boolean words, as a
// 64-bit value or as a string of binary digits.
#include <cstdint>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace {

// Turns the start of a text into a number or a string of bits in two steps. scan_constant
// recognises the form and leaves digit values, base and sign in a ConstantScan; the two readers
// then convert it, read_constant through scan_value into a signed 64-bit integer,
// read_constant_bits into '0'/'1' characters without a 64-bit limit. The scan is local to each
// call, so nothing carries over to the next one. Messages come only from the scan; a value out of
// range or a refused sign is answered as kConstInvalid without one.
constexpr int kBinaryBase = 2;
constexpr int kDecimalBase = 10;
constexpr int kHexBase = 16;

struct BooleanWord {
  const char* word;
  int value;
};
constexpr BooleanWord kBooleanWords[] = {{"TRUE", 1}, {"HIGH", 1}, {"FALSE", 0}, {"LOW", 0}};

// What the scanner found in a constant text.
struct ConstantScan {
  int end;     // ConstantEnd
  int length;  // characters used
  bool negative;
  bool has_sign;
  bool is_boolean;
  int base;
  int count;      // digits stored (all digits, when not too many)
  bool too_many;  // more than kConstantDigitsMax digits
  uint8_t digits[kConstantDigitsMax];
};

// A digit too large for the base gives -1 just as a non-digit does, and that ends the digit loop:
// in "2#102" the last '2' stops the scan after the digits 1 and 0, and the constant ends as
// kConstTrailing.
int digit_value(int c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  return v >= 0 && v < base ? v : -1;
}

// '_' and '#' count as word characters so that a name such as TRUE_1 is not split into the
// constant TRUE and a rest.
bool word_char(int c) {
  return is_alnum(c) || c == '_' || c == '#';
}

int end_kind_at(const char* p) {
  if (*p == '\0') return kConstComplete;
  if (*p == ',') return kConstList;
  return kConstTrailing;
}

// constant: boolean-word | [sign] digits | "2#" bin-digits | "16#" hex-digits
void scan_constant(const char* text, ConstantScan* s) {
  std::memset(s, 0, sizeof *s);
  s->end = kConstNone;
  if (text == nullptr) return;
  for (const BooleanWord& b : kBooleanWords) {
    size_t n = std::strlen(b.word);
    if (std::strncmp(text, b.word, n) == 0 && !word_char(static_cast<unsigned char>(text[n]))) {
      s->is_boolean = true;
      s->base = kBinaryBase;
      s->digits[0] = static_cast<uint8_t>(b.value);
      s->count = 1;
      s->length = static_cast<int>(n);
      s->end = end_kind_at(text + n);
      return;
    }
  }
  const char* p = text;
  if (*p == '+' || *p == '-') {
    s->has_sign = true;
    s->negative = *p == '-';
    ++p;
  }
  if (!is_digit(static_cast<unsigned char>(*p))) {
    if (s->has_sign) {
      s->end = kConstInvalid;
      s->length = 1;
    }
    return;
  }
  s->base = kDecimalBase;
  if (!s->has_sign) {
    // A prefix counts only with a valid digit behind it and no sign before it. "16#G" is therefore
    // the decimal 16 with '#' trailing, and "-2#1" is -2 with '#' trailing. The && chain stops at
    // the terminator, so nothing past the end of a short text is read.
    if (p[0] == '2' && p[1] == '#' && digit_value(static_cast<unsigned char>(p[2]), 2) >= 0) {
      s->base = kBinaryBase;
      p += 2;
    } else if (p[0] == '1' && p[1] == '6' && p[2] == '#' &&
               digit_value(static_cast<unsigned char>(p[3]), 16) >= 0) {
      s->base = kHexBase;
      p += 3;
    }
  }
  bool warned = false;
  for (;; ++p) {
    int c = static_cast<unsigned char>(*p);
    if (c == '_') {
      // One warning per constant is enough: "1__2__3" reports W061 once and still yields the
      // digits 1, 2, 3.
      if (p[1] == '_' && !warned) {
        report_code(kW061, current_line());
        warned = true;
      }
      continue;
    }
    int v = digit_value(c, s->base);
    if (v < 0) break;
    // Digits beyond the array are consumed but not stored, so length still covers the whole
    // constant. Leading zeros take up places too.
    if (s->count < kConstantDigitsMax) {
      s->digits[s->count++] = static_cast<uint8_t>(v);
    } else {
      s->too_many = true;
    }
  }
  s->length = static_cast<int>(p - text);
  s->end = end_kind_at(p);
  if (s->too_many) {
    report_code(kE142, current_line());
    s->end = kConstInvalid;
  }
}

// The digits as a 64-bit value; false when it is outside the signed 64-bit range.
bool scan_value(const ConstantScan& s, int64_t* value) {
  const uint64_t limit = s.negative ? (uint64_t{1} << 63) : static_cast<uint64_t>(INT64_MAX);
  uint64_t magnitude = 0;
  for (int i = 0; i < s.count; ++i) {
    uint64_t base = static_cast<uint64_t>(s.base);
    // Tests before multiplying, so magnitude can't wrap. For 9223372036854775808 without a sign,
    // the last step compares 922337203685477580 with (limit - 8) / 10 = 922337203685477579 and
    // fails; with a '-' the limit is one higher, the quotient is 922337203685477580 and the value
    // passes.
    if (magnitude > (limit - s.digits[i]) / base) return false;
    magnitude = magnitude * base + s.digits[i];
  }
  // 2^63 has no positive int64_t counterpart, so it can't be cast and negated like the smaller
  // magnitudes.
  if (s.negative) {
    *value = magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
  } else {
    *value = static_cast<int64_t>(magnitude);
  }
  return true;
}

}  // namespace

int read_constant(const char* text, Constant* out) {
  ConstantScan scan;
  scan_constant(text, &scan);
  out->value = 0;
  out->end = scan.end;
  out->length = scan.length;
  out->reported = scan.too_many;
  if (scan.end == kConstNone || scan.end == kConstInvalid) return out->end;
  // scan_value leaves the output unset when it fails, hence the zero. reported stays false here,
  // which tells the caller that no message was issued.
  if (!scan_value(scan, &out->value)) {
    out->value = 0;
    out->end = kConstInvalid;
  }
  return out->end;
}

namespace {

// Decimal digits (most significant first) to binary digits, by repeated halving.
int decimal_to_bits(const uint8_t* digits, int count, char* bits, int capacity) {
  uint8_t work[kConstantDigitsMax];
  std::memcpy(work, digits, static_cast<size_t>(count));
  int first = 0;
  while (first < count && work[first] == 0) ++first;
  int n = 0;
  char reversed[kConstantBitsMax + 1];
  // Each pass divides the whole decimal number by 2 and yields its lowest bit: 6 gives 3 remainder
  // 0, then 1 remainder 1, then 0 remainder 1, so reversed holds "011" and the copy below turns it
  // into "110".
  while (first < count && n < capacity) {
    int remainder = 0;
    for (int i = first; i < count; ++i) {
      int current = remainder * kDecimalBase + work[i];
      work[i] = static_cast<uint8_t>(current / 2);
      remainder = current % 2;
    }
    reversed[n++] = static_cast<char>('0' + remainder);
    while (first < count && work[first] == 0) ++first;
  }
  // Zero never enters the loop, since all its digits are skipped as leading zeros; it still needs
  // one digit.
  if (n == 0) reversed[n++] = '0';
  for (int i = 0; i < n; ++i) bits[i] = reversed[n - 1 - i];
  bits[n] = '\0';
  return n;
}

}  // namespace

int read_constant_bits(const char* text, ConstantBits* out) {
  ConstantScan scan;
  scan_constant(text, &scan);
  out->end = scan.end;
  out->length = scan.length;
  out->count = 0;
  out->digits[0] = '\0';
  out->reported = scan.too_many;
  if (scan.end == kConstNone || scan.end == kConstInvalid) return out->end;
  if (scan.has_sign) {
    out->end = kConstInvalid;
    return out->end;
  }
  int n = 0;
  if (scan.base == kBinaryBase) {
    for (int i = 0; i < scan.count; ++i) out->digits[n++] = static_cast<char>('0' + scan.digits[i]);
  } else if (scan.base == kHexBase) {
    for (int i = 0; i < scan.count; ++i) {
      // Leading zeros are kept: "16#0F" gives "00001111". Nothing bounds n here, so
      // kConstantBitsMax must be at least four times kConstantDigitsMax.
      for (int bit = 3; bit >= 0; --bit) {
        out->digits[n++] = static_cast<char>('0' + ((scan.digits[i] >> bit) & 1));
      }
    }
  } else {
    n = decimal_to_bits(scan.digits, scan.count, out->digits, kConstantBitsMax);
  }
  out->digits[n] = '\0';
  out->count = n;
  return out->end;
}

}  // namespace lumo
