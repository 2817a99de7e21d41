// The program-unit pass: registering unit names, the dispatch over the units before PROGRAM,
// the body passes with their local tables and compile modes, TYPE sections, the program's
// declaration of used units, and the messages of each on the right line.
#include <cstring>
#include <string>
#include <vector>

#include "core/codes.h"
#include "units/unit_hooks.h"
#include "units_fixture.h"

namespace lumo {
namespace {

// What the body passes handed to the declaration and statement hooks.
struct HookLog {
  std::vector<std::pair<int, int>> sections;  // (class, context)
  // Holds one entry per statement handed to the hook, so its size also tells how many statements
  // the body passes saw.
  std::vector<int> statement_modes;
};
// The hook functions receive no object to write to, so they share this global. SetUp replaces it
// with an empty log, which keeps entries of one case out of the next.
HookLog g_log;

// A small list reader: names separated by ',', an optional ':' type up to ';', END_VAR ends.
int test_list_section(int cls, int, int context) {
  // Logged before anything is read, so a section whose list breaks off still appears in the log.
  g_log.sections.push_back({cls, context});
  char name[kIdentifierMax + 1];
  for (;;) {
    int next = 0;
    int n = read_plain_word(name, kIdentifierMax, &next);
    // Without this exit the loop would never end on a source that stops inside a section, since
    // END_VAR would not come.
    if (n <= 0) return -1000;
    // Tested before add_symbol, or END_VAR would enter the table as a name. The ';' behind it is
    // left for the caller.
    if (std::strcmp(name, "END_VAR") == 0) return 0;
    AddSymbolArgs a{};
    a.name = name;
    a.cls = cls;
    // The declared type is not evaluated: 'a : INT' is entered as a bit of width 1 too, so type
    // checks in the tests must not rely on these records.
    a.type_word = kTypeBit;
    a.width = 1;
    add_symbol(a);
    // For 'a, b : INT;' the name a stops at ',' and goes straight to read_char, while b stops at
    // ':' and first skips 'INT' up to the ';'.
    if (next == ':') skip_to_statement_end();
    read_char();  // ',' or ';'
  }
}

int test_statement() {
  // Taken at the time of the call, because the dispatch has switched to another mode by the time a
  // test can look.
  g_log.statement_modes.push_back(compile_mode());
  skip_to_statement_end();
  // Consumes the ';' that ends the statement, so the next call starts on the following one.
  read_char();
  return 1;
}

class UnitPassTest : public UnitsTest {
 protected:
  // The base fixture resets the tables first, then the hooks are installed. Several tests call
  // this again in mid-test to start a further case from empty tables and an empty listing.
  void SetUp() override {
    UnitsTest::SetUp();
    g_log = HookLog{};
    UnitHooks h{};
    h.read_list_section = test_list_section;
    h.compile_statement = test_statement;
    set_unit_hooks(h);
  }
  // Both passes as the driver and the declaration pass run them.
  int both_passes(const std::string& source) {
    open_source(source);
    int first = unit_pass();
    if (first == kFatal) return first;
    return unit_dispatch();
  }
  // Reads from the current source position and consumes the word, so a second call gives the word
  // after it.
  std::string next_word_text() {
    char w[32];
    int next = 0;
    read_plain_word(w, 20, &next);
    return w;
  }
};

TEST_F(UnitPassTest, FirstPassRegistersNamesAndRestoresPosition) {
  open_source(
      "USES ADD.standard.lib;\n"
      "FUNCTION F1 : INT\n"
      "VAR_INPUT a : INT; END_VAR;\n"
      "F1 := a;\n"
      "END_FUNCTION\n"
      "FUNCTION_BLOCK FB1\n"
      "VAR_INPUT x; END_VAR;\n"
      "END_FUNCTION_BLOCK\n"
      "PROGRAM p\n"
      "FUNCTION_BLOCK NotAUnit\n");
  EXPECT_EQ(1, unit_pass());
  // The first pass must leave offset and line as it found them, because the dispatch starts
  // reading from there.
  EXPECT_EQ(source_tell().offset, 0);
  EXPECT_EQ(current_line(), 1);
  int f1 = find_symbol("F1");
  int fb1 = find_symbol("FB1");
  ASSERT_GT(f1, 0);
  ASSERT_GT(fb1, 0);
  EXPECT_EQ(sym(f1).cls, kClsFunction);
  EXPECT_EQ(sym(fb1).cls, kClsFunctionBlock);
  // The link runs both ways: the block's symbol names a type slot, and that slot holds the block's
  // symbol index.
  EXPECT_EQ(g_sym.type_slots[type_slot(sym(fb1))], fb1);
  EXPECT_EQ(find_symbol("NotAUnit"), 0);  // after PROGRAM
  // The counts are asserted before function_unit(0) is dereferenced below.
  ASSERT_EQ(function_unit_count(), 1);
  ASSERT_EQ(block_unit_count(), 1);
  EXPECT_EQ(function_unit(0)->symbol_index, f1);
  EXPECT_EQ(function_unit(0)->decl_line, 2);
  EXPECT_EQ(unit_of_symbol(fb1), block_unit(0));
  EXPECT_EQ(listing(), "");
}

TEST_F(UnitPassTest, HeaderErrorsOnTheHeaderLine) {
  struct Case { const char* source; const char* listing; } cases[] = {
      {"\nFUNCTION F1 INT\nEND_FUNCTION\nPROGRAM p\n",
       "Line 2: E000  Syntax error near by or in this line\n"},
      {"FUNCTION 1x : INT\nEND_FUNCTION\nPROGRAM p\n", "Line 1: E014  Identifier '1x' not correct\n"},
      {"FUNCTION_BLOCK ABCDEFGHIJKLMNOPQ\nVAR_INPUT x; END_VAR;\nEND_FUNCTION_BLOCK\nPROGRAM p\n",
       "Line 1: E013  Identifier ABCDEFGHIJKLMNOPQ too long\n"},
      {"FUNCTION_BLOCK ABCDEFGHIJKLMNOPQRST\nEND_FUNCTION_BLOCK\nPROGRAM p\n",
       "Line 1: E013  Identifier ABCDEFGHIJKLMNOPQRST too long\n"},
      {"FUNCTION_BLOCK B ;\nEND_FUNCTION_BLOCK\nPROGRAM p\n",
       "Line 1: E000  Syntax error near by or in this line\n"},
      {"FUNCTION VAR_INPUT : INT\nEND_FUNCTION\nPROGRAM p\n",
       "Line 1: E001  Identifier 'VAR_INPUT' is reserved keyword\n"},
      {"FUNCTION POR : BOOL\nEND_FUNCTION\nPROGRAM p\n",
       "Line 1: E001  Identifier 'POR' is reserved keyword\n"},
      {"FUNCTION Motor : BOOL\nEND_FUNCTION\nFUNCTION_BLOCK motor\nVAR_INPUT x; END_VAR;\n"
       "END_FUNCTION_BLOCK\nPROGRAM p\n",
       "Line 3: E661  function is already defined.\n"},
  };
  for (const Case& c : cases) {
    // Each case needs its own empty listing, because the comparison below is with the whole text
    // and not with the last message.
    SetUp();
    EXPECT_EQ(kDispatchProgram, both_passes(c.source)) << c.source;
    EXPECT_EQ(listing(), c.listing) << c.source;
    TearDown();
  }
}

TEST_F(UnitPassTest, BodiesUseLocalTablesAndCompileModes) {
  // USELIB looks in the library folder, which is the scratch folder here, so the file must exist
  // before the passes run.
  write("my.lib", "@V: 1.2\n");
  int r = both_passes(
      "USELIB my;\n"
      "FUNCTION F1 : INT\n"
      "VAR_INPUT a, b : INT; END_VAR;\n"
      "VAR c : INT; END_VAR;\n"
      "F1 := a + b;\n"
      "END_FUNCTION\n"
      "FUNCTION_BLOCK FB1\n"
      "VAR_INPUT x : BOOL; END_VAR;\n"
      "VAR_OUTPUT y : BOOL; END_VAR;\n"
      "VAR_INTERN z : BOOL; END_VAR;\n"
      "y := x;\n"
      "END_FUNCTION_BLOCK\n"
      "TYPE\n"
      "  Point : STRUCT px : INT; py : INT; END_STRUCT;\n"
      "  Pair : STRUCT a : INT; END_STRUCT;\n"
      "ENDTYPE\n"
      "PROGRAM p\n");
  EXPECT_EQ(kDispatchProgram, r);
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(find_library_slot("my.lib"), 0);
  EXPECT_TRUE(units_seen());
  EXPECT_TRUE(program_header_seen());
  EXPECT_FALSE(units_without_program());
  EXPECT_EQ(current_line(), 17);  // no line is lost after a FUNCTION_BLOCK body
  // The dispatch stops directly behind the word PROGRAM and leaves the program's name unread.
  EXPECT_EQ(next_word_text(), "p");

  UnitNode* f = find_function_unit("F1");
  ASSERT_NE(f, nullptr);
  // Four records: the result F1, the inputs a and b, and the local c. The result comes first,
  // under the function's own name and with the type from the header.
  ASSERT_EQ(f->table.count, 4);
  EXPECT_STREQ(f->records[0].name, "F1");
  EXPECT_EQ(f->records[0].cls, kClsFuncResult);
  EXPECT_EQ(type_code(f->records[0]), kTypeInt);
  EXPECT_EQ(f->records[1].cls, kClsFuncInput);
  EXPECT_EQ(f->records[2].cls, kClsFuncInput);
  EXPECT_STREQ(f->records[3].name, "c");
  EXPECT_EQ(f->records[3].cls, kClsFuncIntern);
  EXPECT_EQ(type_code(g_sym.program.records[f->symbol_index]), kTypeInt);

  UnitNode* b = find_block_unit("FB1");
  ASSERT_NE(b, nullptr);
  // A block has no result record, so x, y and z alone make three.
  EXPECT_EQ(b->local_count, 3);
  EXPECT_EQ(b->records[0].cls, kClsFbInput);
  EXPECT_EQ(b->records[1].cls, kClsFbOutput);
  EXPECT_EQ(b->records[2].cls, kClsFbIntern);
  const Symbol& fb = g_sym.program.records[b->symbol_index];
  // The low four bits of the state become 1 once the body is read to its end; MissingEndKeywords
  // checks that an unfinished block does not get there.
  EXPECT_EQ(fb.state & 0xf, 1u);
  EXPECT_EQ(type_code(fb), 0);
  EXPECT_EQ(g_sym.type_slots[type_slot(fb)], b->symbol_index);  // the slot stays
  EXPECT_EQ(fb.width, 0);
  EXPECT_EQ(find_symbol("Point"), 0);  // structure names and members enter no table
  EXPECT_EQ(find_symbol("px"), 0);

  // In source order; the context is 2 for sections of a function and 4 for those of a block.
  std::vector<std::pair<int, int>> sections = {
      {kClsFuncInput, 2}, {kClsFuncIntern, 2}, {kClsFbInput, 4}, {kClsFbOutput, 4},
      {kClsFbIntern, 4}};
  EXPECT_EQ(g_log.sections, sections);
  ASSERT_EQ(g_log.statement_modes.size(), 2u);
  EXPECT_EQ(g_log.statement_modes[0] & kModeByteMask, kModeFunction);
  // The last-unit flag lies outside the mode byte. F1 is the only function and FB1 the only block,
  // so each is also the last of its kind.
  EXPECT_TRUE(g_log.statement_modes[0] & kModeLastFunction);
  EXPECT_EQ(g_log.statement_modes[1] & kModeByteMask, kModeBlock);
  EXPECT_TRUE(g_log.statement_modes[1] & kModeLastBlock);
  // After the units, mode and symbol table must be back at the program's, or the program would be
  // compiled into a unit's local table.
  EXPECT_EQ(compile_mode() & kModeByteMask, kModeProgram);
  EXPECT_EQ(symtab_current(), &g_sym.program);
}

// Alternative spellings of the section keywords, and the structure a body leaves open.
int g_open_structure = 0;
int spelling_lookup(const char* word, bool* alternative) {
  struct Row { const char* word; int keyword; bool alternative; } rows[] = {
      {"VAR_INPUT", kKwVarInput, false}, {"VARINPUT", kKwVarInput, true},
      {"VAR_OUTPUT", kKwVarOutput, false}, {"VAROUTPUT", kKwVarOutput, true},
      {"VAR_INTERN", kKwVarIntern, false}, {"VARINTERN", kKwVarIntern, true},
  };
  for (const Row& r : rows) {
    if (std::strcmp(word, r.word) == 0) {
      *alternative = r.alternative;
      return r.keyword;
    }
  }
  *alternative = false;
  // kKeywordCount is the answer for a word that is no section keyword; VAROUTPUT_X takes this way
  // below.
  return kKeywordCount;
}
int reported_open_structure() { return g_open_structure; }

TEST_F(UnitPassTest, SectionSpellingsAndOpenStructures) {
  // Kept so that the hooks in force before can be put back at the end of the test.
  const UnitHooks saved = unit_hooks();
  UnitHooks h{};
  h.keyword_lookup = spelling_lookup;
  h.open_structure = reported_open_structure;
  set_unit_hooks(h);
  // The value selects the message: 1 gives 'END_IF expected', 2 further down gives 'END_CASE
  // expected'.
  g_open_structure = 1;
  EXPECT_EQ(kDispatchProgram,
            both_passes("FUNCTION F : BOOL\nVARINPUT a; END_VAR;\nVARINTERN b; END_VAR;\n"
                        "F := a;\nEND_FUNCTION\n\n\nPROGRAM p\n"));
  EXPECT_EQ(listing(),
            "Line 2: W001  Key word is VAR_INPUT\n"
            "Line 3: W004  Key word is VAR_INTERN\n"
            "Line 4: E032  END_IF expected\n");  // the line before END_FUNCTION
  SetUp();
  // SetUp has just installed the standard test hooks again, so the hooks of this test must follow
  // it.
  set_unit_hooks(h);
  g_open_structure = 2;
  EXPECT_EQ(kDispatchProgram,
            both_passes("FUNCTION_BLOCK B\nVARINPUT x; END_VAR;\nVAROUTPUT y; END_VAR;\n"
                        "VAROUTPUT_X z;\ny := x;\nEND_FUNCTION_BLOCK\nPROGRAM p\n"));
  EXPECT_EQ(listing(),
            "Line 2: W001  Key word is VAR_INPUT\n"
            "Line 3: W002  Key word is VAR_OUTPUT\n"
            "Line 6: E034  END_CASE expected\n");  // the END_FUNCTION_BLOCK line
  EXPECT_EQ(find_block_unit("B")->local_count, 2);  // the unknown word ended the sections
  set_unit_hooks(saved);
}

TEST_F(UnitPassTest, LibraryStatementsAfterAUnitGiveE016) {
  write("timer.lib", "@V: 1.2\n");
  EXPECT_EQ(-2500, both_passes(
                       "USELIB timer;\n"
                       "FUNCTION_BLOCK FB\nVAR_INPUT x; END_VAR;\nEND_FUNCTION_BLOCK\n"
                       "USES TON.timer.lib;\nPROGRAM p\n"));
  EXPECT_EQ(listing(), "Line 5: E016  USELIB/USES must not be used here\n");
  EXPECT_FALSE(program_header_seen());
}

TEST_F(UnitPassTest, UnitsWithoutProgram) {
  EXPECT_EQ(kDispatchUnitsOnly, both_passes("FUNCTION F : BOOL\nF := 1;\nEND_FUNCTION\n"));
  EXPECT_TRUE(units_without_program());
  EXPECT_EQ(listing(), "");
  SetUp();
  // A source with neither units nor PROGRAM gives a result of its own, distinct from units without
  // a program.
  EXPECT_EQ(kDispatchNothing, both_passes("(* nothing *)\nx := 1;\n"));
  EXPECT_FALSE(units_without_program());
  TearDown();
}

TEST_F(UnitPassTest, MissingEndKeywords) {
  struct Case { const char* source; int result; const char* listing; } cases[] = {
      {"FUNCTION F : BOOL\nF := 1;\nPROGRAM p\n", kDispatchProgram,
       "Line 3: E042  END_FUNCTION is missing\n"},
      {"FUNCTION F : BOOL\nF := 1;\nEND_FUNCTION_BLOCK\nPROGRAM p\n", kDispatchProgram,
       "Line 3: E042  END_FUNCTION is missing\n"},
      {"FUNCTION F : BOOL\nF := 1;\n", kDispatchUnitsOnly,
       "Line 3: E042  END_FUNCTION is missing\n"},
      {"FUNCTION_BLOCK B\nVAR_INPUT x; END_VAR;\nFUNCTION F : BOOL\nEND_FUNCTION\nPROGRAM p\n",
       kDispatchProgram, "Line 3: E043  END_FUNCTION_BLOCK is missing\n"},
      {"FUNCTION_BLOCK B\nx := 1;\nENDPROGRAM\n", kDispatchUnitsOnly,
       "Line 3: E043  END_FUNCTION_BLOCK is missing\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(c.result, both_passes(c.source)) << c.source;
    EXPECT_EQ(listing(), c.listing) << c.source;
    TearDown();
  }
  // The FUNCTION after the unfinished FUNCTION_BLOCK is still known and read.
  both_passes("FUNCTION_BLOCK B\nVAR_INPUT x; END_VAR;\nFUNCTION F : BOOL\nEND_FUNCTION\nPROGRAM p\n");
  ASSERT_NE(find_function_unit("F"), nullptr);
  EXPECT_TRUE(find_function_unit("F")->body_read);
  EXPECT_NE(g_sym.program.records[find_block_unit("B")->symbol_index].state & 0xf, 1u);
}

TEST_F(UnitPassTest, TypeSections) {
  // A missing END_TYPE still lets PROGRAM be found, but a missing END_STRUCT or a bad structure
  // header ends the dispatch with kDispatchUnitsOnly, even where PROGRAM follows. A TYPE section
  // alone therefore counts as a unit.
  struct Case { const char* source; int result; const char* listing; } cases[] = {
      {"TYPE\nP : STRUCT a : INT; END_STRUCT;\nEND_TYPE\nPROGRAM p\n", kDispatchProgram, ""},
      {"TYPE\nP : STRUCT a : INT; END_STRUCT;\nPROGRAM p\n", kDispatchProgram,
       "Line 3: E042  END_TYPE is missing\n"},
      {"TYPE\nP : STRUCT a : INT;\n", kDispatchUnitsOnly, "Line 3: E043  END_STRUCT is missing\n"},
      {"TYPE\nP STRUCT\nEND_STRUCT\nEND_TYPE\nPROGRAM p\n", kDispatchUnitsOnly,
       "Line 2: E000  Syntax error near by or in this line\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(c.result, both_passes(c.source)) << c.source;
    EXPECT_EQ(listing(), c.listing) << c.source;
    TearDown();
  }
}

TEST_F(UnitPassTest, SecondUnitOfTheSameNameIsNotReadIntoTheFirst) {
  EXPECT_EQ(kDispatchProgram,
            both_passes("FUNCTION F : BOOL\nVAR_INPUT a; END_VAR;\nEND_FUNCTION\n"
                        "FUNCTION F : BOOL\nVAR_INPUT a; END_VAR;\nEND_FUNCTION\nPROGRAM p\n"));
  EXPECT_EQ(listing(), "Line 4: E661  function is already defined.\n");
  // The result F and the input a make two; reading the second body into this table would disturb
  // that count.
  EXPECT_EQ(find_function_unit("F")->table.count, 2);
  EXPECT_EQ(function_unit_count(), 1);
}

TEST_F(UnitPassTest, ProgramDeclaresUsedUnits) {
  open_source(
      "FUNCTION F1 : BOOL\nEND_FUNCTION\nFUNCTION_BLOCK FB1\nVAR_INPUT x; END_VAR;\n"
      "END_FUNCTION_BLOCK\nPROGRAM p\n");
  ASSERT_EQ(1, unit_pass());
  AddSymbolArgs a{};
  // An ordinary variable, known in the table but not a unit, so naming it in the list gives E001
  // instead of the E015 of an unknown name.
  a.name = "v";
  a.cls = kClsIntern;
  a.type_word = kTypeBit;
  a.width = 1;
  ASSERT_EQ(1, add_symbol(a));
  // open_source writes the same file again, so the first text is closed before. The symbols from
  // the unit pass stay, as no reset happens between.
  source_close();
  open_source(" F1, FB1;\n v;\n nothere, F1;\n F1 x\n");
  EXPECT_EQ(1, read_used_units());
  EXPECT_EQ(sym(find_symbol("F1")).unit_state, 2);
  EXPECT_EQ(sym(find_symbol("FB1")).unit_state, 2);
  EXPECT_EQ(1, read_used_units());
  EXPECT_EQ(1, read_used_units());
  SourcePos before = source_tell();
  // 'F1 x' is not a list of units, so the call returns 0 and puts the position back, leaving the
  // text to be read as something else.
  EXPECT_EQ(0, read_used_units());
  EXPECT_EQ(source_tell().offset, before.offset);
  EXPECT_EQ(listing(),
            "Line 2: E001  Identifier 'v' is reserved keyword\n"
            "Line 3: E015  Identifier 'nothere' unknown or reserved keyword\n");
}

}  // namespace
}  // namespace lumo
