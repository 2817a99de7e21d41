// The pin code of a symbol record (field `pin`), shared by the declarations that assign pins and
// the output generators that print them.
//
// Bits 0..15 hold the pin number (1-based) within its kind; the kind follows from the variable's
// class. On the KQ3 family bits 16..23 may carry a row: 2 for an output bound by AT, 1 or 2 for
// a pin assigned automatically, 5 for an expansion pin. An analog input carries 256 added to its
// number. Consumers compare the low 16 bits only (pin_number()).
#pragma once

namespace lumo {

constexpr int kPinRowShift = 16;
constexpr int kPinNumberMask = 0xffff;
constexpr int kPinRowAutoInput = 1;
constexpr int kPinRowOutput = 2;
constexpr int kPinRowExpansion = 5;
constexpr int kAnalogPinOffset = 256;

inline int pin_number(int pin_code) { return pin_code & kPinNumberMask; }
inline int pin_row(int pin_code) { return pin_code >> kPinRowShift; }

}  // namespace lumo
