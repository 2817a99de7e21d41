// Library files: the slots and their warnings, the safe form of library names, importing
// FUNCTION and FUNCTION_BLOCK entries, validity groups, configuration values, malformed entries.
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/message_codes.h"
#include "units_fixture.h"

namespace lumo {
namespace {

// The answers of open_library for a refused library. The last three digits are the number in the
// message text: -32404 belongs to W404.
constexpr int kW401 = -32401, kW402 = -32402, kW403 = -32403, kW404 = -32404;

// The shared example library. ADD2 is valid for every model, while ONLY7 and CNT name the group
// KQ7. That shows the different treatment of a group that does not fit: the function is refused,
// the block is entered and marked as not valid. The bad value in MODE2 and the bad default in
// BADDEF are dropped without making CNT malformed.
const char* const kMyLib =
    "@V: 1.2 test\n"
    "@1: FUNCTION ADD2;\n"
    "@1.1: KQ_ALL\n"
    "@2.0: INT\n"
    "@2.1: INT\n"
    "@2.2: SINT\n"
    "@3de: Addiert.\n"
    "@3en: Adds.\n"
    "@4:\n"
    "function ADD2( X00, X01 ) return X00 + X01 end\n"
    "@1: FUNCTION ONLY7\n"
    "@1.1: KQ7\n"
    "@2.0: BIT\n"
    "@3: x\n"
    "@4:\n"
    "code\n"
    "@1: FUNCTION_BLOCK CNT\n"
    "@1.1: KQ7\n"
    "@1.2: %1%: COUNTER_X\n"
    "@2.0: UP BIT\n"
    "@2.1: STEP INT\n"
    "@3.1: Q BIT\n"
    "@4.1: PRESET UINT, 10, 1000 D:50\n"
    "@4.2: MODE2 USINT: 1 2 4 300\n"
    "@4.3: PLAIN INT\n"
    "@4.4: BADDEF INT, 0, 10 D:11\n"
    "@5de: d\n"
    "@5en: e\n"
    "@6:\n"
    "init\n"
    "@7:\n"
    "cycle\n"
    "@8:\n"
    "reset\n"
    "@9:\n";

// Reads up to n characters at a file offset, to check the positions a unit stores. A negative
// offset gives an empty text, so an unset position fails the comparison; an offset past the end of
// the file makes substr throw.
std::string text_at(const std::string& path, long pos, size_t n) {
  std::string all = lumo_test::read_file(path);
  return pos < 0 ? "" : all.substr(static_cast<size_t>(pos), n);
}

TEST_F(UnitsTest, OpenLibraryNamesAndSlots) {
  write("timer.lib", "@V: 1.2\n");
  EXPECT_EQ(0, open_library("timer"));
  // The slot keeps the name with its extension, added by open_library when the caller leaves it
  // out. The search takes that full name only, and both spellings below therefore meet the same
  // occupied slot.
  EXPECT_EQ(0, find_library_slot("timer.lib"));
  EXPECT_EQ(-1, find_library_slot("timer"));
  EXPECT_EQ(kW404, open_library("timer.lib"));
  EXPECT_EQ(kW404, open_library("timer"));
  EXPECT_STREQ(g_msg.args.current, "timer.lib");
  // No file of this name was written, yet the answer is W402 and not W403: the length is checked
  // before the file is looked for.
  EXPECT_EQ(kW402, open_library("abcdefghijkl"));  // 16 characters with ".lib"
  EXPECT_EQ(kW403, open_library("missing"));
  EXPECT_STREQ(g_msg.args.current, "missing.lib");
}

TEST_F(UnitsTest, TwentyFirstLibraryIsRefused) {
  for (int i = 0; i < kLibrarySlotCount; ++i) {
    std::string name = "l" + std::to_string(i);
    write(name + ".lib", "@V: 1.2\n");
    // Zero means success and is not the slot index, since every library in this loop gets it.
    ASSERT_EQ(0, open_library(name.c_str())) << name;
  }
  write("l20.lib", "@V: 1.2\n");
  // The file exists and its name is new, so the refusal can only come from the lack of a free
  // slot. The same call succeeds once all slots are closed.
  EXPECT_EQ(kW401, open_library("l20"));
  libraries_close_all();
  EXPECT_EQ(0, open_library("l20"));
}

TEST_F(UnitsTest, LibraryNamesOutsideTheFolderAreNeverOpened) {
  // The targets sub/x.lib and ../up.lib really exist, and d.lib exists as a folder. W403 for them
  // therefore shows that the name or the kind of file is refused, not that nothing was found.
  std::filesystem::create_directories(dir_ + "/sub");
  std::filesystem::create_directories(dir_ + "/d.lib");
  write("sub/x.lib", "@V: 1.2\n");
  write("../up.lib", "@V: 1.2\n");
  const char* names[] = {"sub/x", "sub/x.lib", "../up", "..", "a\\b", "c:x", "d.lib",
                         "x/../timer"};
  for (const char* n : names) {
    EXPECT_EQ(kW403, open_library(n)) << n;
  }
  // A refused name must not leave an open file behind in any slot.
  for (const LibrarySlot& s : g_lib.slots) EXPECT_EQ(s.file, nullptr);
}

TEST_F(UnitsTest, ImportFunctionEntry) {
  write("my.lib", kMyLib);
  ASSERT_EQ(0, open_library("my"));
  // The third argument is the source line that messages about this import will carry.
  ASSERT_EQ(1, import_entry("my.lib", "ADD2", 3));
  int index = find_symbol("ADD2");
  ASSERT_GT(index, 0);
  EXPECT_EQ(sym(index).cls, kClsLibFunction);
  EXPECT_EQ(type_code(sym(index)), kTypeInt);
  EXPECT_EQ(sym(index).width, 16);
  EXPECT_EQ(sym(index).unit_state, 2);
  UnitNode* u = find_function_unit("ADD2");
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->from_library);
  EXPECT_EQ(u->library_slot, 0);
  // The symbol and its unit hold the same position: the first character after the line of the @4
  // tag, where the code text begins.
  EXPECT_EQ(sym(index).library_pos, u->code_pos);
  EXPECT_EQ(text_at(dir_ + "/my.lib", u->code_pos, 14), "function ADD2(");
  ASSERT_EQ(u->table.count, 2);
  // A function entry gives only types for its parameters, so the names are made from the tag
  // number less one: @2.1 becomes X00 and @2.2 becomes X01. The tag @2.0 is the result and takes
  // no record.
  EXPECT_STREQ(u->records[0].name, "X00");
  EXPECT_EQ(u->records[0].cls, kClsFuncInput);
  EXPECT_EQ(type_code(u->records[0]), kTypeInt);
  EXPECT_STREQ(u->records[1].name, "X01");
  EXPECT_EQ(type_code(u->records[1]), kTypeSint);
  EXPECT_EQ(errors() + warnings(), 0) << listing();
  // A second import of the same name is a duplicate.
  EXPECT_EQ(0, import_entry("my.lib", "add2", 4));
  // Upper and lower case make no difference to the clash: add2 collides with the ADD2 entered
  // above.
  EXPECT_NE(listing().find("Line 4: E002"), std::string::npos) << listing();
}

TEST_F(UnitsTest, ValidityGroupRefusesFunctionOnOtherModels) {
  write("my.lib", kMyLib);
  ASSERT_EQ(0, open_library("my"));
  // A function for another model gets the same W411 as a malformed entry. It leaves no symbol
  // behind, which is why the import under KQ7 below can succeed from the same open library.
  EXPECT_EQ(0, import_entry("my.lib", "ONLY7", 5));
  EXPECT_EQ(listing(), "Line 5: W411  Library my.lib shows internal error\n");
  EXPECT_EQ(find_symbol("ONLY7"), 0);
  g_run.effective_model = kKQ7;
  EXPECT_EQ(1, import_entry("my.lib", "ONLY7", 6));
}

TEST_F(UnitsTest, KqFourModelsCountAsKqThree) {
  write("g.lib",
        "@V: 1.2\n@1: FUNCTION F3\n@1.1: KQ3_Fam\n@2.0: BIT\n@3: x\n@4:\nc\n"
        "@1: FUNCTION F7\n@1.1: KQ7ADE\n@2.0: BIT\n@3: x\n@4:\nc\n"
        "@1: FUNCTION FX\n@1.1: NO_SUCH_GROUP\n@2.0: BIT\n@3: x\n@4:\nc\n");
  ASSERT_EQ(0, open_library("g"));
  g_run.effective_model = kKQ3;  // what -pKQ4P sets
  EXPECT_EQ(1, import_entry("g.lib", "F3", 1));
  EXPECT_EQ(0, import_entry("g.lib", "F7", 1));
  // A group name that is not known counts as not valid and is refused like a group that does not
  // fit.
  EXPECT_EQ(0, import_entry("g.lib", "FX", 1));
  g_run.effective_model = kKQ7D;
  // F7 was refused above and can now be entered, because KQ7ADE includes KQ7D and the refusal left
  // no symbol.
  EXPECT_EQ(1, import_entry("g.lib", "F7", 2));
}

TEST_F(UnitsTest, ImportFunctionBlockEntry) {
  write("my.lib", kMyLib);
  ASSERT_EQ(0, open_library("my"));
  // Unlike a function, a block for another model is still imported with answer 1; only its
  // valid_for_model flag records the mismatch.
  ASSERT_EQ(1, import_entry("my.lib", "CNT", 7)) << listing();
  int index = find_symbol("CNT");
  ASSERT_GT(index, 0);
  EXPECT_EQ(sym(index).cls, kClsLibFunctionBlock);
  EXPECT_EQ(sym(index).timer_flags, 0);
  EXPECT_GE(type_slot(sym(index)), 0);
  UnitNode* u = find_block_unit("CNT");
  ASSERT_NE(u, nullptr);
  EXPECT_FALSE(u->valid_for_model);  // KQ7 only, compiling for KQ3
  EXPECT_STREQ(u->unit_word, "COUNTER_X");
  // entry_pos points at the @1 tag itself, while the three code positions point at the text after
  // their tags @6, @7 and @8.
  EXPECT_EQ(text_at(dir_ + "/my.lib", u->entry_pos, 3), "@1:");
  EXPECT_EQ(text_at(dir_ + "/my.lib", u->code_pos, 4), "init");
  EXPECT_EQ(text_at(dir_ + "/my.lib", u->code7_pos, 5), "cycle");
  EXPECT_EQ(text_at(dir_ + "/my.lib", u->code8_pos, 5), "reset");
  // Inputs, outputs and configuration values share one record array in the order of the entry: 2 +
  // 1 + 4 = 7.
  ASSERT_EQ(u->local_count, 7);
  const char* names[] = {"UP", "STEP", "Q", "PRESET", "MODE2", "PLAIN", "BADDEF"};
  const int classes[] = {kClsFbInput, kClsFbInput, kClsFbOutput, kClsFbConfig, kClsFbConfig,
                         kClsFbConfig, kClsFbConfig};
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(u->records[i].name, names[i]);
    EXPECT_EQ(u->records[i].cls, classes[i]) << names[i];
  }
  // The index counts in that shared array and not among the configuration values: after UP, STEP
  // and Q at 0 to 2, the tag @4.1 is index 3.
  const LibConfigParam* preset = unit_config_param(u, 3);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->lower, 10);
  EXPECT_EQ(preset->upper, 1000);
  EXPECT_TRUE(preset->has_default);
  EXPECT_EQ(preset->default_value, 50);
  const LibConfigParam* mode = unit_config_param(u, 4);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->value_count, 3);  // 300 lies outside USINT
  EXPECT_EQ(mode->values[2], 4);
  EXPECT_FALSE(mode->has_default);
  const LibConfigParam* plain = unit_config_param(u, 5);
  // Without a range in the entry, the limits are those of the type, here a 16-bit signed INT.
  EXPECT_EQ(plain->lower, -32768);
  EXPECT_EQ(plain->upper, 32767);
  EXPECT_EQ(plain->value_count, 0);
  const LibConfigParam* bad_default = unit_config_param(u, 6);
  EXPECT_FALSE(bad_default->has_default);  // 11 lies outside 0..10
  // Index 0 is the input UP. It has no configuration data, so the answer is null and callers must
  // check for it.
  EXPECT_EQ(unit_config_param(u, 0), nullptr);
}

