// Pins: resolving the pin word after AT per model, the pin-slot table, the system signals and
// the automatic assignment of free pins.
#include "declarations/pins.h"

#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/decl_internal.h"
#include "reader/reader.h"

namespace lumo {

using namespace decl_detail;

// Pins named after AT enter this state through claim_pin, and those chosen by assign_free_pins
// through first_free_slot or obrix_next_free. Both ways mark the same slot table, so explicit
// declarations have to be read before the automatic assignment runs.
PinState g_pins;

namespace {

constexpr int kObrixPins = kObrixGroups * kObrixGroupPins;
constexpr int kObrixFirstOutput = 2 * kObrixGroupPins;  // outputs use groups 3 and 4

// The order is part of the pin code, because resolve_pin adds the index to the family's base.
// bank_adr_from_CPU is index 8 here, code 65 + 8 = 73, but index 11 in the KQ7 table, code 15 + 11
// = 26.
const char* const kKq3Signals[kSystemSignalCount] = {
    "appclk", "clk_24M_source", "clock_1st", "POR", "POR_delayed", "net_connect", "hw_reset",
    "power_down_detect", "bank_adr_from_CPU", "fpga_control_from_CPU", "fpga_rw_from_CPU",
    "fpga_address_from_CPU", "data_write_from_CPU",
};
const char* const kKq7Signals[kSystemSignalCount] = {
    "appclk", "clock_24M_source", "clock_1st", "POR", "POR_delayed", "net_connect", "hw_reset",
    "power_down_detect", "fpga_control_from_CPU", "fpga_rw_from_CPU", "fpga_address_from_CPU",
    "bank_adr_from_CPU", "data_write_from_CPU",
};
// Indexed by PinKind. The empty encoder prefix could match only an all-digit word, and resolve_pin
// refuses a leading digit, so no pin word reaches an encoder.
const char* const kPinPrefixes[kPinRows] = {"In_", "Out_", "AIn_", ""};
constexpr const char* kSyncMessage = "sync_message";

bool is_kq4_family(int requested) { return requested == kKQ4 || requested == kKQ4C ||
                                           requested == kKQ4P; }

int count_of(const PinModel& m, int kind) {
  switch (kind) {
    case kPinInput: return m.inputs;
    case kPinOutput: return m.outputs;
    case kPinAnalog: return m.analogs;
    case kPinEncoder: return m.encoders;
    default: return 0;
  }
}

bool is_pin_word_char(int c) {
  return is_letter(c) || is_digit(c) || c == '_' || c == '#';
}

// pin-word := any-character { letter | digit | '_' | '#' } (at most kPinWordMax after the first)
bool read_pin_word(char* word) {
  int n = 0;
  int c = read_char();
  // The ';' or line end goes back so that the caller still finds the end of the declaration.
  if (c == kEof || c == ';' || c == '\n') {
    if (c != kEof) unread_char();
    word[0] = '\0';
    return false;
  }
  word[n++] = static_cast<char>(c);
  bool fits = true;
  while ((c = read_char()) != kEof && is_pin_word_char(c)) {
    // n already counts the first character, so at most kPinWordMax + 1 characters are stored and
    // the terminator lands in the last of the buffer's kPinWordMax + 2 bytes.
    if (n <= kPinWordMax) {
      word[n++] = static_cast<char>(c);
    } else {
      // An overlong word is still consumed to its end, so reading resumes after it and not in its
      // middle.
      fits = false;
    }
  }
  if (c != kEof) unread_char();
  word[n] = '\0';
  return fits;
}

// prefix digits: the number of the trailing digits (leading zeros allowed), 0 when there are
// none or too many to name a pin.
int split_pin_word(const char* word, char* prefix, int prefix_size) {
  const int length = static_cast<int>(std::strlen(word));
  int start = length;
  while (start > 0 && is_digit(word[start - 1])) --start;
  std::snprintf(prefix, static_cast<size_t>(prefix_size), "%.*s", start, word);
  int number = 0;
  int significant = 0;
  for (int i = start; i < length; ++i) {
    // Counting starts at the first non-zero digit, so "In_007" gives prefix "In_" and number 7.
    // The limit also keeps the multiplication below from overflowing.
    if (significant > 0 || word[i] != '0') ++significant;
    if (significant > kPinNumberDigitsMax) return 0;
    number = number * 10 + (word[i] - '0');
  }
  return number;
}

int expansion_lookup(const char* word, int kind) {
  for (int i = 0; i < kExpansionPins; ++i) {
    const ExpansionPin& e = g_pins.expansion[i];
    if (e.name[0] == '\0' || std::strcmp(e.name, word) != 0) continue;
    // A pin of the wrong kind is reported as such even when it is also taken. Nothing is reserved
    // here; claim_pin does that once the declaration is accepted.
    if (e.kind != kind) return kE206;
    if (e.taken) return kE205;
    // The low part is 1-based, and claim_pin and release_pin subtract 1 to get back to the entry.
    return (kPinRowExpansion << kPinRowShift) | (i + 1);
  }
  return kE207;
}

// Finds the lowest free number and takes it in the same step. Answers 0 when the first `count`
// slots are all in use, which includes a count of 0.
int first_free_slot(int kind, int count) {
  for (int n = 1; n <= count && n <= kPinSlotsPerRow; ++n) {
    if (g_pins.slots[kind][n - 1] == 0) {
      // Stored as kind + 1 because kPinInput is 0, which would read as free.
      g_pins.slots[kind][n - 1] = static_cast<uint8_t>(kind + 1);
      return n;
    }
  }
  return 0;
}

// OBRIX: the next free pin of the kind from its search start; 0 when none.
int obrix_next_free(int kind) {
  int* from = kind == kPinInput ? &g_pins.obrix_next_input : &g_pins.obrix_next_output;
  // Inputs stop where the outputs begin, so neither search can enter the other's groups.
  const int last = kind == kPinInput ? kObrixFirstOutput : kObrixPins;
  for (int i = *from; i < last; ++i) {
    const int group = i / kObrixGroupPins;
    if (g_pins.obrix_group_kind[group] != -1 && g_pins.obrix_group_kind[group] != kind) continue;
    // The search start stays on the pin last handed out, and this test steps over it in the next
    // call.
    if (g_pins.obrix[i]) continue;
    g_pins.obrix[i] = 1;
    g_pins.obrix_group_kind[group] = kind;
    *from = i;
    // Codes are 1-based: with 16 pins to a group the first output is index 32 and code 33, that is
    // 16 * (3 - 1) + 1.
    return i + 1;
  }
  return 0;
}

// The pin code for a free pin of `kind`, or the error code of its exhaustion.
int assign_one(const PinModel& m, int cls) {
  // Refused before the family is looked at, so it holds for OBRIX as well.
  if (cls == kClsInOut) return kE212;
  if (m.family == kPinFamilyObrix) {
    if (cls == kClsInput) {
      int n = obrix_next_free(kPinInput);
      return n > 0 ? n : kE211;
    }
    if (cls == kClsOutput) {
      int n = obrix_next_free(kPinOutput);
      return n > 0 ? n : kE212;
    }
    // Zero means that the class gets no pin, which assign_free_pins passes over without a message.
    return 0;
  }
  const bool kq3 = m.family == kPinFamilyKq3;
  int n = 0;
  switch (cls) {
    case kClsInput:
      n = first_free_slot(kPinInput, m.inputs);
      if (n == 0) return kE211;
      // KQ3 codes carry a row above the number, while KQ7 codes are the bare number.
      return kq3 ? (kPinRowAutoInput << kPinRowShift) | n : n;
    case kClsOutput:
      n = first_free_slot(kPinOutput, m.outputs);
      if (n == 0) return kE212;
      return kq3 ? (kPinRowOutput << kPinRowShift) | n : n;
    case kClsAdc:
      // KQ3 also has an analog count of 0 but goes on to the search, which finds nothing and ends
      // in E213.
      if (!kq3 && m.analogs == 0) return 0;  // KQ7: analog inputs are not assigned
      n = first_free_slot(kPinAnalog, m.analogs);
      return n > 0 ? kAnalogPinOffset + n : kE213;
    case kClsDac:
      return kq3 ? kE214 : 0;
    case kClsInputInt:
      if (m.encoders == 0) return 0;
      n = first_free_slot(kPinEncoder, m.encoders);
      return n > 0 ? n : kE215;
    default:
      return 0;
  }
}

}  // namespace

void pins_reset() {
  std::memset(&g_pins, 0, sizeof g_pins);
  // Needed after the memset, since a group kind of 0 would mean kPinInput and not free.
  for (int& kind : g_pins.obrix_group_kind) kind = -1;
  g_pins.obrix_next_output = kObrixFirstOutput;
}

PinModel pin_model() {
  PinModel m{};
  const int requested = g_run.requested_model_decl;
  const int effective = g_run.effective_model;
  // The requested model decides before the effective one is considered. The zeroed result means
  // kPinFamilyNone, so no words are resolved and no pins assigned.
  if (is_kq4_family(requested)) return m;
  if (effective == kOBRIX) {
    // The counts stay 0 because OBRIX pins are found through the group map and not the slot table.
    m.family = kPinFamilyObrix;
    return m;
  }
  m.resolves_at = true;
  if (is_kq3_group(effective)) {
    m.family = kPinFamilyKq3;
    m.inputs = 20;
    m.outputs = 16;
    return m;
  }
  if (!is_kq7_group(effective)) {
    m.resolves_at = false;
    return m;
  }
  m.family = kPinFamilyKq7;
  m.outputs = 4;
  if (effective == kKQ7) {
    m.inputs = 10;
  } else if (effective == kKQ7A) {
    m.inputs = 10;
    m.analogs = 1;
    m.encoders = 2;
  } else {
    // The remaining models of the KQ7 group.
    m.inputs = 2;
    m.analogs = 6;
  }
  return m;
}

int system_signal_position(const char* name) {
  const int family = pin_model().family;
  const char* const* table = family == kPinFamilyKq3   ? kKq3Signals
                             : family == kPinFamilyKq7 ? kKq7Signals
                                                       : nullptr;
  if (!table) return -1;
  for (int i = 0; i < kSystemSignalCount; ++i) {
    if (std::strcmp(table[i], name) == 0) return i;
  }
  return -1;
}

int resolve_pin(int kind, char* word) {
  if (is_digit(peek_char())) return kE201;
  // The word is consumed before the model is checked, so the reader moves past it even where pin
  // words are not resolved.
  const bool fits = read_pin_word(word);
  const PinModel m = pin_model();
  // The variable keeps pin code 0, and on OBRIX assign_free_pins can still give it a pin later.
  if (!m.resolves_at) return 0;
  if (!fits || word[0] == '\0') return kE207;
  if (kind == kPinInput) {
    int position = system_signal_position(word);
    if (position >= 0) {
      // "POR" is position 3: code 68 on KQ3 and 18 on KQ7.
      return (m.family == kPinFamilyKq3 ? kKq3SignalBase : kKq7SignalBase) + position;
    }
  }
  if (kind == kPinOutput && m.family == kPinFamilyKq7 && std::strcmp(word, kSyncMessage) == 0) {
    return kSyncMessagePin;
  }
  // A word with '#' is settled by the expansion table alone and never falls through to the prefix
  // test.
  if (m.family == kPinFamilyKq3 && std::strchr(word, '#') != nullptr) {
    return expansion_lookup(word, kind);
  }
  char prefix[kPinWordMax + 2];
  const int number = split_pin_word(word, prefix, sizeof prefix);
  if (std::strcmp(prefix, kPinPrefixes[kind]) != 0) return kE207;
  // The prefix was right, so this is a range error: "Out_17" on KQ3 with its 16 outputs, or "In_"
  // with no digits, whose number is 0.
  if (number < 1 || number > count_of(m, kind)) return kE206;
  if (m.family == kPinFamilyKq3 && kind == kPinOutput) {
    return (kPinRowOutput << kPinRowShift) | number;
  }
  return number;
}

int claim_pin(int kind, int pin_code) {
  if ((pin_code >> kPinRowShift) == kPinRowExpansion) {
    ExpansionPin& e = g_pins.expansion[pin_number(pin_code) - 1];
    if (e.taken) return kE205;
    e.taken = true;
    return 1;
  }
  const int n = pin_number(pin_code);
  // A code outside the table counts as claimed, with nothing recorded.
  if (kind < 0 || kind >= kPinRows || n < 1 || n > kPinSlotsPerRow) return 1;
  uint8_t& slot = g_pins.slots[kind][n - 1];
  // For E651 the caller still has to supply the port text; create_named copies it from the pin
  // word.
  if (slot != 0) return kind == kPinAnalog ? kE651 : kE205;
  slot = static_cast<uint8_t>(kind + 1);
  return 1;
}

// Clears the slot without checking who holds it, so call it only after a successful claim_pin with
// the same kind and code, as create_named does when add_variable fails.
void release_pin(int kind, int pin_code) {
  if ((pin_code >> kPinRowShift) == kPinRowExpansion) {
    g_pins.expansion[pin_number(pin_code) - 1].taken = false;
    return;
  }
  const int n = pin_number(pin_code);
  if (kind >= 0 && kind < kPinRows && n >= 1 && n <= kPinSlotsPerRow) {
    g_pins.slots[kind][n - 1] = 0;
  }
}

void mark_pin_used(int pin_code) {
  const int n = pin_number(pin_code);
  if (g_run.pin_map && n >= 1 && n <= kPinMapWords) g_run.pin_map[n - 1] = 1;
}

void note_expansion_user(int pin_code, const char* name) {
  const int n = pin_number(pin_code);
  // Only the number is checked, not the row, so the caller must first make sure that the code is
  // an expansion pin.
  if (n < 1 || n > kExpansionPins) return;
  std::snprintf(g_pins.expansion[n - 1].user, sizeof g_pins.expansion[n - 1].user, "%s", name);
}

int assign_free_pins() {
  const PinModel m = pin_model();
  if (m.family == kPinFamilyNone) return 0;
  int result = 0;
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    Symbol& s = t->records[i];
    // A non-zero code comes from an AT part or an earlier assignment and is left alone.
    if (s.name[0] == '\0' || s.pin != 0) continue;
    int code = assign_one(m, s.cls);
    if (code < 0) {
      report_code(code, -1);
      // The loop goes on after a failure, so each variable left without a pin gets its own message
      // and later ones of other classes are still served.
      result = code;
    } else if (code > 0) {
      s.pin = code;
      mark_pin_used(code);
    }
  }
  return result;
}

}  // namespace lumo
