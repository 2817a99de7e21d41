// The program-unit pass: the first pass that registers FUNCTION and FUNCTION_BLOCK names, the
// dispatch over the units before PROGRAM, the FUNCTION and FUNCTION_BLOCK body passes, the TYPE
// section, and the program's declaration of the units it uses.
#include "units/units.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "units/library.h"
#include "units/unit_hooks.h"

namespace lumo {

UnitsState g_units;

namespace {


constexpr int kNoKeyword = kKeywordCount;
constexpr int kUnitStateDeclared = 2;
constexpr int kSynthesisStateDone = 1;
constexpr uint32_t kTypeSlotBits = 0xff000000u;
constexpr int kStructureIf = 1;
constexpr int kStructureCase = 2;
constexpr int kNoSkipClass = -1;


bool word_is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }


int report_with_name(int code, const char* name, int line) {
  std::snprintf(g_units.message_arg, sizeof g_units.message_arg, "%s", name);
  msg_arg(g_units.message_arg);
  return report_code(code, line);
}

// The next word of the unit level: a plain word, its delimiter consumed; empty words (a stray
// ';', ':' or '.') are passed over. `line` gets the line where the word starts. Answers the
// length, kE998 (the first `limit` characters in `buf`), or kEof.
int next_word(char* buf, int limit, int* line, long* offset = nullptr) {
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) {
      buf[0] = '\0';
      return kEof;
    }
    unread_char();
    if (line) *line = current_line();
    SourcePos before = source_tell();
    if (offset) *offset = before.offset;
    int next = 0;
    int n = read_plain_word_delimited(buf, limit, &next);
    if (n == kE998 || n > 0) return n;
    if (next == kEof) return kEof;
    if (source_tell().offset == before.offset) read_char();
  }
}

// Identifier rule of unit names: a letter first, then letters, digits and '_', at most 16.
int check_identifier(const char* name, int length, int line) {
  if (length == kE998 || static_cast<int>(std::strlen(name)) > kIdentifierMax) {
    return report_with_name(kE013, name, line);
  }
  if (!is_letter(static_cast<unsigned char>(name[0]))) {
    return report_with_name(kE014, name, line);
  }
  for (const char* p = name + 1; *p; ++p) {
    if (!is_letter(*p) && !is_digit(*p) && *p != '_') {
      return report_with_name(kE014, name, line);
    }
  }
  return 1;
}

// ---- unit nodes -----------------------------------------------------------------------------

void free_unit(UnitNode* u) {
  if (!u) return;
  symbols_release(&u->table);
  symtab_free_index(&u->table);
  std::free(u->config);
  std::free(u);
}

UnitNode* find_in(UnitNode* const* list, int count, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (names_equal(list[i]->name, name) == 0) return list[i];
  }
  return nullptr;
}

// ---- compile mode ---------------------------------------------------------------------------

int keep_mask() {
  int low = g_units.compile_mode & kModeByteMask;
  return (low == kModeFunction || low == kModeBlock) ? kModeKeepAfterUnit : kModeKeepOtherwise;
}

void enter_mode(int low, int unit_bit) {
  int mode = g_units.compile_mode & keep_mask() & ~kModeByteMask;
  g_units.compile_mode = mode | unit_bit | low;
}

void leave_mode() {
  int mode = g_units.compile_mode & keep_mask() & ~kModeByteMask;
  g_units.compile_mode = mode | kModeProgram;
}

// ---- skipping -------------------------------------------------------------------------------

bool is_function_end(const char* w) { return word_is(w, "END_FUNCTION") || word_is(w, "ENDFUNCTION"); }
bool is_block_end(const char* w) { return word_is(w, "END_FUNCTION_BLOCK"); }
bool is_program_word(const char* w) {
  return word_is(w, "PROGRAM") || word_is(w, "END_PROGRAM") || word_is(w, "ENDPROGRAM");
}
bool is_unit_header(const char* w) { return word_is(w, "FUNCTION") || word_is(w, "FUNCTION_BLOCK"); }

