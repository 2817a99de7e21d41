// Type clauses: the built-in data types, the type lookup, the clause after a variable name and
// the range check of initial values.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace {

// The masks combine the single-bit values of class_group(). A type is allowed for a class when the
// two share a bit: INT has 0x5c, so an input (1) is refused and a global (16) is accepted.
constexpr int kAllGroups = 0x1ff;
constexpr int kDataGroups = 0x5c;  // groups 4, 8, 16, 64
constexpr int kGroupIntern = 0x4;
constexpr int kGroupInput = 0x1;
constexpr int kGroupOutput = 0x2;
constexpr int kBitArrayMax = 16384;
constexpr int kBitAliasMax = 16;
constexpr int kWideFieldBits = 63;  // 2^width - 1 no longer fits a signed 64-bit value

}  // namespace

// The order of the rows matters, because type_lookup() takes the first match: "BOOL" is found as
// the second name of BIT before its own row is reached. The value limits of BIT_ARRAY and
// BIT_ALIAS are not used; check_initial_value() works theirs out from the width.
const DataTypeRow kDataTypes[kDataTypeCount] = {
    {"BIT", "BOOL", kTypeBit, 1, 1, 1, false, 0, 1, kAllGroups},
    {"BIT_ARRAY", nullptr, kTypeBitArray, kBitArrayMax, 2, kBitArrayMax, true, 0, 0, kDataGroups},
    {"BIT_ALIAS", nullptr, kTypeBitAlias, kBitAliasMax, 2, kBitAliasMax, true, 0, 0, kDataGroups},
    {"INT", nullptr, kTypeInt, 16, 16, 16, false, -32768, 32767, kDataGroups},
    {"SINT", nullptr, kTypeSint, 8, 8, 8, false, -128, 127, kDataGroups},
    {"UINT", nullptr, kTypeUint, 16, 16, 16, false, 0, 65535, kDataGroups},
    {"USINT", nullptr, kTypeUsint, 8, 8, 8, false, 0, 255, kDataGroups},
    {"BOOL", nullptr, kTypeBool, 1, 1, 1, false, 0, 1, kAllGroups},
    {"BYTE", nullptr, kTypeByte, 8, 8, 8, false, 0, 255, kDataGroups},
    {"WORD", nullptr, kTypeWord, 16, 16, 16, false, 0, 65535, kDataGroups},
    {"DINT", nullptr, kTypeDint, 32, 32, 32, false, INT32_MIN, INT32_MAX, kDataGroups},
    {"SFINT", nullptr, kTypeSfint, 24, 24, 24, false, -8388608, 8388607, kGroupIntern},
    {"ADC_VALUE", nullptr, kTypeAdcValue, 16, 16, 16, false, -32768, 32767, kGroupInput},
    {"DAC_VALUE", nullptr, kTypeDacValue, 16, 16, 16, false, -32768, 32767, kGroupOutput},
};

int class_group(int cls) {
  switch (cls) {
    case kClsInput:
      return 1;
    case kClsOutput:
      return 2;
    case kClsIntern:
    case kClsFuncIntern:
    case kClsFuncInput:
    case kClsFuncResult:
    case kClsFbIntern:
    case kClsFbInput:
    case kClsFbOutput:
    case kClsFbConfig:
    case kClsAuxiliary:
      return 4;
    case kClsExternal:
      return 8;
    case kClsGlobal:
      return 16;
    case kClsInOut:
      return 32;
    case kClsAlias:
    case kClsAliasExternal:
      return 64;
    case kClsMessage:
      return 128;
    case kClsTimer:
    case kClsCounter:
      return 256;
    default:
      // Shares no bit with any mask, so type_lookup() refuses such a class for every built-in type
      // unless the check is turned off.
      return 0;
  }
}

bool class_takes_initial_value(int cls) {
  switch (cls) {
    case kClsOutput:
    case kClsGlobal:
    case kClsIntern:
    case kClsFuncIntern:
    case kClsFbIntern:
    case kClsFbOutput:
    case kClsAuxiliary:
      return true;
    default:
      return false;
  }
}

