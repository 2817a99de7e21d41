// The declaration part of the legacy dialect: PROGRAM and its name, PLC_NAME and PLC_TYPE, the
// variable sections with numeric and symbolic pins, automatic pins, the alias sections, the
// device limits and the register fields of every variable.
#include <cstdio>
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "legacy/legacy.h"
#include "reader/reader.h"
#include "synthesis/minimise.h"
#include "synthesis/registers.h"

namespace lumo {

namespace {


constexpr int kErrorsStop = 10;  // E011 sets the error count so that nothing more is listed
constexpr int kWordSize = kLegacyStatementWordMax + 1;
constexpr int kGroupReadOnlyState = 3;
constexpr uint32_t kStateMask = 0xf;

// A section keyword, its alternative spellings and the class it creates.
struct SectionWord {
  const char* word;
  int warning;  // reported for the alternative spellings
  int cls;      // -1: the alias section
};
const SectionWord kSectionWords[] = {
    {"VAR_INPUT", 0, kClsInput},       {"VARINPUT", kW001, kClsInput},
    {"VAR_OUTPUT", 0, kClsOutput},     {"VAROUTPUT", kW002, kClsOutput},
    {"VAR_IN_OUT", 0, kClsInOut},      {"VARINOUT", kW003, kClsInOut},
    {"VAR_INOUT", kW003, kClsInOut}, {"VARIN_OUT", kW003, kClsInOut},
    {"VAR_INTERN", 0, kClsIntern},     {"VARINTERN", kW004, kClsIntern},
    {"VAR_ALIAS", 0, -1},              {"VARALIAS", kW005, -1},
};

int report_here(int code) { return report_code(code, current_line()); }

bool is_name_char(int c) { return is_letter(c) || is_digit(c) || c == '_'; }

// The next significant character, not consumed (kEof at the end).
int peek_significant() {
  const int c = skip_white_space();
  if (c != kEof) unread_char();
  return c;
}

bool is_end_var(const char* word) {
  if (std::strcmp(word, "END_VAR") == 0) return true;
  if (std::strcmp(word, "ENDVAR") == 0) {
    report_here(kW011);
    return true;
  }
  return false;
}

// Scans from the start of the source for the word PROGRAM; whatever stands before it is passed
// over. True when found.
bool find_program_word() {
  char word[kWordSize];
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) return false;
    if (!is_letter(c) && c != '_') continue;
    int length = 0;
    while (c != kEof && is_name_char(c)) {
      if (length + 1 < kWordSize) word[length++] = static_cast<char>(c);
      c = read_char();
    }
    if (c != kEof) unread_char();
    word[length] = '\0';
    if (std::strcmp(word, "PROGRAM") == 0) return true;
  }
}

// `= "text";` of a header key. The text (at most kLegacyHeaderTextMax characters) into `text`.
// 1, or 0 after a message (the statement skipped).
int read_header_text(char* text, int size) {
  int c = skip_white_space();
  if (c != '=') {
    if (c != kEof) unread_char();
    report_here(kE072);
    skip_statement();
    return 0;
  }
  c = skip_white_space();
  if (c != '"') {
    if (c != kEof) unread_char();
    report_here(kE000);
    skip_statement();
    return 0;
  }
  int length = 0;
  for (c = read_char(); c != '"'; c = read_char()) {
    if (c == kEof || c == '\n') {
      report_here(kE000);
      skip_statement();
      return 0;
    }
    if (length + 1 < size) text[length++] = static_cast<char>(c);
  }
  text[length] = '\0';
  check_statement_end();
  return 1;
}

void read_plc_type() {
  char text[kLegacyHeaderTextMax + 1];
  if (!read_header_text(text, sizeof text)) return;
  const int model = find_model(text);
  if (model < 0) {
    report_here(kW101);
    return;
  }
  if (kModelTable[model].effective != g_run.effective_model) {
    msg_arg(model_name_of(g_run.requested_model));
    report_here(kW102);
  }
}

// Records a declared pin in the occupancy map; E205 when it is taken. True when recorded.
bool take_pin(int pin) {
  if (g_run.pin_map == nullptr || pin < 1 || pin > kPinMapWords) return true;
  if (g_run.pin_map[pin - 1] != 0) {
    report_here(kE205);
    return false;
  }
  g_run.pin_map[pin - 1] = 1;
  return true;
}

