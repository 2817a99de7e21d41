// The symbol table: look-ups as the table defines them, duplicates, capacity, type slots,
// unique member names and the qualified-name alias list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "driver/startup.h"

namespace lumo {
namespace {

// Checks the symbol table through the functions the compiler itself uses. SetUp resets the
// modules, removes the reserved-name hook and enters the keyword records, so the first name a test
// adds lands at kFirstUserIndex. Functions such as add_symbol and find_symbol work on the current
// table, which is global state; a test that switches it has to switch back. Results follow one
// pattern: add_symbol answers 1 or a negative message code, while find_symbol answers an index,
// with 0 for not found.
class SymbolTableTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    set_reserved_check(nullptr);
    enter_keywords();
  }
  void TearDown() override { symbols_reset(); }

  // Zeroes the arguments not named here, so the pin, the initial value and the system flag are off
  // unless a test fills AddSymbolArgs itself.
  static int add(const char* name, int cls = kClsIntern, int type = kTypeBit, int width = 1) {
    AddSymbolArgs a{};
    a.name = name;
    a.cls = cls;
    a.type_word = static_cast<uint32_t>(type);
    a.width = width;
    a.decl_line = 7;
    return add_symbol(a);
  }
};

TEST_F(SymbolTableTest, KeywordRecordsAndFirstUserIndex) {
  // Keywords occupy the records below kFirstUserIndex, and their class is kKeywordClassBase plus
  // their own index.
  EXPECT_EQ(symtab_current()->count, kFirstUserIndex);
  EXPECT_STREQ(sym(kKwEndProgram).name, "END_PROGRAM");
  EXPECT_EQ(sym(kKwEndProgram).cls, kKeywordClassBase + kKwEndProgram);
  EXPECT_EQ(sym(kKwNoSevereWarn).cls, 44);
  EXPECT_EQ(sym(kKwMbAdr).marker, 1);
  EXPECT_STREQ(sym(kKwMbAdr).name, "MB_ADR");
}

TEST_F(SymbolTableTest, FindIsCaseInsensitiveAndNeverRecordZero) {
  ASSERT_EQ(add("Motor"), 1);
  EXPECT_EQ(find_symbol("MOTOR"), kFirstUserIndex);
  EXPECT_EQ(find_symbol("motor"), kFirstUserIndex);
  EXPECT_EQ(find_symbol("PROGRAM"), 0);  // record 0 is never found
  EXPECT_EQ(find_symbol("program"), 0);
  EXPECT_EQ(find_symbol("END_PROGRAM"), kKwEndProgram);
  EXPECT_EQ(find_symbol("absent"), 0);
  EXPECT_EQ(find_symbol(""), 0);
}

TEST_F(SymbolTableTest, DuplicatesRegardlessOfCase) {
  ASSERT_EQ(add("Motor"), 1);
  EXPECT_EQ(add("MOTOR"), -1002);
  EXPECT_EQ(add("end_if"), -1002);   // a keyword in any case is a duplicate, not E001
  EXPECT_EQ(add("program"), -1002);  // the scan includes record 0
  // Three of the four calls were refused, and a refused name leaves no record behind.
  EXPECT_EQ(symtab_current()->count, kFirstUserIndex + 1);
}

TEST_F(SymbolTableTest, TypeDeclaredTwiceIsAcceptedSilently) {
  ASSERT_EQ(add("MyType", kClsType, 0, 0), 1);
  EXPECT_EQ(add("MYTYPE", kClsType, 0, 0), 1);
  EXPECT_EQ(symtab_current()->count, kFirstUserIndex + 1);
  // Slot and record point at each other: the record holds slot 0, and slot 0 holds the record's
  // index. The repeated declaration must not take a second slot.
  EXPECT_EQ(type_slot(sym(kFirstUserIndex)), 0);
  EXPECT_EQ(g_sym.type_slots[0], kFirstUserIndex);
  // The silent repeat holds for types only; the same name as a variable is a duplicate.
  EXPECT_EQ(add("MyType", kClsIntern), -1002);
}

