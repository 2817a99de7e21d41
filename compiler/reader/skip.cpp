// Comments, the skip routines used for white space and error recovery, the statement end check
// and the resynchronisation on a keyword.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace reader_detail {

// Steps back over the opener so the block or line skipper can test it from its first character.
// Call it right after read_char(), before anything else is read, because only the last character
// can be pushed back.
bool skip_comment_after(int c, bool line_comments) {
  if (c != '(' && !(c == '/' && line_comments)) return false;
  unread_char();
  int result = c == '(' ? skip_block_comment() : skip_line_comment();
  // A block comment without line ends answers 0, so the test is against kNoComment and not for a
  // positive result.
  if (result != kNoComment) return true;
  // The skipper has sought back and dropped the push-back; this read arms it again, so the caller
  // may still call unread_char().
  read_char();  // consume the '(' or '/' again
  return false;
}

void report_with_text(int code, const char* text) {
  // Text longer than the shared buffer is cut. `text` must not point into g_reader.arg, since
  // snprintf does not allow overlapping source and target.
  std::snprintf(g_reader.arg, sizeof g_reader.arg, "%s", text != nullptr ? text : "");
  msg_arg(g_reader.arg);
  report_code(code, current_line());
}

void report_with_char(int code, int c) {
  char text[2] = {static_cast<char>(c), '\0'};
  report_with_text(code, text);
}

}  // namespace reader_detail

// block comment: "(*" { any } "*)"
int skip_block_comment() {
  // Two characters may be read before the test fails, more than unread_char() can take back.
  SourcePos start = source_tell();
  if (read_char() != '(' || read_char() != '*') {
    source_seek(start);
    return kNoComment;
  }
  int line_ends = 0;
  // The '*' of the opener is not remembered here, so it cannot close the comment: "(*)" is still
  // open after its ')'.
  int previous = 0;
  for (;;) {
    int c = read_char();
    if (c == kEof) return kCommentUnclosed;
    if (c == '\n') line_ends++;
    if (c == ')' && previous == '*') return line_ends;
    previous = c;
  }
}

// line comment: "//" { any } line-end
int skip_line_comment() {
  SourcePos start = source_tell();
  if (read_char() != '/' || read_char() != '/') {
    source_seek(start);
    return kNoComment;
  }
  for (;;) {
    int c = read_char();
    if (c == '\n' || c == kEof) return 1;
  }
}

int skip_blanks() {
  for (;;) {
    int c = read_char();
    if (is_space(c)) continue;
    if (c == '(' && skip_comment_after(c, false)) continue;
    unread_char();
    return c;
  }
}

int skip_blanks_and_separators() {
  for (;;) {
    int c = read_char();
    if (is_space(c) || c == ';') continue;
    if (c == '(') {
      skip_comment_after(c, false);  // a '(' that opens no comment is skipped as well
      continue;
    }
    unread_char();
    return c;
  }
}

// Unlike skip_blanks(), this consumes the character it returns; a caller that does not want it
// must call unread_char() next.
int skip_white_space(int* line_ends) {
  int first_line = current_line();
  int c;
  for (;;) {
    c = read_char();
    if (is_space(c)) continue;
    if ((c == '(' || c == '/') && skip_comment_after(c, true)) continue;
    break;
  }
  // Taken from the line counter, so line ends inside comments count too: a block comment spanning
  // three lines adds 2.
  if (line_ends != nullptr) *line_ends = current_line() - first_line;
  return c;
}

int skip_white_space_and_separators() {
  for (;;) {
    int c = skip_white_space();
    if (c == ':' || c == ';') continue;
    unread_char();
    return c;
  }
}

