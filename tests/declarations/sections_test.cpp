// The declaration pass on KQ3: sections and their spellings, types, names, initial values,
// modifiers, message texts, alias groups, header keys and the symbol table limit.
#include "decl_fixture.h"

#include <string>

using namespace lumo;

namespace {

// One row of the message table. The declarations are wrapped into a small program by
// compile_program, and the listing is reduced to "line:code" pairs in the order listed, with "-"
// where a message has no line. Order and repetition therefore count as much as the codes
// themselves.
struct MessageCase {
  const char* what;
  const char* decls;     // declarations after PLC_TYPE (line 3 onwards)
  const char* expected;  // codes() of the listing
};

// Line numbers: PROGRAM is line 1, PLC_TYPE line 2, the declarations start on line 3.
const MessageCase kMessageCases[] = {
    {"clean sections", "VAR_INPUT\n a;\nEND_VAR;\nVAR\n x, y : INT := 5;\nEND_VAR;", ""},
    {"warned spellings",
     "VARINPUT\n a;\nEND_VAR;\nVAROUTPUT\n q;\nEND_VAR;\nVARINTERN\n i;\nEND_VAR;\n"
     "VARMESSAGE\n m \"t\";\nEND_VAR;\nVARTIMER\n t;\nEND_VAR;\nVARCOUNTER\n c;\nEND_VAR;",
     "3:W001 6:W002 9:W004 12:W006 15:W007 18:W008"},
    {"VARARRAY warns W005", "VAR_INPUT\n a;\nEND_VAR;\nVARARRAY\n g [a];\nEND_VAR;", "6:W005"},
    {"VAR_IN_OUT spellings", "VARINOUT\nEND_VAR;\nVARIN_OUT\nEND_VAR;", "3:W003 5:W003"},
    {"silent spellings", "VAR\n i;\nEND_VAR;\nVAR_EXTERN\n e;\nEND_VAR;", ""},
    {"ENDVAR warns W011", "VAR_INPUT\n a;\nENDVAR;\nVAR\n b;\nENDVAR;", "5:W011 8:W011"},
    {"missing ';' after END_VAR", "VAR_INPUT\n a;\nEND_VAR\nVAR\n b;\nEND_VAR;", "6:E025"},
    {"per-name reader takes one name", "VAR_INPUT\n a, b : BOOL;\nEND_VAR;", "4:E000"},
    {"keyword name in VAR_INPUT gives E001", "VAR_INPUT\n var_input;\nEND_VAR;", "4:E001"},
    {"keyword name in VAR gives E002", "VAR\n var_input : BOOL;\nEND_VAR;", "4:E002"},
    {"exact keyword in VAR gives E001", "VAR\n VAR_OUTPUT;\nEND_VAR;", "4:E001"},
    {"duplicate without regard to case", "VAR_INPUT\n Motor;\n MOTOR;\nEND_VAR;", "5:E002"},
    {"duplicate across sections", "VAR_INPUT\n a;\nEND_VAR;\nVAR\n A : INT;\nEND_VAR;",
     "7:E002"},
    {"identifier with a wrong start", "VAR\n 1abc : INT;\nEND_VAR;", "4:E014"},
    {"identifier of 17 characters", "VAR\n abcdefghijklmnopq : INT;\nEND_VAR;", "4:E013"},
    {"identifier of 16 characters", "VAR\n abcdefghijklmnop : INT;\nEND_VAR;", ""},
    {"unknown type", "VAR\n a : FLOAT;\nEND_VAR;", "4:E117"},
    {"fixed width with a suffix", "VAR\n a : INT(8);\nEND_VAR;", "4:E119"},
    {"BOOL with a suffix", "VAR\n a : BOOL(2);\nEND_VAR;", "4:E119"},
    {"BIT_ALIAS(17)", "VAR\n a : BIT_ALIAS(17);\nEND_VAR;", "4:E118"},
    {"BIT_ARRAY(0)", "VAR\n a : BIT_ARRAY(0);\nEND_VAR;", "4:E118"},
    {"BIT_ARRAY(20000)", "VAR\n a : BIT_ARRAY(20000);\nEND_VAR;", "4:E118"},
    {"width that wraps 32 bits", "VAR\n a : BIT_ARRAY(4294967297);\nEND_VAR;", "4:E118"},
    {"width suffix without ')'", "VAR_INPUT\n a : BIT_ARRAY(4;\nEND_VAR;", "4:E120"},
    {"WORD input", "VAR_INPUT\n a : WORD;\nEND_VAR;", "4:E233"},
    {"SFINT network input", "VAR_EXTERNAL\n a : SFINT;\nEND_VAR;", "4:E233"},
    {"ADC_VALUE output", "VAR_OUTPUT\n a : ADC_VALUE;\nEND_VAR;", "4:E233"},
    {"initial value out of range", "VAR\n a : USINT := 256;\n b : INT := 40000;\nEND_VAR;",
     "4:E172 5:E172"},
    {"initial value 2^64+1", "VAR\n a : INT := 18446744073709551617;\nEND_VAR;", "4:E172"},
    {"initial value not a constant", "VAR\n a : INT := abc;\nEND_VAR;", "4:E172"},
    {"initial value on a network input", "VAR_EXTERNAL\n a : INT := 1;\nEND_VAR;", "4:E171"},
    {"BIT_ARRAY(2) initial values", "VAR\n a : BIT_ARRAY(2) := 3;\n b : BIT_ARRAY(2) := 4;\n"
     "END_VAR;", "5:E172"},
    {"trailing text after the initial value", "VAR\n a : INT := 5 6;\nEND_VAR;", "4:E000"},
    {"AT in VAR_IN_OUT", "VAR_IN_OUT\n a AT In_1;\nEND_VAR;", "4:E231"},
    {"AT in VAR_TIMER", "VAR_TIMER\n t AT In_1;\nEND_VAR;", "4:E231"},
    {"pin by number", "VAR_INPUT\n a AT 5;\n b;\nEND_VAR;", "4:E201"},
    {"RETAIN on inputs", "VAR_INPUT RETAIN\n a;\nEND_VAR;", "3:E173"},
    {"CONSTANT on outputs", "VAR_OUTPUT CONSTANT\n a;\nEND_VAR;", "3:E173"},
    {"modifiers allowed", "VAR RETAIN\n a;\nEND_VAR;\nVAR CONSTANT\n b : INT := 1;\nEND_VAR;\n"
     "VAR_INPUT R_EDGE\n c;\nEND_VAR;\nVAR_EXTERNAL RETAIN\n d;\nEND_VAR;", ""},
    {"message text missing its quote", "VAR_MESSAGE\n m text;\nEND_VAR;", "4:E061"},
    {"message text without closing quote", "VAR_MESSAGE\n m \"text\nEND_VAR;", "4:E607"},
    {"VAR_ADC on KQ3", "VAR_ADC\n a;\nEND_VAR;\nVAR\n b;\nEND_VAR;", "3:E017"},
    {"USELIB in the declaration part", "USELIB timer;", "3:E016"},
    {"unknown word ends the part", "VAR\n b;\nEND_VAR;\nfoo := 1;", "6:E015"},
    {"ENDPROGRAM ends the part silently", "VAR\n b;\nEND_VAR;\nENDPROGRAM", ""},
    {"declared name ends the part silently", "VAR\n b;\nEND_VAR;\nb := 1;", ""},
    {"a stray character ends the part with E015", "VAR\n b;\nEND_VAR;\n)\nVAR\n c;\nEND_VAR;",
     "6:E015"},
    {"stray ';' between sections", "VAR\n b;\nEND_VAR;\n;\nVAR\n c;\nEND_VAR;", ""},
    {"PLC_NAME without '='", "PLC_NAME \"x\";", "3:E072"},
    {"second PLC_TYPE", "PLC_TYPE = \"KQ3\";", "3:E122"},
    {"alias member unknown", "VAR_ALIAS\n g [zz];\nEND_VAR;", "4:E111"},
    {"alias without members", "VAR_ALIAS\n g [];\nEND_VAR;", "4:E111"},
    {"alias member not BOOL", "VAR\n i : INT;\nEND_VAR;\nVAR_ALIAS\n g [i];\nEND_VAR;",
     "7:E114"},
    {"alias members of two classes",
     "VAR_INPUT\n a;\nEND_VAR;\nVAR\n b;\nEND_VAR;\nVAR_ALIAS\n g [a, b];\nEND_VAR;", "10:E113"},
    {"alias of timers", "VAR_TIMER\n t1;\n t2;\nEND_VAR;\nVAR_ALIAS\n g [t1, t2];\nEND_VAR;",
     "8:E112"},
    {"alias ending with ';'", "VAR_INPUT\n a;\nEND_VAR;\nVAR_ALIAS\n g [a;\nEND_VAR;",
     "7:E021"},
    {"alias with a wrong character", "VAR_INPUT\n a;\nEND_VAR;\nVAR_ALIAS\n g [a) ;\nEND_VAR;",
     "7:E063"},
    {"names after a refused list name are still read",
     "VAR\n a, abcdefghijklmnopq, a : INT;\n b, c__d, b : INT;\n e, _f, e;\nEND_VAR;",
     "4:E013 4:E002 5:E014 5:E002 6:E014 6:E002"},
    {"a list name with '#' is refused", "VAR\n a#b : INT;\n c;\nEND_VAR;", "4:E014"},
    {"a refused last name before END_VAR without ';'", "VAR\n x, c__d\nEND_VAR\nVAR\n y;\n"
     "END_VAR;", "4:E014 5:E025 6:E025"},
    {"a stray ';' in a list section swallows nothing", "VAR\n x;;\n x;\nEND_VAR;", "4:E014 5:E002"},
    {"a stray ';' in a per-name section swallows nothing",
     "VAR_INPUT\n a;;\n a;\nEND_VAR;\nVAR_OUTPUT\n q;;\nEND_VAR;\nVAR\n x;\nEND_VAR;",
     "4:E014 5:E002 8:E014"},
};

// Joins the fixture with the table parameter, so each row runs as a test of its own with a fresh
// SetUp and TearDown.
class SectionMessages : public DeclTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SectionMessages, ListsExactlyTheExpectedMessages) {
  const MessageCase& c = GetParam();
  // No model is set here: the rows rely on KQ3 being the fixture's default, which decides cases
  // such as VAR_ADC giving E017.
  compile_program(c.decls);
  EXPECT_EQ(c.expected, codes()) << c.what << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Kq3, SectionMessages, ::testing::ValuesIn(kMessageCases));

