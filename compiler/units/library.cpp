// Library files: the slots, opening a library, and importing an entry as a unit of the program.
#include "units/library.h"

#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "outputs/names.h"
#include "reader/reader.h"
#include "units/libscan.h"
#include "units/units.h"

namespace lumo {

// Turns USELIB and USES statements into open library files and program units. USELIB reaches
// open_library, which claims a slot in g_lib and keeps the file open; USES reaches import_entry,
// which needs that slot, so the library has to be opened first. find_entry scans the file for the
// name and fills a heap ParsedEntry, and only a completely read entry goes on to enter_function or
// enter_block, which add a symbol, a unit and its local records. Messages take their name from one
// shared slot, so set_message_name must precede the report.
LibraryState g_lib;

namespace {


constexpr const char* kExtension = ".lib";
constexpr int kExtensionRule = 4;  // ".lib" is appended when none of the last 4 characters is '.'
constexpr int kUnitStateDeclared = 2;
constexpr int kTypeBitCode = 1;

// The values carry the header layout: a list's tag number is its value plus 2 (kOutputs gives
// "@3.n:"), and read_block_entry compares them to enforce the order of the lists. Renumbering them
// changes the accepted format.
enum ParamList : int { kInputs = 0, kOutputs = 1, kConfigs = 2, kParamLists = 3 };

// FUNCTION parameters fill only the type and width; the name is read for block parameters, and
// config only for those in kConfigs.
struct ParsedParam {
  char name[kLibParamNameMax + 1];
  int type_code;
  int width;
  LibConfigParam config;
};

// One entry as read from the file; large, so it lives on the heap.
struct ParsedEntry {
  int kind;
  char name[kLibWordSize];
  // File offset of the entry's "@1:" tag itself, not of the text after it.
  long entry_pos;
  bool has_group;
  uint64_t mask;
  int result_code;
  int result_width;
  int counts[kParamLists];  // a FUNCTION's parameters are in kInputs
  ParsedParam params[kParamLists][kLibParamsMax];
  char unit_word[kLibUnitWordMax + 1];
  // The three code offsets start at -1, which stays in place for a section the entry does not
  // have.
  long code_pos;
  long code7_pos;
  long code8_pos;
};

// Outcome of reading an entry.
enum ReadResult : int { kReadOk = 1, kReadMalformed = 0 };

// The text is copied into g_lib, so the message argument stays valid when the caller's buffer is
// gone. The next call overwrites it.
void set_message_name(const char* name) {
  // Longer names are cut to the message slot.
  constexpr int kShown = static_cast<int>(sizeof g_lib.message_name) - 1;
  std::snprintf(g_lib.message_name, sizeof g_lib.message_name, "%.*s", kShown, name);
  msg_arg(g_lib.message_name);
}

// A library name from a source must be a plain file name inside the library folder.
bool is_plain_file_name(const char* name) {
  if (!name[0]) return false;
  if (std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  }
  return true;
}

// The library name with ".lib" appended by the last-four-characters rule.
void form_library_name(const char* name, char* out, size_t size) {
  size_t n = std::strlen(name);
  bool has_dot = false;
  // Only the tail is searched: "std" becomes "std.lib" and "std.lb" stays, but "a.second" has its
  // dot too far left and becomes "a.second.lib".
  for (size_t i = n > kExtensionRule ? n - kExtensionRule : 0; i < n; ++i) {
    if (name[i] == '.') has_dot = true;
  }
  std::snprintf(out, size, has_dot ? "%s" : "%s%s", name, kExtension);
}

// ---- integers of configuration values --------------------------------------------------------

bool parse_integer(const char** p, int64_t* value) {
  const char* s = *p;
  bool negative = false;
  if (*s == '-') {
    negative = true;
    ++s;
  }
  if (*s < '0' || *s > '9') return false;
  constexpr int kDigitsMax = 18;
  int64_t v = 0;
  int digits = 0;
  while (*s >= '0' && *s <= '9') {
    // Eighteen digits always fit in int64_t. Further digits are consumed but not added, so v
    // cannot overflow and the reader still stops after the whole number.
    if (++digits <= kDigitsMax) v = v * 10 + (*s - '0');
    ++s;
  }
  *value = negative ? -v : v;
  *p = s;
  return true;
}

// With several separators in a row the last ',' or ':' wins, and that character tells
// parse_config_values whether a range or a list follows. Blanks alone leave `last` untouched.
void skip_value_separators(const char** p, char* last) {
  while (**p == ' ' || **p == '\t' || **p == ',' || **p == ':') {
    if (last && (**p == ',' || **p == ':')) *last = **p;
    ++*p;
  }
}

// Configuration values after the parameter name: type [sep] (range | list) (see the format in
// lib/README.md). Answers false for an unknown type.
bool parse_config_values(const char* text, ParsedParam* param) {
  char type_name[kLibWordSize];
  const char* p = text;
  size_t n = 0;
  while (*p && *p != ' ' && *p != '\t' && *p != ',' && *p != ':') {
    // One byte is kept free for the terminator; a type name that does not fit is refused, not cut,
    // because a cut name could match another type.
    if (n + 1 >= sizeof type_name) return false;
    type_name[n++] = *p++;
  }
  type_name[n] = '\0';
  LibType type = lib_type_lookup(type_name);
  if (type.code == 0) return false;
  LibConfigParam& c = param->config;
  param->type_code = type.code;
  param->width = type.width;
  c.type_code = type.code;
  // The limits of the type are the starting range; the values in the text can only narrow it.
  c.lower = type.min;
  c.upper = type.max;
  c.has_default = false;
  c.value_count = 0;
  char form = 0;
  skip_value_separators(&p, &form);
  int64_t v = 0;
  if (form == ',') {
    // A bound outside the current range is ignored without failing the entry. With type limits 0
    // and 255, ", 10, 300 D:20" sets the lower bound to 10, leaves the upper at 255 and accepts 20
    // as default.
    if (parse_integer(&p, &v) && v > c.lower && v <= c.upper) c.lower = v;
    skip_value_separators(&p, nullptr);
    if (parse_integer(&p, &v) && v < c.upper && v >= c.lower) c.upper = v;
    skip_value_separators(&p, nullptr);
    if (p[0] == 'D' && p[1] == ':') {
      p += 2;
      while (*p == ' ' || *p == '\t') ++p;
      // Checked against the narrowed range, so the default has to come after both bounds.
      if (parse_integer(&p, &v) && v >= c.lower && v <= c.upper) {
        c.has_default = true;
        c.default_value = v;
      }
    }
  } else if (form == ':') {
    for (int i = 0; i < kLibListValuesMax; ++i) {
      while (*p == ' ' || *p == '\t' || *p == ',') ++p;
      if (!parse_integer(&p, &v)) break;
      // A value outside the type's limits is dropped but still uses up one of the
      // kLibListValuesMax turns, so value_count can stay below the number of values written.
      if (v >= c.lower && v <= c.upper) c.values[c.value_count++] = v;
    }
  }
  return true;
}

// ---- reading entries --------------------------------------------------------------------------

bool read_type(FILE* f, int* code, int* width) {
  char word[kLibWordSize];
  if (lib_read_word(f, word, sizeof word) != kLibWord) return false;
  LibType t = lib_type_lookup(word);
  *code = t.code;
  *width = t.width;
  return t.code != 0;
}

bool read_param_name(FILE* f, char* name) {
  char word[kLibWordSize];
  if (lib_read_word(f, word, sizeof word) != kLibWord) return false;
  // A tag in this place means that the name is missing; taking it as the name would swallow the
  // next parameter's tag.
  if (std::strlen(word) > static_cast<size_t>(kLibParamNameMax) || is_tag(word)) return false;
  copy_cut(name, kLibParamNameMax + 1, word);
  return true;
}

// Reads the validity group after "@1.1:".
void read_group(FILE* f, ParsedEntry* e) {
  char word[kLibWordSize];
  lib_read_word(f, word, sizeof word);
  e->has_group = true;
  e->mask = validity_mask(word);
}

// FUNCTION entry: [@1.1: group] @2.0: type {@2.n: type} (@3: | @3de: | @3en:) ... @4: line.
int read_function_entry(FILE* f, ParsedEntry* e) {
  char word[kLibWordSize];
  if (lib_read_word(f, word, sizeof word) != kLibWord) return kReadMalformed;
  if (std::strcmp(word, "@1.1:") == 0) {
    read_group(f, e);
    if (lib_read_word(f, word, sizeof word) != kLibWord) return kReadMalformed;
  }
  if (std::strcmp(word, "@2.0:") != 0) return kReadMalformed;
  if (!read_type(f, &e->result_code, &e->result_width)) return kReadMalformed;
  // Inputs must be numbered 1, 2, 3 without a gap: "@2.1:" followed by "@2.3:" is malformed. The
  // limit on `next` is tested before the parameter array is indexed.
  for (int next = 1;; ++next) {
    if (lib_read_word(f, word, sizeof word) != kLibWord) return kReadMalformed;
    if (std::strcmp(word, "@3:") == 0 || std::strcmp(word, "@3de:") == 0 ||
        std::strcmp(word, "@3en:") == 0) {
      break;
    }
    if (numbered_tag(word, 2) != next || next > kLibParamsMax) return kReadMalformed;
    ParsedParam& p = e->params[kInputs][e->counts[kInputs]++];
    if (!read_type(f, &p.type_code, &p.width)) return kReadMalformed;
  }
  // The entry text runs to the line holding "@4:"; the code begins on the next line.
  int r;
  // Description text may hold overlong words, so here only the end of the file stops the loop,
  // unlike the tag loop above.
  while ((r = lib_read_word(f, word, sizeof word)) != kLibEnd) {
    // A new entry before "@4:" means that this one has no code; reading on would take the code of
    // the next entry.
    if (std::strcmp(word, "@1:") == 0) return kReadMalformed;
    if (std::strcmp(word, "@4:") == 0) break;
  }
  if (r == kLibEnd) return kReadMalformed;
  char rest[kLibParamLineMax + 1];
  // Consumes what follows "@4:" on its line, so that the offset taken next is the start of the
  // code.
  lib_read_line(f, rest, sizeof rest);
  e->code_pos = std::ftell(f);
  return kReadOk;
}

// One parameter tag of a FUNCTION_BLOCK header: @2.n: inputs, @3.n: outputs, @4.n: configuration.
int read_block_param(FILE* f, ParsedEntry* e, int list) {
  if (e->counts[list] >= kLibParamsMax) return kReadMalformed;
  // All three lists become records of one unit table, so their sum is bounded as well as each
  // list.
  int total = e->counts[kInputs] + e->counts[kOutputs] + e->counts[kConfigs];
  if (total >= kUnitLocalsMax) return kReadMalformed;
  ParsedParam& p = e->params[list][e->counts[list]];
  if (!read_param_name(f, p.name)) return kReadMalformed;
  // The names become records of the unit's table: no reserved name, no name twice.
  if (reserved_at_declaration(p.name, true)) return kReadMalformed;
  // The new parameter is not counted yet, so it is never compared with itself. The search covers
  // all lists: an output may not repeat an input's name.
  for (int l = kInputs; l < kParamLists; ++l) {
    for (int i = 0; i < e->counts[l]; ++i) {
      if (names_equal(e->params[l][i].name, p.name) == 0) return kReadMalformed;
    }
  }
  if (list == kConfigs) {
    // Configuration values take up the rest of the line, whereas inputs and outputs have a single
    // type word.
    char rest[kLibParamLineMax + 1];
    lib_skip_blanks(f);
    if (lib_read_line(f, rest, sizeof rest) != kLibWord) return kReadMalformed;
    if (!parse_config_values(rest, &p)) return kReadMalformed;
  } else if (!read_type(f, &p.type_code, &p.width)) {
    return kReadMalformed;
  }
  if (list == kInputs && e->counts[kInputs] == 0 && p.type_code != kTypeBitCode) {
    return kReadMalformed;  // input 0 must be BIT
  }
  // Raised only after every check, because the duplicate search and the input 0 test above rely on
  // the count without this parameter.
  ++e->counts[list];
  return kReadOk;
}

// "@1.2: %1%: word": the word is kept with the unit; "@1.2:" without "%1%:" is passed over.
int read_unit_word(FILE* f, ParsedEntry* e) {
  char word[kLibWordSize];
  lib_skip_blanks(f);
  // Remembered so that a line without "%1%:" can be dropped from its beginning, however far the
  // word reader has moved on.
  long at = std::ftell(f);
  char rest[kLibParamLineMax + 1];
  if (lib_read_word(f, word, sizeof word) == kLibWord && std::strcmp(word, "%1%:") == 0) {
    int r = lib_read_word(f, word, sizeof word);
    if (r != kLibWord || std::strlen(word) > static_cast<size_t>(kLibUnitWordMax)) {
      return kReadMalformed;
    }
    copy_cut(e->unit_word, sizeof e->unit_word, word);
    return kReadOk;
  }
  std::fseek(f, at, SEEK_SET);
  lib_read_line(f, rest, sizeof rest);
  return kReadOk;
}

// Code sections after "@6:": "@7:" and "@8:" positions, "@9:" (or the next entry) ends.
void read_code_sections(FILE* f, ParsedEntry* e) {
  lib_skip_white(f);
  e->code_pos = std::ftell(f);
  char word[kLibWordSize];
  for (;;) {
    // Taken before each word, so that the "@1:" of a following entry can be given back to the
    // stream.
    long at = std::ftell(f);
    if (lib_read_word(f, word, sizeof word) == kLibEnd) return;
    if (std::strcmp(word, "@9:") == 0) return;
    if (std::strcmp(word, "@1:") == 0) {
      std::fseek(f, at, SEEK_SET);
      return;
    }
    // A section tag that occurs again moves the offset, so the last one counts.
    long* target = std::strcmp(word, "@7:") == 0   ? &e->code7_pos
                   : std::strcmp(word, "@8:") == 0 ? &e->code8_pos
                                                   : nullptr;
    if (target) {
      lib_skip_white(f);
      *target = std::ftell(f);
    }
  }
}

// FUNCTION_BLOCK entry: header tags up to "@6:", then the code sections.
int read_block_entry(FILE* f, ParsedEntry* e) {
  char word[kLibWordSize];
  long header_start = std::ftell(f);
  int list_phase = kInputs;
  bool in_description = false;
  for (;;) {
    // Bounds the header so that an entry without "@6:" is given up early instead of being read to
    // the end of the file.
    if (std::ftell(f) - header_start > kLibBlockHeaderMax) return kReadMalformed;
    int r = lib_read_word(f, word, sizeof word);
    if (r == kLibEnd) return kReadMalformed;
    if (std::strcmp(word, "@6:") == 0) break;
    // Inside the description, ordinary and overlong words are passed over; only "@6:" ends it, and
    // a new entry or the end of the file makes it malformed.
    if (in_description) {
      if (std::strcmp(word, "@1:") == 0) return kReadMalformed;
      continue;
    }
    if (r == kLibTooLong || !is_tag(word)) return kReadMalformed;
    if (std::strcmp(word, "@1.1:") == 0) {
      read_group(f, e);
      continue;
    }
    if (std::strcmp(word, "@1.2:") == 0) {
      if (read_unit_word(f, e) != kReadOk) return kReadMalformed;
      continue;
    }
    if (std::strcmp(word, "@5de:") == 0 || std::strcmp(word, "@5en:") == 0) {
      in_description = true;
      continue;
    }
    bool matched = false;
    for (int list = kInputs; list < kParamLists; ++list) {
      int number = numbered_tag(word, list + 2);
      if (number < 0) continue;
      // Inputs count from 0, outputs and configuration parameters from 1. With two inputs read,
      // the next input must be "@2.2:", while the first output is "@3.1:".
      int expected = list == kInputs ? e->counts[kInputs] : e->counts[list] + 1;
      // The phase only moves forward: once an "@3.n:" has been read, another "@2.n:" is malformed.
      // A list may be left out.
      if (list < list_phase || number != expected) return kReadMalformed;
      list_phase = list;
      if (read_block_param(f, e, list) != kReadOk) return kReadMalformed;
      matched = true;
      break;
    }
    if (!matched) return kReadMalformed;
  }
  // The test in the loop runs before a word is read, so the length including "@6:" is still
  // unchecked here.
  if (std::ftell(f) - header_start > kLibBlockHeaderMax) return kReadMalformed;
  if (e->counts[kInputs] == 0) return kReadMalformed;
  read_code_sections(f, e);
  return kReadOk;
}

// ---- entering an entry into the program --------------------------------------------------------

int report_internal_error(const char* library, int line) {
  // The answer is always 0, which lets callers report and reject in one return statement.
  set_message_name(library);
  report_code(kW411, line);
  return 0;
}

// Adds the local records of a library unit. Answers 1, 0 when a record is refused, kFatal.
int add_local(UnitNode* u, const char* name, int cls, int type_code, int width) {
  // add_symbol works on the current context, so the unit's table is made current for this one
  // call. The restore below must run on every outcome, or later symbols of the program would land
  // in the unit.
  SymbolContext saved = g_sym.current;
  g_sym.current = SymbolContext{&u->table, nullptr, nullptr};
  AddSymbolArgs a{};
  a.name = name;
  a.cls = cls;
  a.type_word = static_cast<uint32_t>(type_code);
  a.width = width;
  a.system_declaration = true;
  // A full table is treated like a refusal by add_symbol: both end as 0, and the caller reports
  // W411.
  int r = u->table.count >= kUnitLocalsMax ? kE803 : add_symbol(a);
  g_sym.current = saved;
  return r == 1 ? 1 : (r == kFatal ? kFatal : 0);
}

// Adds the entry's name to the program's table. Answers its index, 0 after a reported error, or
// kFatal.
int add_entry_symbol(const ParsedEntry* e, int cls, int line) {
  if (symtab_current()->count >= kSymbolsInUseMax) {
    report_code(kE803, line);
    return 0;
  }
  AddSymbolArgs a{};
  a.name = e->name;
  a.cls = cls;
  a.type_word = cls == kClsLibFunction ? static_cast<uint32_t>(e->result_code) : 0;
  a.width = cls == kClsLibFunction ? e->result_width : 0;
  a.decl_line = line;
  int r = add_symbol(a);
  if (r == kFatal) return kFatal;
  if (r < 0) {
    set_message_name(e->name);
    report_code(r, line);
    return 0;
  }
  // The new record is the last in the table. Callers take 0 and below as failure and pass that
  // value on unchanged.
  return symtab_current()->count - 1;
}

// Units of one kind are at most kUnitCapacity: E803 before anything is entered.
bool unit_list_full(int count, int line) {
  if (count < kUnitCapacity) return false;
  report_code(kE803, line);
  return true;
}

int enter_function(const ParsedEntry* e, int slot, int line) {
  // Tested before anything is entered: a function for another model leaves neither symbol nor
  // unit. enter_block differs and enters the block all the same.
  if (e->has_group && !mask_admits(e->mask, g_run.effective_model)) {
    return report_internal_error(g_lib.slots[slot].name, line);
  }
  if (unit_list_full(function_unit_count(), line)) return 0;
  int index = add_entry_symbol(e, kClsLibFunction, line);
  if (index <= 0) return index;
  Symbol& s = sym(index);
  s.unit_state = kUnitStateDeclared;
  // For a function this is the offset of the code; enter_block stores the offset of the entry in
  // the same field.
  s.library_pos = static_cast<int32_t>(e->code_pos);
  UnitNode* u = append_unit(kUnitFunction, e->name, index, line);
  if (!u) return kFatal;
  u->from_library = true;
  u->library_slot = slot;
  u->entry_pos = e->entry_pos;
  u->code_pos = e->code_pos;
  for (int i = 0; i < e->counts[kInputs]; ++i) {
    char name[kLibParamNameMax + 1];
    // Function inputs have no names in the library file, so they are numbered from 0: X00, X01 and
    // so on.
    std::snprintf(name, sizeof name, "X%02d", i);
    const ParsedParam& p = e->params[kInputs][i];
    int r = add_local(u, name, kClsFuncInput, p.type_code, p.width);
    if (r == kFatal) return kFatal;
    if (r == 0) return report_internal_error(g_lib.slots[slot].name, line);
  }
  u->local_count = u->table.count;
  return 1;
}

int enter_block(const ParsedEntry* e, int slot, int line) {
  if (unit_list_full(block_unit_count(), line)) return 0;
  int index = add_entry_symbol(e, kClsLibFunctionBlock, line);
  if (index <= 0) return index;
  Symbol& s = sym(index);
  s.library_pos = static_cast<int32_t>(e->entry_pos);
  // For a library block this field holds the library slot, not the enable and restart bits of a
  // timer.
  s.timer_flags = slot;
  UnitNode* u = append_unit(kUnitBlock, e->name, index, line);
  if (!u) return kFatal;
  u->from_library = true;
  u->library_slot = slot;
  u->entry_pos = e->entry_pos;
  u->code_pos = e->code_pos;
  u->code7_pos = e->code7_pos;
  u->code8_pos = e->code8_pos;
  // A mismatch is only recorded here; the unit exists either way, and an entry without a group is
  // valid for every model.
  u->valid_for_model = !e->has_group || mask_admits(e->mask, g_run.effective_model);
  std::snprintf(u->unit_word, sizeof u->unit_word, "%s", e->unit_word);
  if (e->counts[kConfigs] > 0) {
    // Sized for the longest permitted list, so the index config_count++ below stays in bounds.
    u->config = static_cast<LibConfigParam*>(std::calloc(kLibParamsMax, sizeof(LibConfigParam)));
    if (!u->config) {
      report_code(kE802, line);
      return kFatal;
    }
  }
  const int classes[kParamLists] = {kClsFbInput, kClsFbOutput, kClsFbConfig};
  for (int list = kInputs; list < kParamLists; ++list) {
    for (int i = 0; i < e->counts[list]; ++i) {
      const ParsedParam& p = e->params[list][i];
      // Read before the record is added, because the count at this moment is the index the new
      // record will get; config parameters keep it as local_index.
      int local = u->table.count;
      int r = add_local(u, p.name, classes[list], p.type_code, p.width);
      if (r == kFatal) return kFatal;
      if (r == 0) return report_internal_error(g_lib.slots[slot].name, line);
      if (list == kConfigs) {
        LibConfigParam& c = u->config[u->config_count++];
        c = p.config;
        c.local_index = local;
      }
    }
  }
  u->local_count = u->table.count;
  return 1;
}

// Finds the entry `entry` in the library of `slot` and reads it into `e`. Answers kReadOk,
// kReadMalformed (W411 reported), or -1 when there is no such entry.
int find_entry(int slot, const char* entry, ParsedEntry* e, int line) {
  FILE* f = g_lib.slots[slot].file;
  LibVersion version;
  lib_read_version(f, &version);
  // A refused version is reported, but the search still goes on.
  if (version_refused(version)) report_code_no_line(kUnknownErrorCode);
  char word[kLibWordSize];
  int r;
  while ((r = lib_read_word(f, word, sizeof word)) != kLibEnd) {
    if (r != kLibWord || std::strcmp(word, "@1:") != 0) continue;
    // The stream stands just behind the tag, so its length is taken off: for "@1:" ending at
    // offset 120 the entry begins at 117.
    long entry_pos = std::ftell(f) - static_cast<long>(std::strlen(word));
    char kind[kLibWordSize];
    char name[kLibWordSize];
    lib_read_word(f, kind, sizeof kind);
    lib_read_word(f, name, sizeof name);
    size_t n = std::strlen(name);
    // The name may be written with its ';' attached, which would make the comparison with the
    // wanted name fail.
    if (n > 0 && name[n - 1] == ';') name[--n] = '\0';
    bool function = std::strcmp(kind, "FUNCTION") == 0;
    bool block = std::strcmp(kind, "FUNCTION_BLOCK") == 0;
    if (!function && !block) {
      report_internal_error(g_lib.slots[slot].name, line);
      // An entry of unknown kind costs one message and does not hide the entries after it.
      continue;
    }
    if (names_equal(name, entry) != 0) continue;
    if (n > static_cast<size_t>(kIdentifierMax)) {
      report_internal_error(g_lib.slots[slot].name, line);
      return kReadMalformed;
    }
    // The readers raise the counts from their present value, so they must start at 0.
    std::memset(e, 0, sizeof *e);
    e->kind = function ? kUnitFunction : kUnitBlock;
    std::snprintf(e->name, sizeof e->name, "%s", name);
    e->entry_pos = entry_pos;
    e->code_pos = e->code7_pos = e->code8_pos = -1;
    int read = function ? read_function_entry(f, e) : read_block_entry(f, e);
    if (read != kReadOk) report_internal_error(g_lib.slots[slot].name, line);
    return read;
  }
  // Kept apart from kReadMalformed: import_entry reports W421 only for -1, since a malformed entry
  // already has its W411.
  return -1;
}

}  // namespace

// ---- slots -------------------------------------------------------------------------------------

void libraries_reset() {
  // Must come before the memset, which would wipe the file pointers and leave the files open.
  libraries_close_all();
  std::memset(&g_lib, 0, sizeof g_lib);
}

void libraries_close_all() {
  for (LibrarySlot& s : g_lib.slots) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // An empty name marks a slot as free, so the library can be opened again.
    s.name[0] = '\0';
  }
}

