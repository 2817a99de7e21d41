// Helpers shared by the reader's own files (not part of the public interface).
#pragma once

#include "core/codes.h"

namespace lumo::reader_detail {

// Message codes the reader reports.
constexpr int kSyntaxError = E(0);            // E000
constexpr int kIdentifierTooLong = E(13);     // E013
constexpr int kIdentifierWrong = E(14);       // E014
constexpr int kSemicolonMissing = E(25);      // E025
constexpr int kLabelUsed = E(41);             // E041
constexpr int kConstantWrong = E(142);        // E142
constexpr int kTimerValueTooLarge = E(621);   // E621
constexpr int kTimerValueMissing = E(630);    // E630
constexpr int kCounterWithUnit = E(638);      // E638
constexpr int kUnexpectedEof = E(911);        // E911
constexpr int kBufferOverflow = -1998;        // E998
constexpr int kUnknownError = -1999;          // E999
constexpr int kSeparatorIsSemicolon = W(52);  // W052
constexpr int kSingleSemicolon = W(53);       // W053
constexpr int kDoubleUnderscore = W(61);      // W061
constexpr int kParenMissing = -2300;          // E120
constexpr int kUnknownType = -1115;           // E117
constexpr int kTypeSizeMismatch = -66;        // E118
constexpr int kSizeNotModifiable = -67;       // E119
constexpr int kTypeClassMismatch = -1233;     // E233
constexpr int kNoInitialValue = -1301;        // E171
constexpr int kInitialValueWrong = -1302;     // E172

inline bool is_letter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
inline bool is_alnum(int c) {
  return is_letter(c) || is_digit(c);
}
// A NUL byte in a source counts as a blank, so that no reader stops on it for ever.
inline bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\0';
}
inline bool is_space(int c) {
  return is_blank(c) || c == '\n';
}

// After read_char() answered '(' or '/': skips the comment it opens (block comments after '(',
// line comments after '/' when `line_comments`). True when a comment was skipped (also one
// that runs to the end of the file); false with the character consumed again otherwise.
bool skip_comment_after(int c, bool line_comments);

// Reports `code` at the current line with `text` as the first message argument.
void report_with_text(int code, const char* text);
// The same with a single character as the argument.
void report_with_char(int code, int c);

}  // namespace lumo::reader_detail
