// The word reader's modes and limits, the plain word readers, the name text, CASE labels.
#include <string>

#include "core/message_codes.h"
#include "reader_fixture.h"

using namespace lumo;

// Feeds short texts to the word readers and checks the words returned, the character left for the
// next read and the messages. What counts as a word depends on the mode, so the same characters
// can be a word, an error or skipped text. Several tests read on after a refusal, because the
// reader must then stand at a place where its caller can continue. The CASE label tests also cover
// looking ahead and going back.
struct WordsCase {
  int mode;
  const char* text;
  const char* words;  // the words read, joined by '|'; "<0>" an error
};

TEST_F(ReaderTest, WordModes) {
  // In kWordSigned a '-' stays part of the number while a '+' is dropped. kWordAssignment returns
  // ":=" and ")" but passes over ';', '$' and a lone ':'. In the row with "a|b" the operator is
  // itself a bar, so three bars in a row are that word between two joining bars.
  const WordsCase cases[] = {
      {kWordNames, "Motor_1 _x #DEFINE, y", "Motor_1|_x|#DEFINE|,|y"},
      {kWordNames, "a__b", "<0>|_b"},  // the second '_' is not followed by a letter
      {kWordNames, "a_ b", "<0>|b"},
      {kWordNames, "5 x", "<0>|x"},            // a digit starts no name
      {kWordNames, "( x / y", "<0>|x|<0>|y"},  // '(' and '/' are consumed with E014
      {kWordNames, "a.b:c;d", "a|<0>|b|<0>|c|<0>|d"},
      {kWordNames, "(* c *) a // b\n c", "a|c"},
      {kWordSigned, "-5 +7 x-1", "-5|7|x|-1"},
      {kWordOperators, "a<=b", "a|<=|b"},
      {kWordOperators, "x:=y+1*(z)/2", "x|:=|y|+|1|*|(|z|)|/|2"},
      {kWordOperators, "a<>b>=c=d<e>f", "a|<>|b|>=|c|=|d|<|e|>|f"},
      {kWordOperators, "a|b&c^d", "a|||b|&|c|^|d"},
      {kWordOperators, "a $ b", "a|<0>|b"},
      {kWordAssignment, "x := 1 ) ; $ y", "x|:=|1|)|y"},
      {kWordAssignment, "a : b", "a|b"},
      {kWordAssignment, "( x / y", "<0>|x|<0>|y"},  // '(' and '/' opening no comment: E014
      {kWordAssignment, "(* c *) x // d\n)", "x|)"},
  };
  for (const WordsCase& c : cases) {
    // The rows share one listing, and the check after the loop relies on it: the message for '_'
    // comes from one of the early rows.
    open(c.text);
    EXPECT_EQ(c.words, words(c.mode)) << c.text;
  }
  EXPECT_NE(std::string::npos, listing().find("E014  Identifier '_' not correct"));
}

TEST_F(ReaderTest, WordLimitsAcceptExactlyTheLimit) {
  for (int limit : {16, 20, 32}) {
    SetUp();
    const std::string exact(limit, 'a');
    // The first word has exactly the permitted length and the second one character more. With
    // limit 16 they are 16 and 17 long.
    open(exact + " " + exact + "b, next;");
    EXPECT_EQ(exact, word(kWordNames, limit)) << limit;
    EXPECT_EQ("<0>", word(kWordNames, limit)) << limit;  // E013, skipped to the ','
    EXPECT_EQ(",", word(kWordNames, limit)) << limit;
    EXPECT_EQ("next", word(kWordNames, limit)) << limit;
    // The message shows the long name cut to the limit, without its final 'b'.
    EXPECT_NE(std::string::npos, listing().find("E013  Identifier " + exact + " too long"));
  }
}

struct LabelCase {
  int mode;
  const char* text;
  const char* first;  // the first word read ("L:" a label list)
  char next;          // the next character after it (0: end of file)
};

