// Type clauses, the type lookup and the range check of initial values.
#include <string>

#include "reader_fixture.h"

using namespace lumo;

// Table-driven checks of read_type_clause, type_lookup and check_initial_value. Each text is
// opened in the fixture's reader, and the answer is compared with a packed word: the type code in
// the low byte, the width above it, so 0x402 is code 2 with 4 bits. Negative answers are refusals;
// for those in the clause table, the listing must also hold one matching message. The user type
// test first adds symbols, because its type words carry a symbol index where built-in types carry
// the width.
struct ClauseCase {
  const char* text;  // what follows the variable name
  int cls;
  // A positive answer is the packed type word; a negative one is the refusal.
  int answer;
  int64_t initial;  // checked when the answer is a type word and an initial value is given
  // Looked for as part of the listing, and only for rows whose answer is not positive.
  const char* message;
};

TEST_F(ReaderTest, TypeClauses) {
  const std::string digits300(300, '7');
  // Kept in a named string because the table stores only its c_str() pointer. With 300 digits the
  // constant reader itself refuses it, so E142 appears instead of the range message E172.
  const std::string over300 = ": DINT := " + digits300 + ";";
  // BIT_ARRAY(4) takes 15, which is 2^4 - 1, and refuses 16. BIT_ARRAY(1) gives 257, the same word
  // as BIT. Two numbers test for wrapping: 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64
  // + 1, so either would pass as 1 if its high bits were lost.
  const ClauseCase cases[] = {
      {";", kClsIntern, 257, 0, ""},
      {" : INT;", kClsIntern, 0x1004, 0, ""},
      {" : BOOL;", kClsOutput, 257, 0, ""},
      {" : BIT;", kClsInput, 257, 0, ""},
      {": BIT_ARRAY;", kClsIntern, (16384 << 8) | 2, 0, ""},
      {": BIT_ARRAY(1);", kClsIntern, 257, 0, ""},
      {": BIT_ARRAY ( 4 ) := 15;", kClsIntern, 0x402, 15, ""},
      {": BIT_ARRAY(4) := 16;", kClsIntern, -1302, 0, "Line 1: E172"},
      {": BIT_ARRAY(100) := 5;", kClsIntern, (100 << 8) | 2, 5, ""},
      {": BIT_ARRAY(64) := 1;", kClsIntern, (64 << 8) | 2, 1, ""},
      {": INT := 40000;", kClsIntern, -1302, 0, "E172  The given initialisation value"},
      {": INT := 16#7FFF;", kClsIntern, 0x1004, 32767, ""},
      {": USINT := 256;", kClsIntern, -1302, 0, "E172"},
      {": INT := 18446744073709551617;", kClsIntern, -1302, 0, "E172"},
      {over300.c_str(), kClsIntern, -1142, 0, "E142  Constant not correct"},
      {": INT := 1x;", kClsIntern, -1302, 0, "E172"},
      {": BOOL(2);", kClsIntern, -67, 0, "E119  Size of variable is not modifiable"},
      {": BIT_ARRAY(0);", kClsIntern, -66, 0, "E118  Data type and size do not match"},
      {": BIT_ARRAY(20000);", kClsIntern, -66, 0, "E118"},
      {": BIT_ARRAY(4294967297);", kClsIntern, -66, 0, "E118"},
      {": BIT_ARRAY(4;", kClsIntern, -2300, 0, "E120  Syntaxerror: ')' is missing"},
      {": FOO;", kClsIntern, -1115, 0, "E117  'FOO': Unknown data type"},
      {": int;", kClsIntern, -1115, 0, "E117  'int'"},  // built-in names with case
      {": SFINT;", kClsInput, -1233, 0, "E233  Data type SFINT and variable kind"},
      {": INT;", kClsTimer, -1233, 0, "E233  Data type INT"},
      {": INT x;", kClsIntern, -1000, 0, "E000  Syntax error"},
      {":= 1;", kClsIntern, 257, 1, ""},
      {": BIT := 1;", kClsInput, -1301, 0, "E171  For this variable class"},
      {": INT := 5 6;", kClsIntern, -1000, 0, "E000"},
  };
  for (const ClauseCase& c : cases) {
    // Starts each row with an empty listing and error count; otherwise the message of an earlier
    // row could satisfy this one.
    SetUp();
    open(c.text);
    TypeClause clause{};
    int answer = read_type_clause(c.cls, &clause);
    EXPECT_EQ(c.answer, answer) << c.text;
    if (answer > 0) {
      EXPECT_EQ(answer, clause.type_word) << c.text;
      EXPECT_EQ(c.initial, clause.initial) << c.text;
      EXPECT_EQ(1, check_statement_end()) << c.text;  // the ';' was left for the caller
      EXPECT_EQ(0, errors()) << c.text << listing();
    } else {
      EXPECT_NE(std::string::npos, listing().find(c.message)) << c.text << listing();
      // Exactly one error, so a refused clause must not cause follow-on messages.
      EXPECT_EQ(1, errors()) << c.text << listing();
    }
  }
}