bool pin_free(int pin) {
  return g_run.pin_map == nullptr || pin < 1 || pin > kPinMapWords || g_run.pin_map[pin - 1] == 0;
}

int section_of_class(int cls) {
  if (cls == kClsOutput) return kSectionOutput;
  if (cls == kClsInOut) return kSectionInOut;
  return kSectionInput;
}

int wrong_section_code(int section) {
  return section == kSectionInput ? kE203 : kE204;
}

// The pin word after AT for a variable of class `cls`: the pin number, or 0 after a message.
int read_pin(int cls) {
  char word[kLegacyPinWordMax + 1];
  const int r = read_word(word, sizeof word, kLegacyPinWordMax, kWordSigned);
  if (r != kWordRead) return 0;
  const int section = section_of_class(cls);
  const LegacyFamily family = g_legacy.family;
  const bool negative = word[0] == '-';
  const char* digits = negative ? word + 1 : word;
  if (is_digit(digits[0])) {
    int value = 0;
    for (const char* p = digits; *p; ++p) {
      if (!is_digit(*p)) {
        report_here(kE221);
        return 0;
      }
      if (value <= kLegacyPinMax) value = value * 10 + (*p - '0');
    }
    if (negative || value < 1 || value > kLegacyPinMax) {
      report_here(kE202);
      return 0;
    }
    if (is_reserved_pin(value)) {
      report_here(kE208);
      return 0;
    }
    if (!pin_in_section(family, section, value)) {
      report_here(wrong_section_code(section));
      return 0;
    }
    return take_pin(value) ? value : 0;
  }
  const int pin = symbolic_pin(family, section, word);
  if (pin == kPinNameUnknown) {
    report_here(kE221);
    return 0;
  }
  if (pin == kPinNameOtherSection) {
    report_here(wrong_section_code(section));
    return 0;
  }
  return take_pin(pin) ? pin : 0;
}

// Adds one variable; reports E803, E002, E001. 1, 0 (dropped) or kFatal.
int declare(const char* name, int cls, int pin, uint32_t type_word, int width,
            const char* member_list) {
  SymbolTable* t = symtab_current();
  if (t->count >= kSymbolsInUseMax) {
    report_here(kE803);
    return 0;
  }
  AddSymbolArgs args{};
  args.name = name;
  args.cls = cls;
  args.pin = pin;
  args.type_word = type_word;
  args.width = width;
  args.member_list = member_list;
  args.decl_line = current_line();
  const int r = add_symbol(args);
  if (r == kFatal) return kFatal;
  if (r == kE001) {
    msg_arg(name);
    report_here(kE001);
    return 0;
  }
  if (r < 0) {
    msg_arg(name);
    report_here(r == kE002 ? kE002 : r);
    return 0;
  }
  return 1;
}

// An optional ": BOOL" / ": BIT" after a name. 1, or 0 after E000 (statement skipped).
int read_optional_type() {
  char word[kWordSize];
  if (read_word(word, sizeof word, kLegacyStatementWordMax, kWordNames) != kWordRead ||
      (std::strcmp(word, "BOOL") != 0 && std::strcmp(word, "BIT") != 0)) {
    report_here(kE000);
    skip_statement();
    return 0;
  }
  return 1;
}

// One declaration line `name [: BOOL] [AT pin];` with the name already read.
int read_declaration(const char* name, int cls) {
  if (!is_letter(name[0])) {
    msg_arg(name);
    report_here(kE014);
    skip_statement();
    return 0;
  }
  int pin = 0;
  int c = skip_white_space();
  if (c == ':') {
    if (!read_optional_type()) return 0;
    c = skip_white_space();
  }
  if (c == 'A') {
    unread_char();
    const SourcePos before = source_tell();
    char word[kWordSize];
    if (read_word(word, sizeof word, kLegacyStatementWordMax, kWordNames) == kWordRead &&
        std::strcmp(word, "AT") == 0) {
      if (cls == kClsIntern) {
        report_here(kE231);
        char ignored[kLegacyPinWordMax + 1];
        read_word(ignored, sizeof ignored, kLegacyPinWordMax, kWordSigned);
      } else {
        pin = read_pin(cls);
      }
    } else {
      source_seek(before);
    }
    c = skip_white_space();
  }
  if (c != kEof) unread_char();
  const int r = declare(name, cls, pin, kTypeBit, 1, nullptr);
  if (r == kFatal) return kFatal;
  if (r == 0 && pin > 0 && g_run.pin_map) g_run.pin_map[pin - 1] = 0;  // the pin stays free
  check_statement_end();
  return r;
}