enum SkipResult : int { kSkipEnd = 1, kSkipStopped = 0, kSkipEof = -1 };

// Skips words up to the end keyword of a unit of `kind`. A PROGRAM word (and, with
// `stop_at_headers`, a FUNCTION or FUNCTION_BLOCK header) stops the skip with the position
// before it.
int skip_unit(int kind, bool stop_at_headers) {
  char word[kUnitWordSize];
  for (;;) {
    SourcePos pos = source_tell();
    int n = next_word(word, kUnitNameMax, nullptr);
    if (n == kEof) return kSkipEof;
    if (n == kE998) continue;
    if (kind == kUnitFunction ? is_function_end(word) : is_block_end(word)) return kSkipEnd;
    if (is_program_word(word) || (stop_at_headers && is_unit_header(word))) {
      source_seek(pos);
      return kSkipStopped;
    }
  }
}

// ---- first pass -----------------------------------------------------------------------------

// Registers the unit named after a FUNCTION or FUNCTION_BLOCK keyword. Answers 1, 0 after a
// reported error, or kFatal.
int register_unit(int kind, int line, long header_offset) {
  char name[kUnitNameMax + 1];
  int next = 0;
  int n = read_plain_word(name, kUnitNameMax, &next);
  if (n == 0) {
    report_code(kE000, line);
    return 0;
  }
  if (check_identifier(name, n, line) < 0) return 0;
  bool header_ok = kind == kUnitFunction ? next == ':' : is_letter(next);
  if (!header_ok) {
    report_code(kE000, line);
    return 0;
  }
  int existing = find_symbol(name);
  if (existing > 0 && existing < kFirstUserIndex) {
    report_with_name(kE001, name, line);
    return 0;
  }
  if (existing > 0) {
    report_code(kE661, line);
    return 0;
  }
  int listed = kind == kUnitFunction ? g_units.function_count : g_units.block_count;
  if (symtab_current()->count >= kSymbolsInUseMax || listed >= kUnitCapacity) {
    report_code(kE803, line);
    return 0;
  }
  AddSymbolArgs args{};
  args.name = name;
  args.cls = kind == kUnitFunction ? kClsFunction : kClsFunctionBlock;
  args.decl_line = line;
  int r = add_symbol(args);
  if (r == kFatal) return kFatal;
  if (r < 0) {
    report_with_name(r, name, line);
    return 0;
  }
  int index = symtab_current()->count - 1;
  UnitNode* u = append_unit(kind, name, index, line);
  if (!u) return kFatal;
  u->header_offset = header_offset;
  return 1;
}

// ---- bodies ---------------------------------------------------------------------------------

// The unit node of the header just read, or null when the first pass refused the header (its
// message was reported then): the body is skipped.
UnitNode* unit_of_header(int kind, const char* name, long header_offset) {
  UnitNode* u = kind == kUnitFunction ? find_function_unit(name) : find_block_unit(name);
  if (!u || u->from_library || u->body_read || u->header_offset != header_offset) return nullptr;
  return u;
}

// Result type of a FUNCTION header: ':' type ['(' digits ')'] [';'].
int read_result_type(int line) {
  int c = skip_white_space();
  if (c != ':') {
    if (c != kEof) unread_char();
    return report_code(kE000, line);
  }
  char type[kTypeNameLimit + 1];
  int next = 0;
  if (read_plain_word(type, kTypeNameLimit, &next) <= 0) return report_code(kE000, line);
  char width[kWidthDigitsMax + 1] = {0};
  bool has_width = false;
  if (next == '(') {
    read_char();
    int n = 0;
    int d;
    while ((d = read_char()) != kEof && is_digit(d)) {
      if (n < kWidthDigitsMax) width[n++] = static_cast<char>(d);
    }
    if (d != ')') {
      if (d != kEof) unread_char();
      return report_code(kE120, line);
    }
    has_width = true;
  }
  int after = skip_white_space();
  if (after != ';' && after != kEof) unread_char();
  int word = type_lookup(type, has_width ? width : nullptr, kClsFuncResult);
  if (word < 0) {
    std::snprintf(g_units.message_arg, sizeof g_units.message_arg, "%s", type);
    msg_arg(g_units.message_arg);
    return report_code(word, line);
  }
  return word;
}