TEST_F(ReaderTest, CaseLabelListBeforeAWord) {
  // The list is returned as text with blanks, comments and line ends removed, and numbers keep
  // their written form, as in 16#F. A list counts only where the read begins, so "CASE" is
  // returned as a word although labels follow later.
  const LabelCase cases[] = {
      {kWordNames | kWordCaseLabels, "1,2: x", "L:1,2", 'x'},
      {kWordNames | kWordCaseLabelsAlt, " 16#F , -3 (* c *) :x", "L:16#F,-3", 'x'},
      {kWordNames | kWordCaseLabels, "1,\n 2: x", "L:1,2", 'x'},
      {kWordNames | kWordCaseLabels, "a:=1;", "a", ':'},  // ':' followed by '='
      {kWordNames | kWordCaseLabels, "CASE x OF\n 1: y", "CASE", 'x'},
      {kWordNames | kWordCaseLabels, "END_PROGRAM", "END_PROGRAM", 0},  // no E911 at the end
  };
  for (const LabelCase& c : cases) {
    SetUp();
    open(c.text);
    EXPECT_EQ(c.first, word(c.mode)) << c.text;
    int next = skip_white_space();
    // The table uses 0 for the end of file, which has to be turned into the kEof that the reader
    // returns.
    EXPECT_EQ(c.next == 0 ? kEof : c.next, next) << c.text;
    EXPECT_EQ(0, errors()) << c.text << listing();
  }
}

TEST_F(ReaderTest, CaseLabelListRestoresPositionAndLine) {
  // The reader must cross the line end to see that ":=" and no label colon follows, so going back
  // has to restore the line number as well as the position.
  open("x\n:= 1;");
  char buf[64];
  EXPECT_EQ(0, read_case_label_list(buf, sizeof buf));
  EXPECT_EQ(1, line());
  EXPECT_EQ('x', read_char());
}

TEST_F(ReaderTest, CaseLabelListLimitsAndEnd) {
  std::string ten;
  // Ten labels of five digits and nine commas make 59 characters: room enough in 128, far too many
  // for 20.
  for (int i = 0; i < 10; ++i) ten += (i ? "," : "") + std::to_string(10000 + i);
  open(ten + ": x := 1;");
  char big[128];
  EXPECT_EQ(1, read_case_label_list(big, sizeof big));
  EXPECT_EQ(ten, big);

  open(ten + ": x := 1;");
  char small[21];  // a statement's first word buffer
  EXPECT_EQ(kWordError, read_word(small, sizeof small, 20, kWordNames | kWordCaseLabels));
  EXPECT_NE(std::string::npos, listing().find("E999"));

  // A new listing for the last case, where the file ends after a comma with the list still open.
  SetUp();
  open("1,2,");
  EXPECT_EQ(kEof, read_case_label_list(big, sizeof big));
  EXPECT_NE(std::string::npos, listing().find("E911"));
}

TEST_F(ReaderTest, CaseLabelValues) {
  static CaseLabelSet set;
  // The set is static, so it is cleared before its first use.
  case_labels_clear(&set);
  CaseLabelEntry first{};
  CaseLabelEntry second{};
  for (int v = 0; v < kCaseLabelEntryValues; ++v) {
    EXPECT_EQ(kLabelStored, case_label_register(&set, &first, v));
  }
  // A full entry refuses the value without recording it; otherwise storing 99 in the second entry
  // would fail as a duplicate.
  EXPECT_EQ(kLabelEntryFull, case_label_register(&set, &first, 99));
  EXPECT_EQ(kLabelStored, case_label_register(&set, &second, 99));
  // The 3 was stored through the first entry, so duplicates are searched across the whole set.
  EXPECT_EQ(-1041, case_label_register(&set, &second, 3));
  // The refused duplicate leaves the count unchanged.
  EXPECT_EQ(1, second.count);
  EXPECT_NE(std::string::npos, listing().find("Line 1: E041  Label 3 for CASE is already used"));
}

