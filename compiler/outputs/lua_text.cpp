// Values, expression texts and the three assignment forms of the simulation code.
#include "outputs/lua_text.h"

#include <cstdint>

#include "core/limits.h"
#include "core/symbols.h"
#include "outputs/lua.h"
#include "reader/operators.h"
#include "statements/calls.h"

namespace lumo {

namespace {

constexpr int kIndentBlanks = 3;
constexpr uint64_t kLow8 = 0xff;
constexpr uint64_t kLow16 = 0xffff;
constexpr uint64_t kLow32 = 0xffffffffu;
constexpr int kWholeWord = 64;

const Symbol& record(int index) { return g_lua.table->records[index]; }

// The type constants are written as while a constant-only value of a variable is written (the
// variable's own type), 0 otherwise (each constant's own kind).
int g_constant_type = 0;
int g_constant_width = 0;
const char* name_of(int index) { return g_lua.current[index]; }

// The operator text of a code, or null for the codes that write nothing.
const char* operator_text(int code) {
  switch (code) {
    case kOpOr: return "| ";
    case kOpXor: return "~ ";
    case kOpAnd: return "& ";
    case kOpNot: return "~ ";
    case kOpEqual: return "== ";
    case kOpNotEqual: return "~= ";
    case kOpLess: return "< ";
    case kOpLessEqual: return "<= ";
    case kOpGreater: return "> ";
    case kOpGreaterEqual: return ">= ";
    case kOpPlus: return "+ ";
    case kOpMinus: return "- ";
    case kOpMul: return "* ";
    case kOpDiv: return "/ ";
    case kOpMod: return "% ";
    case kOpOpen: case kOpCallOpen: case kOpSelectOpen: return "( ";
    case kOpClose: case kOpCallClose: case kOpSelectClose: return ") ";
    case kOpComma: return ", ";
    case kOpLogicalOr: return "or ";
    case kOpLogicalXor: return "~= ";  // two Booleans differ
    case kOpLogicalAnd: return "and ";
    case kOpLogicalNot: return "not ";
    case kOpUnaryPlus: return "+";
    case kOpUnaryMinus: return "-";
    default: return nullptr;
  }
}

bool is_opening(const SeqEntry& e) {
  return (e.flags & kEntryOperator) &&
         (e.code == kOpOpen || e.code == kOpCallOpen || e.code == kOpSelectOpen);
}
bool is_closing(const SeqEntry& e) {
  return (e.flags & kEntryOperator) &&
         (e.code == kOpClose || e.code == kOpCallClose || e.code == kOpSelectClose);
}

// The data type a constant of a value kind is written as.
// True when a constant's value lies in the range of the type it would be written as. A constant
// takes the value kind of its expression's result, which can be narrower than the constant (the
// 2 of "m MOD 2 = 0" inside a condition); such a constant is written as the plain number.
bool value_fits(int type, int width, int64_t v) {
  switch (type) {
    case kTypeBit: case kTypeBool: return v == 0 || v == 1;
    case kTypeBitArray:
      return width >= kWholeWord - 1 || (v >= 0 && v < (int64_t{1} << (width <= 0 ? 0 : width)));
    case kTypeSint: case kTypeUsint: case kTypeByte: return v >= INT8_MIN && v <= UINT8_MAX;
    case kTypeInt: case kTypeUint: case kTypeWord: return v >= INT16_MIN && v <= UINT16_MAX;
    default: return true;
  }
}

int type_of_kind(uint32_t flags, int* width) {
  if (g_constant_type != 0 && ((flags >> kEntryKindShift) & 0xf) != kValueBitIndex) {
    *width = g_constant_width;
    return g_constant_type == kTypeBitAlias ? 0 : g_constant_type;
  }
  return value_kind_type(flags, width);
}

}  // namespace

int value_kind_type(uint32_t flags, int* width) {
  const int kind = static_cast<int>((flags >> kEntryKindShift) & 0xf);
  *width = static_cast<int>((flags >> kEntryWidthShift) & kEntryWidthMask);
  switch (kind) {
    case kValueBit: return kTypeBit;
    case kValueInt8: return kTypeSint;
    case kValueInt16: return kTypeInt;
    case kValueInt32: return kTypeDint;
    case kValueUsint: return kTypeUsint;
    case kValueUint: return kTypeUint;
    case kValueGroup: return kTypeBitArray;
    default: return 0;  // written as a plain number
  }
}

namespace {

void write_entry(OutText& f, const SeqEntry& e) {
  if (e.flags & kEntryFunction) {
    out_put(f, g_lua.names[e.code]);
  } else if (e.flags & kEntryVariable) {
    const Symbol& s = record(e.code);
    if (type_code(s) == kTypeUserType) return;
    out_put(f, name_of(e.code));
    out_char(f, ' ');
  } else if (e.flags & kEntryConstant) {
    int width = 0;
    const int type = type_of_kind(e.flags, &width);
    if (type == 0 || !value_fits(type, width, e.code)) {
      out_number(f, e.code);
    } else {
      write_value(f, type, width, e.code);
    }
    out_char(f, ' ');
  } else if (e.flags & kEntryOperator) {
    const char* text = operator_text(e.code);
    if (text) out_put(f, text);
  }
}

// Where an operation's left operand is an operation of the same associative operator
// ("( ( a | b ) | c )"), or both are additions and subtractions ("( ( a - b ) + c )"), its
// parentheses are left out: Lua reads such operators from the left, so the value is the same,
// and a long chain stays within the nesting its parser allows. Divisions and remainders keep
// theirs, by which the simulator recognises them.
bool is_associative(int code) {
  switch (code) {
    case kOpOr: case kOpXor: case kOpAnd: case kOpPlus: case kOpMul: case kOpLogicalOr:
    case kOpLogicalAnd:
      return true;
    default:
      return false;
  }
}

bool is_additive(int code) { return code == kOpPlus || code == kOpMinus; }

// True when the left operand's parentheses can go: `inner` is its operator, `outer` the one
// that follows it.
bool chains_with(int outer, int inner) {
  return (outer == inner && is_associative(outer)) || (is_additive(outer) && is_additive(inner));
}

struct Brackets {
  int match[kSequenceEntriesMax + 1];
  bool skip[kSequenceEntriesMax + 1];
  int stack[kSequenceEntriesMax + 1];
};
Brackets g_brackets;

int operand_end(const SeqEntry* seq, int p, int end) {
  if (p >= end) return end;
  if (is_opening(seq[p])) return g_brackets.match[p] + 1;
  if (p + 1 < end && is_opening(seq[p + 1]) &&
      (seq[p + 1].code == kOpCallOpen || seq[p + 1].code == kOpSelectOpen)) {
    return g_brackets.match[p + 1] + 1;
  }
  return p + 1;
}

bool operator_at(const SeqEntry* seq, int p, int end, int* code) {
  if (p >= end || !(seq[p].flags & kEntryOperator)) return false;
  *code = seq[p].code;
  return true;
}

// Pairs every parenthesis of [begin, end) with its partner (match), nothing left out yet (skip).
void match_brackets(const SeqEntry* seq, int begin, int end) {
  Brackets& b = g_brackets;
  int top = 0;
  for (int i = begin; i < end; ++i) {
    b.skip[i] = false;
    b.match[i] = i;
    if (is_opening(seq[i])) {
      b.stack[top++] = i;
    } else if (is_closing(seq[i]) && top > 0) {
      const int open = b.stack[--top];
      b.match[open] = i;
      b.match[i] = open;
    }
  }
}

// The entries [*begin, *end) without every pair of parentheses that encloses all of them.
void strip_enclosing(const SeqEntry* seq, int* begin, int* end) {
  while (*end - *begin >= 2 && is_opening(seq[*begin]) && g_brackets.match[*begin] == *end - 1) {
    ++*begin;
    --*end;
  }
}

void mark_chains(const SeqEntry* seq, int begin, int end) {
  Brackets& b = g_brackets;
  for (int i = begin; i < end; ++i) {
    if (!is_opening(seq[i]) || seq[i].code != kOpOpen) continue;
    const int left = i + 1;
    if (left >= end || !is_opening(seq[left]) || seq[left].code != kOpOpen) continue;
    int outer = 0;
    int inner = 0;
    if (!operator_at(seq, b.match[left] + 1, end, &outer)) continue;
    if (!operator_at(seq, operand_end(seq, left + 1, end), end, &inner) ||
        !chains_with(outer, inner)) {
      continue;
    }
    b.skip[left] = true;
    b.skip[b.match[left]] = true;
  }
  // The chain at the top, whose own parentheses are already left out.
  int outer = 0;
  int inner = 0;
  if (begin < end && is_opening(seq[begin]) && seq[begin].code == kOpOpen &&
      operator_at(seq, b.match[begin] + 1, end, &outer) &&
      operator_at(seq, operand_end(seq, begin + 1, end), end, &inner) &&
      chains_with(outer, inner)) {
    b.skip[begin] = true;
    b.skip[b.match[begin]] = true;
  }
}

}  // namespace

void write_indent(OutText& f, int depth) {
  for (int i = 0; i < depth * kIndentBlanks; ++i) out_char(f, ' ');
}

const char* lua_constructor(int type) {
  switch (type) {
    case kTypeBit: case kTypeBool: return "bit";
    case kTypeBitArray: return "bit_array";
    case kTypeInt: return "int";
    case kTypeSint: return "sint";
    case kTypeUint: case kTypeWord: return "uint";
    case kTypeUsint: case kTypeByte: return "usint";
    // A 24-bit SFINT is held by the simulator's 32-bit type.
    case kTypeDint: case kTypeTimerValue: case kTypeSfint: return "dint";
    default: return nullptr;
  }
}

namespace {

// "<ctor>( <digits> )": values are most of the text.
void put_number(OutText& f, const char* ctor, int64_t value) {
  out_put(f, ctor);
  out_put(f, "( ");
  out_number(f, value);
  out_put(f, " )");
}

}  // namespace

void write_value(OutText& f, int type, int width, int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  const char* ctor = lua_constructor(type);
  switch (type) {
    case kTypeBit: case kTypeBool:
      out_put(f, (bits & 1) ? "bit( 1 )" : "bit( 0 )");
      return;
    case kTypeBitArray: {
      const uint64_t mask = width >= kWholeWord || width <= 0 ? ~uint64_t{0}
                                                              : (uint64_t{1} << width) - 1;
      const uint64_t v = bits & mask;
      // Lua reads a decimal literal beyond the largest integer as a float.
      const bool hex = v > static_cast<uint64_t>(INT64_MAX);
      out_put(f, hex ? "bit_array( 0x" : "bit_array( ");
      out_unsigned(f, v, hex);
      out_put(f, ", ");
      out_number(f, width);
      out_put(f, " )");
      return;
    }
    case kTypeInt: case kTypeUint: case kTypeWord:
      put_number(f, ctor, static_cast<int64_t>(bits & kLow16));
      return;
    case kTypeSint: case kTypeUsint: case kTypeByte:
      put_number(f, ctor, static_cast<int64_t>(bits & kLow8));
      return;
    case kTypeDint: case kTypeTimerValue: case kTypeSfint: {
      put_number(f, ctor, static_cast<int32_t>(bits & kLow32));
      return;
    }
    default:
      out_number(f, value);
      return;
  }
}

void write_initial_value(OutText& f, const Symbol& s) {
  write_value(f, type_code(s), s.width, s.initial_value);
}

void write_expression(OutText& f, const SeqEntry* seq) {
  if (seq == nullptr) return;
  int end = 0;
  while (seq[end].code != 0 || seq[end].flags != 0) ++end;
  int begin = (end > 0 && (seq[0].flags & kEntryOperator) && seq[0].code == kOpStartMarker) ? 1 : 0;
  if (end > kSequenceEntriesMax) end = kSequenceEntriesMax;
  match_brackets(seq, begin, end);
  strip_enclosing(seq, &begin, &end);
  mark_chains(seq, begin, end);
  // Every entry ends with a blank but the last one, so that "X )" reads as written.
  for (int i = begin; i < end; ++i) {
    if (g_brackets.skip[i]) continue;
    if (i == end - 1) {
      const SeqEntry& e = seq[i];
      if ((e.flags & kEntryVariable) && !(e.flags & kEntryFunction)) {
        if (type_code(record(e.code)) != kTypeUserType) out_put(f, name_of(e.code));
        continue;
      }
      if (e.flags & kEntryConstant) {
        int width = 0;
        const int type = type_of_kind(e.flags, &width);
        if (type == 0 || !value_fits(type, width, e.code)) out_number(f, e.code);
        else write_value(f, type, width, e.code);
        continue;
      }
      if (e.flags & kEntryOperator) {
        out_char(f, ')');
        continue;
      }
    }
    write_entry(f, seq[i]);
  }
}

void write_value_of(OutText& f, const SeqEntry* seq, int type, int width) {
  // A whole alias group takes a plain number, which sets each member to its bit.
  if ((lua_constructor(type) == nullptr && type != kTypeBitAlias) || reads_variable(seq)) {
    write_expression(f, seq);
    return;
  }
  g_constant_type = type;
  g_constant_width = width;
  write_expression(f, seq);
  g_constant_type = 0;
}

bool reads_variable(const SeqEntry* seq) {
  if (seq == nullptr) return false;
  for (int i = 0; seq[i].code != 0 || seq[i].flags != 0; ++i) {
    if (seq[i].flags & (kEntryVariable | kEntryFunction)) return true;
  }
  return false;
}

}  // namespace lumo
