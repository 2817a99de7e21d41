// Words: the word reader with its modes, the plain word readers, the line item, the name text.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace {

// Collects characters into a bounded buffer and remembers whether more were offered.
struct Collector {
  // Borrowed from the caller. It is terminated after every add, so it can be reported as text at
  // any point.
  char* buf;
  int limit;  // characters that fit (the buffer holds limit + 1)
  int length;
  bool too_long;

  // A NUL is stored as a blank, so the text has no embedded terminator and its string length
  // equals `length`. Past the limit characters are dropped and the kept prefix stays intact.
  void add(int c) {
    if (length < limit) {
      buf[length++] = c == '\0' ? ' ' : static_cast<char>(c);
      buf[length] = '\0';
    } else {
      too_long = true;
    }
  }
  // Shortens only what was kept: `too_long` stays set even when the characters that overflowed
  // were blanks.
  void trim_blanks() {
    while (length > 0 && is_blank(static_cast<unsigned char>(buf[length - 1])))
      buf[--length] = '\0';
  }
};

// The buffer needs at least one byte even for a limit of 0, because the terminator is written at
// once.
Collector make_collector(char* buf, int limit) {
  if (limit < 0) limit = 0;
  buf[0] = '\0';
  return Collector{buf, limit, 0, false};
}

// Cuts silently at size - 1 characters: ":=" needs a size of 3, and a size of 2 would leave ":".
void set_word(char* buf, int size, const char* text) {
  if (size <= 0) return;
  int n = 0;
  while (n < size - 1 && text[n] != '\0') {
    buf[n] = text[n];
    ++n;
  }
  buf[n] = '\0';
}

bool starts_word(int c, int base_mode) {
  if (is_letter(c) || c == '_' || c == '#') return true;
  if (base_mode != kWordNames && is_digit(c)) return true;
  bool signed_mode = base_mode == kWordSigned || base_mode == kWordAssignment;
  return signed_mode && (c == '+' || c == '-');
}

// A character that ends a word without being consumed.
bool ends_word_kept(int c) {
  // strchr also matches the terminator of its list, so NUL has to be ruled out first.
  if (c == '\0') return false;
  return c == '\n' || std::strchr("(),.:;<=>[]", c) != nullptr || is_operator_start(c);
}

// word: start { letter | digit | ('_' | '#') (letter | digit) }
int read_word_body(int c, char* buf, int size, int limit, int base_mode) {
  // One byte stays free for the terminator: a size of 8 with a limit of 20 keeps 7 characters.
  Collector word = make_collector(buf, limit < size ? limit : size - 1);
  bool signed_mode = base_mode == kWordSigned || base_mode == kWordAssignment;
  // A plus sign is checked and then dropped, a minus sign is kept: "+12" reads as "12", "-12" as
  // "-12".
  if (signed_mode && c == '+') {
    c = read_char();
    if (!is_alnum(c) && c != '_' && c != '#') {
      unread_char();
      report_with_char(kE014, '+');
      return kWordError;
    }
  } else if (signed_mode && c == '-') {
    word.add(c);
    c = read_char();
  }
  for (;;) {
    if (is_alnum(c)) {
      word.add(c);
      c = read_char();
      continue;
    }
    if (c == '_' || c == '#') {
      // Peeking leaves the next character for the loop. "a_b" passes, while "a__b" and a trailing
      // "a_" are E014.
      if (!is_alnum(peek_char())) {
        report_with_char(kE014, c);
        return kWordError;
      }
      word.add(c);
      c = read_char();
      continue;
    }
    if (is_blank(c) || c == kEof) break;  // consumed
    if (c != '\0' && ends_word_kept(c)) {
      unread_char();
      break;
    }
    report_with_char(kE014, c);
    return kWordError;
  }
  // Tested only once the whole word is consumed; E013 then shows the prefix that fitted.
  if (word.too_long) {
    report_with_text(kE013, buf);
    skip_to_separator();
    return kWordError;
  }
  return kWordRead;
}

// Mode 2: an operator spelling, "(" or "/".
int read_operator_word(int c, char* buf, int size) {
  char text[3] = {static_cast<char>(c), '\0', '\0'};
  if (c == '(' || c == '/') {
    set_word(buf, size, text);
    return kWordRead;
  }
  // "(" and "/" have returned by now, so they never take a second character. For the others the
  // longer spelling is tried first, and the second character goes back if the pair is no operator.
  int second = read_char();
  if (second != kEof && is_two_char_operator(c, second)) {
    text[1] = static_cast<char>(second);
    set_word(buf, size, text);
    return kWordRead;
  }
  unread_char();
  if (is_operator_start(c)) {
    set_word(buf, size, text);
    return kWordRead;
  }
  report_with_char(kE014, c);
  return kWordError;
}

}  // namespace

