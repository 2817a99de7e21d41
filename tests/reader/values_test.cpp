// Constants, timer and counter values, the operator table.
#include <string>

#include "reader/operators.h"
#include "reader_fixture.h"

using namespace lumo;

// Runs the constant readers, the timer and counter reader and the operator lookups directly on
// strings. The readers return how the text ended and fill a result struct, and the tests compare
// both. Some refusals write a message and others leave that to the caller, so the tables also pin
// what may appear in the listing. SetUp runs between rows wherever message counts matter.
struct ConstantCase {
  std::string text;
  int end;
  int64_t value;
  // Characters used by the constant, including sign, prefix and underscores; the caller continues
  // from there.
  int length;
  int warnings;
};

TEST_F(ReaderTest, Constants) {
  // A prefix without digits falls back to the plain number: "2#" gives 2 with length 1 and leaves
  // the '#'. "2#102" stops at the first digit that is not binary, so "2#10" gives 2 with length 4.
  // INT64_MIN is accepted although its positive counterpart is one too large. A number out of
  // range gives value 0 but still its full length.
  const ConstantCase cases[] = {
      {"16#FF", kConstComplete, 255, 5, 0},
      {"16#ff", kConstComplete, 255, 5, 0},
      {"2#1010", kConstComplete, 10, 6, 0},
      {"-5", kConstComplete, -5, 2, 0},
      {"+5", kConstComplete, 5, 2, 0},
      {"HIGH", kConstComplete, 1, 4, 0},
      {"TRUE", kConstComplete, 1, 4, 0},
      {"LOW", kConstComplete, 0, 3, 0},
      {"FALSE,1", kConstList, 0, 5, 0},
      {"1_000", kConstComplete, 1000, 5, 0},
      {"1__0", kConstComplete, 10, 4, 1},  // W061, still read
      {"12abc", kConstTrailing, 12, 2, 0},
      {"3,4", kConstList, 3, 1, 0},
      {"2#", kConstTrailing, 2, 1, 0},
      {"2#102", kConstTrailing, 2, 4, 0},
      {"abc", kConstNone, 0, 0, 0},
      {"true", kConstNone, 0, 0, 0},
      {"TRUEX", kConstNone, 0, 0, 0},
      {"-", kConstInvalid, 0, 1, 0},
      {"9223372036854775807", kConstComplete, INT64_MAX, 19, 0},
      {"-9223372036854775808", kConstComplete, INT64_MIN, 20, 0},
      {"9223372036854775808", kConstInvalid, 0, 19, 0},
      {"18446744073709551617", kConstInvalid, 0, 20, 0},  // no wrap to 1
      {"16#FFFFFFFFFFFFFFFF", kConstInvalid, 0, 19, 0},
      {std::string(254, '0') + "1", kConstComplete, 1, 255, 0},
  };
  for (const ConstantCase& c : cases) {
    // Resets the warning count, which would otherwise carry W061 into the rows after "1__0".
    SetUp();
    Constant k{};
    EXPECT_EQ(c.end, read_constant(c.text.c_str(), &k)) << c.text;
    EXPECT_EQ(c.value, k.value) << c.text;
    EXPECT_EQ(c.length, k.length) << c.text;
    EXPECT_EQ(c.warnings, warnings()) << c.text;
    // False means that no message was written, so even for an out-of-range number the caller still
    // has to report it.
    EXPECT_FALSE(k.reported) << c.text;
    EXPECT_EQ(0, errors()) << c.text;
    if (c.warnings > 0) {
      EXPECT_NE(std::string::npos, listing().find("W061")) << c.text;
    }
  }
}

TEST_F(ReaderTest, ConstantOfMoreThan255DigitsIsRefusedWithE142) {
  Constant k{};
  // The text is 256 characters long and its value only 1: the limit counts digits, leading zeros
  // included, and not the size of the number.
  const std::string text = std::string(255, '0') + "1";
  EXPECT_EQ(kConstInvalid, read_constant(text.c_str(), &k));
  // Here the reader has written the message itself, and the flag keeps a caller from reporting a
  // second one.
  EXPECT_TRUE(k.reported);
  EXPECT_NE(std::string::npos, listing().find("E142  Constant not correct"));
}