// A declaration whose ';' is missing before END_VAR is refused or completed on its own: the
// END_VAR still closes its section, and the sections after it are read.
TEST_F(DeclTest, MissingSemicolonBeforeEndVarKeepsTheSectionEnd) {
  compile_program("VAR\n h : INT\nEND_VAR;\nVAR\n i, j\nEND_VAR;\nVAR_INPUT\n k : INT\nEND_VAR;\n"
                  "VAR_INPUT\n a\nEND_VAR;\nVAR_ALIAS\n g [a\nEND_VAR;\nVAR\n l;\nEND_VAR;");
  // The type word followed by END_VAR is E000 where END_VAR stands; the names i and j are still
  // created; the input k has a type its class may not take; a and l are declared.
  EXPECT_EQ("5:E000 8:E025 10:E233 14:E025 16:E063", codes());
  // h is dropped because its declaration fails before the record is made. i and j survive since
  // E025 comes after the list has been accepted.
  EXPECT_EQ(nullptr, var("h"));
  EXPECT_NE(nullptr, var("i"));
  EXPECT_NE(nullptr, var("j"));
  EXPECT_NE(nullptr, var("a"));
  EXPECT_EQ(nullptr, var("g"));
  ASSERT_NE(nullptr, var("l"));
  // Proves that the unclosed alias did not swallow the next VAR: l is read as an ordinary internal
  // variable.
  EXPECT_EQ(kClsIntern, var("l")->cls);
}