struct MalformedCase {
  const char* what;
  std::string entry;
};

// Builds a block with exactly inputs + configs local records, since IN0 is included in the first
// number. With 2 and 1 it yields IN0, I1 and C1. Input 0 must be a BIT, so it is written apart
// from the INT inputs of the loop.
std::string many_block_params(int inputs, int configs) {
  std::string s = "@1: FUNCTION_BLOCK BIG\n@2.0: IN0 BIT\n";
  for (int i = 1; i < inputs; ++i) s += "@2." + std::to_string(i) + ": I" + std::to_string(i) + " INT\n";
  for (int i = 1; i <= configs; ++i) s += "@4." + std::to_string(i) + ": C" + std::to_string(i) + " INT\n";
  return s + "@5en: x\n@6:\ncode\n@9:\n";
}

TEST_F(UnitsTest, MalformedEntriesAreRefusedWithW411) {
  const MalformedCase cases[] = {
      {"no result type", "@1: FUNCTION BAD\n@2.1: INT\n@3: x\n@4:\nc\n"},
      {"parameter skipped", "@1: FUNCTION BAD\n@2.0: INT\n@2.1: INT\n@2.3: INT\n@3: x\n@4:\nc\n"},
      {"unknown type", "@1: FUNCTION BAD\n@2.0: FLOAT\n@3: x\n@4:\nc\n"},
      {"no code tag", "@1: FUNCTION BAD\n@2.0: INT\n@3: x\n"},
      {"input 0 not BIT", "@1: FUNCTION_BLOCK BAD\n@2.0: X INT\n@5en: x\n@6:\nc\n@9:\n"},
      {"outputs before inputs",
       "@1: FUNCTION_BLOCK BAD\n@2.0: X BIT\n@3.1: Q BIT\n@2.1: Y BIT\n@5en: x\n@6:\nc\n@9:\n"},
      {"no input 0", "@1: FUNCTION_BLOCK BAD\n@3.1: Q BIT\n@5en: x\n@6:\nc\n@9:\n"},
      {"no code section", "@1: FUNCTION_BLOCK BAD\n@2.0: X BIT\n@5en: x\n"},
      {"long parameter name",
       "@1: FUNCTION_BLOCK BAD\n@2.0: ABCDEFGHIJKLMNOPQ BIT\n@5en: x\n@6:\nc\n@9:\n"},
      {"long configuration line",
       "@1: FUNCTION_BLOCK BAD\n@2.0: X BIT\n@4.1: C INT, 0, 10 " + std::string(1000, ' ') +
           "D:5\n@5en: x\n@6:\nc\n@9:\n"},
      {"reserved parameter name", "@1: FUNCTION_BLOCK BAD\n@2.0: RESET BIT\n@5en: x\n@6:\nc\n@9:\n"},
      {"long header", "@1: FUNCTION_BLOCK BAD\n@2.0: X BIT\n@5en: " + std::string(17000, 'x') +
                          "\n@6:\nc\n@9:\n"},
      {"tag number too long for a number",
       "@1: FUNCTION_BLOCK BAD\n@2.0: X BIT\n@99999999999.1: Y BIT\n@5en: x\n@6:\nc\n@9:\n"},
      {"parameter number too long for a number",
       "@1: FUNCTION BAD\n@2.0: INT\n@2.99999999999: INT\n@3: x\n@4:\nc\n"},
  };
  for (const MalformedCase& c : cases) {
    // Each case starts with an empty listing, no open library and no symbols, so that all can use
    // the same names and be compared with the same full text. The test framework has already run
    // SetUp once and will run TearDown once more at the end, so both must bear being repeated.
    SetUp();
    write("bad.lib", "@V: 1.2\n" + c.entry);
    // Opening succeeds even for these files: entries are examined only when one is imported.
    ASSERT_EQ(0, open_library("bad"));
    EXPECT_EQ(0, import_entry("bad.lib", "BAD", 9)) << c.what;
    EXPECT_EQ(listing(), "Line 9: W411  Library bad.lib shows internal error\n") << c.what;
    // The fault may lie far into an entry, so this makes sure that no half-built symbol stays in
    // the table.
    EXPECT_EQ(find_symbol("BAD"), 0) << c.what;
    TearDown();
  }
}