// The match is exact, extension included: a library opened as "std" is held as "std.lib" and found
// only under that name.
int find_library_slot(const char* name) {
  for (int i = 0; i < kLibrarySlotCount; ++i) {
    if (g_lib.slots[i].name[0] && std::strcmp(g_lib.slots[i].name, name) == 0) return i;
  }
  return -1;
}

// Answers 0 or a warning code and reports nothing itself. The message name is set before the first
// return, so the caller's report shows the formed name.
int open_library(const char* given) {
  char name[kUsesWordSize + sizeof ".lib"];
  form_library_name(given, name, sizeof name);
  set_message_name(name);
  if (!is_plain_file_name(given)) return kW403;  // never opened
  for (LibrarySlot& s : g_lib.slots) {
    if (s.name[0] && std::strcmp(s.name, name) == 0) return kW404;
  }
  for (LibrarySlot& s : g_lib.slots) {
    if (s.name[0]) continue;
    // Reached only with a free slot at hand: when all are taken, an overlong name gives W401 and
    // not W402.
    if (std::strlen(name) > static_cast<size_t>(kLibraryNameMax)) return kW402;
    char path[sizeof g_run.library_folder + kLibraryNameSize];
    copy_cut(path, sizeof path, g_run.library_folder);
    copy_cut(path + std::strlen(path), kLibraryNameSize, name);
    s.file = open_for_reading(path);  // a folder or unreadable file is not readable
    if (!s.file) return kW403;
    // The name is stored only after the file has opened; a failed attempt therefore leaves the
    // slot free.
    copy_cut(s.name, sizeof s.name, name);
    return 0;
  }
  return kW401;
}

