// The declaration pass: the program header, the dispatch loop over header keys and sections,
// and the steps at the end of the declaration part.
#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/comm.h"
#include "declarations/decl_internal.h"
#include "declarations/declarations.h"
#include "declarations/pins.h"
#include "declarations/sections_internal.h"
#include "reader/reader.h"
#include "units/units.h"

namespace lumo {

using namespace decl_detail;

DeclState g_decl;

namespace {

constexpr int kGoOn = 1;
constexpr int kEndPart = 0;
constexpr int kModelTextMax = 16;    // longest model name of the PLC_TYPE value
constexpr char kControlLimit = 32;   // characters below are control characters (E913)

// ---- program header --------------------------------------------------------------------------

bool ends_program_name(int c) {
  return c == kEof || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '(';
}

// program-header := PROGRAM name — "PROGRAM" already read by the unit dispatch.
void read_program_header() {
  const SourcePos start = source_tell();
  const int line = current_line();
  int c = read_char();
  while (c == ' ' || c == '\t' || c == '\r') c = read_char();
  char name[kMessageArgSize];
  int n = 0;
  bool control = false;
  while (!ends_program_name(c)) {
    if (static_cast<unsigned char>(c) < kControlLimit) control = true;
    if (n + 1 < static_cast<int>(sizeof name)) name[n++] = static_cast<char>(c);
    c = read_char();
  }
  if (c != kEof) unread_char();
  name[n] = '\0';
  bool alternative = false;
  if (n > 0 && keyword_lookup(name, &alternative) != kNoKeyword) {
    // The name is missing: the word is the first key or section of the declaration part.
    source_seek(start);
    n = 0;
    name[0] = '\0';
  }
  std::snprintf(g_decl.program_name, sizeof g_decl.program_name, "%.*s", kProgramNameMax, name);
  if (n == 0) {
    report_code(kE012, line);
  } else if (control) {
    report_with(kE913, line, name);
  } else if (n > kProgramNameMax) {
    report_with(kE013, line, name);
  }
}

// ---- header keys -----------------------------------------------------------------------------

// '=' '"' text '"' — the text into `out` (at most `limit` characters). False after a message.
bool read_quoted_value(char* out, int limit) {
  int c = skip_white_space();
  if (c != '=') {
    if (c != kEof) unread_char();
    report_code(kE072, current_line());
    skip_declaration();
    return false;
  }
  c = skip_white_space();
  if (c != '"') {
    if (c != kEof) unread_char();
    report_code(kE000, current_line());
    skip_declaration();
    return false;
  }
  char first[2];
  int r = read_name_text(out, limit, first, 0);
  if (r != 1 || read_char() != '"') {
    if (r == 1) report_code(kE000, current_line());
    skip_declaration();
    return false;
  }
  return require_semicolon() == 1;
}

// Only the first PLC_NAME / PLC_TYPE is read; a second one gives E122 and is skipped.
bool first_occurrence(bool* given, int keyword) {
  if (!*given) {
    *given = true;
    return true;
  }
  report_with(kE122, current_line(), kKeywordNames[keyword]);
  skip_declaration();
  return false;
}

// "RL1_E" and "RL2_E" count as "RL1" and "RL2".
int model_as_compared(int model) {
  if (model == kRL1_E) return kRL1;
  if (model == kRL2_E) return kRL2;
  return model;
}

void read_plc_name() {
  if (!first_occurrence(&g_decl.plc_name_given, kKwPlcName)) return;
  char text[kPlcNameMax + 1];
  if (read_quoted_value(text, kPlcNameMax)) {
    std::snprintf(g_decl.plc_name, sizeof g_decl.plc_name, "%s", text);
  }
}

void read_plc_type() {
  if (!first_occurrence(&g_decl.plc_type_given, kKwPlcType)) return;
  const int line = current_line();
  char text[kModelTextMax + 1];
  if (!read_quoted_value(text, kModelTextMax)) return;
  const int model = find_model(text);
  if (model < 0) {
    report_with(kE921, line, text);
    return;
  }
  const int requested = g_run.requested_model_decl;
  if (model_as_compared(model) != model_as_compared(requested)) {
    report_with(kW102, line, model_name_of(requested));
  }
}

void read_no_severe_warn() {
  int v = read_boolean_key_value();
  if (v == kBoolTrue) g_msg.no_severe_warn = true;
  if (v == kBoolFalse) g_msg.no_severe_warn = false;
}

// ---- sections --------------------------------------------------------------------------------

// After a section reader: ';' required; a section that had to stop (reported) ends the part.
int after_section(int r) {
  if (r == kFatal) return kFatal;
  if (r < 0) return kEndPart;
  require_semicolon();
  return kGoOn;
}

bool model_has_analog_section() {
  const int m = g_run.effective_model;
  return m == kKQ7A || m == kKQ7B || m == kKQ7C || m == kKQ7D || m == kKQ7E;
}

int section_input() {
  int mods = read_modifier(kClsInput, kContextProgram);
  uint8_t flags = static_cast<uint8_t>(mods < 0 ? 0 : mods);
  if (g_decl.extern_marker) {
    g_decl.extern_marker = false;
    return after_section(read_list_section(kClsExternal, flags, kContextProgram));
  }
  return after_section(read_named_section(kClsInput, flags));
}

int section_output() {
  int mods = read_modifier(kClsOutput, kContextProgram);
  uint8_t flags = static_cast<uint8_t>(mods < 0 ? 0 : mods);
  if (g_decl.extern_marker) {
    g_decl.extern_marker = false;
    g_decl.network_used = true;
    return after_section(read_list_section(kClsGlobal, flags, kContextProgram));
  }
  return after_section(read_named_section(kClsOutput, flags));
}

int section_list(int cls) {
  int mods = read_modifier(cls, kContextProgram);
  uint8_t flags = static_cast<uint8_t>(mods < 0 ? 0 : mods);
  return after_section(read_list_section(cls, flags, kContextProgram));
}

// VAR_INTERN / VAR: a section that had to stop is reported and the loop goes on after its
// END_VAR, so that its remaining declarations are not taken for statements.
int section_intern() {
  int mods = read_modifier(kClsIntern, kContextProgram);
  uint8_t flags = static_cast<uint8_t>(mods < 0 ? 0 : mods);
  int r = read_list_section(kClsIntern, flags, kContextProgram);
  if (r == kFatal) return kFatal;
  if (r < 0) {
    if (r == kE911) return kEndPart;
    return skip_to_keyword("END_VAR") == 1 ? kGoOn : kEndPart;  // also takes its ';'
  }
  require_semicolon();
  return kGoOn;
}

int section_analog(int keyword, int line) {
  if (!model_has_analog_section()) {
    report_with(kE017, line, kKeywordNames[keyword]);
    return skip_to_keyword("END_VAR") == 1 ? kGoOn : kEndPart;  // also takes its ';'
  }
  g_decl.analog_used = true;
  return after_section(read_named_section(kClsAdc, 0));
}

// FUNCTION / FUNCTION_BLOCK in the declaration part: the units the program uses.
int used_units(int keyword) {
  read_modifier(keyword == kKwFunction ? kClsFunction : kClsFunctionBlock, kContextProgram);
  return read_used_units() == 1 ? kGoOn : kEndPart;
}

// Acts on one keyword of the dispatch table.
int act_on(int keyword, int line) {
  switch (keyword) {
    case kKwVarInput: return section_input();
    case kKwVarOutput: return section_output();
    case kKwVarInOut: return after_section(read_named_section(kClsInOut, 0));
    case kKwVarIntern: return section_intern();
    case kKwVarAlias: return after_section(read_named_section(kClsAlias, 0));
    case kKwVarMessage: return after_section(read_named_section(kClsMessage, 0));
    case kKwVarTimer: return after_section(read_named_section(kClsTimer, 0));
    case kKwVarCounter: return after_section(read_named_section(kClsCounter, 0));
    case kKwVarAdc: return section_analog(keyword, line);
    case kKwVarGlobal: {
      g_decl.network_used = true;
      int r = section_list(kClsGlobal);
      g_decl.extern_marker = true;
      return r;
    }
    case kKwVarExternal: {
      int r = section_list(kClsExternal);
      g_decl.extern_marker = false;
      return r;
    }
    case kKwExtern: g_decl.extern_marker = true; return kGoOn;
    case kKwFunction: case kKwFunctionBlock: return used_units(keyword);
    case kKwUselib: case kKwUses: report_code(kE016, line); return kEndPart;
    case kKwPlcName: read_plc_name(); return kGoOn;
    case kKwPlcType: read_plc_type(); return kGoOn;
    case kKwNoSevereWarn: read_no_severe_warn(); return kGoOn;
    default:
      return read_comm_key(keyword) == kFatal ? kFatal : kGoOn;
  }
}

// The keywords the dispatch acts on; every other keyword ends the part ("VAR_DAC" among them).
bool is_dispatched(int keyword) {
  switch (keyword) {
    case kKwVarInput: case kKwVarOutput: case kKwVarInOut: case kKwVarIntern: case kKwVarAlias:
    case kKwVarMessage: case kKwVarTimer: case kKwVarCounter: case kKwVarAdc:
    case kKwVarGlobal: case kKwVarExternal: case kKwExtern: case kKwFunction:
    case kKwFunctionBlock: case kKwUselib: case kKwUses: case kKwPlcName: case kKwPlcType:
    case kKwNoSevereWarn:
      return true;
    default:
      return is_comm_key(keyword);
  }
}

// One step of the dispatch loop. The position is restored before a word that ends the part.
int dispatch_step() {
  const SourcePos start = source_tell();
  const int line = line_of_next_word();
  char word[kDeclWordMax + 1];
  int next = kEof;
  int length = read_quiet_word(word, kDeclWordMax, &next);
  if (length == 0 && next == ';') {  // a stray ';' between sections
    read_char();
    return kGoOn;
  }
  if (length == 0) {
    // A character that starts no word ends the part like an unknown word (at the end of the
    // file the part ends silently).
    if (next != kEof) {
      const char shown[2] = {static_cast<char>(next), '\0'};
      report_with(kE015, line, shown);
    }
    source_seek(start);
    return kEndPart;
  }
  bool alternative = false;
  const int keyword = length == kE998 ? kNoKeyword : keyword_lookup(word, &alternative);
  if (keyword == kNoKeyword) {
    // "ENDPROGRAM" is the other spelling of the program's end, which the statement pass takes.
    const bool known = length != kE998 &&
                       (find_symbol(word) != 0 || std::strcmp(word, "ENDPROGRAM") == 0);
    if (!known) report_with(kE015, line, word);
    source_seek(start);
    return kEndPart;
  }
  if (!is_dispatched(keyword)) {
    source_seek(start);
    return kEndPart;
  }
  if (alternative) report_code(alternative_spelling_warning(keyword), line);
  return act_on(keyword, line);
}

// ---- end of the declaration part --------------------------------------------------------------

int finish_declaration_part() {
  if (!g_decl.plc_type_given) report_code(kW101, -1);
  comm_finish();
  assign_free_pins();
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) reset_synthesis_fields(i, false);
  if (t->count > t->first_user &&
      allocate_assignment_arrays(t->first_user, t->count - 1) == kFatal) {
    return kFatal;
  }
  return kDeclProgram;
}

}  // namespace

void declarations_reset() {
  std::memset(&g_decl, 0, sizeof g_decl);
  pins_reset();
  comm_reset();
}

int declaration_pass() {
  declarations_reset();
  const int dispatch = unit_dispatch();
  if (dispatch == kFatal) return kFatal;
  if (dispatch == kDispatchUnitsOnly) return kDeclUnitsOnly;
  if (dispatch == kDispatchNothing) {
    report_code(kE011, -1);
    g_msg.counters[kCntErrors] = kErrorListLimit;
    return kDeclNothing;
  }
  if (dispatch != kDispatchProgram) return kDeclNothing;  // reported by the dispatch
  read_program_header();
  for (;;) {
    int r = dispatch_step();
    if (r == kFatal) return kFatal;
    if (r == kEndPart) break;
  }
  return finish_declaration_part();
}

}  // namespace lumo