// The local sections of a body: VAR_INPUT, VAR_INTERN, and VAR_OUTPUT in a FUNCTION_BLOCK.
int read_local_sections(int kind) {
  const UnitHooks& h = unit_hooks();
  const int context = kind == kUnitFunction ? kModeFunction : kModeBlock;
  char word[kUnitWordSize];
  for (;;) {
    SourcePos pos = source_tell();
    int line = 0;
    int n = next_word(word, kUnitNameMax, &line);
    if (n == kEof) return 1;
    bool alternative = false;
    int kw = n == kE998 ? kNoKeyword : h.keyword_lookup(word, &alternative);
    int cls = -1;
    int warning = 0;
    if (kw == kKwVarInput) {
      cls = kind == kUnitFunction ? kClsFuncInput : kClsFbInput;
      warning = kW001;
    } else if (kw == kKwVarIntern) {
      cls = kind == kUnitFunction ? kClsFuncIntern : kClsFbIntern;
      warning = kW004;
    } else if (kw == kKwVarOutput && kind == kUnitBlock) {
      cls = kClsFbOutput;
      warning = kW002;
    }
    if (cls < 0) {
      source_seek(pos);
      return 1;
    }
    if (alternative) report_code(warning, line);
    int modifiers = h.read_modifier_word(cls);
    if (modifiers == kFatal) return kFatal;
    if (modifiers < 0) modifiers = 0;
    int r = h.read_list_section(cls, modifiers, context);
    if (r == kFatal) return kFatal;
    if (r >= 0) check_statement_end();
  }
}

// After the declarations: assignment arrays and the unit's variable chain.
int finish_locals(UnitNode* u, int skip_class) {
  SymbolTable* t = &u->table;
  if (t->count > 0 && allocate_assignment_arrays(0, t->count - 1) == kFatal) return kFatal;
  return unit_hooks().chain_local_records(skip_class);
}

// The statements of a body up to its end keyword. Answers 1 at the end keyword, 0 when another
// unit or the program begins first (E042 / E043 reported, position before that word) or after a
// failed statement (position after the end keyword, or before the next unit or the program),
// kFatal.
int compile_body_statements(int kind) {
  const UnitHooks& h = unit_hooks();
  const int missing = kind == kUnitFunction ? kE042EndFunction : kE043EndFunctionBlock;
  char word[kUnitWordSize];
  int end_line = 0;
  h.begin_body();
  for (;;) {
    int c;
    while ((c = skip_white_space()) == ';') {
    }
    if (c != kEof) unread_char();
    SourcePos pos = source_tell();
    int line = 0;
    int n = next_word(word, kUnitNameMax, &line);
    if (n == kEof) {
      report_code(missing, current_line());
      return 0;
    }
    bool own_end = kind == kUnitFunction ? is_function_end(word) : is_block_end(word);
    if (n != kE998 && own_end) {
      end_line = line;
      break;
    }
    bool other_end = kind == kUnitFunction ? is_block_end(word) : is_function_end(word);
    if (n != kE998 && (is_program_word(word) || is_unit_header(word) || other_end)) {
      report_code(missing, line);
      source_seek(pos);
      return 0;
    }
    source_seek(pos);
    const int errors = error_count();
    int r = h.compile_statement();
    if (r == kFatal) return kFatal;
    if (r == 0 || error_count() != errors) {
      // The first failed statement ends the body's statements; the rest of the unit is passed
      // over without being compiled.
      skip_unit(kind, true);
      return 0;
    }
    if (source_tell().offset == pos.offset) {
      // Nothing was consumed: step over the statement so that the loop always advances.
      skip_to_statement_end();
      if (peek_char() == ';') read_char();
    }
  }
  // A structure still open is reported on the line before END_FUNCTION, as at the end of the
  // program, and on the line of END_FUNCTION_BLOCK.
  const int open_line = kind == kUnitFunction ? end_line - 1 : end_line;
  int open = h.open_structure();
  if (open == kStructureIf) report_code(kE032, open_line);
  if (open == kStructureCase) report_code(kE034, open_line);
  return 1;
}

