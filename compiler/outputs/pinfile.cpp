// The pin-name tables and the pin file.
#include "outputs/pinfile.h"

#include <cstdio>
#include <cstring>

#include "core/codes.h"
#include "core/pin_codes.h"
#include "core/settings.h"
#include "outputs/emit.h"
#include "outputs/outputs.h"

namespace lumo {

namespace {

constexpr const char* kPinFrame = "+--------------------------------------------+";
constexpr const char* kNotConnected = "(Not connected)";
constexpr int kKq7Inputs = 10;      // KQ7 and KQ7A
constexpr int kKq7Outputs = 4;      // the whole KQ7 family
constexpr int kKq7aAnalogs = 1;
constexpr int kKq7bInputs = 2;      // KQ7B to KQ7E

// The table entry of a variable of `cls` bound by `pin_code`, or null.
char* entry_for(int cls, int pin_code, const PinCounts& counts) {
  // Tested before the number is used, so an expansion pin never takes the entry of a model pin
  // with the same number.
  if (pin_row(pin_code) == kPinRowExpansion) return nullptr;
  const int number = pin_number(pin_code);
  switch (cls) {
    case kClsInput:
      // Pin numbers start at 1 and the table at 0, so pin 1 uses inputs[0]. Number 0 and numbers
      // beyond the model's count give null.
      return number >= 1 && number <= counts.inputs ? g_out.pins.inputs[number - 1] : nullptr;
    case kClsOutput:
      return number >= 1 && number <= counts.outputs ? g_out.pins.outputs[number - 1] : nullptr;
    case kClsAdc: {
      // Analog pin numbers lie above an offset: kAnalogPinOffset + 1 is the first converter input,
      // stored in analogs[0].
      const int k = number - kAnalogPinOffset;
      return k >= 1 && k <= counts.analogs ? g_out.pins.analogs[k - 1] : nullptr;
    }
    default:
      return nullptr;
  }
}

// Each section opens with the frame line; write_pin_file adds the closing one. `count` must not
// exceed the rows of `names`.
void write_pins(FILE* f, const char* heading, const char* prefix, const char (*names)[kPinNameSize],
                int count) {
  emit(f, "%s", kPinFrame);
  emit(f, "%s", heading);
  for (int i = 0; i < count; ++i) {
    emit(f, " %s%02d: %s", prefix, i + 1, names[i][0] ? names[i] : kNotConnected);
  }
}

}  // namespace

// Filling and writing both take their limits from here, so they agree on which entries exist.
PinCounts pin_counts(int effective_model) {
  if (is_kq3_group(effective_model)) return {kPinNameInputsMax, kPinNameOutputsMax, 0};
  switch (effective_model) {
    case kKQ7: return {kKq7Inputs, kKq7Outputs, 0};
    case kKQ7A: return {kKq7Inputs, kKq7Outputs, kKq7aAnalogs};
    case kKQ7B: case kKQ7C: case kKQ7D: case kKQ7E:
      return {kKq7bInputs, kKq7Outputs, kPinNameAnalogsMax};
    default: return {0, 0, 0};
  }
}

// Must run before write_pin_file and for the same model, since the names pass between them through
// g_out.pins. Clearing first removes names left from an earlier table.
void fill_pin_names(const SymbolTable& table, int effective_model) {
  g_out.pins = PinNameTable{};
  const PinCounts counts = pin_counts(effective_model);
  for (int i = table.first_user; i < table.count; ++i) {
    const Symbol& s = table.records[i];
    if (s.name[0] == '\0' || s.member_list != nullptr) continue;
    char* entry = entry_for(s.cls, s.pin, counts);
    // When several variables share a pin, the first in table order keeps the entry.
    if (entry && entry[0] == '\0') std::snprintf(entry, kPinNameSize, "%.*s", kIdentifierMax, s.name);
  }
}

int write_pin_file(FILE* f, int effective_model) {
  if (!f) return kUnknownErrorCode;
  const PinCounts counts = pin_counts(effective_model);
  write_pins(f, "Inputpins:", "In_", g_out.pins.inputs, counts.inputs);
  write_pins(f, "Outputpins:", "Out_", g_out.pins.outputs, counts.outputs);
  if (counts.analogs > 0) {
    write_pins(f, "AD Converter:", "AIn_", g_out.pins.analogs, counts.analogs);
  }
  emit(f, "%s", kPinFrame);
  emit(f, "%s", "");
  return emit_finish(f);
}

}  // namespace lumo