// A long run of characters that make no name is refused once and passed over whole; the
// declarations after it are read.
TEST_F(DeclTest, LongGarbageWordInSections) {
  const std::string junk(100000, '#');
  compile_program("VAR_INPUT\n " + junk + " x;\n a;\nEND_VAR;\nVAR\n b, " + junk + "\nEND_VAR;\n"
                  "VAR\n c;\nEND_VAR;");
  EXPECT_EQ("4:E014 8:E014 9:E025", codes());
  EXPECT_NE(nullptr, var("a"));
  EXPECT_NE(nullptr, var("b"));
  EXPECT_NE(nullptr, var("c"));
}

// Timers and counters: one name per declaration, BOOL unless given (no other type), no AT; a
// timer is marked clock-derived; value and second value start unset.
TEST_F(DeclTest, TimerAndCounterRecords) {
  // The refused types of t3 and c2 are listed as errors, yet the pass still returns kDeclProgram;
  // the result tells what was found in the source, not whether it was free of errors.
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR_TIMER\n t1;\n t2 : BOOL;\n t3 : INT;\nEND_VAR;\n"
                            "VAR_COUNTER\n c1;\n c2 : WORD;\nEND_VAR;"));
  EXPECT_EQ("6:E233 10:E233", codes());
  for (const char* n : {"t1", "t2"}) {
    const Symbol* t = var(n);
    ASSERT_NE(nullptr, t) << n;
    EXPECT_EQ(kClsTimer, t->cls);
    EXPECT_EQ(kTypeBit, type_code(*t));
    EXPECT_EQ(1, t->width);
    EXPECT_EQ(kFlagClock, t->flags & kFlagClock);
    EXPECT_EQ(-1, t->vardef1);     // value
    EXPECT_EQ(-1, t->value_slot);  // second value
    EXPECT_EQ(0, t->pin);
  }
  const Symbol* c = var("c1");
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(kClsCounter, c->cls);
  EXPECT_EQ(kTypeBit, type_code(*c));
  // This is where a counter differs from a timer: it has no clock flag.
  EXPECT_EQ(0u, c->flags & kFlagClock);
  EXPECT_EQ(-1, c->value_slot);
  // A name whose type is refused leaves no record behind.
  EXPECT_EQ(nullptr, var("t3"));
  EXPECT_EQ(nullptr, var("c2"));
}

