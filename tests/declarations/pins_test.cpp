// Pins per model: AT with prefixes, ranges and leading zeros, system signals, analog inputs,
// expansion pins, and the automatic assignment with its exhaustion.
#include "decl_fixture.h"

#include <string>

using namespace lumo;

namespace {

// One row of the pin table. The model is used twice, as the configured model and, through
// model_name_of, as the PLC_TYPE text, so the two agree and no W102 gets into the result. The
// expected string is compared whole, so an extra message fails a row just as a missing one does.
struct PinCase {
  const char* what;
  int model;
  const char* decls;
  const char* expected;  // codes() of the listing
};

const PinCase kPinCases[] = {
    {"KQ3 inputs in range", kKQ3, "VAR_INPUT\n a AT In_1;\n b AT In_20;\nEND_VAR;", ""},
    {"KQ3 input 21", kKQ3, "VAR_INPUT\n a AT In_21;\nEND_VAR;", "4:E206"},
    {"KQ3 input 0", kKQ3, "VAR_INPUT\n a AT In_0;\nEND_VAR;", "4:E206"},
    {"KQ3 input without number", kKQ3, "VAR_INPUT\n a AT In_;\nEND_VAR;", "4:E206"},
    {"KQ3 output prefix in an input section", kKQ3, "VAR_INPUT\n a AT Out_1;\nEND_VAR;",
     "4:E207"},
    {"KQ3 analog prefix", kKQ3, "VAR_INPUT\n a AT AIn_1;\nEND_VAR;", "4:E207"},
    {"KQ3 prefix case matters", kKQ3, "VAR_INPUT\n a AT in_1;\nEND_VAR;", "4:E207"},
    {"KQ3 pin taken twice", kKQ3, "VAR_INPUT\n a AT In_3;\n b AT In_3;\nEND_VAR;", "5:E205"},
    {"KQ3 leading zeros name the same pin", kKQ3,
     "VAR_INPUT\n a AT In_3;\n b AT In_03;\n c AT In_0003;\nEND_VAR;", "5:E205 6:E205"},
    {"KQ3 outputs", kKQ3, "VAR_OUTPUT\n q AT Out_16;\n r AT Out_17;\nEND_VAR;", "5:E206"},
    {"KQ3 sync_message is no KQ3 pin", kKQ3, "VAR_OUTPUT\n q AT sync_message;\nEND_VAR;",
     "4:E207"},
    {"KQ7 ranges", kKQ7,
     "VAR_INPUT\n a AT In_10;\n b AT In_11;\nEND_VAR;\nVAR_OUTPUT\n q AT Out_5;\nEND_VAR;",
     "5:E206 8:E206"},
    {"KQ7B has two inputs", kKQ7B, "VAR_INPUT\n a AT In_2;\n b AT In_3;\nEND_VAR;", "5:E206"},
    {"KQ7A analog input taken twice", kKQ7A,
     "VAR_ADC\n a AT AIn_1;\n b AT AIn_1;\nEND_VAR;", "5:E651"},
    {"KQ7A analog range", kKQ7A, "VAR_ADC\n a AT AIn_2;\nEND_VAR;", "4:E206"},
    {"KQ7B analog range", kKQ7B, "VAR_ADC\n a AT AIn_6;\n b AT AIn_7;\nEND_VAR;", "5:E206"},
    {"KQ7 has no VAR_ADC", kKQ7, "VAR_ADC\n a AT AIn_1;\nEND_VAR;", "3:E017"},
    {"VARADC warns before E017", kKQ7, "VARADC\nEND_VAR;", "3:W009 3:E017"},
    {"KQ7 digital prefix in VAR_ADC", kKQ7A, "VAR_ADC\n a AT In_1;\nEND_VAR;", "4:E207"},
    {"KQ4 resolves no pin words", kKQ4,
     "VAR_INPUT\n a AT whatever;\n b AT In_99;\nEND_VAR;", ""},
    {"KQ3 expansion pin not listed", kKQ3, "VAR_INPUT\n a AT X#1;\nEND_VAR;", "4:E207"},
};

class PinMessages : public DeclTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinMessages, ListsExactlyTheExpectedMessages) {
  const PinCase& c = GetParam();
  // The model has to be set before the compile, because the accepted pin words and ranges depend
  // on it.
  set_model(c.model);
  compile_program(c.decls, model_name_of(c.model));
  EXPECT_EQ(c.expected, codes()) << c.what << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Models, PinMessages, ::testing::ValuesIn(kPinCases));

