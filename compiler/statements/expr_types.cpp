// The expression compiler, type walk: the type mask of every group, the logical forms of the
// Boolean operators, the result type and the width and sign checks against the target.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "statements/calls.h"
#include "statements/expr_internal.h"

namespace lumo {

namespace {

// Masks are intersected, so a constant beside an INT operand leaves just the INT16 bit, which
// hand_down then stores in the constant.
constexpr int kMaskConstant = kMaskAllButBoolean;  // a constant takes the type of its group
constexpr int kMaskBitOrBoolean = kMaskBit | kMaskBoolean;
constexpr int kMaskUnaryMinus = kMaskInt8 | kMaskInt16 | kMaskInt32 | kMaskSfint | kMaskBitGroup;
constexpr int kTimerValueType = 16;       // the type code of a timer's run-time value
constexpr int kStatementTextShown = 200;  // characters of the statement text in E103

ExprTerm& term(int i) {
  return g_stmt.expr.nodes[i];
}

bool is_logical(int op) {
  return op == kOpOr || op == kOpXor || op == kOpAnd;
}
// A range test: it holds only while the comparison operators have consecutive codes from kOpEqual
// to kOpGreaterEqual.
bool is_comparison(int op) {
  return op >= kOpEqual && op <= kOpGreaterEqual;
}

// Any other code comes out as the logical NOT, so callers must test is_logical first, as
// binary_mask does.
int logical_form(int op) {
  switch (op) {
    case kOpOr:
      return kOpLogicalOr;
    case kOpXor:
      return kOpLogicalXor;
    case kOpAnd:
      return kOpLogicalAnd;
    default:
      return kOpLogicalNot;
  }
}

// A constant operand directly below a group takes the group's mask.
void hand_down(int child, int mask) {
  // Only a direct child is reached. A constant inside a parenthesis term keeps the mask it got
  // there, and a child of -1 is skipped.
  if (child >= 0 && term(child).kind == kXConstant) term(child).mask = mask;
}

// The operands must share a type the operator accepts, but the answer is Boolean whatever that
// type is. An empty intersection answers 0, which walk_masks turns into E101.
int comparison_mask(const ExprTerm& t, int left, int right) {
  const OperatorRow* row = operator_by_code(t.op);
  const int accepted = row ? row->operand_types : kMaskAll;
  // A Boolean compares like a bit where the operator takes Booleans ("=", "<>"); the orderings
  // take none.
  if (accepted & kMaskBoolean) {
    // Adding the bit mask lets a BIT variable be compared with the Boolean of another comparison:
    // the two sides then meet in kMaskBit.
    if (left & kMaskBoolean) left |= kMaskBit;
    if (right & kMaskBoolean) right |= kMaskBit;
  }
  const int group = left & right & accepted;
  hand_down(t.left, group);
  hand_down(t.right, group);
  return group == 0 ? 0 : kMaskBoolean;
}

// May rewrite t.op to its logical form, so the writing walk must come after this one.
int binary_mask(ExprTerm& t, int left, int right) {
  if (is_comparison(t.op)) return comparison_mask(t, left, right);
  int m;
  if (is_logical(t.op) && ((left | right) & kMaskBoolean)) {
    // A Boolean joined with a Boolean or a bit: the logical form.
    m = (left & kMaskBitOrBoolean) && (right & kMaskBitOrBoolean) ? kMaskBoolean : 0;
    if (m) t.op = logical_form(t.op);
  } else if (is_logical(t.op)) {
    m = left & right;
  } else {
    // Arithmetic needs one common numeric type: INT16 and INT32 operands intersect to 0, and the
    // group fails with E101.
    m = left & right & kMaskNumeric;
  }
  hand_down(t.left, m);
  hand_down(t.right, m);
  return m;
}

// The mask of a term and of every term below it; 0 (E101 reported) when a group has none.
int walk_masks(int i, int line) {
  // Works from the leaves up. A failing child returns 0 before the report at the end, so one bad
  // group gives a single E101. Call arguments are not visited: they were checked, and their
  // constants given a mask, when the call was parsed.
  ExprTerm& t = term(i);
  int m = 0;
  switch (t.kind) {
    case kXVariable:
      m = variable_type_mask(t.symbol);
      break;
    case kXSelect:
      m = kMaskBit;
      break;
    case kXConstant:
      m = kMaskConstant;
      break;
    case kXCall:
      m = call_result_mask(i);
      break;
    case kXParen:
      m = walk_masks(t.left, line);
      if (m == 0) return 0;
      break;
    case kXPrefix: {
      const int operand = walk_masks(t.left, line);
      if (operand == 0) return 0;
      if (t.op == kOpNot && (operand & kMaskBoolean)) {
        m = kMaskBoolean;
        t.op = kOpLogicalNot;
      } else {
        // NOT keeps the type of a non-Boolean operand. Unary minus keeps only the types in
        // kMaskUnaryMinus, so negating a USINT or UINT variable leaves 0 and is refused.
        m = t.op == kOpNot ? operand : operand & kMaskUnaryMinus;
      }
      hand_down(t.left, m);
      break;
    }
    case kXBinary: {
      const int left = walk_masks(t.left, line);
      if (left == 0) return 0;
      const int right = walk_masks(t.right, line);
      if (right == 0) return 0;
      m = binary_mask(t, left, right);
      break;
    }
  }
  t.mask = m;
  if (m == 0) report_at(kE101, line);
  return m;
}

// ---- widths and signs -----------------------------------------------------------------------

struct WidthScan {
  int bit_width;       // variables of the bit types
  int unsigned_width;  // UINT, USINT
  int signed_width;    // the other numeric types, signed constants
  int constant_width;
  // Also set by a negative constant, a unary minus or a subtraction, while signed_variable needs a
  // variable or a call. Thus a USINT minus a constant is signed but not mixed.
  bool has_signed;
  bool has_unsigned;
  bool signed_variable;
  bool unsigned_variable;
  bool small_constants;  // every constant needs fewer than 2 bits
  int variables;
  // Symbol index while exactly one variable operand has been seen; -1 for none, for a call or for
  // several. The same variable used twice counts as two.
  int single;
  bool single_select;  // the first variable operand is one bit of a group
};

// Bits of the magnitude, plus one for the sign of a negative value: 5 needs 3, -5 needs 4, 0 needs
// 0.
int constant_bits(int64_t value) {
  // Adding 1 before negating keeps INT64_MIN from overflowing; the missing 1 is put back in
  // unsigned arithmetic.
  const uint64_t magnitude =
      value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  int bits = 0;
  while (bits < 64 && (magnitude >> bits) != 0) ++bits;
  return value < 0 ? bits + 1 : bits;
}

bool is_bit_type(int code) {
  return code == kTypeBit || code == kTypeBool || code == kTypeBitAlias || code == kTypeByte ||
         code == kTypeWord || code == kTypeBitArray;
}

// An operand of type `code` and `width`: a variable, or a function call (`variable` -1).
void scan_operand(int variable, int code, int width, WidthScan* s) {
  s->variables++;
  s->single = s->variables == 1 ? variable : -1;
  if (s->variables == 1) s->single_select = false;
  if (is_bit_type(code)) {
    s->bit_width = std::max(s->bit_width, width);
  } else if (code == kTypeUint || code == kTypeUsint) {
    s->unsigned_width = std::max(s->unsigned_width, width);
    s->has_unsigned = s->unsigned_variable = true;
  } else {
    s->signed_width = std::max(s->signed_width, width);
    s->has_signed = s->signed_variable = true;
  }
}

void scan_variable(int variable, WidthScan* s) {
  const Symbol& v = sym(variable);
  scan_operand(variable, type_code(v), v.width, s);
}

// The operands outside comparisons: a comparison counts as one bit without sign.
void scan_widths(int i, WidthScan* s) {
  const ExprTerm& t = term(i);
  switch (t.kind) {
    case kXVariable:
      scan_variable(t.symbol, s);
      return;
    case kXCall: {
      int code = 0;
      int width = 0;
      call_result_type(i, &code, &width);
      // A call weighs in with its result type like a variable, but has no symbol in the current
      // table, hence -1.
      scan_operand(-1, code, width, s);
      return;
    }
    case kXArgument:
      return;
    case kXSelect:
      s->variables++;
      s->single = s->variables == 1 ? t.symbol : -1;
      if (s->variables == 1) s->single_select = true;
      s->bit_width = std::max(s->bit_width, 1);
      return;
    case kXConstant: {
      const int bits = constant_bits(t.value);
      s->constant_width = std::max(s->constant_width, bits);
      if (bits >= 2) s->small_constants = false;
      if (t.value < 0) s->has_signed = true;
      return;
    }
    case kXParen:
      scan_widths(t.left, s);
      return;
    case kXPrefix:
      if (t.op == kOpUnaryMinus) s->has_signed = true;
      scan_widths(t.left, s);
      return;
    case kXBinary:
      // The operands are not scanned: comparing two DINT variables contributes one bit, no sign
      // and no variable operand.
      if (is_comparison(t.op)) {
        s->bit_width = std::max(s->bit_width, 1);
        return;
      }
      // A difference can fall below zero, so even two USINT operands make the expression signed,
      // and assigning it to a USINT target reports S501.
      if (t.op == kOpMinus) s->has_signed = true;
      scan_widths(t.left, s);
      scan_widths(t.right, s);
      return;
  }
}

// 1 for signed, -1 for unsigned, 0 for types whose sign is not checked, such as the bit types and
// the timer value.
int signedness_of_type(int code) {
  switch (code) {
    case kTypeInt:
    case kTypeSint:
    case kTypeDint:
    case kTypeSfint:
      return 1;
    case kTypeUint:
    case kTypeUsint:
      return -1;
    default:
      return 0;
  }
}

// Above 16 bits the sign no longer matters: both cases become DINT. A width of 0, from the
// constant 0 alone, counts as BIT.
int type_by_width(int width, bool is_signed) {
  if (width <= 1) return kTypeBit;
  if (width <= 8) return is_signed ? kTypeSint : kTypeUsint;
  if (width <= 16) return is_signed ? kTypeInt : kTypeUint;
  return kTypeDint;
}

uint32_t kind_word_of_type(int code, int width) {
  int kind = kValueInt16;
  switch (code) {
    case kTypeBit:
    case kTypeBool:
      kind = kValueBit;
      break;
    case kTypeSint:
    case kTypeByte:
      kind = kValueInt8;
      break;
    case kTypeDint:
    case kTimerValueType:
      kind = kValueInt32;
      break;
    case kTypeUsint:
      kind = kValueUsint;
      break;
    case kTypeUint:
      kind = kValueUint;
      break;
    case kTypeSfint:
      kind = kValueSfint;
      break;
    case kTypeBitArray:
    case kTypeBitAlias:
      // Only bit groups carry their width in the word; for the other types the kind alone is
      // stored.
      return (kValueGroup << kEntryKindShift) |
             ((static_cast<uint32_t>(width) & kEntryWidthMask) << kEntryWidthShift);
    default:
      break;
  }
  return static_cast<uint32_t>(kind) << kEntryKindShift;
}

const char* type_name(int code) {
  if (code == kTimerValueType) return "DINT";
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code == code) return row.name;
  }
  return "";
}

