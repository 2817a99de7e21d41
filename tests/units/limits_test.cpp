// Each fixed capacity of the unit pass and the library files, reached and passed by one.
#include <cstdio>
#include <string>

#include "core/codes.h"
#include "units/listing.h"
#include "units_fixture.h"

namespace lumo {
namespace {

// Builds a valid function entry with the given number of parameters. The result @2.0 is not
// counted, so 0 gives a function without parameters.
std::string function_entry(const std::string& name, int parameters) {
  std::string s = "@1: FUNCTION " + name + "\n@2.0: INT\n";
  for (int i = 1; i <= parameters; ++i) s += "@2." + std::to_string(i) + ": INT\n";
  return s + "@3: x\n@4:\nfunction " + name + "() return 0 end\n";
}

TEST_F(UnitsTest, UnitCapacityOfOneKind) {
  std::string source;
  for (int i = 0; i <= kUnitCapacity; ++i) {
    source += "FUNCTION F" + std::to_string(i) + " : BOOL\nEND_FUNCTION\n";
  }
  open_source(source + "PROGRAM p\n");
  EXPECT_EQ(0, unit_pass());
  EXPECT_EQ(function_unit_count(), kUnitCapacity);
  const int last_header_line = 2 * kUnitCapacity + 1;
  EXPECT_EQ(listing(), "Line " + std::to_string(last_header_line) + ": E803  Symbol table overflow\n");
  EXPECT_EQ(find_symbol(("F" + std::to_string(kUnitCapacity)).c_str()), 0);  // nothing entered
}

// Fills the program's table up to its last usable record.
void fill_program_table() {
  char name[kSymbolNameSize];
  // Starts at the current count, so records already entered, such as keywords, are included. Using
  // the index in the name keeps the new names distinct from each other.
  for (int i = symtab_current()->count; i < kSymbolsInUseMax; ++i) {
    std::snprintf(name, sizeof name, "v%d", i);
    AddSymbolArgs a{};
    a.name = name;
    a.cls = kClsIntern;
    a.type_word = kTypeBit;
    a.width = 1;
    ASSERT_EQ(1, add_symbol(a));
  }
}

TEST_F(UnitsTest, FullSymbolTableRefusesUnitsAndImports) {
  write("f.lib", "@V: 1.2\n" + function_entry("LIBF", 1));
  // The library is opened before the table is filled, so that the later refusal can come only from
  // entering the symbol.
  ASSERT_EQ(0, open_library("f"));
  fill_program_table();
  open_source("FUNCTION F : BOOL\nEND_FUNCTION\nPROGRAM p\n");
  EXPECT_EQ(0, unit_pass());
  EXPECT_EQ(0, import_entry("f.lib", "LIBF", 7));
  EXPECT_EQ(listing(), "Line 1: E803  Symbol table overflow\nLine 7: E803  Symbol table overflow\n");
  EXPECT_EQ(symtab_current()->count, kSymbolsInUseMax);
  // A function whose symbol cannot be entered must not leave a unit behind either.
  EXPECT_EQ(function_unit_count(), 0);
}

TEST_F(UnitsTest, FunctionEntryParameterLimit) {
  write("p.lib", "@V: 1.2\n" + function_entry("WIDE", kLibParamsMax) +
                     function_entry("WIDER", kLibParamsMax + 1));
  ASSERT_EQ(0, open_library("p"));
  EXPECT_EQ(1, import_entry("p.lib", "WIDE", 1));
  EXPECT_EQ(find_function_unit("WIDE")->table.count, kLibParamsMax);
  // Names count from X00, so X198 belongs to the 199th and last parameter allowed.
  EXPECT_STREQ(find_function_unit("WIDE")->records[kLibParamsMax - 1].name, "X198");
  EXPECT_EQ(0, import_entry("p.lib", "WIDER", 2));
  EXPECT_EQ(listing(), "Line 2: W411  Library p.lib shows internal error\n");
}

TEST_F(UnitsTest, UnitWordLimit) {
  // The longest unit word allowed; one more letter makes the whole entry malformed instead of
  // being cut off.
  const std::string word(kLibUnitWordMax, 'W');
  auto block = [](const std::string& name, const std::string& w) {
    return "@1: FUNCTION_BLOCK " + name + "\n@1.2: %1%: " + w +
           "\n@2.0: EN BIT\n@5en: x\n@6:\nself.x = 0\n@9:\n";
  };
  write("w.lib", "@V: 1.2\n" + block("FITS", word) + block("LONGER", word + "W"));
  ASSERT_EQ(0, open_library("w"));
  EXPECT_EQ(1, import_entry("w.lib", "FITS", 1));
  EXPECT_EQ(find_block_unit("FITS")->unit_word, word);
  EXPECT_EQ(0, import_entry("w.lib", "LONGER", 2));
  EXPECT_EQ(listing(), "Line 2: W411  Library w.lib shows internal error\n");
}

TEST_F(UnitsTest, UsesNamePartLimits) {
  const std::string entry(kUsesPartMax, 'E');
  write("n.lib", "@V: 1.2\n" + function_entry(entry.substr(0, kIdentifierMax), 0));
  ASSERT_EQ(0, open_library("n"));
  // The first name is one letter over the limit for a part. It is then not split at its dots, so
  // the message shows the whole text as the function name. The statement still counts as read, and
  // the next one is handled normally.
  open_source(" " + entry + "E.n.lib;\n " + entry.substr(0, kIdentifierMax) + ".n.lib;\n");
  EXPECT_EQ(1, uses_statement());
  EXPECT_EQ(1, uses_statement());
  EXPECT_EQ(listing(), "Line 1: W421  Function " + entry + "E.n.lib was not found\n");
  EXPECT_GT(find_symbol(entry.substr(0, kIdentifierMax).c_str()), 0);
}

TEST_F(UnitsTest, ListingShowsAtMostItsParameterCount) {
  // The listing has its own limit, higher than the 199 parameters an import accepts, and leaves
  // out the surplus instead of refusing the entry.
  write("l.lib", "@V: 1.2\n" + function_entry("MANY", kListingParamsMax + 1));
  g_run.language = kEnglish;
  testing::internal::CaptureStderr();
  EXPECT_EQ(kStop, library_listing((dir_ + "/l.lib").c_str()));
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("\n200. Parameter: INT\n"), std::string::npos);
  EXPECT_EQ(out.find("\n201. Parameter"), std::string::npos);
}

}  // namespace
}  // namespace lumo
