// Helpers shared by the reader's own files (not part of the public interface).
#pragma once

#include "core/chars.h"
#include "core/codes.h"

namespace lumo::reader_detail {

// After read_char() answered '(' or '/': skips the comment it opens (block comments after '(',
// line comments after '/' when `line_comments`). True when a comment was skipped (also one
// that runs to the end of the file); false with the character consumed again otherwise.
bool skip_comment_after(int c, bool line_comments);

// Reports `code` at the current line with `text` as the first message argument.
void report_with_text(int code, const char* text);
// The same with a single character as the argument.
void report_with_char(int code, int c);

}  // namespace lumo::reader_detail
