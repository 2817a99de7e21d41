// What the two call files share: the value ranges and names of the data types, and the texts
// of message arguments.
#pragma once

#include <cstdint>

namespace lumo {

struct UnitNode;

constexpr int kTimerValueCode = 16;  // the type code of a timer's run-time value

// The values a constant of type `code` and `width` may take (bit groups 0 .. 2^width - 1, the
// timer value type as DINT). False for a type that takes no constant.
bool type_value_range(int code, int width, int64_t* lowest, int64_t* highest);
// The name of a data type code ("BIT" for BIT and BOOL), "" when it has none.
const char* data_type_name(int code);
// A name, a constant or a Boolean word begins with a letter, a digit, '_' or '#'.
inline bool starts_operand(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '#';
}
// Bits a constant needs: its magnitude's bits, plus one for a negative value.
int constant_bit_count(int64_t value);
// A message argument text kept until the next message: slot 0..2.
const char* argument_text(int slot, const char* format, int value);
const char* argument_copy(int slot, const char* text);
// The block call statement of `instance`, the stream after the instance's name: 1, 0 after a
// reported error (the statement consumed), kFatal.
int compile_block_call(int instance);
// The record of the `n`-th input (class `cls`, counted from 0) of a unit's table, or -1.
int nth_unit_input(const UnitNode* unit, int cls, int n);

}  // namespace lumo