int import_entry(const char* library, const char* entry, int line) {
  int slot = find_library_slot(library);
  if (slot < 0) {
    set_message_name(entry);
    report_code(kW421, line);
    return 0;
  }
  auto* e = static_cast<ParsedEntry*>(std::calloc(1, sizeof(ParsedEntry)));
  if (!e) {
    report_code(kE802, line);
    return kFatal;
  }
  int result = 0;
  int found = find_entry(slot, entry, e, line);
  if (found < 0) {
    set_message_name(entry);
    report_code(kW421, line);
  } else if (found == kReadOk) {
    result = e->kind == kUnitFunction ? enter_function(e, slot, line) : enter_block(e, slot, line);
  }
  std::free(e);
  return result;
}

// USELIB name ;
// The line of the statement's first word after the keyword.
int statement_line() {
  // Moves to the first character of the next word before the line is read, so a name on a later
  // line is reported there.
  if (skip_white_space() != kEof) unread_char();
  return current_line();
}

// A name that goes on with a path character ('/', ':', '.' first) is read whole, so that it is
// refused as a name outside the library folder instead of being cut.
void read_rest_of_path(char* name, int size, int* next) {
  int n = static_cast<int>(std::strlen(name));
  while (*next == '/' || *next == ':' || *next == '.' || *next == '\\') {
    int c;
    while ((c = read_char()) != kEof && c != ';' && c != ' ' && c != '\t' && c != '\n') {
      // Characters beyond the buffer are consumed but not stored, so the stream still reaches the
      // separator.
      if (n < size - 1) name[n++] = static_cast<char>(c);
    }
    name[n] = '\0';
    if (c != kEof) unread_char();
    *next = skip_white_space();
    if (*next != kEof) unread_char();
  }
}