TEST_F(DeclTest, Kq3PinCodes) {
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR_INPUT\n a AT In_05;\n s AT appclk;\n d AT data_write_from_CPU;\n"
                            " e;\nEND_VAR;\nVAR_OUTPUT\n q AT Out_2;\n r;\nEND_VAR;"));
  // An input pin given by AT is stored as the bare number, without a row in the upper half; the
  // automatic assignment of e below does add one.
  EXPECT_EQ(5, var("a")->pin);
  EXPECT_EQ(kClsInput, var("a")->cls);
  EXPECT_EQ(65, var("s")->pin);
  EXPECT_EQ(kClsSystemInput, var("s")->cls);
  EXPECT_EQ(kFlagClock, var("s")->flags & kFlagClock);
  EXPECT_EQ(77, var("d")->pin);
  EXPECT_EQ(kClsSystemInput, var("d")->cls);
  // An output carries row 2 in the upper 16 bits even when AT names the pin: Out_2 becomes 131072
  // + 2 = 131074.
  EXPECT_EQ((2 << 16) | 2, var("q")->pin);
  // Automatic assignment: first free slots, with their rows.
  EXPECT_EQ((1 << 16) | 1, var("e")->pin);
  // Out_1 is still free because q took Out_2, so r gets the lower number although it is declared
  // later.
  EXPECT_EQ((2 << 16) | 1, var("r")->pin);
  EXPECT_EQ("", codes());
  // The occupancy map holds pin numbers only.
  EXPECT_EQ(1u, g_run.pin_map[0]);
  EXPECT_EQ(1u, g_run.pin_map[1]);
  EXPECT_EQ(1u, g_run.pin_map[4]);
  EXPECT_EQ(1u, g_run.pin_map[64]);
}

TEST_F(DeclTest, Kq7SystemSignalsAndSyncMessage) {
  set_model(kKQ7);
  ASSERT_EQ(kDeclProgram,
            compile_program("VAR_INPUT\n a AT clock_24M_source;\n b AT bank_adr_from_CPU;\n"
                            "END_VAR;\nVAR_OUTPUT\n s AT sync_message;\nEND_VAR;",
                            "KQ7"));
  EXPECT_EQ(16, var("a")->pin);
  EXPECT_EQ(kClsSystemInput, var("a")->cls);
  EXPECT_EQ(26, var("b")->pin);
  // On KQ7 an output code has no row, so this is the plain number 29; the signal also gets a class
  // of its own instead of kClsOutput.
  EXPECT_EQ(29, var("s")->pin);
  EXPECT_EQ(kClsSyncMessage, var("s")->cls);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, Kq3SignalNameOfTheOtherFamilyIsRefused) {
  compile_program("VAR_INPUT\n a AT clock_24M_source;\nEND_VAR;");
  EXPECT_EQ("4:E207", codes());
}

TEST_F(DeclTest, Kq7ElevenInputsExhaustTheTen) {
  set_model(kKQ7);
  std::string decls = "VAR_INPUT\n";
  for (int i = 1; i <= 11; ++i) decls += " i" + std::to_string(i) + ";\n";
  decls += "END_VAR;";
  compile_program(decls, "KQ7");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(i, var(("i" + std::to_string(i)).c_str())->pin);
  // The input left over keeps its record with pin 0. E211 has no line because pins are handed out
  // after the declarations have been read, not at the name.
  EXPECT_EQ(0, var("i11")->pin);
  EXPECT_EQ("-:E211", codes());
}

TEST_F(DeclTest, AutomaticAssignmentSkipsPinsTakenByAt) {
  set_model(kKQ7);
  compile_program("VAR_INPUT\n a;\n b AT In_1;\n c;\nEND_VAR;\nVAR_OUTPUT\n q;\n r;\n s;\n t;\n"
                  " u;\nEND_VAR;", "KQ7");
  // Although a is declared first, it gets 2: the AT of b on a later line has already taken In_1
  // when the automatic assignment starts.
  EXPECT_EQ(2, var("a")->pin);
  EXPECT_EQ(1, var("b")->pin);
  EXPECT_EQ(3, var("c")->pin);
  // Outputs are numbered apart from inputs: q, r, s and t use up 1 to 4, and u is left with 0 and
  // E212.
  EXPECT_EQ(4, var("t")->pin);
  EXPECT_EQ(0, var("u")->pin);
  EXPECT_EQ("-:E212", codes());
}

TEST_F(DeclTest, Kq7aAnalogAndEncoderAssignment) {
  set_model(kKQ7A);
  compile_program("VAR_ADC\n a;\n b;\nEND_VAR;\nVAR_INPUT\n c : ADC_VALUE;\nEND_VAR;", "KQ7A");
  EXPECT_EQ(kClsAdc, var("a")->cls);
  EXPECT_EQ(256 + 1, var("a")->pin);
  EXPECT_EQ(0, var("b")->pin);
  // An ADC_VALUE in VAR_INPUT draws on the same analog pins as VAR_ADC. KQ7A has one, taken by a
  // as 257, so b and c give one E213 each.
  EXPECT_EQ(0, var("c")->pin);
  EXPECT_EQ("-:E213 -:E213", codes());
}

TEST_F(DeclTest, Kq7bAnalogInputByAtCarries256) {
  set_model(kKQ7B);
  compile_program("VAR_ADC\n a AT AIn_3;\n b;\nEND_VAR;", "KQ7B");
  EXPECT_EQ(256 + 3, var("a")->pin);
  // The free analog input with the lowest number is chosen, not the one after AIn_3.
  EXPECT_EQ(256 + 1, var("b")->pin);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, InOutHasNoPinOnTheMainPath) {
  // A VAR_IN_OUT variable finds no pin even with nothing else declared, and it is reported with
  // the code used for outputs.
  compile_program("VAR_IN_OUT\n io;\nEND_VAR;");
  EXPECT_EQ("-:E212", codes());
}