namespace {

// Parses the width digits; false when they are missing, not digits or above `max`.
bool parse_width(const char* text, int max, int* width) {
  if (*text == '\0') return false;
  long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!is_digit(static_cast<unsigned char>(*p))) return false;
    value = value * 10 + (*p - '0');
    // Testing after each digit keeps the value small however long the text is: with a limit of
    // 16384, "999999" is refused at its fifth digit.
    if (value > max) return false;
  }
  *width = static_cast<int>(value);
  return true;
}

// Searches the program's symbols through the type slots, and the first slot with a matching name
// wins.
int lookup_user_type(const char* name) {
  const SymbolTable& table = g_sym.program;
  for (int slot = 0; slot < kTypeSlotCount; ++slot) {
    int index = g_sym.type_slots[slot];
    // A slot may hold no index, or one outside the table; it is passed over before the record is
    // touched.
    if (index < 0 || index >= table.count || index >= table.capacity) continue;
    const Symbol& s = table.records[index];
    if (s.cls != kClsFunctionBlock && s.cls != kClsLibFunctionBlock && s.cls != kClsType) {
      continue;
    }
    if (names_equal(s.name, name) == 0) {
      // The record index goes into the part of the type word where a built-in type has its width.
      return make_type_word(s.cls == kClsType ? kTypeUserType : kTypeFbInstance, index);
    }
  }
  return kE117;
}

}  // namespace

// Built-in names are tried first, so a user type with the same name is never reached. The result
// is a type word or a negative code; a wrong width is answered before a wrong class, and the class
// is not checked for user types.
int type_lookup(const char* name, const char* width_text, int cls) {
  if (name == nullptr) return kE117;
  for (const DataTypeRow& row : kDataTypes) {
    bool match = std::strcmp(row.name, name) == 0 ||
                 (row.second_name != nullptr && std::strcmp(row.second_name, name) == 0);
    if (!match) continue;
    int width = row.default_width;
    if (width_text != nullptr) {
      if (!row.width_given) return kE119;
      if (!parse_width(width_text, row.max_width, &width) || width < 1) return kE118;
    }
    if (cls != kNoClassCheck && (class_group(cls) & row.groups) == 0) return kE233;
    int code = row.code;
    // One-bit forms share a single type word: BOOL and BIT_ARRAY(1) both become BIT with width 1.
    // The class was already checked against the row as written, so BIT_ARRAY(1) is still refused
    // for an input where BIT is accepted.
    if (code == kTypeBool || (code == kTypeBitArray && width == 1)) code = kTypeBit;
    return make_type_word(code, width);
  }
  int user = lookup_user_type(name);
  // A negative answer from the lookup passes through unchanged; only a type that was found can
  // complain about a width.
  if (user > 0 && width_text != nullptr) return kE119;
  return user;
}

// Answers the type code, not the value, when the value fits, and reports nothing itself; the
// caller does that for negative results.
int check_initial_value(int type_word, int64_t value) {
  int code = type_word_code(type_word);
  if (code < kTypeBit || code > kTypeDacValue) return kUnknownErrorCode;
  if (code == kTypeBitArray || code == kTypeBitAlias) {
    int width = type_word_width(type_word);
    // Width 3 gives (1 << 3) - 1 = 7. From width 63 on the limit is INT64_MAX, as the shift would
    // reach the sign bit.
    int64_t max = width >= kWideFieldBits ? INT64_MAX : (int64_t{1} << width) - 1;
    return value >= 0 && value <= max ? code : kE172;
  }
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code == code) {
      return value >= row.min_value && value <= row.max_value ? code : kE172;
    }
  }
  return kUnknownErrorCode;
}