TEST_F(DeclTest, BareInputIsBoolWithoutPinUntilAssigned) {
  set_model(kKQ4);  // no pin tables: the pin stays 0
  ASSERT_EQ(kDeclProgram, compile_program("VAR_INPUT\n a;\nEND_VAR;", "KQ4"));
  const Symbol* a = var("a");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(kClsInput, a->cls);
  EXPECT_EQ(kTypeBit, type_code(*a));
  EXPECT_EQ(1, a->width);
  EXPECT_EQ(0, a->pin);
  EXPECT_EQ(4, a->decl_line);
}

TEST_F(DeclTest, ListDeclarationSharesTypeAndInitialValue) {
  ASSERT_EQ(kDeclProgram, compile_program("VAR\n x, y, z : INT := 5;\n f := TRUE;\nEND_VAR;"));
  // The type and the value follow the whole list in the source, so they have to reach the names
  // read before them, not just z.
  for (const char* n : {"x", "y", "z"}) {
    const Symbol* s = var(n);
    ASSERT_NE(nullptr, s) << n;
    EXPECT_EQ(kClsIntern, s->cls);
    EXPECT_EQ(kTypeInt, type_code(*s));
    EXPECT_EQ(16, s->width);
    EXPECT_EQ(5, s->initial_value);
  }
  ASSERT_NE(nullptr, var("f"));
  // Without a type the variable is BOOL even when an initial value follows, and TRUE is stored as
  // 1.
  EXPECT_EQ(kTypeBit, type_code(*var("f")));
  EXPECT_EQ(1, var("f")->initial_value);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, ConstantForms) {
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR\n h : INT := 16#FF;\n b : INT := 2#1010;\n m : INT := -5;\n"
                            " t : BOOL := HIGH;\n u : INT := 1__0;\nEND_VAR;"));
  EXPECT_EQ(255, var("h")->initial_value);
  EXPECT_EQ(10, var("b")->initial_value);
  EXPECT_EQ(-5, var("m")->initial_value);
  EXPECT_EQ(1, var("t")->initial_value);
  EXPECT_EQ(10, var("u")->initial_value);
  EXPECT_EQ("8:W061", codes());
}