TEST_F(DeclTest, Kq3TwentyOneInputs) {
  std::string decls = "VAR_INPUT\n";
  for (int i = 1; i <= 21; ++i) decls += " i" + std::to_string(i) + ";\n";
  decls += "END_VAR;\nVAR_OUTPUT\n";
  for (int i = 1; i <= 17; ++i) decls += " o" + std::to_string(i) + ";\n";
  decls += "END_VAR;";
  compile_program(decls);
  // The last pin of each kind still fits: i20 is 65536 + 20 = 65556 and o16 is 131072 + 16 =
  // 131088. The one name too many on each side gives E211 and E212.
  EXPECT_EQ((1 << 16) | 20, var("i20")->pin);
  EXPECT_EQ((2 << 16) | 16, var("o16")->pin);
  EXPECT_EQ("-:E211 -:E212", codes());
}

TEST_F(DeclTest, ObrixGroups) {
  set_model(kOBRIX);
  std::string decls = "VAR_INPUT\n";
  for (int i = 1; i <= 33; ++i) decls += " i" + std::to_string(i) + ";\n";
  decls += "END_VAR;\nVAR_OUTPUT\n";
  for (int i = 1; i <= 33; ++i) decls += " o" + std::to_string(i) + ";\n";
  decls += "END_VAR;";
  compile_program(decls, "OBRIX");
  EXPECT_EQ(1, var("i1")->pin);
  EXPECT_EQ(17, var("i17")->pin);
  EXPECT_EQ(32, var("i32")->pin);
  EXPECT_EQ(0, var("i33")->pin);
  // Outputs continue the numbering of the 32 inputs, so output n gets 32 + n and o32 ends at 64;
  // there is no row in the code.
  EXPECT_EQ(33, var("o1")->pin);
  EXPECT_EQ(64, var("o32")->pin);
  EXPECT_EQ(0, var("o33")->pin);
  EXPECT_EQ("-:E211 -:E212", codes());
}

TEST_F(DeclTest, ObrixAtIsNotResolved) {
  set_model(kOBRIX);
  compile_program("VAR_INPUT\n a AT In_5;\nEND_VAR;", "OBRIX");
  // The AT word is passed over without a message and a gets the first free pin, 1, not 5.
  EXPECT_EQ(1, var("a")->pin);
  EXPECT_EQ(kClsInput, var("a")->cls);
  EXPECT_EQ("", codes());
}

TEST_F(DeclTest, Kq4AssignsNoPins) {
  set_model(kKQ4);
  compile_program("VAR_INPUT\n a;\nEND_VAR;\nVAR_IN_OUT\n b;\nEND_VAR;", "KQ4");
  EXPECT_EQ(0, var("a")->pin);
  // Pin 0 is the normal result on this model, so neither E211 nor E212 is listed.
  EXPECT_EQ("", codes());
}

// Expansion pins are looked up by their whole name, of the section's kind, and taken once.
TEST_F(DeclTest, ExpansionPinsOfTheKq3Family) {
  auto name = [](int i, const char* n, int kind) {
    std::snprintf(g_pins.expansion[i].name, sizeof g_pins.expansion[i].name, "%s", n);
    g_pins.expansion[i].kind = kind;
  };
  // The longer name is put first on purpose: a lookup that compared just the beginning would stop
  // at X#10 when asked for X#1.
  name(0, "X#10", kPinInput);
  name(1, "X#1", kPinInput);
  name(2, "Y#1", kPinOutput);
  lumo_test::write_file(dir_ + "/t.lqs", "X#1; X#1; Y#1; Z#1;");
  ASSERT_EQ(1, source_open((dir_ + "/t.lqs").c_str()));
  char word[kPinWordMax + 2];
  auto next = [&](int kind) {
    // skip_white_space also consumes the first character after the blanks, so that character is
    // put back for resolve_pin to start the word with.
    skip_white_space();
    unread_char();
    int code = resolve_pin(kind, word);
    // Resolving and claiming are separate steps. A negative code from the lookup is returned as it
    // is, and a claim that does not give 1 replaces the pin code by its own negative code.
    if (code > 0) {
      int claimed = claim_pin(kind, code);
      if (claimed != 1) code = claimed;
    }
    skip_white_space();  // the ';'
    return code;
  };
  // The lower half is the table index plus one, so entry 1 gives 2; row 5 marks an expansion
  // input.
  EXPECT_EQ((5 << 16) | 2, next(kPinInput));  // "X#1", not the longer "X#10" listed first
  EXPECT_EQ(-1205, next(kPinInput));          // taken
  EXPECT_EQ(-1206, next(kPinInput));          // an output pin in an input section
  EXPECT_EQ(-1201, next(kPinInput));          // not listed
}

}  // namespace