TEST_F(ReaderTest, TypeClauseWithoutColonSkipsToTheStatementEnd) {
  open(" AT In_1; x");
  TypeClause clause{};
  // With no colon the answer is the default word 257, and the text up to the ';' is skipped but
  // the ';' is not.
  EXPECT_EQ(257, read_type_clause(kClsInput, &clause));
  EXPECT_EQ(';', read_char());
}

TEST_F(ReaderTest, UserTypesThroughTheTypeSlotTable) {
  enter_keywords();
  AddSymbolArgs fb{};
  fb.name = "Motor_FB";
  fb.cls = kClsFunctionBlock;
  fb.type_word = kTypeBit;
  fb.width = 1;
  ASSERT_EQ(1, add_symbol(fb));
  // The symbol just added is the last one, so its index is count - 1.
  const int fb_index = symtab_current()->count - 1;
  // Only the name and class differ from the first symbol, so the different type codes below come
  // from the class alone.
  AddSymbolArgs type = fb;
  type.name = "Point";
  type.cls = kClsType;
  ASSERT_EQ(1, add_symbol(type));
  const int type_index = symtab_current()->count - 1;

  EXPECT_EQ((fb_index << 8) | kTypeFbInstance, type_lookup("Motor_FB", nullptr, kClsIntern));
  EXPECT_EQ((type_index << 8) | kTypeUserType, type_lookup("Point", nullptr, kClsIntern));
  EXPECT_EQ(-67, type_lookup("Point", "2", kClsIntern));
  // A longer name that merely begins with "Point" must not match it.
  EXPECT_EQ(-1115, type_lookup("Pointer", nullptr, kClsIntern));

  open(": Motor_FB := 1;");  // user types take no initial value
  TypeClause clause{};
  EXPECT_EQ(-1999, read_type_clause(kClsIntern, &clause));
}

TEST_F(ReaderTest, TypeLookupWithoutClassCheckAndRanges) {
  // SFINT is refused for an input, as the next line shows; kNoClassCheck leaves that test out.
  EXPECT_EQ((24 << 8) | kTypeSfint, type_lookup("SFINT", nullptr, kNoClassCheck));
  EXPECT_EQ(-1233, type_lookup("SFINT", nullptr, kClsInput));
  EXPECT_EQ(257, type_lookup("BIT", nullptr, kClsMessage));

  struct RangeCase {
    int type_word;
    int64_t value;
    int answer;
  };
  // The answer is the bare type code without the width. Width 62 is checked on both sides of its
  // limit, while 16384 bits accept even INT64_MAX. The DINT limit is widened to int64_t before 1
  // is added, since the sum would overflow an int.
  const RangeCase ranges[] = {
      {0x1004, -32768, kTypeInt},
      {0x1004, 32768, -1302},
      {0x805, -129, -1302},
      {0x807, 255, kTypeUsint},
      {0x402, 15, kTypeBitArray},
      {0x402, -1, -1302},
      {(16384 << 8) | 2, INT64_MAX, kTypeBitArray},
      {(62 << 8) | 2, (int64_t{1} << 62) - 1, kTypeBitArray},
      {(62 << 8) | 2, int64_t{1} << 62, -1302},
      {0x2000 | kTypeDint, INT32_MIN, kTypeDint},
      {0x2000 | kTypeDint, int64_t{INT32_MAX} + 1, -1302},
      {(1 << 8) | kTypeFbInstance, 0, -1999},
      {0, 0, -1999},
  };
  for (const RangeCase& r : ranges) {
    EXPECT_EQ(r.answer, check_initial_value(r.type_word, r.value)) << r.type_word << " " << r.value;
  }
}
