// The character stream, comments, the skip routines and the statement end check.
#include <string>

#include "reader_fixture.h"

using namespace lumo;

namespace {

// The characters left in the stream.
std::string rest() {
  // Reading to the end also moves the line counter past every line end that was left. A test that
  // wants the line where a routine stopped must call line() before rest().
  std::string s;
  for (int c = read_char(); c != kEof; c = read_char()) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST_F(ReaderTest, CrLfAndLfGiveTheSameLinesAndCharacters) {
  for (const char* text : {"a\nb\n\nc", "a\r\nb\r\n\r\nc"}) {
    open(text);
    EXPECT_EQ(1, line());
    EXPECT_EQ("a\nb\n\nc", rest()) << text;
    EXPECT_EQ(4, line()) << text;
  }
  open("a\rb");  // a lone CR is an ordinary character and counts no line
  EXPECT_EQ("a\rb", rest());
  EXPECT_EQ(1, line());
}

TEST_F(ReaderTest, AFolderIsNoSource) {
  // The scratch folder itself: it exists, but there is nothing to read in it.
  EXPECT_EQ(0, source_open(dir_.c_str()));
  EXPECT_FALSE(source_is_open());
  EXPECT_EQ(kEof, read_char());
}

TEST_F(ReaderTest, TellAndSeekRestoreOffsetAndLineAcrossBuffers) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "ab\r\n";  // several buffer blocks
  open(text);
  for (int i = 0; i < 1500 * 3; ++i) read_char();
  SourcePos mid = source_tell();
  EXPECT_EQ(1501, mid.line);
  rest();
  EXPECT_EQ(3001, line());
  // The stream stands at the end of the file here, so the seek has to bring back an earlier block
  // together with its line number.
  source_seek(mid);
  EXPECT_EQ(1501, line());
  EXPECT_EQ('a', read_char());
  source_seek(SourcePos{0, 1});
  EXPECT_EQ('a', read_char());
}

TEST_F(ReaderTest, PushBackOfALineEndTakesTheLineBack) {
  open("x\r\ny");
  read_char();
  EXPECT_EQ('\n', read_char());
  EXPECT_EQ(2, line());
  // The pair CR LF was read as one character and goes back as one: the next read gives '\n' again,
  // not a lone CR or LF.
  unread_char();
  EXPECT_EQ(1, line());
  EXPECT_EQ('\n', read_char());
  EXPECT_EQ('y', read_char());
  EXPECT_EQ(kEof, read_char());
  unread_char();  // nothing to push back at the end
  EXPECT_EQ(kEof, read_char());
}

struct CommentCase {
  const char* text;
  const char* left;  // what follows the white space
  int line;
};

TEST_F(ReaderTest, BlockCommentRules) {
  const CommentCase cases[] = {
      {"(* a (* b *) c *)", "c *)", 1},  // no nesting
      {"(**)x", "x", 1},
      {"(***)x", "x", 1},
      {"(*)x*)y", "y", 1},           // the star of "(*)" belongs to the opener
      {"(* 1\n2\n3\n*) z", "z", 4},  // three line ends inside
      {"(* never closed\n", "", 2},
      {"( a", "( a", 1},  // a '(' that opens no comment stays
  };
  for (const CommentCase& c : cases) {
    open(c.text);
    // skip_blanks passes the comment and the blanks around it but leaves the character it stops
    // at, so rest() starts with that character.
    skip_blanks();
    EXPECT_EQ(c.left, rest()) << c.text;
    EXPECT_EQ(c.line, line()) << c.text;
  }
}

TEST_F(ReaderTest, BlockCommentAnswers) {
  open("(* a\n\n *)b");
  // The answer for a closed comment is the number of line ends inside it, two here. The negative
  // outcomes have their own codes: without a comment the '(' stays in the stream, and an unclosed
  // one runs to the end of the file.
  EXPECT_EQ(2, skip_block_comment());
  EXPECT_EQ('b', read_char());
  open("(a");
  EXPECT_EQ(kNoComment, skip_block_comment());
  EXPECT_EQ('(', read_char());
  open("(* open");
  EXPECT_EQ(kCommentUnclosed, skip_block_comment());
  EXPECT_EQ(kEof, read_char());
}

TEST_F(ReaderTest, LineCommentHidesItsSemicolon) {
  open("a // x; y\n b; c");
  EXPECT_EQ(';', skip_to_statement_end());
  EXPECT_EQ(2, line());
  EXPECT_EQ("; c", rest());
  open("/x");
  EXPECT_EQ(kNoComment, skip_line_comment());
  EXPECT_EQ('/', read_char());
}

// Names the skip routines so that the cases can stand in one table; run_skip turns each name into
// the call.
enum class Skip {
  kBlanks,
  kBlanksSeparators,
  kWhite,
  kWhiteSeparators,
  kSeparator,
  kStatementEnd,
  kPastComma,
  kRestOfLine
};

struct SkipCase {
  Skip routine;
  const char* text;
  // The character the routine stopped at, or kEof.
  int answer;
  // Shows whether the stop character was consumed: skip_to_separator leaves its ',' in the stream,
  // while skip_past_comma takes it.
  const char* left;
  int line;
  int warnings;
};

int run_skip(Skip routine) {
  switch (routine) {
    case Skip::kBlanks:
      return skip_blanks();
    case Skip::kBlanksSeparators:
      return skip_blanks_and_separators();
    case Skip::kWhite:
      return skip_white_space();
    case Skip::kWhiteSeparators:
      return skip_white_space_and_separators();
    case Skip::kSeparator:
      return skip_to_separator();
    case Skip::kStatementEnd:
      return skip_to_statement_end();
    case Skip::kPastComma:
      return skip_past_comma();
    case Skip::kRestOfLine:
      return skip_rest_of_line();
  }
  // Reached only with a value outside the enum, since every named routine returns from the switch.
  return 0;
}

TEST_F(ReaderTest, SkipRoutinesStopWhereTheirRuleSays) {
  const SkipCase cases[] = {
      {Skip::kBlanks, " \t\n(* c *) x", 'x', "x", 2, 0},
      {Skip::kBlanks, "  // c\nx", '/', "// c\nx", 1, 0},  // no line comments
      {Skip::kBlanks, " ;x", ';', ";x", 1, 0},
      {Skip::kBlanksSeparators, " ;; ( (*c*)\n;x", 'x', "x", 2, 0},
      {Skip::kBlanksSeparators, " //c\nx", '/', "//c\nx", 1, 0},
      {Skip::kWhite, " // c\n (* d *) x y", 'x', " y", 2, 0},  // the character is handed over
      {Skip::kWhiteSeparators, " :; // c\n ;x", 'x', "x", 2, 0},
      {Skip::kSeparator, "a (* , *) b // ;\n, c", ',', ", c", 2, 0},
      {Skip::kSeparator, "a b", kEof, "", 1, 0},
      {Skip::kStatementEnd, "a, b (* ; *) ;c", ';', ";c", 1, 0},
      {Skip::kPastComma, "a b , c", ',', " c", 1, 0},
      {Skip::kPastComma, "a ; b, c", ';', " b, c", 1, 1},    // W053 ends the skip
      {Skip::kRestOfLine, "a ; b ; c\nd", '\n', "d", 2, 2},  // W053 for every ';'
      {Skip::kRestOfLine, "a // ;\nd", '\n', "d", 2, 0},
      {Skip::kRestOfLine, "abc", kEof, "", 1, 0},
  };
  for (const SkipCase& c : cases) {
    // The warning counter has to start at zero for each case; otherwise the two W053 of one row
    // would still count in the next, which expects none.
    SetUp();
    open(c.text);
    EXPECT_EQ(c.answer, run_skip(c.routine)) << c.text;
    EXPECT_EQ(c.line, line()) << c.text;
    EXPECT_EQ(c.left, rest()) << c.text;
    EXPECT_EQ(c.warnings, warnings()) << c.text;
    if (c.warnings > 0) {
      EXPECT_NE(std::string::npos, listing().find("Line 1: W053  Single ';' found")) << c.text;
    }
  }
}

TEST_F(ReaderTest, SkipWhiteSpaceCountsLineEnds) {
  open("\n(*\n*)\n// x\n  y");
  // Starts at a value that is no valid count, so a call that leaves it unwritten is noticed. The
  // four line ends are the one before the block comment, the one inside it, the one after it and
  // the one closing the line comment.
  int passed = -1;
  EXPECT_EQ('y', skip_white_space(&passed));
  EXPECT_EQ(4, passed);
  EXPECT_EQ(5, line());
}

TEST_F(ReaderTest, ReadToStatementEndKeepsLineEndsAndDropsComments) {
  open("a (* x\n*) b // c\n d; e");
  char buf[64];
  int stop = 0;
  // The text of a comment goes but its line ends stay, so lines can still be counted in the
  // buffer. The nine characters are "a ", a line end, " b ", a line end and " d"; the ';' is
  // consumed and handed back only through stop.
  int n = read_to_statement_end(buf, sizeof buf, false, &stop);
  EXPECT_EQ(std::string("a \n b \n d"), buf);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(';', stop);
  EXPECT_EQ(" e", rest());

  open("a: b; c");
  // With the third argument true a ':' ends the text as well, so only "a" is read.
  EXPECT_EQ(1, read_to_statement_end(buf, sizeof buf, true, &stop));
  EXPECT_EQ(':', stop);

  open("abcdefghij; z");
  char small[5];
  // Five chars hold four characters and the closing NUL. Text that does not fit gives a negative
  // answer and E998, with the part that fits kept in the buffer.
  EXPECT_EQ(-1998, read_to_statement_end(small, sizeof small));
  EXPECT_EQ(std::string("abcd"), small);
  EXPECT_EQ(" z", rest());  // the text is still skipped to its end
  EXPECT_NE(std::string::npos, listing().find("E998"));
}

struct EndCase {
  const char* text;
  int answer;
  const char* message;  // expected in the listing, or ""
  const char* left;
};

TEST_F(ReaderTest, StatementEndCheck) {
  const EndCase cases[] = {
      {"  ; x", 1, "", " x"},
      {" , x", 1, "Line 1: W052  Separating character is ;", " x"},
      {" ( x", 0, "Line 1: E014  Identifier '(' not correct", " x"},
      {" ) x", 0, "E014  Identifier ')' not correct", " x"},
      {"  ", kEof, "E911  Unexpected End-of-File, END-Statement missing", ""},
      {"\nx", 0, "Line 2: E025  ';' missing", "x"},
      {"(* a\nb\r\nc\n*) x", 0, "Line 4: E025", "x"},  // lines of a comment counted
  };
  for (const EndCase& c : cases) {
    SetUp();
    open(c.text);
    EXPECT_EQ(c.answer, check_statement_end()) << c.text;
    EXPECT_NE(std::string::npos, listing().find(c.message)) << c.text << listing();
    EXPECT_EQ(c.left, rest()) << c.text;
  }
}

TEST_F(ReaderTest, SkipToKeywordStopsAtTheKeywordOrTheEnd) {
  // The longer word END_VARX, the '$' and the keyword inside a comment must all be passed without
  // an error. After the real keyword the separators and blanks go too, so the stream stands at
  // "next".
  open("a END_VARX $ (* END_VAR *) END_VAR ;; : next");
  EXPECT_EQ(1, skip_to_keyword("END_VAR"));
  EXPECT_EQ("next", rest());
  EXPECT_EQ(0, errors());

  open("VAR_INPUT x : BIT;\n y : BIT;\n");  // END_VAR missing: ends with E911
  EXPECT_EQ(kEof, skip_to_keyword("END_VAR"));
  EXPECT_NE(std::string::npos, listing().find("Line 3: E911"));
}