TEST_F(UnitsTest, BlockLargerThanItsLocalTableIsRefused) {
  // 150 inputs and 150 configuration values make 300 records, too many together. The second
  // library stays within the limit with 100 + 99 = 199.
  write("big.lib", "@V: 1.2\n" + many_block_params(150, 150));
  ASSERT_EQ(0, open_library("big"));
  EXPECT_EQ(0, import_entry("big.lib", "BIG", 2));
  EXPECT_EQ(listing(), "Line 2: W411  Library big.lib shows internal error\n");
  write("fits.lib", "@V: 1.2\n" + many_block_params(100, 99));
  ASSERT_EQ(0, open_library("fits"));
  // Both libraries name their block BIG, so this import also proves that the refused one left no
  // symbol to clash with.
  EXPECT_EQ(1, import_entry("fits.lib", "BIG", 3)) << listing();
  EXPECT_EQ(find_block_unit("BIG")->local_count, 199);
}

TEST_F(UnitsTest, UnknownKindAndMissingEntries) {
  write("k.lib", "@V: 1.2\n@1: PROCEDURE P\n@1: FUNCTION OK\n@2.0: BIT\n@3: x\n@4:\nc\n");
  ASSERT_EQ(0, open_library("k"));
  // The search passes the unknown kind PROCEDURE on its way to OK, reports it with W411 and goes
  // on. The search for NOPE passes it again, which explains the second W411 in the listing.
  EXPECT_EQ(1, import_entry("k.lib", "OK", 1));
  EXPECT_EQ(0, import_entry("k.lib", "NOPE", 2));
  // No slot is called k, so no file is searched: W421 comes alone, without the W411 of the bad
  // entry.
  EXPECT_EQ(0, import_entry("k", "OK", 3));  // the slot name carries the extension
  EXPECT_EQ(listing(),
            "Line 1: W411  Library k.lib shows internal error\n"
            "Line 2: W411  Library k.lib shows internal error\n"
            "Line 2: W421  Function NOPE was not found\n"
            "Line 3: W421  Function OK was not found\n");
}