TEST_F(DeclTest, TypesAndWidths) {
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR\n a : BIT_ARRAY;\n b : BIT_ARRAY(1);\n c : BIT_ARRAY(300);\n"
                            " d : BOOL;\n e : SFINT;\n f : BIT_ALIAS(4);\nEND_VAR;\n"
                            "VAR_INPUT\n g : ADC_VALUE;\nEND_VAR;\nVAR_OUTPUT\n"
                            " h : DAC_VALUE;\nEND_VAR;"));
  EXPECT_EQ(kTypeBitArray, type_code(*var("a")));
  // Without a suffix the array gets 16384 bits.
  EXPECT_EQ(16384, var("a")->width);
  // An array of one bit is stored as a plain bit, so code that tests for kTypeBitArray will not
  // see it.
  EXPECT_EQ(kTypeBit, type_code(*var("b")));
  EXPECT_EQ(1, var("b")->width);
  EXPECT_EQ(300, var("c")->width);
  EXPECT_EQ(kTypeBit, type_code(*var("d")));
  EXPECT_EQ(24, var("e")->width);
  // The whole type word is compared here, not just the code that type_code takes from it.
  EXPECT_EQ(kBitAliasTypeWord, var("f")->type_word);
  // The type changes the class: ADC_VALUE makes a VAR_INPUT variable kClsAdc and DAC_VALUE makes
  // an output kClsDac, with INT as the stored type in the analog input.
  EXPECT_EQ(kClsAdc, var("g")->cls);
  EXPECT_EQ(kTypeInt, type_code(*var("g")));
  EXPECT_EQ(kClsDac, var("h")->cls);
  // KQ3 has no analog pins: the analog input and output are refused by the assignment.
  EXPECT_EQ("-:E213 -:E214", codes());
}

TEST_F(DeclTest, ModifiersAreStoredInEveryVariableOfTheSection) {
  ASSERT_EQ(kDeclProgram, compile_program("VAR RETAIN\n a, b;\nEND_VAR;\n"
                                          "VAR_INPUT F_EDGE\n c;\nEND_VAR;"));
  EXPECT_EQ(kModRetain, var("a")->modifiers);
  EXPECT_EQ(kModRetain, var("b")->modifiers);
  // Equality, not a bit test: the RETAIN of the section before must not carry over into this one.
  EXPECT_EQ(kModFEdge, var("c")->modifiers);
}

TEST_F(DeclTest, RefusedModifierLeavesTheSectionWithoutIt) {
  // E173 refuses just the modifier. The section is still read, so a exists with no modifier bits.
  compile_program("VAR_INPUT RETAIN\n a;\nEND_VAR;");
  ASSERT_NE(nullptr, var("a"));
  EXPECT_EQ(0, var("a")->modifiers);
}

TEST_F(DeclTest, MessageTextLimits) {
  const std::string t508(508, 'x');
  // 508 characters is the longest text accepted. With both quotes and the newline that are stored
  // along with it, m1 holds 511 characters before the terminator; one more x or y gives E607 and
  // no record.
  compile_program("VAR_MESSAGE\n m1 \"" + t508 + "\";\n m2 \"" + t508 + "y\";\nEND_VAR;");
  EXPECT_EQ("5:E607", codes());
  ASSERT_NE(nullptr, var("m1"));
  EXPECT_EQ(kClsMessage, var("m1")->cls);
  EXPECT_EQ("\"" + t508 + "\"\n", std::string(var("m1")->message_text));
  EXPECT_EQ(nullptr, var("m2"));
}