namespace {

// Lets a caller report an error and leave with the result in one statement.
int fail(int code) {
  return report_code(code, current_line());
}

// width suffix: '(' digits ')' — the '(' already consumed.
int read_width_suffix(char* digits, int size) {
  int c = skip_white_space();
  int n = 0;
  bool overflow = false;
  while (is_digit(c)) {
    // Surplus digits are read but not stored, so the ')' is still found and the array keeps room
    // for its terminator.
    if (n + 1 < size) {
      digits[n++] = static_cast<char>(c);
    } else {
      overflow = true;  // more digits than any width: E118 below
    }
    c = read_char();
  }
  digits[n] = '\0';
  if (is_blank(c) || c == '\n') {
    // Put back so that skip_white_space() passes over the whole gap, including a comment, before
    // the ')'.
    unread_char();
    c = skip_white_space();
  }
  if (c != ')') {
    unread_char();
    return kE120;
  }
  // A missing ')' has already been answered with kE120, so the surplus digits matter only in a
  // closed suffix.
  return overflow ? kE118 : 1;
}

// ':=' constant, the ':' and '=' already consumed. The ';' after it stays unread.
int read_initial_value(int cls, int type_word, TypeClause* out) {
  // Tested before the constant is read, so after this error its text is still in the stream.
  if (!class_takes_initial_value(cls)) return fail(kE171);
  char text[kInitialValueLimit + 1];
  int next = kEof;
  int length = read_plain_word(text, kInitialValueLimit, &next);
  if (length == kE998) {
    // Longer than any constant of at most 255 digits: refused like one.
    bool numeric =
        is_digit(static_cast<unsigned char>(text[0])) || text[0] == '+' || text[0] == '-';
    return fail(numeric ? kE142 : kE172);
  }
  if (next != ';') return fail(kE000);
  Constant constant;
  read_constant(text, &constant);
  // The message is already out; going through fail() would report the same constant twice.
  if (constant.reported) return kE142;
  if (constant.end != kConstComplete) return fail(kE172);
  int checked = check_initial_value(type_word, constant.value);
  if (checked < 0) return fail(checked);
  // `out` is filled only after every check has passed, so a refused constant leaves has_initial
  // false.
  out->has_initial = true;
  out->initial = constant.value;
  return type_word;
}

}  // namespace

// type clause: [ ':' [ type-name [ '(' digits ')' ] ] ] [ ':=' constant ]
int read_type_clause(int cls, TypeClause* out) {
  // The defaults come first, so each early exit leaves a plain BIT without initial value. The
  // clause is then read from left to right: type name, width, initial value.
  out->type_word = kTypeWordBit;
  out->has_initial = false;
  out->initial = 0;
  int c = skip_white_space();
  // Without a ':' the type is BIT, and whatever stands before the ';' is skipped without a
  // message. The ';' itself stays unread.
  if (c != ':') {
    unread_char();
    skip_to_statement_end();
    return kTypeWordBit;
  }
  // In ":= 1" the type name is left out and the constant is checked as a BIT. Any other character
  // is put back, as it may start the type name.
  if (read_char() == '=') return read_initial_value(cls, kTypeWordBit, out);
  unread_char();

  char name[kTypeNameLimit + 1];
  int next = kEof;
  int length = read_plain_word(name, kTypeNameLimit, &next);
  // A ':' may follow directly, as in "INT:=5". A name that is too long is not refused here but
  // goes on to the lookup, without its width being read.
  if (length != kE998 && next != ';' && next != '(' && next != ':') return fail(kE000);
  char digits[kWidthDigitsMax + 1];
  const char* width_text = nullptr;
  if (length != kE998 && next == '(') {
    read_char();
    int width = read_width_suffix(digits, sizeof digits);
    if (width < 0) return fail(width);
    width_text = digits;
  }
  int type_word = type_lookup(name, width_text, cls);
  if (type_word < 0) {
    // These two messages name the type, cut to the message limit; the other errors are reported
    // without an argument.
    if (type_word == kE117 || type_word == kE233) {
      char shown[kTypeNameMessageMax + 1];
      std::snprintf(shown, sizeof shown, "%s", name);
      report_with_text(type_word, shown);
      return type_word;
    }
    return fail(type_word);
  }
  // Set before the initial value is read, so a refused constant returns an error while `out` still
  // holds the declared type.
  out->type_word = type_word;
  c = skip_white_space();
  if (c == ';') {
    unread_char();
    return type_word;
  }
  // For ": INT := 40000;" the lookup succeeds, then the constant is refused with kE172, as INT
  // ends at 32767.
  if (c == ':' && read_char() == '=') return read_initial_value(cls, type_word, out);
  unread_char();
  return fail(kE000);
}

}  // namespace lumo