namespace {

// True when `c` is one of the characters of `stops` (never its terminator).
bool is_stop(const char* stops, int c) {
  for (; *stops != '\0'; ++stops) {
    if (*stops == c) return true;
  }
  return false;
}

// Skips everything, comments as whole units, up to a character of `stops` (not consumed).
// Declarations are skipped this way character by character, so the test stays a plain loop.
int skip_to_any(const char* stops) {
  for (;;) {
    int c = read_char();
    if (c == kEof) return kEof;
    // Comes before the stop test, so the ';' in "(* a; b *)" does not end the skip.
    if ((c == '(' || c == '/') && skip_comment_after(c, true)) continue;
    if (is_stop(stops, c)) {
      unread_char();
      return c;
    }
  }
}

}  // namespace

int skip_to_separator() {
  return skip_to_any(",;");
}

int skip_to_statement_end() {
  return skip_to_any(";");
}

int skip_past_comma() {
  int c = skip_to_any(",;");
  if (c == kEof) return kEof;
  // skip_to_any() left the stop unread. From "b, c;" this leaves " c;"; from "b;" the ';' is
  // consumed as well and reported.
  read_char();
  if (c == ';') report_code(kW053, current_line());
  return c;
}

int skip_rest_of_line() {
  for (;;) {
    int c = read_char();
    if (c == kEof || c == '\n') return c;
    if (c == '/' && skip_comment_after(c, true)) return '\n';  // the line end went with it
    if (c == '(' && skip_comment_after(c, false)) continue;
    if (c == ';') report_code(kW053, current_line());
  }
}

// Reads on to the stop even after an overflow, so the stream is past the statement either way.
int read_to_statement_end(char* buf, int size, bool stop_at_colon, int* stop) {
  int length = 0;
  bool overflow = size <= 0;
  auto store = [&](char ch) {
    if (overflow) return;
    // One place is kept for the terminator: size 4 stores three characters.
    if (length + 1 >= size) {
      overflow = true;
      return;
    }
    buf[length++] = ch;
  };
  int c;
  for (;;) {
    c = read_char();
    if (c == kEof || c == ';' || (stop_at_colon && c == ':')) break;
    if (c == '(' || c == '/') {
      int line_before = current_line();
      if (skip_comment_after(c, true)) {
        int passed = current_line() - line_before;
        // A comment leaves a blank or its line ends: "a(* x *)b" becomes "a b", so words stay
        // apart and the lines in the text still add up.
        if (passed == 0) store(' ');
        for (int i = 0; i < passed; ++i) store('\n');
        continue;
      }
    }
    store(static_cast<char>(c));
  }
  if (size > 0) buf[length] = '\0';
  if (stop != nullptr) *stop = c;
  if (overflow) return report_code(kE998, current_line());
  return length;
}

int check_statement_end() {
  int c = skip_white_space();
  switch (c) {
    case ';':
      return 1;
    case ',':
      report_code(kW052, current_line());
      return 1;
    case '(':
    case ')':
      report_with_char(kE014, c);
      return 0;
    case kEof:
      report_code(kE911, current_line());
      return kEof;
    default:
      unread_char();
      report_code(kE025, current_line());
      return 0;
  }
}

int skip_to_keyword(const char* keyword) {
  // With a null keyword nothing can match, and the loop runs to the end of the file.
  const size_t wanted = keyword != nullptr ? std::strlen(keyword) : 0;
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) {
      report_code(kE911, current_line());
      return kEof;
    }
    if (!is_alnum(c) && c != '_' && c != '#') continue;
    // Compare the run of word characters with the keyword without storing it.
    size_t length = 0;
    bool equal = true;
    while (is_alnum(c) || c == '_' || c == '#') {
      // The length test comes first and keeps the index inside the keyword: "ENDS" against "END"
      // fails at its fourth character.
      if (length >= wanted || keyword[length] != static_cast<char>(c)) equal = false;
      length++;
      c = read_char();
    }
    // The character after the word may be the '(' of a comment, which skip_white_space() has to
    // see from its start.
    unread_char();
    if (equal && length == wanted && wanted > 0) {
      skip_white_space_and_separators();
      return 1;
    }
  }
}

}  // namespace lumo