TEST_F(DeclTest, ExternMarkerTurnsSectionsIntoNetworkSections) {
  ASSERT_EQ(kDeclProgram,
            compile_program("EXTERN VAR_INPUT\n a, b : BYTE;\nEND_VAR;\n"
                            "EXTERN VAR_OUTPUT\n c : BYTE;\nEND_VAR;\n"
                            "VAR_INPUT\n d;\nEND_VAR;\nVAR_GLOBAL\n e : INT := 3;\nEND_VAR;\n"
                            "VAR_OUTPUT\n f : BYTE;\nEND_VAR;\nVAR_EXTERNAL\n g;\nEND_VAR;\n"
                            "VAR_OUTPUT\n h;\nEND_VAR;"));
  // With EXTERN the class follows the direction: an input section becomes kClsExternal and an
  // output section kClsGlobal. d shows that a plain VAR_INPUT afterwards is local again.
  EXPECT_EQ(kClsExternal, var("a")->cls);
  EXPECT_EQ(kClsExternal, var("b")->cls);
  EXPECT_EQ(kClsGlobal, var("c")->cls);
  EXPECT_EQ(kClsInput, var("d")->cls);
  EXPECT_EQ(kClsGlobal, var("e")->cls);
  EXPECT_EQ(3, var("e")->initial_value);
  EXPECT_EQ(kClsGlobal, var("f")->cls);  // the marker of VAR_GLOBAL
  EXPECT_EQ(kClsExternal, var("g")->cls);
  EXPECT_EQ(kClsOutput, var("h")->cls);  // VAR_EXTERNAL cleared it
  EXPECT_TRUE(g_decl.network_used);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, AliasGroupRecordsAndMemberPositions) {
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR_INPUT\n a;\n b;\n c;\nEND_VAR;\nVAR_ALIAS\n g [a, b, c];\n"
                            "END_VAR;"));
  const Symbol* g = var("g");
  ASSERT_NE(nullptr, g);
  // Members point to their group by symbol index, so the index is needed for the link values
  // below.
  const int gi = find_symbol("g");
  EXPECT_EQ(kClsInput, g->cls);
  EXPECT_EQ(kBitAliasTypeWord, g->type_word);
  EXPECT_EQ(kBitAliasLink, g->alias_link);
  // In a group record the pin field holds the number of members, not a pin. The member list ends
  // with a comma after the last name as well.
  EXPECT_EQ(3, g->pin);
  EXPECT_EQ(3, g->width);
  EXPECT_STREQ("a,b,c,", g->member_list);
  EXPECT_EQ(3u, g->state & 0xf);  // a group of inputs is read-only
  // The upper half of a member's link is its bit position counted from the right and the lower
  // half is the index of the group. With three members a gets 2, b gets 1 and c gets 0, so the
  // first name in the brackets is the highest bit.
  EXPECT_EQ((2u << 16) | static_cast<uint32_t>(gi), var("a")->alias_link);
  EXPECT_EQ((1u << 16) | static_cast<uint32_t>(gi), var("b")->alias_link);
  EXPECT_EQ(static_cast<uint32_t>(gi), var("c")->alias_link);
}

TEST_F(DeclTest, AliasGroupOfInternalsIsWritable) {
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR\n a;\n b;\nEND_VAR;\nVAR_ALIAS\n g [a, b];\nEND_VAR;"));
  EXPECT_EQ(kClsIntern, var("g")->cls);
  // Compare the value 3 for a group of inputs: the low four bits stay 0 when the members may be
  // written.
  EXPECT_EQ(0u, var("g")->state & 0xf);
}

TEST_F(DeclTest, AliasGroupOf16MembersAndThe17th) {
  std::string names, list16, list17;
  for (int i = 1; i <= 17; ++i) {
    std::string n = "v" + std::to_string(i);
    // All 17 variables are declared, so the refusal of g17 can come from the member count alone
    // and not from an unknown name.
    names += n + (i < 17 ? ", " : "");
    if (i <= 16) list16 += (i > 1 ? ", " : "") + n;
  }
  list17 = list16 + ", v17";
  compile_program("VAR\n " + names + ";\nEND_VAR;\nVAR_ALIAS\n g16 [" + list16 + "];\n g17 [" +
                  list17 + "];\nEND_VAR;");
  EXPECT_EQ("8:E151", codes());
  ASSERT_NE(nullptr, var("g16"));
  EXPECT_EQ(16, var("g16")->pin);
  EXPECT_EQ(nullptr, var("g17"));
}

TEST_F(DeclTest, HeaderKeys) {
  ASSERT_EQ(kDeclProgram, compile("PROGRAM p\nPLC_NAME = \"Hall 3 left\";\nPLC_TYPE = \"KQ3\";\n"
                                  "NO_SEVERE_WARN = TRUE;\nEND_PROGRAM\n"));
  EXPECT_STREQ("Hall 3 left", g_decl.plc_name);
  EXPECT_STREQ("p", g_decl.program_name);
  // This key ends up in the message state g_msg, unlike the two names, which are kept in g_decl.
  // The quotes of PLC_NAME are not stored.
  EXPECT_TRUE(g_msg.no_severe_warn);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, PlcTypeChecks) {
  compile("PROGRAM p\nPLC_TYPE = \"KQ7\";\nEND_PROGRAM\n");
  // A known type that differs from the configured one is just a warning, and the configured KQ3
  // stays in force.
  EXPECT_EQ("2:W102", codes());
  EXPECT_NE(std::string::npos, listing().find("configuration value (KQ3) is chosen"));
}

