// Timer and counter value texts: a number and a time unit.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace {

struct UnitRow {
  const char* word;
  int unit;
  int64_t micros;  // factor to microseconds
};
constexpr UnitRow kUnits[] = {
    {"us", kUnitMicros, 1},
    {"ms", kUnitMillis, 1000},
    {"s", kUnitSeconds, 1000000},
    {"min", kUnitMinutes, 60000000},
};

bool unit_char(int c) {
  return c != '\0' && !is_space(c);
}

// "T#" and "TIME#" may stand before a time value; they carry no meaning of their own.
const char* const kTimePrefixes[] = {"TIME#", "T#"};

const char* skip_time_prefix(const char* p) {
  for (const char* prefix : kTimePrefixes) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(p, prefix, length) == 0) return p + length;
  }
  return p;
}

int fail(int code) {
  report_code(code, current_line());
  return kValueFailed;
}

}  // namespace

// value text: [ "T#" | "TIME#" ] digits { blank } [ unit ] { blank }
int read_timer_value(const char* text, int kind, TimerValue* out) {
  out->value = 0;
  out->unit = kUnitNone;
  if (text == nullptr) return fail(kE630);
  const char* p = text;
  while (is_blank(static_cast<unsigned char>(*p)) && *p != '\0') ++p;
  p = skip_time_prefix(p);
  int digits = 0;
  int64_t value = 0;
  while (is_digit(static_cast<unsigned char>(*p))) {
    if (digits < kTimerDigitsMax) value = value * 10 + (*p - '0');
    ++digits;
    ++p;
  }
  if (digits == 0) return fail(kE630);
  if (digits > kTimerDigitsMax) return fail(kE621);
  while (*p == ' ' || *p == '\t') ++p;

  // The unit word, compared without copying (it may be any length).
  const char* unit_start = p;
  while (unit_char(static_cast<unsigned char>(*p))) ++p;
  const size_t unit_length = static_cast<size_t>(p - unit_start);
  int status = kValueOk;
  for (const char* q = p; *q != '\0'; ++q) {
    if (!is_space(static_cast<unsigned char>(*q))) {
      status = kValueTrailing;
      break;
    }
  }

  if (kind == kValueCounter) {
    if (unit_length > 0) return fail(kE638);
    if (value > kCounterValueMax) return fail(kE621);
    out->value = value;
    out->unit = kUnitMicros;
    return status;
  }
  const UnitRow* unit = nullptr;
  for (const UnitRow& row : kUnits) {
    if (unit_length == std::strlen(row.word) && unit_length <= kUnitWordMax &&
        std::strncmp(unit_start, row.word, unit_length) == 0) {
      unit = &row;
    }
  }
  if (unit == nullptr) return kValueFailed;
  // At most 10 digits times 60000000 stays far inside 64 bits.
  const int64_t micros = value * unit->micros;
  if (micros >= kTimerMicrosBound) return fail(kE621);
  if (kind == kValueMicros) {
    out->value = micros;
    out->unit = kUnitMicros;
  } else {
    out->value = value;
    out->unit = unit->unit;
  }
  return status;
}

}  // namespace lumo