TEST_F(UnitsTest, VersionBelowTenIsReported) {
  // The version is compared in tenths: 0.9 counts as 9 and is below the limit of 10, 1.0 is just
  // enough. The flag refused stands only for the E999 message; the import succeeds in each case.
  struct Case { const char* version; bool refused; } cases[] = {
      {"@V: 0.9\n", true}, {"@V: 1.0\n", false}, {"", false},
      {"@V: 1.2 vom 03.05.2019\n", true}, {"@V: none\n", true},
      // The first '@' of the file begins the version line only at the start of a line.
      {"\n\n@V: 0.9\n", true}, {"\xEF\xBB\xBF@V: 0.9\n", true}, {"old @V: 0.9\n", false},
  };
  for (const Case& c : cases) {
    SetUp();
    write("v.lib", std::string(c.version) + "@1: FUNCTION F\n@2.0: BIT\n@3: x\n@4:\nc\n");
    ASSERT_EQ(0, open_library("v"));
    EXPECT_EQ(1, import_entry("v.lib", "F", 4)) << c.version;
    EXPECT_EQ(listing(), c.refused ? "E999  Unknown error\n" : "") << c.version;
    TearDown();
  }
}

TEST_F(UnitsTest, UselibAndUsesStatements) {
  write("my.lib", kMyLib);
  write("../outside.lib", "@V: 1.2\n");
  // The source begins where the keyword would have ended, and each call reads one statement up to
  // its semicolon. A library that cannot be opened is only a warning, so those statements still
  // answer 1. The last one has no semicolon and answers -1000 as a syntax error.
  open_source(" my;\n my.lib;\n ..;\n ../outside;\n sub/x.lib ;\n my\n");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(1, uselib_statement());
  EXPECT_EQ(-1000, uselib_statement());
  EXPECT_EQ(listing(),
            "Line 2: W404  Library my.lib is already included\n"
            "Line 3: W403  Library .. not readable\n"
            "Line 4: W403  Library ../outside.lib not readable\n"
            "Line 5: W403  Library sub/x.lib not readable\n"
            "Line 6: E000  Syntax error near by or in this line\n");
  // The file does exist outside the folder, but it must not have taken a slot.
  EXPECT_EQ(find_library_slot("../outside.lib"), -1);
}