TEST_F(DeclTest, UnknownPlcTypeAndMissingPlcType) {
  compile("PROGRAM p\nPLC_TYPE = \"KQ9\";\nEND_PROGRAM\n");
  // A name that is no known model is an error, in contrast to the W102 for a known but different
  // one.
  EXPECT_EQ("2:E921", codes());
}

TEST_F(DeclTest, NoPlcTypeGivesW101WithoutLine) {
  compile("PROGRAM p\nEND_PROGRAM\n");
  // There is no line to point at when the key is absent, hence the "-".
  EXPECT_EQ("-:W101", codes());
}

TEST_F(DeclTest, PlcTypeRl1eCountsAsRl1) {
  // The configured model and the name in the source differ in spelling here, and still no W102 may
  // appear.
  set_model(kRL1);
  compile("PROGRAM p\nPLC_TYPE = \"RL1_E\";\nEND_PROGRAM\n");
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, ProgramHeader) {
  compile("PROGRAM abcdefghijklmnopqrstu\nPLC_TYPE = \"KQ3\";\nEND_PROGRAM\n");
  EXPECT_EQ("1:E013", codes());
  // The header name may have 20 characters, not 16 as variables do. The 21 letters are reported
  // once and the first 20, up to t, are kept.
  EXPECT_STREQ("abcdefghijklmnopqrst", g_decl.program_name);
}

TEST_F(DeclTest, ProgramNameOverlongOnObrix) {
  set_model(kOBRIX);
  compile("PROGRAM " + std::string(40, 'n') + "\nPLC_TYPE = \"OBRIX\";\nEND_PROGRAM\n");
  EXPECT_EQ("1:E013", codes());
}

TEST_F(DeclTest, ProgramNameWithAControlCharacter) {
  // The literal is split after \x01 because a hex escape takes as many hex digits as follow, and c
  // and d are hex digits.
  compile("PROGRAM ab\x01" "cd\nPLC_TYPE = \"KQ3\";\nEND_PROGRAM\n");
  EXPECT_EQ("1:E913", codes());
}

TEST_F(DeclTest, BlockInstanceRecordsItsBlock) {
  ASSERT_EQ(kDeclProgram,
            compile("FUNCTION_BLOCK Blinker\nVAR_INPUT\n en;\nEND_VAR;\nEND_FUNCTION_BLOCK\n"
                    "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n b1 : Blinker;\nEND_VAR;\n"
                    "END_PROGRAM\n"));
  const Symbol* b = var("b1");
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(kTypeFbInstance, type_code(*b));
  // For a block instance the width field holds the symbol index of the block, not a number of
  // bits. Code that reads widths has to check for kTypeFbInstance first.
  EXPECT_EQ(find_symbol("Blinker"), b->width);
  // The block's name is kept too, at a fixed offset inside the type name area, in the spelling of
  // the source.
  EXPECT_STREQ("Blinker", b->type_name_area + kTypeNameOffset);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, ProgramNameMissing) {
  // The name is missed where the next word stands; that word is read as the first key.
  compile("PROGRAM\nPLC_TYPE = \"KQ3\";\nEND_PROGRAM\n");
  EXPECT_EQ("2:E012", codes());
}

TEST_F(DeclTest, PassResults) {
  // A source with nothing but a comment counts as empty, and its single E011 sets the counter to
  // kErrorListLimit.
  EXPECT_EQ(kDeclNothing, compile("(* nothing *)\n"));
  EXPECT_EQ("-:E011", codes());
  EXPECT_EQ(kErrorListLimit, errors());
}

TEST_F(DeclTest, UnitsWithoutProgram) {
  // The statement in the function body must not stop the pass, which has to reach the end of the
  // file to know that no PROGRAM follows.
  EXPECT_EQ(kDeclUnitsOnly, compile("FUNCTION f : INT\nVAR_INPUT\n a : INT;\nEND_VAR;\n"
                                    "f := a;\nEND_FUNCTION\n"));
}

TEST_F(DeclTest, ReadPositionIsLeftAtTheFirstStatementWord) {
  compile_program("VAR\n b;\nEND_VAR;");
  char word[32];
  // The word that ended the declaration part must still be unread; if the pass consumed it, the
  // statement scan would start one word too late.
  ASSERT_GT(read_plain_word(word, 20), 0);
  EXPECT_STREQ("END_PROGRAM", word);
}