int read_word(char* buf, int size, int limit, int mode) {
  if (buf == nullptr || size <= 0) return kWordError;
  buf[0] = '\0';
  const int base_mode = mode & kWordModeMask;
  // A result of 1, kEof or a negative one ends the call here; any other falls through to ordinary
  // word reading.
  if ((mode & (kWordCaseLabels | kWordCaseLabelsAlt)) != 0) {
    int list = read_case_label_list(buf, size);
    if (list == 1) return kWordLabelList;
    if (list == kEof) return kWordEof;
    if (list < 0) return kWordError;
  }
  // Only assignment mode comes round again, and each pass has consumed at least one character, so
  // the loop ends at a word or at kEof.
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) return kWordEof;
    if (c == ',') {
      set_word(buf, size, ",");
      return kWordRead;
    }
    if (starts_word(c, base_mode)) return read_word_body(c, buf, size, limit, base_mode);
    if (base_mode == kWordOperators) return read_operator_word(c, buf, size);
    // A '(' or '/' that opens no comment is a word only in mode 2; in the others it is E014.
    if (base_mode == kWordAssignment && c != '(' && c != '/') {
      if (c == ')') {
        set_word(buf, size, ")");
        return kWordRead;
      }
      if (c == ':') {
        if (read_char() == '=') {
          set_word(buf, size, ":=");
          return kWordRead;
        }
        // The character after a lone ':' may start a word, so it goes back; the ':' itself is
        // skipped.
        unread_char();
      }
      continue;  // any other character is skipped
    }
    report_with_char(kE014, c);
    return kWordError;
  }
}

namespace {

// Reads characters while `belongs` accepts them; the first other one is pushed back.
template <typename Belongs>
int read_run(Collector* out, int c, Belongs belongs) {
  while (c != kEof && belongs(c)) {
    out->add(c);
    c = read_char();
  }
  unread_char();
  return c;
}

// `next` receives the first character after the white space, which stays unread. An overlong word
// returns kE998 in place of its length, so callers must test for that value first.
int finish_plain(const Collector& word, int* next) {
  int following = skip_white_space();
  unread_char();
  if (next != nullptr) *next = following;
  return word.too_long ? kE998 : word.length;
}

// '.' belongs to the word, so "a.b" is read as one. NUL ends it, since strchr matches the list's
// terminator.
bool plain_word_char(int c) {
  return !is_space(c) && std::strchr("(),/:;", c) == nullptr;
}

// Commas and inner blanks belong to the item: "a, b ;" yields "a, b" once trimmed.
bool line_item_char(int c) {
  return c != '\n' && std::strchr("()/:;", c) == nullptr;
}

bool is_delimiter(int c) {
  return c == kEof || (c != '\0' && std::strchr("(),/:;", c) != nullptr);
}

}  // namespace

// Returns 0 with the stopping character in `next` and still unread, also for a leading '(' or ',';
// a caller looping on this reader must consume it itself.
int read_plain_word(char* buf, int limit, int* next) {
  Collector word = make_collector(buf, limit);
  int c = skip_white_space();
  if (c == '.' || c == ':' || c == ';' || c == kEof) {
    unread_char();
    if (next != nullptr) *next = c;
    return 0;
  }
  read_run(&word, c, plain_word_char);
  return finish_plain(word, next);
}

// Takes the delimiter along with the word: on "a, b" the first call returns 1 with ',' in `next`,
// and the second starts at "b". The local `following` keeps this working when `next` is null.
int read_plain_word_delimited(char* buf, int limit, int* next) {
  int following = kEof;
  int result = read_plain_word(buf, limit, &following);
  // An empty word before a '.' consumes it too, so that a loop over words always advances.
  if (following != kEof && (is_delimiter(following) || (result == 0 && following == '.'))) {
    read_char();
  }
  if (next != nullptr) *next = following;
  return result;
}

int read_line_item(char* buf, int limit, int* next) {
  Collector item = make_collector(buf, limit);
  int c = skip_white_space();
  if (c == '.' || c == ':' || c == ';' || c == kEof) {
    unread_char();
    if (next != nullptr) *next = c;
    return 0;
  }
  read_run(&item, c, line_item_char);
  // Must precede finish_plain, which returns the length.
  item.trim_blanks();
  return finish_plain(item, next);
}

// Returns 1 only when the word was replaced; otherwise it is left untouched. An alias longer than
// size - 1 is cut.
int replace_qualified_name(char* word, int size) {
  if (word == nullptr || size <= 0 || std::strchr(word, '.') == nullptr) return 0;
  char alias[kAliasNameSize] = {};
  if (alias_of(word, alias) != 1) return 0;
  set_word(word, size, alias);
  return 1;
}

// name text: { letter | digit | '_' | '#' | '.' | blank }
int read_name_text(char* text, int limit, char* first, int first_limit) {
  Collector whole = make_collector(text, limit);
  // Cleared up front so that the early returns leave an empty string. The buffer must hold
  // first_limit + 1 characters.
  if (first != nullptr && first_limit >= 0) first[0] = '\0';
  int c = skip_white_space();
  if (c == kEof) return kEof;
  for (;;) {
    if (c == kEof) break;
    if (c == '\n') break;  // consumed and counted
    if (std::strchr("\"(),:;<=>[]", c) != nullptr && c != '\0') {
      unread_char();
      break;
    }
    if (!is_alnum(c) && !is_blank(c) && c != '_' && c != '#' && c != '.') {
      report_with_char(kE014, c);
      return 0;
    }
    whole.add(c);
    c = read_char();
  }
  whole.trim_blanks();
  if (whole.too_long) {
    report_with_text(kE013, text);
    return 0;
  }
  // Copies up to the first blank or '.': "ab.c d" gives "ab". A longer first part is cut at
  // first_limit without a report.
  if (first != nullptr && first_limit >= 0) {
    int n = 0;
    while (n < whole.length && n < first_limit && text[n] != ' ' && text[n] != '\t' &&
           text[n] != '.') {
      first[n] = text[n];
      ++n;
    }
    first[n] = '\0';
  }
  // Also reached with an empty text, for instance when the first character is ';'.
  return 1;
}

}  // namespace lumo