int selector_class_of(const WidthScan& s) {
  if (s.variables != 1 || s.single < 0) return kSelectorInteger;
  // Must precede the type lookup: `single` names the whole group here, whose own type would answer
  // kSelectorGroup.
  if (s.single_select) return kSelectorBit;  // one bit of a group
  const int code = type_code(sym(s.single));
  if (code == kTypeBit || code == kTypeBool) return kSelectorBit;
  if (code == kTypeBitArray || code == kTypeBitAlias) return kSelectorGroup;
  return kSelectorInteger;
}

// The statement text as a message shows it: without its last blank, cut to its first part.
void shown_text(const char* text, char* shown, size_t size) {
  std::snprintf(shown, size, "%s", text);
  if (const size_t n = std::strlen(shown); n > 0 && shown[n - 1] == ' ') shown[n - 1] = '\0';
}

// The width and sign checks of an assignment (W501, S501, E103). False after E103.
bool check_target(int target, const ExprTypes& e, bool sign_info, const char* text, int line) {
  // If both the target and the expression have a sign, the signs are compared; otherwise the
  // widths are. Only E103 answers false, so compilation goes on after W501 and S501.
  const Symbol& v = sym(target);
  const int code = type_code(v);
  const int width = v.width;
  const int target_sign = signedness_of_type(code);
  const bool auxiliary = v.cls == kClsAuxiliary;
  char shown[kStatementTextShown + 1];
  if (target_sign != 0 && sign_info) {
    if (e.is_signed != (target_sign > 0)) {
      msg_args(type_name(e.result_type), v.name, type_name(code));
      // An unsigned target reports any signed expression. A signed target reports an unsigned one
      // only if it is at least as wide: 8 bits into 16 pass silently, 16 into 16 give W501.
      if (target_sign < 0)
        report_at(kS501, line);
      else if (e.width >= width)
        report_at(kW501, line);
    }
  } else if (width < e.width) {
    // A one-bit target cannot take a wider value at all, so this is an error; wider targets get a
    // warning, such as the constant 300 (9 bits) into 8 bits.
    if (code == kTypeBit || code == kTypeBool) {
      shown_text(text, shown, sizeof shown);
      msg_arg(shown);
      report_at(kE103, line);
      return false;
    }
    char have[24];
    char want[24];
    std::snprintf(have, sizeof have, "%d bit", e.width);
    std::snprintf(want, sizeof want, "%d bit", width);
    msg_args(have, v.name, want);
    report_at(kW501, line);
  }
  // An auxiliary variable must match the result type exactly, even where the checks above found
  // nothing or only warned.
  if (auxiliary && e.result_type != code) {
    shown_text(text, shown, sizeof shown);
    msg_arg(shown);
    report_at(kE103, line);
    return false;
  }
  return true;
}

