// The source reader: every pass reads the source through these functions, directly from the
// file, saving and restoring positions instead of keeping a token list.
//
// Line counting: read_char() adds 1 to the current line (message counter [3], current_line())
// for every line end it returns, and unread_char() takes it back, so every routine below keeps
// the line exact by construction. A CR LF pair is one line end ('\n'); a lone CR is read as '\r'
// and counts as a blank. A SourcePos carries the line with the offset; source_seek() restores
// both.
//
// Messages: every reader reports its own errors at the current line (except where a function
// says "not reported") and answers 0 or a negative message code; the callers decide how to
// resynchronise (usually skip_to_statement_end()).
//
// Which reader for which job (a new reader adds its row here, or says why none of these fits):
//
//   job                                           reader
//   statement or declaration first word           read_word(.., kWordNames) / kWordAssignment
//   right side, condition, operand or operator    read_word(.., kWordOperators)
//   declaration name, possibly name.member        read_plain_word / read_plain_word_delimited
//   key value of a header line (PLC_TYPE, ...)    read_name_text; a whole line: read_line_item
//   CASE label list before ':'                    read_case_label_list (or the kWordCaseLabels bit)
//   type clause ": TYPE(width) := value"          read_type_clause
//   constant text, time value                     read_constant / read_constant_bits,
//                                                 read_timer_value
//   quiet look-ahead                              source_tell + a reader + source_seek
//   skip to resynchronise                         skip_to_statement_end, skip_to_separator,
//                                                 skip_to_keyword, skip_rest_of_line
//   white space before the next item              skip_white_space (answers it consumed),
//                                                 skip_blanks (answers it unread)
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/limits.h"
#include "core/message_codes.h"

