// The calls' hooks into the statement compiler, the post-check steps over the calls (unused
// functions, unset block parameters), and the helpers both call files share.
#include <cstdio>
#include <cstring>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "statements/calls.h"
#include "statements/calls_internal.h"
#include "statements/statements_internal.h"
#include "units/units.h"

namespace lumo {

namespace {

// At 62 the shift still fits a signed 64-bit value. Shifting by 63 would overflow it, so wider
// groups get INT64_MAX directly.
constexpr int kWidestRange = 62;  // bit groups wider than this take every non-negative value

bool is_instance(const Symbol& s) {
  return type_code(s) == kTypeFbInstance && s.cls < kKeywordClassBase;
}

// The first input of a library block is its enable input, which a call may leave out.
bool is_exempt_input(const UnitNode* unit, int local) {
  // With no input in the table the lookup gives -1, which equals no record index, so nothing is
  // exempt.
  return unit->from_library && local == nth_unit_input(unit, kClsFbInput, 0);
}

void check_instance(int instance) {
  const Symbol& s = g_sym.program.records[instance];
  // For an instance, the width field is what leads to the unit of its block.
  const UnitNode* unit = unit_of_symbol(s.width);
  // A block not valid for the model has had its E753 at the call.
  if (unit == nullptr || unit->kind != kUnitBlock || !unit->valid_for_model) return;
  for (int local = 0; local < unit->table.count; ++local) {
    const Symbol& p = unit->table.records[local];
    if (p.cls != kClsFbInput && p.cls != kClsFbConfig) continue;
    if (p.cls == kClsFbInput && is_exempt_input(unit, local)) continue;
    // Configuration parameters the call left out count as set once their defaults are recorded.
    if (instance_parameter_set(instance, local)) continue;
    msg_args(p.name, s.name);
    report_code(p.cls == kClsFbInput ? kE754 : kE755, s.decl_line);
  }
}

}  // namespace

void report_unlisted_body_calls() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    // The line array shares its index with the program's table, and 0 means that no unit body
    // calls the symbol.
    if (g_calls.body_call_line[i] == 0 || (s.unit_state & kUnitListed)) continue;
    msg_arg(s.name);
    report_code(kW302, g_calls.body_call_line[i]);
  }
}

void report_unused_functions() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls != kClsFunction && s.cls != kClsLibFunction) continue;
    if (s.unit_state & kUnitCalled) continue;
    msg_arg(s.name);
    report_code(kW301, s.decl_line);
  }
}

void check_instance_parameters() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    if (is_instance(t.records[i])) check_instance(i);
  }
}

// ---- shared helpers ---------------------------------------------------------------------------

bool type_value_range(int code, int width, int64_t* lowest, int64_t* highest) {
  // A width of 8 gives 0 to 255. A width of 0 writes 0 to 0 but answers false.
  if (code == kTypeBitArray || code == kTypeBitAlias) {
    *lowest = 0;
    *highest = width > kWidestRange ? INT64_MAX : (int64_t{1} << width) - 1;
    return width > 0;
  }
  if (code == kTimerValueCode) code = kTypeDint;
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code != code) continue;
    *lowest = row.min_value;
    *highest = row.max_value;
    return true;
  }
  // Both limits are left unwritten here, so a caller must test the answer before reading them.
  return false;
}

const char* data_type_name(int code) {
  if (code == kTimerValueCode) return "DINT";
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code == code) return row.name;
  }
  return "";
}

int constant_bit_count(int64_t value) {
  // Adding 1 before negating keeps the lowest int64_t from overflowing; the unsigned 1 added
  // afterwards restores the magnitude. For -5 this is -(-4) + 1 = 5.
  const uint64_t magnitude =
      value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  // The bound of 64 comes first because shifting a 64-bit value by 64 is undefined. 5 needs 3
  // bits, -5 needs 4, and 0 gives 0.
  int bits = 0;
  while (bits < 64 && (magnitude >> bits) != 0) ++bits;
  return value < 0 ? bits + 1 : bits;
}

const char* argument_text(int slot, const char* format, int value) {
  // The text lives in the shared call state: a second text in the same slot overwrites the first,
  // so arguments of one message need different slots. Longer texts are cut to the slot.
  char* text = g_calls.message_text[slot];
  std::snprintf(text, sizeof g_calls.message_text[slot], format, value);
  return text;
}

const char* argument_copy(int slot, const char* text) {
  char* out = g_calls.message_text[slot];
  // Going through "%s" keeps a percent sign in the text from being read as a format.
  std::snprintf(out, sizeof g_calls.message_text[slot], "%s", text);
  return out;
}

int nth_unit_input(const UnitNode* unit, int cls, int n) {
  if (unit == nullptr) return -1;
  for (int i = 0; i < unit->table.count; ++i) {
    if (unit->table.records[i].cls != cls) continue;
    // Only records of the class count n down. With n = 1 the first match lowers it to 0 and the
    // second is returned.
    if (n-- == 0) return i;
  }
  return -1;
}

}  // namespace lumo