// The result type of the expression against the target (assignments) or without one.
void result_type(int target, const WidthScan& s, ExprTypes* e) {
  int width = std::max({s.bit_width, s.unsigned_width, s.signed_width, s.constant_width});
  int target_code = 0;
  int target_sign = 0;
  if (target >= 0) {
    target_code = type_code(sym(target));
    target_sign = signedness_of_type(target_code);
    // Without a constant of 2 or more bits the expression widens to its target. For an INT target
    // and a SINT variable b, b + 1 gets 16 bits and becomes INT, while b + 5 stays at 8.
    if (s.small_constants) width = std::max(width, static_cast<int>(sym(target).width));
  }
  e->width = width;
  // Bits and non-negative constants have no sign of their own and take that of a signed target.
  e->is_signed = s.has_signed || (!s.has_unsigned && target_sign > 0);
  e->mixed_sign = s.signed_variable && s.unsigned_variable;
  int code = type_by_width(width, e->is_signed);
  // From here the target overrides the type found by width; the width itself stays as computed and
  // goes into the kind word.
  if (target_code == kTypeSfint) code = kTypeSfint;
  if (target_code == kTimerValueType) code = kTypeDint;
  if (target_code == kTypeBitArray || target_code == kTypeBitAlias) code = kTypeBitArray;
  if (target == kTargetCondition) code = kTypeBitArray;
  e->result_type = code;
  e->kind_word = kind_word_of_type(code, width);
}

}  // namespace

