// The operator table and its lookups.
#include "reader/operators.h"

#include <cstring>

namespace lumo {

namespace {

// Holds the operators as two constant tables and answers questions about them by spelling, by code
// or by single characters. Spelling lookups go through find_in, separately for each table, because
// "+" and "-" occur in both. The character questions use flags derived from the main table on
// first use, so a new spelling there reaches them without further changes. Nothing is modified
// after that.
constexpr int kNoSecondary = 0;
// kKindsAll leaves out kKindParameters, so the closing brackets need it added. Of the rows with a
// spelling, only ")", "," and ":=" are found when searching with kKindParameters.
constexpr int kKindsClose = kKindsAll | kKindParameters;

}  // namespace

// Rows are not in code order: kOpNot has code 4 but stands after kOpMod, so a row must be found by
// its code field, never by index. Rows without spellings can't be found by word, only through
// operator_by_code. Precedence numbers rise from OR (1) through the comparisons (4 and 5), "+" and
// "-" (8) and "*" (9) to NOT (10); "," and ":=" have 0. kOperatorCount must match the number of
// rows: too many fail to compile, while missing ones become zero rows with code 0 and no spelling.
const OperatorRow kOperatorTable[kOperatorCount] = {
    {{"OR", "|", "or"}, kOpOr, 1, kKindsAll, kMaskAll, false, kNoSecondary, kArityBinary},
    {{"XOR", "^", "xor"}, kOpXor, 2, kKindsAll, kMaskAll, false, kNoSecondary, kArityBinary},
    {{"AND", "&", "and"}, kOpAnd, 3, kKindsAll, kMaskAll, false, kNoSecondary, kArityBinary},
    {{"=", nullptr, nullptr}, kOpEqual, 4, kKindsAll, kMaskAll, true, kNoSecondary, kArityBinary},
    {{"<>", nullptr, nullptr},
     kOpNotEqual,
     4,
     kKindsConditionSelector,
     kMaskAll,
     true,
     kNoSecondary,
     kArityBinary},
    {{"<", nullptr, nullptr},
     kOpLess,
     5,
     kKindsConditionSelector,
     kMaskAllButBoolean,
     true,
     kNoSecondary,
     kArityBinary},
    {{"<=", nullptr, nullptr},
     kOpLessEqual,
     5,
     kKindsConditionSelector,
     kMaskAllButBoolean,
     true,
     kNoSecondary,
     kArityBinary},
    {{">", nullptr, nullptr},
     kOpGreater,
     5,
     kKindsConditionSelector,
     kMaskAllButBoolean,
     true,
     kNoSecondary,
     kArityBinary},
    {{">=", nullptr, nullptr},
     kOpGreaterEqual,
     5,
     kKindsConditionSelector,
     kMaskAllButBoolean,
     true,
     kNoSecondary,
     kArityBinary},
    {{"+", nullptr, nullptr},
     kOpPlus,
     8,
     kKindsAll,
     kMaskNumeric,
     false,
     kNoSecondary,
     kArityBinary},
    {{"-", nullptr, nullptr},
     kOpMinus,
     8,
     kKindsAll,
     kMaskNumeric,
     false,
     kNoSecondary,
     kArityBinary},
    {{"*", nullptr, nullptr},
     kOpMul,
     9,
     kKindsAll,
     kMaskNumeric,
     false,
     kNoSecondary,
     kArityBinary},
    {{"/", "DIV", nullptr}, kOpDiv, 9, kKindsAll, kMaskNumeric, false, kNoSecondary, kArityBinary},
    {{"MOD", "mod", nullptr},
     kOpMod,
     9,
     kKindsAll,
     kMaskNumeric,
     false,
     kNoSecondary,
     kArityBinary},
    {{"NOT", "not", nullptr}, kOpNot, 10, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 18, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 19, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 20, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 21, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 22, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{nullptr, nullptr, nullptr}, 23, 11, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{"(", nullptr, nullptr}, kOpOpen, 15, kKindsAll, kMaskAll, false, kNoSecondary, kArityPrefix},
    {{")", nullptr, nullptr},
     kOpClose,
     15,
     kKindsClose,
     kMaskAll,
     false,
     kNoSecondary,
     kArityClosing},
    {{nullptr, nullptr, nullptr},
     kOpCallOpen,
     16,
     kKindsAll,
     kMaskAll,
     false,
     kNoSecondary,
     kArityPrefix},
    {{nullptr, nullptr, nullptr},
     kOpCallClose,
     16,
     kKindsClose,
     kMaskAll,
     false,
     kNoSecondary,
     kArityClosing},
    {{nullptr, nullptr, nullptr},
     kOpSelectOpen,
     17,
     kKindsAll,
     kMaskAll,
     false,
     kNoSecondary,
     kArityPrefix},
    {{nullptr, nullptr, nullptr},
     kOpSelectClose,
     17,
     kKindsClose,
     kMaskAll,
     false,
     kNoSecondary,
     kArityClosing},
    {{",", nullptr, nullptr},
     kOpComma,
     0,
     kKindsAll | kKindParameters,
     kMaskAll,
     false,
     kNoSecondary,
     kArityBinary},
    {{":=", nullptr, nullptr},
     kOpAssign,
     0,
     kKindParameters,
     kMaskAll,
     false,
     kNoSecondary,
     kArityBinary},
    {{nullptr, nullptr, nullptr},
     kOpLogicalOr,
     6,
     kKindCondition,
     kMaskBoolean,
     false,
     kNoSecondary,
     kArityBinary},
    {{nullptr, nullptr, nullptr},
     kOpLogicalXor,
     6,
     kKindCondition,
     kMaskBoolean,
     false,
     kNoSecondary,
     kArityBinary},
    {{nullptr, nullptr, nullptr},
     kOpLogicalAnd,
     6,
     kKindCondition,
     kMaskBoolean,
     false,
     kNoSecondary,
     kArityBinary},
    {{nullptr, nullptr, nullptr},
     kOpLogicalNot,
     10,
     kKindCondition,
     kMaskBoolean,
     false,
     kNoSecondary,
     kArityPrefix},
};

// Precedence 12 lies above every binary operator and NOT. The operand masks differ: plus takes
// kMaskNumeric, while minus leaves out kMaskUsint and kMaskUint and adds kMaskBitGroup.
const OperatorRow kUnaryOperatorTable[kUnaryOperatorCount] = {
    {{"+", nullptr, nullptr},
     kOpUnaryPlus,
     12,
     kKindsAll,
     kMaskNumeric,
     false,
     kNoSecondary,
     kArityPrefix},
    {{"-", nullptr, nullptr},
     kOpUnaryMinus,
     12,
     kKindsAll,
     kMaskInt8 | kMaskInt16 | kMaskInt32 | kMaskSfint | kMaskBitGroup,
     false,
     kNoSecondary,
     kArityPrefix},
};

namespace {

// Scans in row order and returns the first match. The kind test passes when any bit is shared, so
// a mask of several kinds finds rows that allow just one of them. Spellings are compared with
// case: "OR" and "or" are both listed, but "Or" finds nothing.
const OperatorRow* find_in(const OperatorRow* rows, int count, const char* word, int kind) {
  if (word == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) {
    if (kind != 0 && (rows[i].kinds & kind) == 0) continue;
    for (const char* spelling : rows[i].spellings) {
      if (spelling != nullptr && std::strcmp(spelling, word) == 0) return &rows[i];
    }
  }
  return nullptr;
}

}  // namespace

const OperatorRow* find_operator(const char* word, int kind) {
  return find_in(kOperatorTable, kOperatorCount, word, kind);
}

// Kept apart from find_operator because the spelling alone can't decide: "-" gives kOpMinus there
// and kOpUnaryMinus here. The caller must know whether an operand is expected.
const OperatorRow* find_unary_operator(const char* word, int kind) {
  return find_in(kUnaryOperatorTable, kUnaryOperatorCount, word, kind);
}

// Codes are unique across both tables, so the search order doesn't affect the result.
// kOpStartMarker has no row and gives null.
const OperatorRow* operator_by_code(int code) {
  for (const OperatorRow& row : kOperatorTable) {
    if (row.code == code) return &row;
  }
  for (const OperatorRow& row : kUnaryOperatorTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

namespace {

constexpr int kCharCount = 256;

// Which characters start an operator spelling that is not a word, and which pairs form a
// two-character spelling: taken from the table once, so the word reader asks in one step.
struct OperatorChars {
  // Indexed by unsigned character values; second_of takes the first character, then the second.
  bool starts[kCharCount];
  bool second_of[kCharCount][kCharCount];
};

// The unary table needs no pass of its own, since its "+" and "-" are in the main table too. ":="
// marks ':' as a start, although ':' alone is not a spelling.
OperatorChars make_operator_chars() {
  OperatorChars chars{};
  for (const OperatorRow& row : kOperatorTable) {
    for (const char* spelling : row.spellings) {
      if (spelling == nullptr) continue;
      const unsigned char first = static_cast<unsigned char>(spelling[0]);
      const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
      if (!letter) chars.starts[first] = true;
      // The pair test goes by length alone, so the letter pairs of "OR" and "or" are marked as
      // well, while starts leaves letters out.
      if (std::strlen(spelling) == 2) {
        chars.second_of[first][static_cast<unsigned char>(spelling[1])] = true;
      }
    }
  }
  return chars;
}

// The static local is built at the first call and then shared, so the table is walked once.
// Returning a reference avoids copying an object of more than 64 KB.
const OperatorChars& operator_chars() {
  static const OperatorChars chars = make_operator_chars();
  return chars;
}

}  // namespace

bool is_operator_start(int c) {
  // The range test also covers kEof (-1), so a caller can pass the result of read_char() or
  // peek_char() directly without indexing outside the array.
  if (c < 0 || c >= kCharCount) return false;
  return operator_chars().starts[c];
}

bool is_two_char_operator(int first, int second) {
  // Either argument may be kEof, for example when '<' is the last character of the file; the
  // answer is then false.
  if (first < 0 || first >= kCharCount || second < 0 || second >= kCharCount) return false;
  return operator_chars().second_of[first][second];
}

}  // namespace lumo