int uselib_statement() {
  char name[kUselibWordSize];
  int line = statement_line();
  int next = 0;
  read_plain_word(name, kUselibWordSize - 1, &next);
  read_rest_of_path(name, kUselibWordSize, &next);
  if (next != ';') {
    // Nothing more is skipped: the words that follow may begin the next unit.
    report_code(kE000, line);
    return kE000;
  }
  // `next` was only looked at; this takes the ';' off the stream.
  read_char();
  int r = open_library(name);
  report_code(r, line);
  // A library that could not be opened is reported but still counts as a handled statement; only
  // the missing ';' above answers differently.
  return 1;
}

// USES entry.library ;
int uses_statement() {
  char word[kUsesWordSize];
  int line = statement_line();
  int next = 0;
  read_plain_word(word, kUsesWordSize - 1, &next);
  if (next != ';') {
    report_code(kE000, line);
    return kE000;
  }
  read_char();
  char entry[kUsesPartMax + 1] = {0};
  char library[kUsesPartMax + 1] = {0};
  // The first dot separates the parts: "F1.std.lib" gives the entry "F1" and the library
  // "std.lib", the form in which the slot holds it.
  const char* dot = std::strchr(word, '.');
  size_t entry_length = dot ? static_cast<size_t>(dot - word) : std::strlen(word);
  if (entry_length > static_cast<size_t>(kUsesPartMax)) {
    // No entry name to show: the whole word says what was not found.
    set_message_name(word);
    report_code(kW421, line);
    return 1;
  }
  std::snprintf(entry, sizeof entry, "%.*s", static_cast<int>(entry_length), word);
  if (dot && std::strlen(dot + 1) > static_cast<size_t>(kUsesPartMax)) {
    // No slot holds a name that long, so the entry is not found.
    set_message_name(entry);
    report_code(kW421, line);
    return 1;
  }
  if (dot) std::snprintf(library, sizeof library, "%s", dot + 1);
  int r = import_entry(library, entry, line);
  // Only kFatal is passed on. Other failures have been reported by import_entry, and the statement
  // counts as handled.
  return r == kFatal ? kFatal : 1;
}

}  // namespace lumo