namespace lumo {

constexpr int kEof = -1;  // read_char() and the skip routines at the end of the file

// ---- the character stream -------------------------------------------------------------------

// A position in the stream together with the current line at that position.
struct SourcePos {
  long offset;
  int line;
};

// One open file read through a block buffer. Positions are exact byte offsets.
struct SourceStream {
  FILE* file;
  long base;           // file offset of buf[0]
  int length;          // bytes valid in buf
  int index;           // next byte in buf
  long last_start;     // offset of the last character read; -1 when none can be pushed back
  bool last_line_end;  // the last character read was a line end (unread takes the line back)
  unsigned char buf[kReaderBufferSize];
};

// Run state of the reader: the source stream and the stream currently read (the source, or a
// library file while a library entry is compiled).
struct ReaderState {
  SourceStream source;
  SourceStream* current;
  char arg[kReaderArgSize];  // message argument text of the reader's own messages
};

extern ReaderState g_reader;

// Closes the source, makes it the current stream again, clears the state.
void reader_reset();

// Opens `path` for binary reading into `stream`. Returns 1, or 0 when it cannot be opened
// (not reported: the caller reports E805/E806).
int stream_open(SourceStream* stream, const char* path);
void stream_close(SourceStream* stream);
// Makes `stream` the one all readers read; answers the previous one.
SourceStream* reader_use(SourceStream* stream);

// Opens the source file as the current stream and sets the current line to 1. 1 or 0.
int source_open(const char* path);
void source_close();
bool source_is_open();

// Reads one character (0..255; '\n' for LF and for CR LF) or kEof.
int read_char();
// Pushes back the last character read (one level). A second call without read_char() between
// does nothing.
void unread_char();
// The next character without consuming it, or kEof.
int peek_char();
// The current position and line / return to a saved one (the line is restored with it).
SourcePos source_tell();
void source_seek(const SourcePos& pos);

// ---- comments and skip routines ---------------------------------------------------------------

constexpr int kNoComment = -1;        // the text at the position opens no comment
constexpr int kCommentUnclosed = -2;  // the comment runs to the end of the file (stream at end)

// At a '(': skips a block comment "(* ... *)" (no nesting; "(**)" is closed, in "(*)" the star
// belongs to the opener). Answers the number of line ends inside (already counted), kNoComment
// (position unchanged) or kCommentUnclosed.
int skip_block_comment();
// At a '/': skips a line comment "//" up to and including its line end. 1, or kNoComment.
int skip_line_comment();

// Each skip routine skips comments as whole units and counts every line end it consumes. Those
// that answer a character answer it without consuming it unless said.

// Blanks, tabs, line ends, block comments. Answers the next character (not consumed).
int skip_blanks();
// Blanks, tabs, line ends, ';', block comments, and a '(' that opens no comment.
int skip_blanks_and_separators();
// Blanks, tabs, line ends, block and line comments. Answers the next character CONSUMED (handed
// to the caller), or kEof; `line_ends` (optional) gets the number of line ends passed.
int skip_white_space(int* line_ends = nullptr);
// As skip_white_space, also ':' and ';'. Answers the next character, not consumed.
int skip_white_space_and_separators();
// Everything up to ',' or ';' (not consumed). Answers ',', ';' or kEof.
int skip_to_separator();
// Everything up to ';' (not consumed). Answers ';' or kEof.
int skip_to_statement_end();
// Everything up to and including ','. A ';' reports W053 and ends the skip after it. Answers
// ',', ';' or kEof.
int skip_past_comma();
// Everything up to and including the line end; every ';' on the way reports W053. Answers '\n'
// or kEof.
int skip_rest_of_line();
// Stores the text up to ';' (consumed, not stored) into `buf` (comments dropped, line ends
// kept); with `stop_at_colon` a ':' also ends it (consumed). `stop` (optional) gets the
// character that ended it (';', ':' or kEof). Answers the text length, or -1998 (E998 reported)
// when it does not fit `size` (the text is still skipped to its end).
int read_to_statement_end(char* buf, int size, bool stop_at_colon = false, int* stop = nullptr);

// After a statement or declaration: skips white space and reads one character.
//   ';' -> 1;  ',' -> W052, 1;  '(' or ')' -> E014 with it, 0 (consumed);
//   end of file -> E911, kEof;  anything else -> E025, 0 (pushed back).
int check_statement_end();

// Resynchronises: reads words until one equals `keyword` exactly, then skips white space and
// separators. Answers 1, or kEof after reporting E911 when the file ends first. The words read
// on the way report nothing.
int skip_to_keyword(const char* keyword);

// ---- words ----------------------------------------------------------------------------------

// Word reader modes (low two bits) and the CASE-label-list bits.
enum WordMode : int {
  kWordNames = 0,       // a letter, '_' or '#' starts a word; "," is a word
  kWordSigned = 1,      // as names, or a digit, '+', '-' ('+' dropped, '-' kept)
  kWordOperators = 2,   // as names, or a digit; operators and "(" "/" are words
  kWordAssignment = 3,  // as signed; ":=" and ")" are words, "(" "/" give E014, others skipped
  kWordModeMask = 3,
  kWordCaseLabels = 0x100,     // try a CASE label list first
  kWordCaseLabelsAlt = 0x800,  // the same
};

// Results of the word reader.
constexpr int kWordRead = 1;
constexpr int kWordLabelList = 257;
constexpr int kWordError = 0;  // an error was reported (the offending character is consumed)
constexpr int kWordEof = -1;

// Reads one word into `buf` (`size` bytes) of at most `limit` characters (limit < size). A
// longer word reports E013, skips to the next ',' or ';' (not consumed) and answers 0. With a
// CASE-label bit, a label list found first is answered as 257 with the joined list in `buf`
// (bounded by `size`). The stream is left right after the word.
int read_word(char* buf, int size, int limit, int mode);


// Plain word: a word that may contain '.' (name.member). Skips white space; an empty word when
// the next character is '.', ':' or ';'; otherwise reads to a blank, tab, line end, '(', ')',
// ',', '/', ':', ';' or the end of the file. Then skips white space again; `next` (optional)
// gets the character that follows (not consumed). Answers the length, or kE998 (not
// reported) when the word has more than `limit` characters (`buf` holds the first `limit`,
// the rest of the word is consumed). `buf` holds limit + 1 bytes.
int read_plain_word(char* buf, int limit, int* next = nullptr);
// As read_plain_word, and consumes the next character when it is '(', ')', ',', '/', ':' or
// ';' (and a '.' after an empty word, so that a loop over plain words always advances).
int read_plain_word_delimited(char* buf, int limit, int* next = nullptr);
// Line item: as read_plain_word, but blanks, tabs and ',' belong to the item (trailing blanks
// are dropped); it ends at a line end, '(', ')', '/', ':', ';' or the end of the file.
int read_line_item(char* buf, int limit, int* next = nullptr);
// When `word` (a plain word of `size` bytes) is a qualified name with an entry in the
// qualified-name alias list, replaces it by its alias and answers 1; else 0.
int replace_qualified_name(char* word, int size);

// Name text (PLC_NAME, PLC_TYPE and similar header texts): like a mode-0 word, but blanks and
// '.' may occur inside. Ends, not consumed, at '"', '(', ')', ',', ':', ';', '<', '=', '>', '['
// or ']', and at a line end (consumed). Another character reports E014 (consumed) and answers
// 0; a text longer than `limit` reports E013 (the rest is skipped) and answers 0. On success
// `text` holds the text (trailing blanks dropped), `first` (at most `first_limit` characters)
// its part up to the first blank or '.', and the answer is 1; kEof at the end of the file with
// nothing read.
int read_name_text(char* text, int limit, char* first, int first_limit);

// ---- CASE labels ----------------------------------------------------------------------------

// Tries to read a CASE label list: items separated by ',' and ended by a ':' that is not
// followed by '='. Answers 1 with the items joined by "," in `buf` (the ':' consumed); 0 when the
// text is no label list (position and line restored); kEof after E911 when the file ends inside
// a list; kE998 after E999 when an item or the list does not fit (`size` bytes).
int read_case_label_list(char* buf, int size);

// The values of one CASE branch's label entry.
struct CaseLabelEntry {
  int count;
  int64_t values[kCaseLabelEntryValues];
};
// Every label value already used in one CASE structure.
struct CaseLabelSet {
  int count;
  int64_t values[kCaseValuesMax];
};
void case_labels_clear(CaseLabelSet* set);
void case_entry_clear(CaseLabelEntry* entry);

constexpr int kLabelStored = 1;
constexpr int kLabelEntryFull = 0;  // the entry holds 10 values (the caller reports W081)
// Registers a label value of a branch: E041 with the value (reported, -1041) when the CASE
// already has it; kLabelEntryFull when the entry is full; -1998 (E998 reported) when the set is
// full; kLabelStored.
int case_label_register(CaseLabelSet* set, CaseLabelEntry* entry, int64_t value);

// ---- types ----------------------------------------------------------------------------------

// A type word: data type code in bits 0..7, width in bits 8 and up (for an FB instance or a
// user-type variable the symbol index of its FUNCTION_BLOCK or TYPE).
constexpr int kTypeWordBit = (1 << 8) | 1;  // 257: BIT of width 1
inline int type_word_code(int type_word) {
  return type_word & 0xff;
}
inline int type_word_width(int type_word) {
  return type_word >> 8;
}
inline int make_type_word(int code, int width) {
  return (width << 8) | code;
}

constexpr int kNoClassCheck = -1;  // class argument of type_lookup: no class-group check

// One built-in data type.
struct DataTypeRow {
  const char* name;
  const char* second_name;  // or null
  int code;
  int default_width;
  int min_width;
  int max_width;
  bool width_given;  // a width may be written after the name
  int64_t min_value;
  int64_t max_value;
  int groups;  // allowed class groups
};
extern const DataTypeRow kDataTypes[kDataTypeCount];

// Class group of a variable class (0 when none).
int class_group(int cls);
// True for the classes that store an initial value.
bool class_takes_initial_value(int cls);

// Looks `name` up (exact, with case) among the built-in types, then among the FUNCTION_BLOCK and
// TYPE names of the type-slot table. `width_text` is the digits written in parentheses, or null.
// Answers the type word or -67 (E119), -66 (E118), -1233 (E233), -1115 (E117). Not reported.
int type_lookup(const char* name, const char* width_text, int cls);

// Result of a type clause.
struct TypeClause {
  int type_word;
  bool has_initial;
  int64_t initial;
};

// Reads the type clause after a variable name: [':' type ['(' digits ')']] [':=' constant].
// Without ':' the rest up to ';' is skipped and the type is BIT (257). Answers the type word
// (also in `out`) or a negative code, reported here: -1000 (E000), -2300 (E120), the codes of
// type_lookup, -1301 (E171), -1302 (E172), -1142 (E142 for a constant of more than 255 digits),
// -1999. The ';' that ends the clause stays unread.
int read_type_clause(int cls, TypeClause* out);

// Range check of an initial value against a type word: answers the type code, -1302 (E172)
// outside the range, or -1999 for type codes outside 1..14. Not reported.
int check_initial_value(int type_word, int64_t value);

// ---- timer and counter values -----------------------------------------------------------------

enum TimerValueKind : int { kValueTime = 0, kValueMicros = 1, kValueCounter = 2 };
enum TimeUnit : int {
  kUnitNone = 0,
  kUnitMicros = 1,
  kUnitMillis = 2,
  kUnitSeconds = 3,
  kUnitMinutes = 4
};

constexpr int kValueOk = 1;
constexpr int kValueTrailing = 0xffff;  // something other than blanks follows the unit
constexpr int kValueFailed = 0;

struct TimerValue {
  int64_t value;  // micro-seconds for kValueMicros, else the number as written
  int unit;       // TimeUnit; 1 for counters and for kValueMicros
};

// Reads a value text starting at the number (leading blanks and a "T#" or "TIME#" prefix
// skipped): digits, blanks, the unit word. Reports E630 (no digits), E621 (more than 10 digits,
// at least 2^30 microseconds, a counter above 2^30 - 1), E638 (a unit on a counter). An unknown or missing time unit fails
// without a message. Answers kValueOk, kValueTrailing (value valid) or kValueFailed.
int read_timer_value(const char* text, int kind, TimerValue* out);

// ---- constants ------------------------------------------------------------------------------

// How a constant text ended.
enum ConstantEnd : int {
  kConstNone = 0,      // no constant: neither a digit nor a sign first, nor a Boolean word
  kConstComplete = 1,  // the whole text was the constant
  kConstTrailing = 2,  // other characters follow the constant
  kConstList = 3,      // a ',' follows (the next constant starts after it)
  kConstInvalid = 4,   // starts like a constant but has no digits, is outside the 64-bit range
                       // or has more than 255 digits
};

struct Constant {
  int64_t value;
  int end;        // ConstantEnd
  int length;     // characters of the constant (a following ',' not counted)
  bool reported;  // a message was reported for it (E142: more than 255 digits)
};

// Reads a constant at the start of `text`: decimal with optional sign, "2#" binary, "16#"
// hexadecimal, TRUE/HIGH (1), FALSE/LOW (0); single '_' between digits, "__" reports W061.
// Answers out->end.
int read_constant(const char* text, Constant* out);

// A constant as binary digits, most significant first (for the Boolean parser of the legacy
// path): "2#" digits as written, "16#" four digits per hex digit, decimal and the Boolean words
// in their shortest form ("0" for zero). No sign.
struct ConstantBits {
  int end;                            // ConstantEnd (kConstInvalid for a sign)
  int length;                         // characters of the constant
  int count;                          // binary digits
  char digits[kConstantBitsMax + 1];  // '0'/'1', NUL-terminated
  bool reported;
};
int read_constant_bits(const char* text, ConstantBits* out);

}  // namespace lumo