TEST_F(ReaderTest, PlainWords) {
  // One more than the limit of 32, for the terminating zero.
  char buf[33];
  int next = 0;
  open("  T1.VAL (* c *) := 5;");
  // A '.' inside a word belongs to it, but it cannot begin one, as the next case shows.
  EXPECT_EQ(6, read_plain_word(buf, 32, &next));
  EXPECT_EQ(std::string("T1.VAL"), buf);
  EXPECT_EQ(':', next);
  EXPECT_EQ(':', read_char());  // not consumed

  open(".x");
  EXPECT_EQ(0, read_plain_word(buf, 32, &next));
  EXPECT_EQ('.', next);

  open("abcdef;");
  // The first five characters are kept and the rest of the word is skipped, so the next character
  // is the ';' and not 'f'.
  EXPECT_EQ(kE998, read_plain_word(buf, 5, &next));
  EXPECT_EQ(std::string("abcde"), buf);
  EXPECT_EQ(';', next);

  open("USELIB timer(x");
  // This reader consumes the delimiter as well, unlike read_plain_word above.
  EXPECT_EQ(6, read_plain_word_delimited(buf, 32, &next));
  EXPECT_EQ(5, read_plain_word_delimited(buf, 32, &next));
  EXPECT_EQ('(', next);
  EXPECT_EQ('x', read_char());  // the '(' was consumed

  open(". . x");  // an empty word before '.' still advances
  EXPECT_EQ(0, read_plain_word_delimited(buf, 32, &next));
  EXPECT_EQ(0, read_plain_word_delimited(buf, 32, &next));
  EXPECT_EQ(1, read_plain_word_delimited(buf, 32, &next));
}

TEST_F(ReaderTest, LineItemKeepsBlanksAndCommas) {
  char buf[33];
  int next = 0;
  open(" 1, 2 ,3  : x");
  // Blanks around the item are dropped and those inside are kept and counted, which gives 7.
  EXPECT_EQ(7, read_line_item(buf, 32, &next));
  EXPECT_EQ(std::string("1, 2 ,3"), buf);
  EXPECT_EQ(':', next);
}

TEST_F(ReaderTest, QualifiedNameReplacedByItsAlias) {
  ASSERT_EQ(1, add_qualified_alias("T1.VAL", "T1_000"));
  char word[33] = "T1.VAL";
  // The name is replaced in its own buffer, which is why the buffer size is passed. The answer 0
  // below means that no alias was found.
  EXPECT_EQ(1, replace_qualified_name(word, sizeof word));
  EXPECT_EQ(std::string("T1_000"), word);
  char other[33] = "T2.VAL";
  EXPECT_EQ(0, replace_qualified_name(other, sizeof other));
}

TEST_F(ReaderTest, NameText) {
  // Both buffers have one place beyond the limits 40 and 20 passed below.
  char text[41];
  char first[21];
  open(" KQ3 Anlage.1\";");
  // One call gives the whole text and also its first word; the closing quote is left for the
  // caller.
  EXPECT_EQ(1, read_name_text(text, 40, first, 20));
  EXPECT_EQ(std::string("KQ3 Anlage.1"), text);
  EXPECT_EQ(std::string("KQ3"), first);
  EXPECT_EQ('"', read_char());

  open("Hall 2\nnext");  // the line end is consumed
  EXPECT_EQ(1, read_name_text(text, 40, first, 20));
  EXPECT_EQ(2, line());

  open("ab$c\"");
  EXPECT_EQ(0, read_name_text(text, 40, first, 20));
  EXPECT_NE(std::string::npos, listing().find("E014  Identifier '$' not correct"));

  open(std::string(2000, 'n') + "\";");
  EXPECT_EQ(0, read_name_text(text, 40, first, 20));
  EXPECT_EQ('"', read_char());  // the rest was skipped
  EXPECT_NE(std::string::npos, listing().find("E013"));
}