int variable_type_mask(int variable) { return type_code_mask(type_code(sym(variable))); }

uint32_t type_kind_word(int code, int width) { return kind_word_of_type(code, width); }

// BOOL variables answer the bit mask; kMaskBoolean arises only from comparisons and logical forms.
// 0 marks a type without a value, which the argument check uses to recognise block and structure
// types.
int type_code_mask(int code) {
  switch (code) {
    case kTypeBit:
    case kTypeBool:
      return kMaskBit;
    case kTypeSint:
    case kTypeByte:
      return kMaskInt8;
    case kTypeInt:
    case kTypeWord:
    case kTypeAdcValue:
    case kTypeDacValue:
    case kTypeInputInt:
      return kMaskInt16;
    case kTypeDint:
    case kTimerValueType:
      return kMaskInt32;
    case kTypeUsint:
      return kMaskUsint;
    case kTypeUint:
      return kMaskUint;
    case kTypeSfint:
      return kMaskSfint;
    case kTypeBitArray:
    case kTypeBitAlias:
      return kMaskBitGroup;
    default:
      return 0;
  }
}

uint32_t variable_kind_word(int variable) {
  const Symbol& v = sym(variable);
  return kind_word_of_type(type_code(v), v.width);
}

// Needs the masks handed down by walk_masks. In a condition comparing a BIT variable with 1, the
// constant has exactly kMaskBit and is written as a bit, not with the kind of the whole condition.
uint32_t constant_kind_word(const ExprTerm& constant, const ExprTypes& types) {
  if (constant.mask == kMaskBit) return static_cast<uint32_t>(kValueBit) << kEntryKindShift;
  if (constant.mask == kMaskUint) return static_cast<uint32_t>(kValueUint) << kEntryKindShift;
  return types.kind_word;
}

bool check_types(int root, int target, const char* text, ExprTypes* out) {
  const int line = g_stmt.expr.line;
  const int mask = walk_masks(root, line);
  if (mask == 0) return false;
  WidthScan s{};
  s.small_constants = true;
  // 0 could be a symbol index, so "no variable" has to be -1.
  s.single = -1;
  scan_widths(root, &s);
  *out = ExprTypes{};
  out->mask = mask;
  out->variable_operands = s.variables;
  out->single_variable = s.variables == 1 ? s.single : -1;
  result_type(target, s, out);
  if (target == kTargetCondition) {
    if ((mask & kMaskBitOrBoolean) == 0) return report_at(kE102, line), false;
    out->selector_class = kSelectorCondition;
    return true;
  }
  if (target == kTargetSelector) {
    // A selector must be a value: a comparison result is refused, and so are signed and unsigned
    // variables together.
    if (mask == kMaskBoolean || out->mixed_sign) return report_at(kE101, line), false;
    out->selector_class = selector_class_of(s);
    return true;
  }
  return check_target(target, *out, s.has_signed || s.has_unsigned, text, line);
}

}  // namespace lumo