TEST_F(SymbolTableTest, ReservedNamesGiveE001ThroughTheHook) {
  // The hook gets the system flag from the arguments, so one name can be refused in user code and
  // accepted in a system declaration.
  set_reserved_check([](const char* name, bool system) {
    return !system && strcasecmp(name, "entity") == 0;
  });
  EXPECT_EQ(add("Entity"), -1001);
  ASSERT_NE(g_msg.args.current, nullptr);
  EXPECT_STREQ(g_msg.args.current, "Entity");
  AddSymbolArgs a{};
  a.name = "entity";
  a.cls = kClsIntern;
  a.type_word = kTypeBit;
  a.system_declaration = true;
  // This can succeed only because the refused "Entity" was not stored; otherwise it would be a
  // duplicate.
  EXPECT_EQ(add_symbol(a), 1);
}

TEST_F(SymbolTableTest, CapacityStopsAtTheLastUsableRecord) {
  char name[32];
  int i = 0;
  while (symtab_current()->count < kSymbolsInUseMax) {
    std::snprintf(name, sizeof name, "v%d", i++);
    ASSERT_EQ(add(name), 1);
  }
  EXPECT_EQ(add("one_more"), -1803);
  EXPECT_EQ(symtab_current()->count, kSymbolsInUseMax);
  EXPECT_EQ(sym(kSymbolsInUseMax).name[0], '\0');  // the record after the last ends every scan
  // v0 went to kFirstUserIndex, so v2000 sits 2000 records later; this also shows that look-ups
  // work in a full table.
  EXPECT_EQ(find_symbol("v2000"), kFirstUserIndex + 2000);
}

TEST_F(SymbolTableTest, ClassRulesOfAddSymbol) {
  ASSERT_EQ(add("arr", kClsIntern, kTypeBitArray, 16384), 1);
  // 16384 is 0x4000, whose low byte is 0, so a width cut to one byte would show up here as 0.
  EXPECT_EQ(sym(find_symbol("arr")).width, 16384);  // full width, not its low byte
  ASSERT_EQ(add("b", kClsIntern, kTypeByte, 8), 1);
  EXPECT_EQ(sym(find_symbol("b")).width, 8);
  ASSERT_EQ(add("grp", kClsAlias, kTypeBitAlias, 4), 1);
  EXPECT_EQ(sym(find_symbol("grp")).type_word, kBitAliasTypeWord);
  EXPECT_EQ(sym(find_symbol("grp")).alias_link, kBitAliasLink);
  AddSymbolArgs adc{};
  adc.name = "an1";
  adc.cls = kClsInput;
  adc.type_word = kTypeAdcValue;
  adc.pin = 3;
  ASSERT_EQ(add_symbol(adc), 1);
  const Symbol& s = sym(find_symbol("an1"));
  // add_symbol rewrites an input of the ADC value type: it gets its own class, becomes a 16-bit
  // INT, and its pin is moved up by 256, from 3 to 259.
  EXPECT_EQ(s.cls, kClsAdc);
  EXPECT_EQ(type_code(s), kTypeInt);
  EXPECT_EQ(s.width, 16);
  EXPECT_EQ(s.pin, 3 + 256);
  ASSERT_EQ(add("t1", kClsTimer, kTypeInt, 16), 1);
  EXPECT_EQ(sym(find_symbol("t1")).flags & kFlagClock, kFlagClock);
  EXPECT_EQ(sym(find_symbol("t1")).value_slot, -1);
  EXPECT_EQ(sym(find_symbol("t1")).polarity, -1);
}

TEST_F(SymbolTableTest, InitialValueKeptOnlyForValueClasses) {
  AddSymbolArgs a{};
  a.type_word = kTypeInt;
  a.width = 16;
  a.initial_value = 42;
  a.name = "out1";
  a.cls = kClsOutput;
  ASSERT_EQ(add_symbol(a), 1);
  // The same argument block is reused, so 42 is passed again; the input drops it because of its
  // class.
  a.name = "in1";
  a.cls = kClsInput;
  ASSERT_EQ(add_symbol(a), 1);
  EXPECT_EQ(sym(find_symbol("out1")).initial_value, 42);
  EXPECT_EQ(sym(find_symbol("in1")).initial_value, 0);
}