TEST_F(DeclTest, AssignmentArraysAndSynthesisFields) {
  ASSERT_EQ(kDeclProgram, compile_program("VAR\n a, b : INT := 7;\nEND_VAR;"));
  const int count = symtab_current()->count;
  for (const char* n : {"a", "b"}) {
    const Symbol* s = var(n);
    ASSERT_NE(nullptr, s->assign_array);
    // The loop runs up to and including count, so an array needs count + 1 zeroed entries; one
    // sized to count would be read past its end here.
    for (int i = 0; i <= count; ++i) EXPECT_EQ(0u, s->assign_array[i]);
    EXPECT_EQ(-1, s->value_slot);
    EXPECT_EQ(-1, s->polarity);
    EXPECT_EQ(7, s->initial_value);  // kept by the reset without full
  }
}

// The 2337th user variable fits, the 2338th gives E803 and leaves the table unchanged.
TEST_F(DeclTest, SymbolTableLimit) {
  std::string decls = "VAR\n";
  for (int i = 0; i < kSymbolsInUseMax - kFirstUserIndex; ++i) {
    decls += " v" + std::to_string(i) + ";\n";
  }
  decls += " extra;\nEND_VAR;";
  compile_program(decls);
  EXPECT_EQ(kSymbolsInUseMax, symtab_current()->count);
  EXPECT_NE(nullptr, var("v2336"));
  EXPECT_EQ(nullptr, var("extra"));
  EXPECT_EQ("2341:E803", codes());
}

TEST_F(DeclTest, SymbolTableLimitInThePerNameReader) {
  std::string decls = "VAR\n";
  for (int i = 0; i < kSymbolsInUseMax - kFirstUserIndex; ++i) {
    decls += " v" + std::to_string(i) + ";\n";
  }
  decls += "END_VAR;\nVAR_INPUT\n extra;\nEND_VAR;";
  compile_program(decls);
  EXPECT_EQ(kSymbolsInUseMax, symtab_current()->count);
  EXPECT_EQ(nullptr, var("extra"));
  EXPECT_EQ("2343:E803", codes());
}

// A FUNCTION's local table holds its result and 198 further records; the 199th name gives E803.
TEST_F(DeclTest, UnitLocalTableLimit) {
  std::string names;
  for (int i = 1; i <= 199; ++i) names += (i > 1 ? ", n" : "n") + std::to_string(i);
  compile("FUNCTION f : INT\nVAR_INPUT\n " + names + " : INT;\nEND_VAR;\nf := n1;\n"
          "END_FUNCTION\nPROGRAM p\nPLC_TYPE = \"KQ3\";\nEND_PROGRAM\n");
  EXPECT_EQ("3:E803", codes());
  UnitNode* u = find_function_unit("f");
  ASSERT_NE(nullptr, u);
  EXPECT_EQ(kUnitLocalsMax, u->table.count);
  // Record 0 is the function's result, so n1 is record 1 and n198 is record 198, the last one. The
  // names that fitted get their type and class in spite of the error.
  EXPECT_STREQ("n198", u->table.records[198].name);
  EXPECT_EQ(kClsFuncInput, u->table.records[198].cls);
}

// A section reader that meets the end of the file stops with E911 and never spins.
TEST_F(DeclTest, EndOfFileInsideSections) {
  for (const char* text : {"PROGRAM p\nVAR_INPUT\n a;\n", "PROGRAM p\nVAR\n a, b",
                           "PROGRAM p\nVAR_ALIAS\n g [", "PROGRAM p\nVAR_MESSAGE\n m \"abc",
                           "PROGRAM p\nIP_ADR = 1.2.", "PROGRAM p\nVAR_INPUT\n a AT"}) {
    // The texts share one test, so the fixture is restarted by hand; otherwise the errors counted
    // for one text would satisfy the check for the next. The last SetUp is matched by googletest's
    // own TearDown.
    TearDown();
    SetUp();
    compile(text);
    // Just the presence of an error is compared, as the texts break off in different places; a
    // reader that kept looping would show as a test that does not end.
    EXPECT_GT(errors(), 0) << text;
  }
}

}  // namespace