// Runs `body` with the unit's table current, then restores the program's context.
struct ContextSwitch {
  SymbolContext saved;
  UnitNode* unit;
  ContextSwitch(UnitNode* u) : saved(g_sym.current), unit(u) {
    g_sym.current = SymbolContext{&u->table, u->chain_head, u->chain_tail};
    g_units.current = u;
  }
  ~ContextSwitch() {
    unit->chain_head = g_sym.current.chain_head;
    unit->chain_tail = g_sym.current.chain_tail;
    g_sym.current = saved;
    g_units.current = nullptr;
  }
};

// FUNCTION name ':' type  sections  statements  END_FUNCTION
int function_body(int line, long header_offset) {
  char name[kUnitNameMax + 1];
  int next = 0;
  read_plain_word(name, kUnitNameMax, &next);
  UnitNode* u = unit_of_header(kUnitFunction, name, header_offset);
  if (!u) {
    skip_unit(kUnitFunction, true);
    return 0;
  }
  u->body_read = true;
  enter_mode(kModeFunction, kModeLastFunction);
  int result = 1;
  int type_word = read_result_type(line);
  if (type_word < 0) type_word = kTypeWordBit;
  Symbol& program_symbol = g_sym.program.records[u->symbol_index];
  program_symbol.type_word = static_cast<uint32_t>(type_word_code(type_word));
  program_symbol.width = static_cast<uint16_t>(type_word_width(type_word));
  {
    ContextSwitch context(u);
    AddSymbolArgs args{};
    args.name = u->name;
    args.cls = kClsFuncResult;
    args.type_word = static_cast<uint32_t>(type_word_code(type_word));
    args.width = type_word_width(type_word);
    args.decl_line = line;
    int r = add_symbol(args);
    if (r == kFatal) result = kFatal;
    if (result != kFatal) result = read_local_sections(kUnitFunction);
    if (result != kFatal) result = finish_locals(u, kNoSkipClass);
    if (result != kFatal) result = compile_body_statements(kUnitFunction);
  }
  leave_mode();
  return result == kFatal ? kFatal : 1;
}

// FUNCTION_BLOCK name  sections  statements  END_FUNCTION_BLOCK
int block_body(long header_offset) {
  char name[kUnitNameMax + 1];
  int next = 0;
  read_plain_word(name, kUnitNameMax, &next);
  UnitNode* u = unit_of_header(kUnitBlock, name, header_offset);
  if (!u) {
    skip_unit(kUnitBlock, true);
    return 0;
  }
  u->body_read = true;
  enter_mode(kModeBlock, kModeLastBlock);
  int result = 1;
  {
    ContextSwitch context(u);
    result = read_local_sections(kUnitBlock);
    u->local_count = u->table.count;
    if (result != kFatal) result = finish_locals(u, kClsFbInput);
    if (result != kFatal) result = compile_body_statements(kUnitBlock);
  }
  leave_mode();
  if (result == kFatal) return kFatal;
  if (result == 1) {
    Symbol& s = g_sym.program.records[u->symbol_index];
    // The block name carries no data type any more, but keeps its type slot (bits 24..31), by
    // which instances and the generators find the block.
    s.state = (s.state & ~0xfu) | kSynthesisStateDone;
    s.type_word &= kTypeSlotBits;
    s.width = 0;
  }
  return 1;
}