TEST_F(ReaderTest, ConstantsAsBinaryDigits) {
  struct BitsCase {
    std::string text;
    int end;
    std::string digits;
  };
  std::string two_to_70 = "1180591620717411303424";  // 2^70
  // With a base prefix the leading zeros count, four binary digits for each hex digit, so 16#0F
  // gives 00001111. A decimal number loses them, and 000 gives a single 0. Values beyond 64 bits
  // are allowed, but a minus sign is refused.
  const BitsCase cases[] = {
      {"2#0011", kConstComplete, "0011"},
      {"16#A", kConstComplete, "1010"},
      {"16#0F", kConstComplete, "00001111"},
      {"10", kConstComplete, "1010"},
      {"0", kConstComplete, "0"},
      {"000", kConstComplete, "0"},
      {"TRUE", kConstComplete, "1"},
      {"LOW;", kConstTrailing, "0"},
      {two_to_70, kConstComplete, "1" + std::string(70, '0')},
      {std::string(255, '9'), kConstComplete, ""},  // checked by length below
      {"-1", kConstInvalid, ""},
      {"x", kConstNone, ""},
  };
  for (const BitsCase& c : cases) {
    ConstantBits bits{};
    EXPECT_EQ(c.end, read_constant_bits(c.text.c_str(), &bits)) << c.text;
    // Picks out the row of 255 nines, whose digits the table does not spell out.
    if (c.text.size() == 255) {
      EXPECT_EQ(848, bits.count);  // 10^255 - 1 needs 848 binary digits
      // The highest digit must be 1, so the count of 848 holds no leading zero.
      EXPECT_EQ('1', bits.digits[0]);
    } else {
      EXPECT_EQ(c.digits, bits.digits) << c.text;
      EXPECT_EQ(static_cast<int>(c.digits.size()), bits.count) << c.text;
    }
  }
}

struct TimerCase {
  std::string text;
  // Decides the unit of the result: kValueTime keeps the written unit, kValueMicros converts to
  // microseconds, and kValueCounter accepts no unit.
  int kind;
  int status;
  int64_t value;
  int unit;
  // Empty means that the listing must hold no error at all, even if the status is a failure.
  const char* message;
};