// The next entry name of a section into `name`. True for a name; false at END_VAR or at the end
// of the file (E911). A word that is no name skips its statement.
bool read_section_entry(char (&name)[kWordSize]) {
  for (;;) {
    const int r = read_word(name, sizeof name, kIdentifierMax, kWordNames);
    if (r == kWordEof) {
      report_here(kE911);
      return false;
    }
    if (r != kWordRead) {
      skip_statement();
      continue;
    }
    if (is_end_var(name)) {
      if (peek_significant() == ';') read_char();  // END_VAR takes no ';', but one is allowed
      return false;
    }
    return true;
  }
}

// A variable section up to END_VAR. 1, or kFatal.
int read_variable_section(int cls) {
  char name[kWordSize];
  while (read_section_entry(name)) {
    if (read_declaration(name, cls) == kFatal) return kFatal;
  }
  return 1;
}

// The member list of one group line, with the stream after '['. The member names into `list`
// ("a,b,c,"), their indices into `members`. Answers the member count, or -1 after a message
// (the line skipped).
int read_group_members(char* list, int list_size, int* members) {
  int count = 0;
  bool too_many = false;
  list[0] = '\0';
  for (;;) {
    int c = peek_significant();
    if (!is_letter(c) && c != '_') {
      msg_arg("");
      report_here(kE111);
      skip_statement();
      return -1;
    }
    char name[kWordSize];
    if (read_word(name, sizeof name, kIdentifierMax, kWordNames) != kWordRead) {
      skip_statement();
      return -1;
    }
    const int index = find_symbol(name);
    if (index < symtab_current()->first_user || is_alias_group(index)) {
      msg_arg(name);
      report_here(kE111);
      skip_statement();
      return -1;
    }
    if (count == kLegacyGroupMembersMax) {
      if (!too_many) report_here(kE151);
      too_many = true;
    } else {
      members[count++] = index;
      const size_t used = std::strlen(list);
      std::snprintf(list + used, static_cast<size_t>(list_size) - used, "%s,",
                    symtab_current()->records[index].name);
    }
    c = skip_white_space();
    if (c == ',') continue;
    if (c == ']') break;
    if (c == ';') {
      report_here(kE021);
      return -1;
    }
    if (is_letter(c) || c == '_') {
      unread_char();
      report_here(kW051);
      continue;
    }
    if (c == kEof) {
      report_here(kE911);
      return -1;
    }
    report_here(kE063);
    skip_statement();
    return -1;
  }
  check_statement_end();
  return too_many ? -1 : count;
}

// Creates the group record and links its members (position counted from the last member).
int create_group(const char* name, const char* list, const int* members, int count) {
  const int first_class = sym(members[0]).cls;
  const int index = symtab_current()->count;
  const int r = declare(name, kClsAlias, count, kTypeBitAlias, count, list);
  if (r != 1) return r;
  for (int j = 0; j < count; ++j) {
    const uint32_t position = static_cast<uint32_t>(count - 1 - j);
    sym(members[j]).alias_link = (position << 16) | static_cast<uint32_t>(index);
  }
  if (first_class == kClsInput || first_class == kClsExternal) {
    Symbol& group = sym(index);
    group.state = (group.state & ~kStateMask) | kGroupReadOnlyState;
  }
  return 1;
}

// A VAR_ALIAS section: group lines `name [ member, ... ];` up to END_VAR. 1 or kFatal.
int read_alias_section() {
  char name[kWordSize];
  while (read_section_entry(name)) {
    const int c = skip_white_space();
    if (c != '[') {
      if (c != kEof) unread_char();
      report_here(kE022);
      skip_statement();
      continue;
    }
    char list[kLegacyMemberListSize + kSymbolNameSize];
    int members[kLegacyGroupMembersMax];
    const int count = read_group_members(list, sizeof list, members);
    if (count <= 0) continue;
    if (create_group(name, list, members, count) == kFatal) return kFatal;
  }
  return 1;
}

const SectionWord* find_section_word(const char* word) {
  for (const SectionWord& s : kSectionWords) {
    if (std::strcmp(word, s.word) == 0) return &s;
  }
  return nullptr;
}

