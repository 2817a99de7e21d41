// The operator table of the expression language: spellings, codes, precedences, the statement
// kinds an operator may appear in, the operand types it accepts. The word reader uses the
// spellings to split operators from words; the expression compiler uses the whole table.
#pragma once

namespace lumo {

// Statement kinds (bit mask) an operator may appear in.
enum StatementKindBit : int {
  kKindAssignment = 1,
  kKindCondition = 2,
  kKindFurther4 = 4,
  kKindSelector = 8,
  kKindFurther16 = 16,
  kKindParameters = 64,
};
constexpr int kKindsAll =
    kKindAssignment | kKindCondition | kKindFurther4 | kKindSelector | kKindFurther16;
constexpr int kKindsConditionSelector = kKindCondition | kKindSelector;

// Operand type masks: one bit per type family.
enum TypeMaskBit : int {
  kMaskBit = 1,    // BIT, BOOL
  kMaskInt8 = 2,   // SINT, BYTE
  kMaskInt16 = 4,  // INT, WORD
  kMaskInt32 = 8,  // DINT, timer value type
  kMaskUsint = 16,
  kMaskUint = 32,
  kMaskSfint = 64,
  kMaskBoolean = 128,   // Boolean result of a comparison
  kMaskBitGroup = 256,  // BIT_ARRAY, BIT_ALIAS
};
constexpr int kMaskNumeric = 126;
constexpr int kMaskAll = 0x1ff;
constexpr int kMaskAllButBoolean = kMaskAll & ~kMaskBoolean;

// Operator codes of the expression sequence.
enum OperatorCode : int {
  kOpOr = 1,
  kOpXor = 2,
  kOpAnd = 3,
  kOpNot = 4,
  kOpEqual = 5,
  kOpNotEqual = 6,
  kOpLess = 7,
  kOpLessEqual = 8,
  kOpGreater = 9,
  kOpGreaterEqual = 10,
  kOpPlus = 13,
  kOpMinus = 14,
  kOpMul = 15,
  kOpDiv = 16,
  kOpMod = 17,
  kOpPrefixFirst = 18,
  kOpPrefixLast = 23,
  kOpUnaryPlus = 24,
  kOpUnaryMinus = 25,
  kOpOpen = 28,
  kOpClose = 29,
  kOpCallOpen = 30,
  kOpCallClose = 31,
  kOpSelectOpen = 32,
  kOpSelectClose = 33,
  kOpComma = 34,
  kOpAssign = 35,
  kOpStartMarker = 36,
  kOpLogicalOr = 37,
  kOpLogicalXor = 38,
  kOpLogicalAnd = 39,
  kOpLogicalNot = 40,
};

// Arity class of an operator.
enum OperatorArity : int { kArityClosing = 0, kArityBinary = 1, kArityPrefix = 3 };

constexpr int kOperatorSpellings = 3;   // spellings per row
constexpr int kOperatorCount = 33;      // rows of the operator table
constexpr int kUnaryOperatorCount = 2;  // rows of the unary table

struct OperatorRow {
  const char* spellings[kOperatorSpellings];  // null where a row has fewer (or none)
  int code;
  int precedence;
  int kinds;          // StatementKindBit mask
  int operand_types;  // TypeMaskBit mask
  bool comparison;
  int secondary;  // secondary mark, read by the Lua writer only
  int arity;      // OperatorArity
};

extern const OperatorRow kOperatorTable[kOperatorCount];
extern const OperatorRow kUnaryOperatorTable[kUnaryOperatorCount];

// The row whose spelling equals `word` exactly and whose kinds include `kind` (0: any kind), or
// null.
const OperatorRow* find_operator(const char* word, int kind);
// The same over the unary table ("+" and "-" where an operand is expected).
const OperatorRow* find_unary_operator(const char* word, int kind);
// The row of an operator code, or null.
const OperatorRow* operator_by_code(int code);

// True when `c` is the first character of an operator spelling that is not a letter
// ('|', '^', '&', '=', '<', '>', '+', '-', '*', '/', '(', ')', ',', ':').
bool is_operator_start(int c);
// True when the two characters form a two-character spelling ("<=", ">=", "<>", ":=").
bool is_two_char_operator(int first, int second);

}  // namespace lumo