TEST_F(SymbolTableTest, UniqueMemberNamesSkipTakenNames) {
  ASSERT_EQ(add("T1", kClsTimer, kTypeInt, 16), 1);
  ASSERT_EQ(add("T1_000"), 1);
  char out[kIdentifierMax + 1];
  // T1_000 is taken by an ordinary variable, so the counter moves on to T1_001. The call also
  // enters the pair T1.VAL and T1_001 in the alias list, which the next look-up reads.
  ASSERT_EQ(make_unique_member_name(find_symbol("T1"), ".VAL", out), 1);
  EXPECT_STREQ(out, "T1_001");
  char alias[kAliasNameSize];
  ASSERT_EQ(alias_of("T1.VAL", alias), 1);
  EXPECT_STREQ(alias, "T1_001");
  EXPECT_EQ(alias_of("T1.val", alias), 0);  // exact comparison
  EXPECT_EQ(make_unique_member_name(find_symbol("T1_000"), ".VAL", out), 0);  // not a timer
}

TEST_F(SymbolTableTest, UniqueMemberBaseIsCutToTwelveCharacters) {
  ASSERT_EQ(add("LongTimerName16", kClsTimer, kTypeInt, 16), 1);
  char out[kIdentifierMax + 1];
  ASSERT_EQ(make_unique_member_name(find_symbol("LongTimerName16"), ".VAL", out), 1);
  // Twelve characters of the name plus the four of _000 make 16.
  EXPECT_STREQ(out, "LongTimerNam_000");
}

TEST_F(SymbolTableTest, QualifiedNameReplacesTheMessageArgument) {
  ASSERT_EQ(add_qualified_alias("T1.VAL", "T1_000"), 1);
  msg_arg("T1_000");
  // Messages then show the qualified name instead of the generated one.
  qualify_current_message_argument();
  EXPECT_STREQ(g_msg.args.current, "T1.VAL");
}

TEST_F(SymbolTableTest, FindInRangeHandsBackTheLastIndex) {
  ASSERT_EQ(add("a"), 1);
  ASSERT_EQ(add("b"), 1);
  int last = -1;
  // On entry, last is the upper bound of the search, with -1 for the end of the table; on return
  // it holds the last index. Bounded to the first record below, the search no longer reaches "b".
  EXPECT_EQ(find_symbol_in_range("B", kFirstUserIndex, &last), kFirstUserIndex + 1);
  EXPECT_EQ(last, kFirstUserIndex + 1);
  last = kFirstUserIndex;
  // Not found is -1 here, unlike in find_symbol, because index 0 is a valid hit for a range
  // search.
  EXPECT_EQ(find_symbol_in_range("b", kFirstUserIndex, &last), -1);
}

TEST_F(SymbolTableTest, RenameKeepsLookUpsInStep) {
  ASSERT_EQ(add("old"), 1);
  rename_symbol(kFirstUserIndex, "fresh");
  EXPECT_EQ(find_symbol("old"), 0);
  EXPECT_EQ(find_symbol("FRESH"), kFirstUserIndex);
}

TEST_F(SymbolTableTest, UnitTablesStartAtIndexZero) {
  static Symbol records[kUnitSymbolCapacity];
  SymbolTable unit{};
  // A unit table holds no keywords, so user names begin at 0. That is why find_symbol cannot
  // report the first one and the range search has to be used.
  ASSERT_TRUE(symtab_init(&unit, records, kUnitSymbolCapacity, 0));
  symtab_make_current(&unit);
  ASSERT_EQ(add("x"), 1);
  EXPECT_EQ(unit.count, 1);
  EXPECT_EQ(find_symbol("x"), 0);  // index 0 is never found, as in every table
  int last = -1;
  EXPECT_EQ(find_symbol_in_range("x", 0, &last), 0);
  symbols_release(&unit);
  symtab_free_index(&unit);
  // The unit table is a local variable, so the program table must be current again before the test
  // ends and TearDown resets the symbols.
  symtab_make_current(&g_sym.program);
  EXPECT_EQ(find_symbol("x"), 0);
}

TEST_F(SymbolTableTest, AssignmentArraysAreZeroed) {
  ASSERT_EQ(add("a"), 1);
  ASSERT_EQ(add("b"), 1);
  ASSERT_EQ(allocate_assignment_arrays(kFirstUserIndex, kFirstUserIndex + 1), 1);
  ASSERT_NE(sym(kFirstUserIndex).assign_array, nullptr);
  // The array is indexed by symbol index and is long enough for the index after the last symbol.
  EXPECT_EQ(sym(kFirstUserIndex + 1).assign_array[kFirstUserIndex + 2], 0u);
}

}  // namespace
}  // namespace lumo
