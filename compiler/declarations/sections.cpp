// The two section readers of the declaration part: the per-name reader (one declaration per
// name, with type, AT pin or message text) and the list reader (names sharing one type and
// initial value), and the entry that unit bodies use for their local sections.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "declarations/decl_internal.h"
#include "declarations/declarations.h"
#include "declarations/pins.h"
#include "declarations/sections_internal.h"
#include "reader/reader.h"
#include "units/unit_hooks.h"

namespace lumo {

using namespace decl_detail;

// ---- helpers shared by the module ------------------------------------------------------------

namespace decl_detail {

int report_with(int code, int line, const char* text) {
  std::snprintf(g_decl.message_arg, sizeof g_decl.message_arg, "%s", text ? text : "");
  msg_arg(g_decl.message_arg);
  return report_code(code, line);
}

// The same word as the list reader's own END_VAR check reads, so that both agree.
bool next_word_is_end_var() {
  const SourcePos at = source_tell();
  char word[kDeclWordMax + 1];
  int next = kEof;
  const int length = read_quiet_word(word, kDeclWordMax, &next);
  source_seek(at);
  return length > 0 && (std::strcmp(word, "END_VAR") == 0 || std::strcmp(word, "ENDVAR") == 0);
}

// A character of a plain word: anything but white space and ( ) , / : ;
static bool in_plain_word(int c) {
  return c != kEof && !is_blank(c) && c != '\n' && std::strchr("(),/:;", c) == nullptr;
}

// After the first character `c` of a word (already consumed): the rest of the word, so that a
// word that merely contains END_VAR is passed over whole, and a long word in one step.
static void skip_word_rest(int c) {
  if (!in_plain_word(c)) return;
  do {
    c = read_char();
  } while (in_plain_word(c));
  if (c != kEof) unread_char();
}

// Stops before an END_VAR as well, so that a declaration whose ';' is missing does not take the
// end of its section (and the declarations or statements after it) along.
void skip_declaration() {
  for (;;) {
    if (next_word_is_end_var()) return;
    int c = skip_white_space();
    if (c == kEof || c == ';') return;
    skip_word_rest(c);
  }
}

int require_semicolon() {
  int c = skip_white_space();
  if (c == ';') return 1;
  if (c == kEof) {
    report_code(kE911, current_line());
    return -1;
  }
  unread_char();
  report_code(kE025, current_line());
  return 0;
}

int read_quiet_word(char* buf, int limit, int* next) {
  line_of_next_word();
  const SourcePos start = source_tell();
  int length = read_plain_word(buf, limit, next);
  if (length == 0) return 0;
  // A key written with its '=' right after it ("TN_ADR=5;") ends at the '=', where its reader
  // goes on.
  char* equals = std::strchr(buf, '=');
  if (equals) {
    *equals = '\0';
    length = static_cast<int>(equals - buf);
    source_seek(SourcePos{start.offset + length, start.line});
    if (next) *next = '=';
  }
  if (length > 0) {
    char* dot = std::strchr(buf, '.');
    if (dot) {
      *dot = '\0';
      length = static_cast<int>(dot - buf);
    }
  }
  return length;
}

int line_of_next_word() {
  int c = skip_white_space();
  if (c != kEof) unread_char();
  return current_line();
}

bool table_is_full() {
  const SymbolTable* t = symtab_current();
  return t->count > t->capacity - kUserSymbolMargin;
}

bool is_keyword_any_case(const char* name) {
  for (int i = 0; i < kKeywordCount; ++i) {
    if (strcasecmp(name, kKeywordNames[i]) == 0) return true;
  }
  return false;
}

bool is_end_var(const char* word, int line) {
  if (std::strcmp(word, "END_VAR") == 0) return true;
  if (std::strcmp(word, "ENDVAR") == 0) {
    report_code(kW011, line);
    return true;
  }
  return false;
}

int add_variable(const NewVariable& v) {
  AddSymbolArgs a{};
  a.name = v.name;
  a.cls = v.cls;
  a.pin = v.pin;
  a.type_word = static_cast<uint32_t>(type_word_code(v.type_word));
  a.width = type_word_width(v.type_word);
  a.member_list = v.member_list;
  a.message_text = v.message_text;
  a.decl_line = v.line;
  a.modifiers = v.modifiers;
  a.initial_value = v.initial_value;
  const int code = type_word_code(v.type_word);
  if (code == kTypeFbInstance || code == kTypeUserType) {
    const int unit = type_word_width(v.type_word);
    if (unit >= 0 && unit < g_sym.program.capacity) a.fb_name = g_sym.program.records[unit].name;
  }
  int r = add_symbol(a);
  if (r == 1) return symtab_current()->count - 1;
  if (r == kFatal) return kFatal;
  report_code(r, v.line);  // E002, E001 (argument set by add_symbol), -1998
  return r;
}

}  // namespace decl_detail

namespace {

constexpr int kNoPinKind = -1;

// ---- per-name reader -------------------------------------------------------------------------

struct NamedDeclaration {
  char name[kIdentifierMax + 1];
  int line;
  int cls;
  int type_word;
  int pin;
  int pin_kind;
  char message[kMessageTextMax + 4];  // the text with both quotes and a line feed
  char pin_word[kPinWordMax + 2];     // the port text of E651
  bool ended_at_line_end;             // a message text without its closing quote
};

// width := '(' digits ')' — the '(' already consumed.
int read_width_digits(char* digits, int size) {
  int c = skip_white_space();
  int n = 0;
  bool overflow = false;
  while (is_digit(c)) {
    if (n + 1 < size) {
      digits[n++] = static_cast<char>(c);
    } else {
      overflow = true;
    }
    c = read_char();
  }
  digits[n] = '\0';
  if (is_blank(c) || c == '\n') {
    unread_char();
    c = skip_white_space();
  }
  if (c != ')') {
    if (c != kEof) unread_char();
    return kE120;
  }
  return overflow ? -66 : 1;  // E118: more digits than any width
}

// type := type-name [ '(' digits ')' ] — after the ':'.
int read_named_type(NamedDeclaration* d) {
  char type[kTypeNameLimit + 1];
  int next = kEof;
  int length = read_plain_word(type, kTypeNameLimit, &next);
  if (length == 0) return report_code(kE000, d->line);
  if (length == kE998) return report_with(kE117, d->line, type);
  char digits[kWidthDigitsMax + 1];
  const char* width_text = nullptr;
  if (next == '(') {
    read_char();
    int r = read_width_digits(digits, sizeof digits);
    if (r < 0) return report_code(r, d->line);
    width_text = digits;
  }
  int word = type_lookup(type, width_text, d->cls);
  if (word == kE117 || word == kE233) return report_with(word, d->line, type);
  if (word < 0) return report_code(word, d->line);
  d->type_word = word;
  return 1;
}

// The kind of pin a declaration of the section's class asks for.
int pin_kind_of(const NamedDeclaration& d) {
  if (d.cls == kClsAdc) return kPinAnalog;
  if (d.cls == kClsInput) return type_word_code(d.type_word) == kTypeAdcValue ? kPinAnalog
                                                                               : kPinInput;
  if (d.cls == kClsOutput && type_word_code(d.type_word) != kTypeDacValue) return kPinOutput;
  return kNoPinKind;
}

// at := AT pin-word — the word "AT" already read.
int read_at_part(NamedDeclaration* d) {
  int kind = pin_kind_of(*d);
  if (kind == kNoPinKind) return report_code(kE231, d->line);
  int c = skip_white_space();
  if (c != kEof) unread_char();
  if (is_digit(c)) return report_code(kE201, d->line);
  int code = resolve_pin(kind, d->pin_word);
  if (code < 0) return report_code(code, d->line);
  d->pin = code;
  d->pin_kind = kind;
  return 1;
}

// message := '"' text '"' — at most kMessageTextMax characters, on one line.
int read_message_text(NamedDeclaration* d) {
  int c = skip_white_space();
  if (c != '"') {
    if (c != kEof) unread_char();
    return report_code(kE061, d->line);
  }
  int n = 0;
  d->message[n++] = '"';
  bool too_long = false;
  for (;;) {
    c = read_char();
    if (c == '"') break;
    if (c == '\n' || c == kEof) {
      d->ended_at_line_end = true;  // the declaration ends with its line
      return report_code(kE607, d->line);
    }
    if (n - 1 < kMessageTextMax) {
      d->message[n++] = static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  if (too_long) return report_code(kE607, d->line);
  d->message[n++] = '"';
  d->message[n++] = '\n';
  d->message[n] = '\0';
  return 1;
}

// The parts after the name: [':' type] [AT pin] or the message text.
int read_named_parts(NamedDeclaration* d) {
  if (d->cls == kClsMessage) return read_message_text(d);
  int c = skip_white_space();
  if (c == ':' && d->cls != kClsAdc) {
    int r = read_named_type(d);
    if (r < 0) return r;
    c = skip_white_space();
  }
  if (c == kEof) return 1;
  unread_char();
  if (!is_letter(c)) return 1;
  SourcePos before = source_tell();
  char word[kDeclWordMax + 1];
  int next = kEof;
  int length = read_plain_word(word, kDeclWordMax, &next);
  if (length > 0 && std::strcmp(word, "AT") == 0) return read_at_part(d);
  source_seek(before);
  return 1;
}

// Class of a declaration bound to a system signal, by its pin code.
int class_by_pin(int cls, int pin) {
  if (cls != kClsInput && cls != kClsOutput) return cls;
  const int family = pin_model().family;
  if (family == kPinFamilyKq3 && pin >= kKq3SignalBase && pin <= kSystemSignalLast) {
    return kClsSystemInput;
  }
  if (family == kPinFamilyKq7 && pin >= kKq7SignalBase && pin <= kSystemSignalLast) {
    return pin == kSyncMessagePin ? kClsSyncMessage : kClsSystemInput;
  }
  return cls;
}

bool binds_a_slot(int cls) { return cls != kClsSystemInput && cls != kClsSyncMessage; }

// Creates the variable of a per-name declaration. Answers 1, 0 (refused, reported), a negative
// section-ending code (not reported) or kFatal.
int create_named(const NamedDeclaration& d, uint8_t modifiers) {
  if (table_is_full()) return kE803;
  NewVariable v{};
  v.name = d.name;
  v.line = d.line;
  v.cls = class_by_pin(d.cls, d.pin);
  v.type_word = d.type_word;
  v.pin = d.pin;
  v.modifiers = modifiers;
  v.message_text = d.cls == kClsMessage ? d.message : nullptr;
  const bool claims = d.pin > 0 && d.pin_kind != kNoPinKind && binds_a_slot(v.cls);
  if (claims) {
    int r = claim_pin(d.pin_kind, d.pin);
    if (r < 0) {
      if (r == kE651) std::snprintf(g_msg.args.port, sizeof g_msg.args.port, "%s", d.pin_word);
      report_code(r, d.line);
      return 0;
    }
  }
  int index = add_variable(v);
  if (index == kFatal) return kFatal;
  if (index < 0) {
    if (claims) release_pin(d.pin_kind, d.pin);
    return 0;
  }
  if (d.pin > 0) {
    mark_pin_used(sym(index).pin);
    if ((d.pin >> kPinRowShift) == kPinRowExpansion) note_expansion_user(d.pin, d.name);
  }
  return 1;
}

// True when the name may be declared here (E001 / E002 reported otherwise).
bool named_name_ok(const NamedDeclaration& d) {
  if (is_keyword_any_case(d.name)) {
    report_with(kE001, d.line, d.name);
    return false;
  }
  if (find_symbol(d.name) > 0) {
    report_code(kE002, d.line);
    return false;
  }
  return true;
}

// One declaration after its name. Answers 1 to go on, a negative section-ending code, kFatal.
int read_one_named(NamedDeclaration* d, uint8_t modifiers) {
  if (read_named_parts(d) < 0) {
    if (!d->ended_at_line_end) skip_declaration();
    return 1;
  }
  if (!named_name_ok(*d)) {
    skip_declaration();
    return 1;
  }
  if (d->cls == kClsAlias) return read_alias_group(d->name, d->line);
  int c = skip_white_space();
  if (c == ',') {
    report_code(kE000, d->line);  // one name per declaration in this section
    skip_declaration();
    return 1;
  }
  if (c == kEof) return kE911;
  if (c != ';') unread_char();
  // The variable is created before its ';' is required, so that a refused name is listed at
  // its own line ahead of anything after it; a refused declaration needs no ';'.
  int r = create_named(*d, modifiers);
  if (r == 1 && c != ';') report_code(kE025, current_line());
  return r == 0 ? 1 : r;
}

// ---- list reader -----------------------------------------------------------------------------

constexpr int kNamesEndAtEndVar = 1;  // skip_list_names: END_VAR follows without ';'

// Steps over the names of a list declaration, quietly, up to its ':' or ';' (not consumed), or
// up to an END_VAR that follows the names without ';' (kNamesEndAtEndVar). kEof at the end of
// the file.
int skip_list_names() {
  for (;;) {
    if (next_word_is_end_var()) return kNamesEndAtEndVar;
    int c = skip_white_space();
    if (c == kEof) return kEof;
    if (c == ':' || c == ';') {
      unread_char();
      return c;
    }
    skip_word_rest(c);
  }
}

// A letter first, then letters, digits and '_' only.
bool is_identifier(const char* name) {
  if (!is_letter(name[0])) return false;
  for (const char* p = name + 1; *p; ++p) {
    if (!is_letter(*p) && !is_digit(*p) && *p != '_') return false;
  }
  return true;
}

bool list_name_ok(const char* name, int context, int line) {
  if (!is_identifier(name)) {
    report_with(kE014, line, name);
    return false;
  }
  bool alternative = false;
  if (keyword_lookup(name, &alternative) != kNoKeyword) {
    report_with(kE001, line, name);
    return false;
  }
  const SymbolTable* t = symtab_current();
  bool in_use = find_symbol(name) > 0;
  if (!in_use && context != kContextProgram && t->count > 0) {
    in_use = names_equal(t->records[0].name, name) == 0;  // a FUNCTION's result variable
  }
  if (in_use) {
    report_code(kE002, line);
    return false;
  }
  return true;
}

// After a name that the word reader refused (reported): the rest of that name, up to the next
// ',', ':' or ';' (not consumed) or an END_VAR, so that the names after it are still read.
// False at the end of the file.
bool skip_rest_of_name() {
  for (;;) {
    if (next_word_is_end_var()) return true;
    int c = skip_white_space();
    if (c == kEof) return false;
    if (c == ',' || c == ':' || c == ';') {
      unread_char();
      return true;
    }
    skip_word_rest(c);
  }
}

// The names of one list declaration, created with the common type. Answers 1 to go on, a
// negative section-ending code (not reported), kFatal.
int create_list_names(int cls, uint8_t modifiers, int context, const TypeClause& type) {
  for (;;) {
    char name[kIdentifierMax + 1];
    int r = read_word(name, sizeof name, kIdentifierMax, kWordNames);
    if (r == kWordEof) return kE911;
    const int line = current_line();
    if (r == kWordError && !skip_rest_of_name()) return kE911;
    if (r == kWordRead && std::strcmp(name, ",") == 0) {
      report_code(kE000, line);
      continue;
    }
    if (r == kWordRead && list_name_ok(name, context, line)) {
      if (table_is_full()) return kE803;
      NewVariable v{};
      v.name = name;
      v.line = line;
      v.cls = cls;
      v.type_word = type.type_word;
      v.modifiers = modifiers;
      v.initial_value = type.has_initial ? type.initial : 0;
      if (add_variable(v) == kFatal) return kFatal;
    }
    int c = skip_white_space();
    if (c == ',') continue;
    if (c == ':' || c == ';' || c == kEof) return 1;
    unread_char();
    if (!next_word_is_end_var()) report_code(kE000, current_line());
    return 1;
  }
}

// One list declaration: names, the type clause read once, then the names created.
int read_one_list(int cls, uint8_t modifiers, int context) {
  const SourcePos start = source_tell();
  const int names_end = skip_list_names();
  if (names_end == kEof) return kE911;
  TypeClause type{};
  type.type_word = kTypeWordBit;
  if (names_end != kNamesEndAtEndVar && read_type_clause(cls, &type) < 0) {
    skip_declaration();
    return 1;
  }
  const SourcePos end = source_tell();
  source_seek(start);
  int r = create_list_names(cls, modifiers, context, type);
  if (r == kE803) {
    source_seek(end);
    skip_declaration();
    return kE803;
  }
  if (r != 1) return r;
  source_seek(end);
  if (names_end == kNamesEndAtEndVar) {
    report_code(kE025, line_of_next_word());  // the END_VAR stays for the section
    return 1;
  }
  if (require_semicolon() < 0) return kE911;
  return 1;
}

// ---- unit bodies -----------------------------------------------------------------------------

// The class of a section keyword in a unit, and the program class its modifiers are checked for.
int unit_local_class(int keyword, int context) {
  const bool function = context == kContextFunction;
  switch (keyword) {
    case kKwVarInput: return function ? kClsFuncInput : kClsFbInput;
    case kKwVarIntern: return function ? kClsFuncIntern : kClsFbIntern;
    case kKwVarOutput: return function ? -1 : kClsFbOutput;
    default: return -1;
  }
}

int modifier_class_of_local(int local_cls, int* context) {
  switch (local_cls) {
    case kClsFuncInput: *context = kContextFunction; return kClsInput;
    case kClsFuncIntern: case kClsFuncResult: *context = kContextFunction; return kClsIntern;
    case kClsFbInput: *context = kContextBlock; return kClsInput;
    case kClsFbOutput: *context = kContextBlock; return kClsOutput;
    case kClsFbIntern: *context = kContextBlock; return kClsIntern;
    default: *context = kContextProgram; return local_cls;
  }
}

int hook_modifier_word(int local_cls) {
  int context = kContextProgram;
  int cls = modifier_class_of_local(local_cls, &context);
  int r = read_modifier(cls, context);
  return r < 0 ? 0 : r;
}

int hook_list_section(int cls, int modifiers, int context) {
  return read_list_section(cls, static_cast<uint8_t>(modifiers), context);
}

}  // namespace

// A section that has to stop reports why, at the line where it stopped.
int section_stopped(int r) {
  if (r < 0 && r != kFatal) report_code(r, current_line());
  return r;
}

// named-section := { name [':' type ['(' digits ')']] [AT pin-word] ';'
//                  | name '"' text '"' ';' } END_VAR
int named_section_entries(int cls, uint8_t modifiers) {
  for (;;) {
    NamedDeclaration d{};
    // A stray ';' in the name position is refused alone: the declaration after it stays.
    int first = skip_white_space();
    if (first == ';') {
      report_with(kE014, current_line(), ";");
      continue;
    }
    if (first != kEof) unread_char();
    int r = read_word(d.name, sizeof d.name, kIdentifierMax, kWordNames);
    if (r == kWordEof) return kE911;
    d.line = current_line();
    if (r == kWordError) {
      skip_declaration();
      continue;
    }
    if (is_end_var(d.name, d.line)) return 0;
    if (std::strcmp(d.name, ",") == 0) {
      report_code(kE000, d.line);
      skip_declaration();
      continue;
    }
    d.cls = cls;
    d.type_word = kTypeWordBit;
    d.pin_kind = kNoPinKind;
    r = read_one_named(&d, modifiers);
    if (r != 1) return r;
  }
}

// list-section := { name { ',' name } [':' type ['(' digits ')']] [':=' constant] ';' } END_VAR
int list_section_entries(int cls, uint8_t modifiers, int context) {
  for (;;) {
    const SourcePos start = source_tell();
    const int line = line_of_next_word();
    char word[kDeclWordMax + 1];
    int next = kEof;
    int length = read_quiet_word(word, kDeclWordMax, &next);
    if (length == 0 && next == kEof) return kE911;
    if (length > 0 && is_end_var(word, line)) return 0;
    source_seek(start);
    int r = read_one_list(cls, modifiers, context);
    if (r != 1) return r;
    if (source_tell().offset == start.offset && read_char() == kEof) return kE911;
  }
}

int read_named_section(int cls, uint8_t modifiers) {
  return section_stopped(named_section_entries(cls, modifiers));
}

int read_list_section(int cls, uint8_t modifiers, int context) {
  return section_stopped(list_section_entries(cls, modifiers, context));
}

int read_unit_section(int keyword, int context) {
  const int cls = unit_local_class(keyword, context);
  if (cls < 0) return kE000;
  int modifier_context = context;
  const int modifier_class = modifier_class_of_local(cls, &modifier_context);
  int modifiers = read_modifier(modifier_class, modifier_context);
  return read_list_section(cls, static_cast<uint8_t>(modifiers < 0 ? 0 : modifiers), context);
}

void install_declaration_readers() {
  UnitHooks hooks{};
  hooks.keyword_lookup = keyword_lookup;
  hooks.read_modifier_word = hook_modifier_word;
  hooks.read_list_section = hook_list_section;
  set_unit_hooks(hooks);
}

}  // namespace lumo