// TYPE { name ':' ... END_STRUCT } END_TYPE
int type_section() {
  char word[kUnitWordSize];
  for (;;) {
    if (skip_white_space() != kEof) unread_char();
    int line = current_line();
    int next = 0;
    int n = read_plain_word(word, kUnitNameMax, &next);
    if (n == 0 && next == kEof) {
      report_code(kE042EndType, current_line());
      return 0;
    }
    if (next != ':') {
      // An entry name not followed by ':' gives up on the rest of the file.
      while (next_word(word, kUnitNameMax, nullptr) != kEof) {
      }
      report_code(kE000, line);
      return 0;
    }
    read_char();
    int r;
    while ((r = next_word(word, kUnitNameMax, nullptr)) != kEof && !word_is(word, "END_STRUCT")) {
    }
    if (r == kEof) {
      report_code(kE043EndStruct, current_line());
      return 0;
    }
    SourcePos pos = source_tell();
    int word_line = 0;
    r = next_word(word, kUnitNameMax, &word_line);
    if (r == kEof) {
      report_code(kE042EndType, current_line());
      return 0;
    }
    if (word_is(word, "END_TYPE") || word_is(word, "ENDTYPE")) return 1;
    if (is_program_word(word) || is_unit_header(word) || is_function_end(word)) {
      report_code(kE042EndType, word_line);
      source_seek(pos);
      return 0;
    }
    source_seek(pos);
  }
}

}  // namespace

// ---- unit nodes -------------------------------------------------------------------------------

void units_reset() {
  for (int i = 0; i < g_units.function_count; ++i) free_unit(g_units.functions[i]);
  for (int i = 0; i < g_units.block_count; ++i) free_unit(g_units.blocks[i]);
  std::memset(&g_units, 0, sizeof g_units);
  g_units.compile_mode = kModeProgram;
}

UnitNode* append_unit(int kind, const char* name, int symbol_index, int line) {
  int& count = kind == kUnitFunction ? g_units.function_count : g_units.block_count;
  if (count >= kUnitCapacity) {
    report_code(kE803, line);
    return nullptr;
  }
  auto* u = static_cast<UnitNode*>(std::calloc(1, sizeof(UnitNode)));
  if (!u || !symtab_init(&u->table, u->records, kUnitSymbolCapacity, 0)) {
    free_unit(u);
    report_code(kE802, line);
    return nullptr;
  }
  std::snprintf(u->name, sizeof u->name, "%s", name);
  u->kind = kind;
  u->symbol_index = symbol_index;
  u->decl_line = line;
  u->header_offset = -1;
  u->library_slot = -1;
  u->entry_pos = u->code_pos = u->code7_pos = u->code8_pos = -1;
  u->valid_for_model = true;
  (kind == kUnitFunction ? g_units.functions : g_units.blocks)[count++] = u;
  return u;
}

UnitNode* find_function_unit(const char* name) {
  return find_in(g_units.functions, g_units.function_count, name);
}
UnitNode* find_block_unit(const char* name) {
  return find_in(g_units.blocks, g_units.block_count, name);
}

UnitNode* unit_of_symbol(int program_index) {
  for (int i = 0; i < g_units.function_count; ++i) {
    if (g_units.functions[i]->symbol_index == program_index) return g_units.functions[i];
  }
  for (int i = 0; i < g_units.block_count; ++i) {
    if (g_units.blocks[i]->symbol_index == program_index) return g_units.blocks[i];
  }
  return nullptr;
}

int function_unit_count() { return g_units.function_count; }
UnitNode* function_unit(int i) {
  return i >= 0 && i < g_units.function_count ? g_units.functions[i] : nullptr;
}
int block_unit_count() { return g_units.block_count; }
UnitNode* block_unit(int i) {
  return i >= 0 && i < g_units.block_count ? g_units.blocks[i] : nullptr;
}

const LibConfigParam* unit_config_param(const UnitNode* unit, int local_index) {
  if (!unit || !unit->config) return nullptr;
  for (int i = 0; i < unit->config_count; ++i) {
    if (unit->config[i].local_index == local_index) return &unit->config[i];
  }
  return nullptr;
}

