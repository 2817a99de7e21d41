// Pin tables of the legacy families: symbolic pin names by section, the pins of each section,
// the automatic allocation order, and the device limits.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "legacy/legacy.h"
#include "synthesis/registers.h"

namespace lumo {

namespace {

// Each section gets its own bit, so one table row can serve several sections: input is 1, output
// 2, in/out 4, and all three together 7. A section number from PinSection must be shifted to its
// bit before it is tested against a row.
constexpr int kSectionBitInput = 1 << kSectionInput;
constexpr int kSectionBitOutput = 1 << kSectionOutput;
constexpr int kSectionBitInOut = 1 << kSectionInOut;
constexpr int kSectionBitAll = kSectionBitInput | kSectionBitOutput | kSectionBitInOut;

// None of these pins stands in a table below. The RL1 rows use all 39 others of the 44.
constexpr int kReservedPins[] = {1, 12, 13, 23, 34};

// A run of names prefix + number (first .. first + count - 1), with a second spelling, or a single
// name (count 1, no number).
struct PinNames {
  // A LegacyFamily value. Rows of other families are passed over, so the same name can mean
  // different pins: T2 is pin 35 on RL1 and pin 2 on RL2.
  int family;
  int sections;       // section bits
  const char* prefix;
  const char* alt_prefix;  // second spelling, or null
  // Entry k of the row is spelled with first_number + k, so the EA row, which starts at 9, runs
  // from EA9 on pin 3 to EA16 on pin 10.
  int first_number;   // 0: a single name without number
  int count;
  // Not owned; must point to at least `count` pins of static storage.
  const int* pins;
};

// The position in the array fixes the number in the name: E1 is pin 15, E8 pin 22, E9 pin 3 and
// E16 pin 10. Reordering the entries would therefore rename pins.
constexpr int kRL1Inputs[] = {15, 16, 17, 18, 19, 20, 21, 22, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kRL1Outputs[] = {25, 26, 27, 28, 29, 30, 31, 32, 37, 38, 39, 40, 41, 42, 43, 44};
constexpr int kRL2Inputs[] = {15, 16, 17, 18, 19, 20, 21, 22, 24};
constexpr int kRL2Outputs[] = {25, 26, 27, 28, 29, 30, 31, 32, 37, 38};
constexpr int kRL2InOut[] = {3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kKQ1Inputs[] = {15, 16, 17, 18};
constexpr int kKQ1Outputs[] = {25, 26, 27, 28};
constexpr int kKQ1EOutputs[] = {25, 26, 27, 28, 29, 30, 31, 32};

// Single names need a pin object with an address, because a row holds a pointer to its pins. These
// constants have static storage, so the pointers stay valid.
constexpr int kPin2 = 2, kPin4 = 4, kPin5 = 5, kPin11 = 11, kPin14 = 14, kPin24 = 24;
constexpr int kPin33 = 33, kPin35 = 35, kPin36 = 36;
constexpr int kPinT1A = 39, kPinT1B = 40, kPinT1R = 41, kPinT2A = 42, kPinT2B = 43, kPinT2R = 44;

// `pin` must be a named constant, not a literal, since its address is taken. The zero first number
// marks the name as complete without a number.
#define SINGLE(fam, sec, name, pin) {fam, sec, name, nullptr, 0, 1, &(pin)}

const PinNames kPinNames[] = {
    // RL1
    {kFamilyRL1, kSectionBitInput, "E", "I", 1, 16, kRL1Inputs},
    SINGLE(kFamilyRL1, kSectionBitInput, "T1", kPin11),
    SINGLE(kFamilyRL1, kSectionBitInput, "T2", kPin35),
    SINGLE(kFamilyRL1, kSectionBitInput, "T3", kPin33),
    SINGLE(kFamilyRL1, kSectionBitInput, "T4", kPin2),
    SINGLE(kFamilyRL1, kSectionBitInput, "POR", kPin14),
    SINGLE(kFamilyRL1, kSectionBitInput, "CS5", kPin24),
    SINGLE(kFamilyRL1, kSectionBitInput, "CS6", kPin36),
    {kFamilyRL1, kSectionBitOutput, "A", "O", 1, 16, kRL1Outputs},
    // RL2
    {kFamilyRL2, kSectionBitInput, "E", "I", 1, 9, kRL2Inputs},
    SINGLE(kFamilyRL2, kSectionBitInput, "T1", kPin11),
    SINGLE(kFamilyRL2, kSectionBitInput, "T2", kPin2),
    SINGLE(kFamilyRL2, kSectionBitInput, "POR", kPin14),
    SINGLE(kFamilyRL2, kSectionBitInput, "CK", kPin24),
    {kFamilyRL2, kSectionBitOutput, "A", "O", 1, 10, kRL2Outputs},
    SINGLE(kFamilyRL2, kSectionBitOutput, "T1A", kPinT1A),
    SINGLE(kFamilyRL2, kSectionBitOutput, "T1B", kPinT1B),
    SINGLE(kFamilyRL2, kSectionBitOutput, "T1R", kPinT1R),
    SINGLE(kFamilyRL2, kSectionBitOutput, "T2A", kPinT2A),
    SINGLE(kFamilyRL2, kSectionBitOutput, "T2B", kPinT2B),
    SINGLE(kFamilyRL2, kSectionBitOutput, "T2R", kPinT2R),
    {kFamilyRL2, kSectionBitAll, "EA", "IO", 9, 8, kRL2InOut},
    // RL2_KQ1
    {kFamilyKQ1, kSectionBitInput, "I", "E", 1, 4, kKQ1Inputs},
    SINGLE(kFamilyKQ1, kSectionBitInput, "T1", kPin11),
    SINGLE(kFamilyKQ1, kSectionBitInput, "T2", kPin2),
    SINGLE(kFamilyKQ1, kSectionBitInput, "POR", kPin14),
    {kFamilyKQ1, kSectionBitOutput, "O", "A", 1, 4, kKQ1Outputs},
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T1A", kPinT1A),
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T1B", kPinT1B),
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T1R", kPinT1R),
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T2A", kPinT2A),
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T2B", kPinT2B),
    SINGLE(kFamilyKQ1, kSectionBitOutput, "T2R", kPinT2R),
    // RL2_KQ1E
    {kFamilyKQ1E, kSectionBitInput, "I", "E", 1, 9, kRL2Inputs},
    SINGLE(kFamilyKQ1E, kSectionBitInput, "C1", kPin4),
    SINGLE(kFamilyKQ1E, kSectionBitInput, "C2", kPin5),
    SINGLE(kFamilyKQ1E, kSectionBitInput, "CK", kPin4),
    SINGLE(kFamilyKQ1E, kSectionBitInput, "T1", kPin11),
    SINGLE(kFamilyKQ1E, kSectionBitInput, "T2", kPin2),
    SINGLE(kFamilyKQ1E, kSectionBitInput, "POR", kPin14),
    {kFamilyKQ1E, kSectionBitOutput, "O", "A", 1, 8, kKQ1EOutputs},
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T1A", kPinT1A),
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T1B", kPinT1B),
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T1R", kPinT1R),
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T2A", kPinT2A),
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T2B", kPinT2B),
    SINGLE(kFamilyKQ1E, kSectionBitOutput, "T2R", kPinT2R),
};

#undef SINGLE

// Automatic allocation order per family and section (an empty order gives E211 / E212).
constexpr int kAutoRL1Inputs[] = {15, 16, 17, 18, 19, 20, 21, 22, 3, 4, 5, 6, 7, 8, 9, 10};
// Shared by RL1 and RL2. On RL2 the last six pins, 39 to 44, carry the names T1A to T2R instead of
// numbered A names.
constexpr int kAutoOutputs16[] = {25, 26, 27, 28, 29, 30, 31, 32, 37, 38, 39, 40, 41, 42, 43, 44};
constexpr int kAutoRL2Inputs[] = {15, 16, 17, 18, 19, 20, 21, 22, 24};
constexpr int kAutoRL2InOut[] = {3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kAutoKQ1Inputs[] = {15, 16, 17, 18};
constexpr int kAutoKQ1Outputs[] = {25, 26, 27, 28, 39, 40, 41, 42, 43, 44};
constexpr int kAutoKQ1EInputs[] = {15, 16, 17, 18, 19, 20, 21, 22, 24, 4, 5, 4};
constexpr int kAutoKQ1EOutputs[] = {25, 26, 27, 28, 29, 30, 31, 32, 39, 40, 41, 42, 43, 44};

struct AutoOrder {
  const int* pins;
  int count;
};
// Works only on a real array: with a pointer, sizeof would give a wrong count.
#define ORDER(a) {a, static_cast<int>(sizeof(a) / sizeof(a[0]))}
// Indexed by LegacyFamily, then by PinSection, so rows and columns must keep the order of those
// enums. Only RL2 has automatic in/out pins.
const AutoOrder kAutoOrders[kFamilyNone][3] = {
    {ORDER(kAutoRL1Inputs), ORDER(kAutoOutputs16), {nullptr, 0}},
    {ORDER(kAutoRL2Inputs), ORDER(kAutoOutputs16), ORDER(kAutoRL2InOut)},
    {ORDER(kAutoKQ1Inputs), ORDER(kAutoKQ1Outputs), {nullptr, 0}},
    {ORDER(kAutoKQ1EInputs), ORDER(kAutoKQ1EOutputs), {nullptr, 0}},
};
#undef ORDER

const char* const kFamilyNames[kFamilyNone] = {"RL1", "RL2", "RL2_KQ1", "RL2_KQ1E"};

// A negative limit makes check_device_limits skip the comparison.
constexpr int kNoExternals = -1;
// One row per family in enum order. Outputs also count as io, so RL1 allows 39 variables on pins,
// of which at most 16 may be outputs.
const DeviceLimits kFamilyLimits[kFamilyNone] = {
    {kLegacyInternalsMax, 39, 16, kNoExternals, kNoExternals},
    {kLegacyInternalsMax, 45, 24, kNoExternals, kNoExternals},
    {kLegacyInternalsMax, 17, 10, kNoExternals, kNoExternals},
    {kLegacyInternalsMax, 29, 14, kNoExternals, kNoExternals},
};
// Both pin limits are 96 and each output counts as io too, so a 97th output exceeds both.
const DeviceLimits kObrixLimits = {2048, 96, 96, 512, 512};


// `k` counts from 0 within the row. For the EA row, k = 2 accepts EA11 and IO11 in either case.
// The number is printed without leading zeros, so E01 does not match E1.
bool name_matches(const PinNames& row, int k, const char* name) {
  if (row.first_number == 0) return strcasecmp(row.prefix, name) == 0;
  char spelled[kLegacyPinWordMax + 1];
  std::snprintf(spelled, sizeof spelled, "%s%d", row.prefix, row.first_number + k);
  if (strcasecmp(spelled, name) == 0) return true;
  if (row.alt_prefix == nullptr) return false;
  std::snprintf(spelled, sizeof spelled, "%s%d", row.alt_prefix, row.first_number + k);
  return strcasecmp(spelled, name) == 0;
}

}  // namespace

// Models outside the legacy families give kFamilyNone, which is also the size of the per-family
// tables and so must not be used as an index into them.
LegacyFamily legacy_family_of(int effective_model) {
  switch (effective_model) {
    case kRL1:
    case kRL1_E: return kFamilyRL1;
    case kRL2:
    case kRL2_E: return kFamilyRL2;
    case kRL2_KQ1: return kFamilyKQ1;
    case kRL2_KQ1E: return kFamilyKQ1E;
    default: return kFamilyNone;
  }
}

const char* legacy_family_name(LegacyFamily family) {
  return family < kFamilyNone ? kFamilyNames[family] : "";
}

bool is_reserved_pin(int pin) {
  for (int reserved : kReservedPins) {
    if (pin == reserved) return true;
  }
  return false;
}

// `section` must be 0 to 2, as it is used as a shift count. A pin can belong to several sections:
// pin 3 of RL2 passes for all three through the EA row.
bool pin_in_section(LegacyFamily family, int section, int pin) {
  for (const PinNames& row : kPinNames) {
    if (row.family != family || !(row.sections & (1 << section))) continue;
    for (int k = 0; k < row.count; ++k) {
      if (row.pins[k] == pin) return true;
    }
  }
  return false;
}

// On RL2, EA9 gives pin 3 in every section, while A1 asked for as an input gives
// kPinNameOtherSection. A name known only to another family stays kPinNameUnknown.
int symbolic_pin(LegacyFamily family, int section, const char* name) {
  int result = kPinNameUnknown;
  for (const PinNames& row : kPinNames) {
    if (row.family != family) continue;
    for (int k = 0; k < row.count; ++k) {
      if (!name_matches(row, k, name)) continue;
      if (row.sections & (1 << section)) return row.pins[k];
      // The search goes on, because a later row could still hold the name for the wanted section;
      // such a match takes precedence over this code.
      result = kPinNameOtherSection;
    }
  }
  return result;
}

int automatic_pin_order(LegacyFamily family, int section, const int** out) {
  // Guards the table index; the caller then gets a null order with count 0.
  if (family >= kFamilyNone || section < 0 || section > kSectionInOut) {
    *out = nullptr;
    return 0;
  }
  *out = kAutoOrders[family][section].pins;
  return kAutoOrders[family][section].count;
}

// kFamilyNone falls back to the RL1 limits, so the reference is valid for it too.
const DeviceLimits& legacy_limits(LegacyFamily family) {
  return kFamilyLimits[family < kFamilyNone ? family : kFamilyRL1];
}

const DeviceLimits& obrix_limits() { return kObrixLimits; }

int check_device_limits(const DeviceLimits& limits) {
  int internals = 0, io = 0, outputs = 0, ext_inputs = 0, ext_outputs = 0;
  SymbolTable* t = symtab_current();
  // Records before first_user are not variables of the program.
  for (int i = t->first_user; i < t->count; ++i) {
    // A group is no variable of its own and would otherwise be counted in addition to its members.
    if (is_alias_group(i)) continue;
    switch (t->records[i].cls) {
      case kClsIntern:
      case kClsAuxiliary: ++internals; break;
      case kClsInput:
      case kClsSystemInput: ++io; break;
      case kClsOutput:
      // Counted twice on purpose: 20 outputs and 26 inputs on RL2 make 46 io, which breaks the
      // limit of 45, while 20 outputs stay within 24.
      case kClsInOut:
        ++io;
        ++outputs;
        break;
      case kClsExternal: ++ext_inputs; break;
      case kClsGlobal: ++ext_outputs; break;
      default: break;
    }
  }
  const int line = current_line();
  int messages = 0;
  // The checks are independent, so one call can report several limits. A message adds 1 only when
  // report_code answers nonzero.
  if (internals > limits.internals) messages += report_code(kE301, line) != 0;
  if (io > limits.io) messages += report_code(kE302, line) != 0;
  if (outputs > limits.outputs) messages += report_code(kE303, line) != 0;
  // The sign is tested first: without it, a program with no external inputs would fail, as 0 is
  // greater than -1.
  if (limits.ext_inputs >= 0 && ext_inputs > limits.ext_inputs) {
    messages += report_code(kE611, line) != 0;
  }
  if (limits.ext_outputs >= 0 && ext_outputs > limits.ext_outputs) {
    messages += report_code(kE612, line) != 0;
  }
  return messages;
}

}  // namespace lumo