// Header keys and sections in any order, each header key at most once. 1 or kFatal.
int read_declaration_part() {
  bool plc_name_read = false, plc_type_read = false;
  char word[kWordSize];
  for (;;) {
    if (peek_significant() == kEof) return 1;
    // The word after the declarations is the first statement's: it is only looked at here.
    const SourcePos before = source_tell();
    if (!read_keyword_quietly(word, sizeof word)) {
      source_seek(before);
      return 1;
    }
    if (std::strcmp(word, "PLC_NAME") == 0 && !plc_name_read) {
      char text[kLegacyHeaderTextMax + 1];
      read_header_text(text, sizeof text);
      plc_name_read = true;
      continue;
    }
    if (std::strcmp(word, "PLC_TYPE") == 0 && !plc_type_read) {
      read_plc_type();
      plc_type_read = true;
      continue;
    }
    const SectionWord* section = find_section_word(word);
    if (section == nullptr) {
      source_seek(before);
      return 1;
    }
    if (section->warning != 0) report_here(section->warning);
    const int result =
        section->cls < 0 ? read_alias_section() : read_variable_section(section->cls);
    if (result == kFatal) return kFatal;
  }
}

// Every input, output and in/out variable without a pin gets the first free pin of its order.
void assign_automatic_pins() {
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    Symbol& s = t->records[i];
    if (is_alias_group(i) || s.pin > 0) continue;
    if (s.cls != kClsInput && s.cls != kClsOutput && s.cls != kClsInOut) continue;
    const int section = section_of_class(s.cls);
    const int* order = nullptr;
    const int count = automatic_pin_order(g_legacy.family, section, &order);
    int pin = 0;
    for (int k = 0; k < count && pin == 0; ++k) {
      if (pin_free(order[k])) pin = order[k];
    }
    if (pin == 0) {
      report_code(section == kSectionInput ? kE211 : kE212, s.decl_line);
      continue;
    }
    s.pin = pin;
    if (g_run.pin_map) g_run.pin_map[pin - 1] = 1;
  }
}

// Clock, reset and output enable cleared, polarity 1, delay -1, debounce and flags 0.
void initialise_register_fields() {
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    Symbol& s = t->records[i];
    s.clock_link = 0;
    s.reset_link = 0;
    s.value_slot = (s.cls == kClsInput || s.cls == kClsSystemInput) ? -1 : 0;
    s.polarity = kPolarityOn;
    s.debounce = 0;
    s.flags = 0;
  }
}

bool has_pins_or_externals() {
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    const int cls = t->records[i].cls;
    if (cls == kClsInput || cls == kClsOutput || cls == kClsInOut || cls == kClsExternal ||
        cls == kClsGlobal || cls == kClsSystemInput) {
      return true;
    }
  }
  return false;
}

// PROGRAM and the program name. 1, or 0 when the source holds no PROGRAM.
int read_program_header() {
  if (!find_program_word()) {
    report_here(kE011);
    g_msg.counters[kCntErrors] = kErrorsStop;
    return 0;
  }
  char name[kLegacyProgramNameMax + 2];
  const int c = peek_significant();
  if (!is_letter(c) && c != '_') {
    // The declarations after a malformed name are still read, so that their errors are listed.
    report_here(kE012);
    for (int skipped = read_char(); skipped != kEof && skipped != '\n'; skipped = read_char()) {
    }
    return 1;
  }
  const SourcePos before = source_tell();
  if (read_word(name, sizeof name, kLegacyProgramNameMax, kWordNames) != kWordRead) {
    report_here(kE012);
    return 1;
  }
  if (find_section_word(name) != nullptr || std::strcmp(name, "PLC_NAME") == 0 ||
      std::strcmp(name, "PLC_TYPE") == 0) {
    // No name at all: the word belongs to the declarations.
    report_here(kE012);
    source_seek(before);
    return 1;
  }
  if (peek_significant() == ';') read_char();
  return 1;
}

}  // namespace

int read_legacy_declarations() {
  if (!read_program_header()) return 0;
  if (read_declaration_part() == kFatal) return kFatal;
  assign_automatic_pins();
  if (!has_pins_or_externals()) {
    report_code(kE902, -1);
    g_msg.counters[kCntErrors] = kErrorsStop;
    return 0;
  }
  check_device_limits(legacy_limits(g_legacy.family));
  initialise_register_fields();
  return 1;
}

}  // namespace lumo
