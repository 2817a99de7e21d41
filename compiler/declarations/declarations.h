// The declaration part of a program: the dispatch over header keys and variable sections, the
// two section readers, the modifier word and the keyword lookup with its alternative spellings.
//
// Source layout read here (after the program-unit dispatch has consumed "PROGRAM"):
//   name { header-key | [EXTERN] section } first-statement-word ...
//   header-key := PLC_NAME = "text" ; | PLC_TYPE = "model" ; | NO_SEVERE_WARN = TRUE|FALSE ;
//                 | communication key (comm.h)
//   section    := keyword [modifier] { declaration } END_VAR ;
//
// Unit bodies (FUNCTION, FUNCTION_BLOCK) read their sections with the same readers: the start-up
// of the front end installs them into the unit pass (install_declaration_readers), or a caller
// reads one section with read_unit_section().
#pragma once

#include <cstdint>

#include "core/limits.h"

namespace lumo {

// Contexts of a section (bit mask of the modifier table).
enum DeclContext : int { kContextProgram = 1, kContextFunction = 2, kContextBlock = 4 };

// Results of the declaration pass.
constexpr int kDeclProgram = 2;     // a PROGRAM was read
constexpr int kDeclUnitsOnly = 1;   // only FUNCTION / FUNCTION_BLOCK / TYPE units
constexpr int kDeclNothing = 0;     // neither (E011 reported, error counter 10), or the unit
                                    // dispatch failed
constexpr int kNoKeyword = 62;      // keyword_lookup: the word is no keyword

// Run state of the declaration part (reset by declarations_reset()).
struct DeclState {
  char program_name[kProgramNameMax + 1];
  char plc_name[kPlcNameMax + 1];
  bool plc_name_given;
  bool plc_type_given;
  bool extern_marker;       // EXTERN, or a VAR_GLOBAL section, read just before
  bool network_used;        // a network output section was read
  bool analog_used;         // a VAR_ADC section was read
  char message_arg[kMessageArgSize];  // text of the %s of the last message with an argument
};

extern DeclState g_decl;

// Clears the declaration state, the pin tables (pins.h) and the communication settings (comm.h).
void declarations_reset();

// The declaration pass: the unit dispatch, then the program header, the header keys and the
// sections, then the end-of-part steps (W101, W201/W202, automatic pins, synthesis fields,
// assignment arrays). Leaves the read position at the first word it did not consume. Answers
// kDeclProgram, kDeclUnitsOnly, kDeclNothing or kFatal.
int declaration_pass();

// Keyword lookup: the keyword index 0..61, or kNoKeyword; `alternative` is set for a spelling
// that is accepted with a warning (W001..W009). "VAR" and "VAR_EXTERN" are silent spellings.
int keyword_lookup(const char* word, bool* alternative);
// The warning of an alternative spelling of `keyword` (W001..W009), or 0.
int alternative_spelling_warning(int keyword);

// The modifier word after a section keyword for the section's class `cls` (0 input, 1 output,
// 2 network input, 3 network output, 5 internal) in `context`: the flag bit, 0 when the next word
// is no modifier (position restored), -1 after E173 (reported; the section goes on without it).
int read_modifier(int cls, int context);

// The section readers, after the section keyword and its modifier word. Each reads up to and
// including END_VAR (or ENDVAR, W011); errors of single declarations are reported here and the
// declaration is dropped. Answer 0 at END_VAR, a negative code when the section had to stop
// (E803 symbol table full, E911 end of file; reported at the line where it stopped), or kFatal.
// Per-name reader: classes 0, 1, 4, 6, 10, 11, 12, 13 of the program.
int read_named_section(int cls, uint8_t modifiers);
// List reader: classes 2, 3, 5 of the program, or a unit's local classes 17, 18, 24, 25, 26 on
// the current (unit-local) table, with `context` kContextFunction or kContextBlock.
int read_list_section(int cls, uint8_t modifiers, int context);

// Entry for unit bodies: reads one local section of a FUNCTION (context kContextFunction) or
// FUNCTION_BLOCK (kContextBlock) into the current table, right after its keyword: the modifier
// word, then the list reader with the local class of `keyword` (kKwVarInput, kKwVarIntern,
// kKwVarOutput). Answers as read_list_section, or -1000 for a keyword the unit has no section
// for (nothing read).
int read_unit_section(int keyword, int context);

// Installs keyword_lookup, the modifier word and the list reader as the unit pass's hooks.
void install_declaration_readers();

}  // namespace lumo