TEST_F(ReaderTest, TimerAndCounterValues) {
  // The limit is 1073741823 (2^30 - 1), measured in microseconds even when the written unit is
  // kept. 17 min is 1020000000 and fits; 18 min is 1080000000 and does not. That is why "1074 s"
  // fails for kValueTime too, although 1074 itself is small. Counters have the same limit on the
  // plain number. Text after a valid unit keeps the value and gives kValueTrailing. An unknown or
  // absent time unit fails without a message.
  const TimerCase cases[] = {
      {"5 ms", kValueTime, kValueOk, 5, kUnitMillis, ""},
      {"5 ms", kValueMicros, kValueOk, 5000, kUnitMicros, ""},
      {"  7\tus", kValueTime, kValueOk, 7, kUnitMicros, ""},
      {"2 min", kValueMicros, kValueOk, 120000000, kUnitMicros, ""},
      {"17 min", kValueMicros, kValueOk, 1020000000, kUnitMicros, ""},
      {"18 min", kValueMicros, kValueFailed, 0, kUnitNone, "E621  Timer/Counter value too large"},
      {"1073 s", kValueMicros, kValueOk, 1073000000, kUnitMicros, ""},
      {"1074 s", kValueMicros, kValueFailed, 0, kUnitNone, "E621"},
      {"1074 s", kValueTime, kValueFailed, 0, kUnitNone, "E621"},
      {"1073741823 us", kValueTime, kValueOk, 1073741823, kUnitMicros, ""},
      {"1073741824 us", kValueTime, kValueFailed, 0, kUnitNone, "E621"},
      {"12345678901 s", kValueTime, kValueFailed, 0, kUnitNone, "E621"},
      {"ms", kValueTime, kValueFailed, 0, kUnitNone, "E630  Value for timer/counter missing"},
      {"", kValueCounter, kValueFailed, 0, kUnitNone, "E630"},
      {"5 h", kValueTime, kValueFailed, 0, kUnitNone, ""},
      {"5", kValueTime, kValueFailed, 0, kUnitNone, ""},
      {"5 " + std::string(1000, 's'), kValueTime, kValueFailed, 0, kUnitNone, ""},
      {"5 ms x", kValueTime, kValueTrailing, 5, kUnitMillis, ""},
      {"5 ms \n", kValueTime, kValueOk, 5, kUnitMillis, ""},
      {"100", kValueCounter, kValueOk, 100, kUnitMicros, ""},
      {"100 x", kValueCounter, kValueFailed, 0, kUnitNone, "E638  A time unit is not allowed"},
      {"5 ms", kValueCounter, kValueFailed, 0, kUnitNone, "E638"},
      {"1073741823", kValueCounter, kValueOk, 1073741823, kUnitMicros, ""},
      {"1073741824", kValueCounter, kValueFailed, 0, kUnitNone, "E621"},
      {"2147483647", kValueCounter, kValueFailed, 0, kUnitNone, "E621"},
      {"9999999999", kValueCounter, kValueFailed, 0, kUnitNone, "E621"},
      {"T#500ms", kValueMicros, kValueOk, 500000, kUnitMicros, ""},
      {"TIME#2 s", kValueTime, kValueOk, 2, kUnitSeconds, ""},
      {"  T#1074 s", kValueMicros, kValueFailed, 0, kUnitNone, "E621"},
      {"T#ms", kValueTime, kValueFailed, 0, kUnitNone, "E630"},
      {"T#5", kValueCounter, kValueOk, 5, kUnitMicros, ""},
      {"t#5 ms", kValueTime, kValueFailed, 0, kUnitNone, "E630"},
  };
  for (const TimerCase& c : cases) {
    // Each row needs its own listing, because several rows look for the same E621.
    SetUp();
    TimerValue v{};
    EXPECT_EQ(c.status, read_timer_value(c.text.c_str(), c.kind, &v)) << c.text;
    EXPECT_EQ(c.value, v.value) << c.text;
    EXPECT_EQ(c.unit, v.unit) << c.text;
    if (*c.message != '\0') {
      EXPECT_NE(std::string::npos, listing().find(c.message)) << c.text << listing();
    } else {
      EXPECT_EQ(0, errors()) << c.text << listing();
    }
  }
}

TEST_F(ReaderTest, OperatorTable) {
  int spelled = 0;
  for (const OperatorRow& row : kOperatorTable) {
    // Only rows with a first spelling count, so adding a spelled operator to the table means
    // changing the 19 below.
    if (row.spellings[0] != nullptr) ++spelled;
  }
  EXPECT_EQ(19, spelled);
  // The same text can be an operator in one kind of statement and none in another, so the kind is
  // part of the lookup.
  EXPECT_EQ(kOpLessEqual, find_operator("<=", kKindCondition)->code);
  EXPECT_EQ(nullptr, find_operator("<", kKindAssignment));  // not an operator there
  EXPECT_EQ(kOpDiv, find_operator("DIV", kKindAssignment)->code);
  // The lower-case spelling is found as well.
  EXPECT_EQ(kOpMod, find_operator("mod", 0)->code);
  EXPECT_EQ(kOpAssign, find_operator(":=", kKindParameters)->code);
  EXPECT_EQ(nullptr, find_operator(":=", kKindAssignment));
  // The sign has a lookup of its own, since the text "-" alone does not tell a sign from a
  // subtraction.
  EXPECT_EQ(kOpUnaryMinus, find_unary_operator("-", kKindAssignment)->code);
  EXPECT_EQ(16, operator_by_code(kOpCallOpen)->precedence);
  EXPECT_TRUE(is_two_char_operator('<', '>'));
  EXPECT_FALSE(is_two_char_operator('=', '='));
  EXPECT_TRUE(is_operator_start('^'));
  // A letter is refused here, so operators written as words cannot be recognised by this test of
  // the first character.
  EXPECT_FALSE(is_operator_start('O'));
  EXPECT_FALSE(is_operator_start('$'));
}
