// Helpers shared by the reader's own files (not part of the public interface).
#pragma once

#include "core/codes.h"

namespace lumo::reader_detail {

// Message codes the reader reports.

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