TEST_F(UnitsTest, UsesStatementNamesEntryAndLibrary) {
  write("my.lib", kMyLib);
  ASSERT_EQ(0, open_library("my"));
  open_source(" ADD2.my.lib;\n ADD2.my;\n CNT.my.lib\n");
  EXPECT_EQ(1, uses_statement());
  EXPECT_GT(find_symbol("ADD2"), 0);
  // The short name my matches no slot, because this statement adds no extension. ADD2 is already
  // in the symbol table, yet the message is W421 and not a duplicate error: the library is looked
  // up first.
  EXPECT_EQ(1, uses_statement());
  EXPECT_EQ(-1000, uses_statement());
  // The missing semicolon is noticed before anything is imported, so CNT is not entered.
  EXPECT_EQ(find_symbol("CNT"), 0);
  EXPECT_EQ(listing(),
            "Line 2: W421  Function ADD2 was not found\n"
            "Line 3: E000  Syntax error near by or in this line\n");
}

TEST_F(UnitsTest, ShippedLibrariesImportEveryEntry) {
  // Three steps up from this source file, past units and tests, lead to the project folder, so the
  // test works from any working directory if the path in __FILE__ can be resolved. The final slash
  // stays in the text for use as a folder prefix.
  std::string staged =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "lib/")
          .string();
  std::snprintf(g_run.library_folder, sizeof g_run.library_folder, "%s", staged.c_str());
  struct Lib { const char* name; std::vector<const char*> entries; } libs[] = {
      {"standard", {"ADD", "SUB", "MUL", "DIV", "MODULO", "ABSOLUTE", "MAX", "MIN", "LIMIT",
                    "SEL", "GT", "GE", "EQ", "NE", "LE", "LT"}},
      {"timer", {"TON", "TOF", "TP", "BLINK"}},
      {"memory", {"SR", "RS", "R_TRIG", "F_TRIG", "SHIFT_REG"}},
      {"devices", {"LCD_TEXT"}},
  };
  int line = 1;
  for (const Lib& l : libs) {
    ASSERT_EQ(0, open_library(l.name)) << l.name;
    std::string file = std::string(l.name) + ".lib";
    // For a block the answer 1 shows only that its entry is well formed, because blocks for other
    // models are accepted too. The line number grows with each import, so a message in the listing
    // can be traced to its entry.
    for (const char* e : l.entries) EXPECT_EQ(1, import_entry(file.c_str(), e, line++)) << e;
  }
  g_run.effective_model = kKQ7A;
  // Uses the library that the loop left open; only the model has changed since.
  EXPECT_EQ(1, import_entry("devices.lib", "SCALE", line));
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(unit_config_param(find_block_unit("TON"), 3)->default_value, 1000);
}

}  // namespace
}  // namespace lumo