int compile_mode() { return g_units.compile_mode; }
UnitNode* current_unit() { return g_units.current; }
bool units_seen() { return g_units.units_seen; }
bool program_header_seen() { return g_units.program_seen; }

// ---- the passes -------------------------------------------------------------------------------

// first pass := { word } ( PROGRAM | end of file ), registering each FUNCTION / FUNCTION_BLOCK
int unit_pass() {
  for (int16_t& slot : g_sym.type_slots) slot = -1;
  SourcePos start = source_tell();
  int result = 1;
  char word[kUnitWordSize];
  for (;;) {
    int line = 0;
    long offset = 0;
    int n = next_word(word, kUnitNameMax, &line, &offset);
    if (n == kEof || (n != kE998 && word_is(word, "PROGRAM"))) break;
    if (n == kE998 || !is_unit_header(word)) continue;
    int kind = word_is(word, "FUNCTION") ? kUnitFunction : kUnitBlock;
    int r = register_unit(kind, line, offset);
    if (r == kFatal) {
      result = kFatal;
      break;
    }
    if (r == 0) result = 0;
    if (skip_unit(kind, true) == kSkipStopped) {
      // PROGRAM ends the pass; a header starts the next unit.
      SourcePos pos = source_tell();
      next_word(word, kUnitNameMax, nullptr);
      source_seek(pos);
      if (is_program_word(word)) break;
    }
  }
  source_seek(start);
  return result;
}

// dispatch := { USELIB ... | USES ... | FUNCTION ... | FUNCTION_BLOCK ... | TYPE ... | word }
//             ( PROGRAM | end of file )
int unit_dispatch() {
  char word[kUnitWordSize];
  for (;;) {
    int line = 0;
    long offset = 0;
    int n = next_word(word, kUnitNameMax, &line, &offset);
    if (n == kEof) break;
    if (n == kE998) continue;
    if (word_is(word, "PROGRAM")) {
      g_units.program_seen = true;
      return kDispatchProgram;
    }
    int r = 1;
    if (word_is(word, "USELIB") || word_is(word, "USES")) {
      if (g_units.units_seen) return report_code(kE016, line);
      r = word_is(word, "USELIB") ? uselib_statement() : uses_statement();
      if (r == kFatal) return kFatal;
      continue;
    }
    if (word_is(word, "FUNCTION")) {
      g_units.units_seen = true;
      r = function_body(line, offset);
    } else if (word_is(word, "FUNCTION_BLOCK")) {
      g_units.units_seen = true;
      r = block_body(offset);
    } else if (word_is(word, "TYPE")) {
      g_units.units_seen = true;
      r = type_section();
    }
    if (r == kFatal) return kFatal;
  }
  return g_units.units_seen ? kDispatchUnitsOnly : kDispatchNothing;
}

// used units := name { ',' name } ';'
int read_used_units() {
  char name[kUnitNameMax + 1];
  for (;;) {
    SourcePos pos = source_tell();
    int c = skip_white_space();
    if (c != kEof) unread_char();
    int line = current_line();
    int next = 0;
    int n = read_plain_word(name, kUnitNameMax, &next);
    if (n == 0 && next == ';') {
      read_char();
      return 1;
    }
    if (n == 0 || (next != ',' && next != ';')) {
      source_seek(pos);
      return 0;
    }
    int index = find_symbol(name);
    int cls = index > 0 ? sym(index).cls : -1;
    bool unit = cls == kClsFunction || cls == kClsFunctionBlock || cls == kClsLibFunction ||
                cls == kClsLibFunctionBlock;
    if (!unit) {
      report_with_name(index > 0 ? kE001 : kE015, name, line);
      skip_to_statement_end();
      if (peek_char() == ';') read_char();
      return 1;
    }
    sym(index).unit_state |= kUnitStateDeclared;  // a call in a unit body may come first
    read_char();
    if (next == ';') return 1;
  }
}

}  // namespace lumo
