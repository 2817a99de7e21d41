// I/O pins of the main-path models: the pin word after AT, the system signals, the pin-slot table
// and the automatic assignment of free pins at the end of the declaration part.
//
// Pin code (symbol field `pin`): core/pin_codes.h. System signals: 65 + position (KQ3 family),
// 15 + position (KQ7 family), 29 "sync_message". OBRIX: 16 * (group - 1) + position.
#pragma once

#include <cstdint>

#include "core/limits.h"
#include "core/pin_codes.h"

namespace lumo {

// Kinds of pin (rows of the pin-slot table).
enum PinKind : int { kPinInput = 0, kPinOutput = 1, kPinAnalog = 2, kPinEncoder = 3 };

constexpr int kKq3SignalBase = 65;
constexpr int kKq7SignalBase = 15;
constexpr int kSyncMessagePin = 29;
constexpr int kSystemSignalLast = 255;  // pin codes up to here name system signals
constexpr int kSystemSignalCount = 13;

// Pin counts of a model (0: the kind does not exist there).
enum PinFamily : int { kPinFamilyNone = 0, kPinFamilyKq3, kPinFamilyKq7, kPinFamilyObrix };
struct PinModel {
  int family;        // PinFamily; none on the KQ4 family (no pin tables at all)
  bool resolves_at;  // the pin word after AT names a pin (not on OBRIX and the KQ4 family)
  int inputs;
  int outputs;
  int analogs;
  int encoders;
};
// The pin counts of the run's model (requested model of the command line).
PinModel pin_model();

struct ExpansionPin {
  char name[kIdentifierMax + 1];  // empty: unused entry
  int kind;                       // PinKind of the entry
  bool taken;
  char user[kIdentifierMax + 1];  // the variable bound to it
};

struct PinState {
  uint8_t slots[kPinRows][kPinSlotsPerRow];  // 0 free, else 1 + the kind that took it
  ExpansionPin expansion[kExpansionPins];
  uint8_t obrix[kObrixGroups * kObrixGroupPins];  // OBRIX pins taken
  int obrix_group_kind[kObrixGroups];              // -1 free, else kPinInput / kPinOutput
  int obrix_next_input;                             // index (0-based) to search inputs from
  int obrix_next_output;
};

extern PinState g_pins;

void pins_reset();

// Resolves the pin word after AT for a declaration of `kind` (kPinInput also accepts the system
// signals, kPinOutput "sync_message"). The read position is right after AT and its blanks.
// Answers the pin code (0 when the model resolves no pin words), or a negative code not yet
// reported: E201 (a digit first; private code), -1201 (E207), -1206 (E206), -1205 (E205).
// `word` receives the pin word (kPinWordMax + 2 bytes) for the E651 port text.
int resolve_pin(int kind, char* word);
// Takes the slot of a resolved pin: 1, or -1205 (E205) / -1651 (E651) not reported.
int claim_pin(int kind, int pin_code);
// Gives a claimed slot back (the declaration was refused after all).
void release_pin(int kind, int pin_code);
// Marks the pin code in the run's pin occupancy map (numbers 1..106 only).
void mark_pin_used(int pin_code);
// Writes the name of the variable bound to an expansion pin into its entry.
void note_expansion_user(int pin_code, const char* name);

// Assigns free pins to every user variable of the current table with pin code 0, by class and
// model. E211..E215 are reported without line number. Answers 0 or the last error code.
int assign_free_pins();

// System signal position of `name` for the run's family (exact), or -1.
int system_signal_position(const char* name);

}  // namespace lumo
