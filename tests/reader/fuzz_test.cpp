// Random bytes through every reader: each call ends, loops over words always advance, and no
// reader touches memory outside its buffers (the sanitizers watch).
#include <random>
#include <string>

#include "reader_fixture.h"

using namespace lumo;

namespace {

constexpr int kSeeds = 12;
constexpr int kTextLength = 1500;
// Upper limit for the calls on one text: 6000 for 1500 characters. Every round has to pass at
// least one character, so a loop over a whole text ends well before it.
constexpr int kCallsPerText = 4 * kTextLength;

// Random text biased towards the characters the readers care about.
std::string random_text(std::mt19937* rng, int length) {
  static const char kSyntax[] = "(*)/;:,.=<>+-_#\"[] \t\r\n019AFazTRUE";
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  // sizeof counts the closing NUL of the literal and the distribution includes its upper end, so
  // the last usable index is sizeof - 2.
  std::uniform_int_distribution<int> syntax(0, sizeof kSyntax - 2);
  std::string s;
  for (int i = 0; i < length; ++i) {
    // One character in four, on average, is any byte from 0 to 255, so the text can hold NULs and
    // bytes above 127.
    s += pick(*rng) == 0 ? static_cast<char>(byte(*rng)) : kSyntax[syntax(*rng)];
  }
  return s;
}

using StreamReader = int (*)();

// These wrappers give readers with different arguments one signature, so that a single table can
// drive them. Each buffer has one char more than the word limit, here 21 for 20, to hold the
// closing NUL.
int word_names() {
  char b[21];
  return read_word(b, sizeof b, 20, kWordNames | kWordCaseLabels);
}
int word_signed() {
  char b[17];
  return read_word(b, sizeof b, 16, kWordSigned);
}
int word_operators() {
  char b[33];
  return read_word(b, sizeof b, 32, kWordOperators);
}
int word_assignment() {
  char b[21];
  return read_word(b, sizeof b, 20, kWordAssignment | kWordCaseLabelsAlt);
}
int plain_delimited() {
  char b[33];
  return read_plain_word_delimited(b, 32);
}
int keyword() {
  return skip_to_keyword("END_VAR");
}

}  // namespace

TEST_F(ReaderTest, FuzzLoopsOverWordsAlwaysAdvance) {
  const StreamReader loops[] = {word_names,      word_signed,     word_operators,
                                word_assignment, plain_delimited, keyword};
  for (int seed = 0; seed < kSeeds; ++seed) {
    // The seed alone determines the text, so the seed number in a failure message is enough to
    // repeat the case.
    std::mt19937 rng(seed);
    const std::string text = random_text(&rng, kTextLength);
    for (StreamReader reader : loops) {
      SetUp();
      open(text);
      int calls = 0;
      for (; calls < kCallsPerText; ++calls) {
        const long before = source_tell().offset;
        // At the end of the text a reader has nothing left to pass, so the loop must leave before
        // the strict comparison below.
        if (before >= static_cast<long>(text.size())) break;
        int r = reader();
        if (r == kEof) break;
        ASSERT_GT(source_tell().offset, before) << "seed " << seed;
      }
      EXPECT_LT(calls, kCallsPerText) << "seed " << seed;
    }
  }
}

TEST_F(ReaderTest, FuzzEveryReaderEnds) {
  for (int seed = 100; seed < 100 + kSeeds; ++seed) {
    std::mt19937 rng(seed);
    const std::string text = random_text(&rng, kTextLength);
    SetUp();
    open(text);
    // Both ends are included and match the case labels 0 to 17. A new case needs a higher upper
    // end as well, or it is never drawn.
    std::uniform_int_distribution<int> which(0, 17);
    for (int calls = 0; calls < kCallsPerText; ++calls) {
      const SourcePos before = source_tell();
      char small[9];
      char big[300];
      char first[5];
      TypeClause clause{};
      switch (which(rng)) {
        case 0:
          skip_blanks();
          break;
        case 1:
          skip_blanks_and_separators();
          break;
        case 2:
          skip_white_space();
          break;
        case 3:
          skip_white_space_and_separators();
          break;
        case 4:
          skip_to_separator();
          break;
        case 5:
          skip_to_statement_end();
          break;
        case 6:
          skip_past_comma();
          break;
        case 7:
          skip_rest_of_line();
          break;
        case 8:
          read_to_statement_end(small, sizeof small, calls % 2 == 0);
          break;
        case 9:
          check_statement_end();
          break;
        case 10:
          // % binds tighter than |, so the mode runs through 0 to 3 with the case label flag
          // added: call 6 gives 2 | kWordCaseLabels.
          read_word(small, sizeof small, 8, calls % 4 | kWordCaseLabels);
          break;
        case 11:
          read_plain_word(small, 8);
          break;
        case 12:
          read_line_item(small, 8);
          break;
        case 13:
          read_name_text(small, 8, first, 4);
          break;
        case 14:
          read_case_label_list(small, sizeof small);
          break;
        case 15:
          read_type_clause(calls % 30, &clause);
          break;
        case 16:
          read_case_label_list(big, sizeof big);
          break;
        case 17:
          skip_block_comment();
          break;
      }
      // A reader may rightly stop where it stands, as skip_blanks does in front of a letter.
      // Reading one character then keeps the loop from drawing readers at the same place until the
      // cap.
      if (source_tell().offset == before.offset) read_char();  // force progress
      if (peek_char() == kEof) break;
    }
    EXPECT_GE(current_line(), 1);
  }
}

TEST_F(ReaderTest, FuzzTextReaders) {
  for (int seed = 200; seed < 200 + 10 * kSeeds; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(0, 400);
    const std::string text = random_text(&rng, length(rng));
    Constant k{};
    read_constant(text.c_str(), &k);
    // The text is passed as a C string, so a random NUL can end it early: the length may fall
    // below text.size() but must not exceed it.
    EXPECT_LE(k.length, static_cast<int>(text.size()));
    ConstantBits bits{};
    read_constant_bits(text.c_str(), &bits);
    EXPECT_LE(bits.count, kConstantBitsMax);
    TimerValue v{};
    for (int kind = 0; kind < 3; ++kind) read_timer_value(text.c_str(), kind, &v);
    // Digit runs of every length through the constant readers.
    const std::string digits(static_cast<size_t>(length(rng)), static_cast<char>('0' + seed % 10));
    // The run repeats one digit, '3' for seed 203, and may be empty, which leaves the bare prefix
    // here.
    read_constant(("16#" + digits).c_str(), &k);
    read_constant_bits(digits.c_str(), &bits);
    read_timer_value(digits.c_str(), seed % 3, &v);
  }
}
