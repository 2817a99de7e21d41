// The legacy driver in one process: results, repeated compiles, the files it leaves, running
// out of nodes, and the message rows of the legacy texts.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "legacy_fixture.h"
#include "synthesis/registers.h"

namespace {

using lumo_test::compile_legacy_text;

// Compiles small program texts in-process through compile_legacy_text and checks the result code,
// listing, report and progress lines of each run. The pool tests shrink the node pool through the
// global g_legacy_pool_slots, which has to be set before the compile and put back to 0 afterwards,
// since all tests share one process. The last two tests bypass the driver: one looks up message
// rows directly, the other enters symbols by hand and runs the device-limit check on them.
const char* const kSmall =
    "PROGRAM p\nVAR_INPUT\n  a;\n  b;\nEND_VAR\nVAR_OUTPUT\n  q;\n  r;\nEND_VAR\n"
    "q := a & b;\nIF a THEN r := b; END_IF;\nEND_PROGRAM\n";

TEST(LegacyDriver, CompilesAndRepeatsInOneProcess) {
  // The same text is compiled twice so that state left over from the first run would show up as a
  // different second report.
  lumo_test::LegacyRun first = compile_legacy_text(kSmall);
  lumo_test::LegacyRun second = compile_legacy_text(kSmall);
  EXPECT_EQ(1, first.result);
  EXPECT_EQ(first.report, second.report);
  EXPECT_EQ("LUMOC: Generating q\nLUMOC: Generating r\n", second.out);
  // compile_legacy_text resets the modules before a run and not after it, so a count of zero here
  // has to come from the run itself.
  EXPECT_EQ(0, lumo::g_legacy.equation_count);  // released at the end of the run
}

TEST(LegacyDriver, ErrorsGiveResultZero) {
  lumo_test::LegacyRun run = compile_legacy_text(
      "PROGRAM p\nVAR_INPUT\n  a;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\nq := zz;\nEND_PROGRAM\n");
  EXPECT_EQ(0, run.result);
  EXPECT_NE(std::string::npos, run.listing.find("E015  Identifier 'zz' unknown"));
}

TEST(LegacyDriver, NoProgramWord) {
  lumo_test::LegacyRun run = compile_legacy_text("VAR_INPUT a; END_VAR\n");
  EXPECT_EQ(0, run.result);
  EXPECT_NE(std::string::npos, run.listing.find("E011  Neither PROGRAM nor FUNCTION statement found"));
  EXPECT_FALSE(run.report_exists);
}

TEST(LegacyDriver, PoolExhaustedEndsFatalWithoutReport) {
  std::string source = "PROGRAM p\nVAR_INPUT\n  a;\n  b;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\nq := a";
  // The statement ends up with 401 operands (one a, then 200 pairs of a and b) against a pool of
  // 64 slots.
  for (int i = 0; i < 200; ++i) source += " & (a OR b)";
  source += ";\nEND_PROGRAM\n";
  // Set ahead of the compile, so the value has to survive the module reset that
  // compile_legacy_text performs first.
  lumo::g_legacy_pool_slots = 64;
  ::testing::internal::CaptureStderr();
  lumo_test::LegacyRun run = compile_legacy_text(source);
  // The fixture captures standard output only; the fatal message goes to standard error, so the
  // test captures that stream itself.
  std::string err = ::testing::internal::GetCapturedStderr();
  lumo::g_legacy_pool_slots = 0;
  EXPECT_EQ(lumo::kFatal, run.result);
  EXPECT_NE(std::string::npos, err.find("LUMOC: Not enough memory for compilation")) << err;
  EXPECT_FALSE(run.report_exists);  // a report cut short is not left for the fitter
}

TEST(LegacyDriver, PoolExhaustedInsideStructures) {
  std::string source =
      "PROGRAM p\nVAR_INPUT\n  a;\n  b;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\n";
  for (int i = 0; i < 40; ++i) source += "IF a & b OR b THEN q := 1; ELSIF b THEN q := a; ELSE q := 0; END_IF;\n";
  source += "END_PROGRAM\n";
  // The sizes make the pool run out at different depths of the work. Even 400 slots leave just 10
  // for each of the 40 statements; with fewer statements the largest size might suffice and the
  // kFatal check would fail.
  for (int slots : {16, 48, 120, 400}) {
    lumo::g_legacy_pool_slots = slots;
    ::testing::internal::CaptureStderr();
    lumo_test::LegacyRun run = compile_legacy_text(source);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lumo::kFatal, run.result) << slots;
  }
  lumo::g_legacy_pool_slots = 0;
}

TEST(LegacyDriver, DeepNestingIsBounded) {
  std::string source = "PROGRAM p\nVAR_INPUT\n  a;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\n";
  for (int i = 0; i < lumo::kLegacyNestingMax + 5; ++i) source += "IF a THEN\n";
  source += "q := 1;\n";
  // As many END_IF as IF, so that the error comes from the depth and not from an unbalanced
  // structure.
  for (int i = 0; i < lumo::kLegacyNestingMax + 5; ++i) source += "END_IF;\n";
  source += "END_PROGRAM\n";
  lumo_test::LegacyRun run = compile_legacy_text(source);
  EXPECT_EQ(0, run.result);
  EXPECT_NE(std::string::npos, run.listing.find("E003  Expression to complex, abort"));
}

TEST(LegacyDriver, NestedIfWithinTheLimit) {
  std::string source = "PROGRAM p\nVAR_INPUT\n  a;\n  b;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\n"
                       "IF a THEN IF b THEN q := 1; END_IF; END_IF;\nEND_PROGRAM\n";
  lumo_test::LegacyRun run = compile_legacy_text(source);
  EXPECT_EQ(1, run.result) << run.listing;
  // Nested conditions are joined by AND. The line break in the searched text matters: a further
  // product term would put " OR" before it.
  EXPECT_NE(std::string::npos, run.report.find("q = a & b\n")) << run.report;
}

TEST(LegacyDriver, TooManyConditionsInOneIf) {
  std::string source = "PROGRAM p\nVAR_INPUT\n  a;\nEND_VAR\nVAR_OUTPUT\n  q;\nEND_VAR\nIF a THEN q := 1;\n";
  // The opening IF already holds one condition, so this many ELSIF branches make
  // kLegacyConditionsMax + 1.
  for (int i = 0; i < lumo::kLegacyConditionsMax; ++i) source += "ELSIF a THEN q := 1;\n";
  source += "END_IF;\nEND_PROGRAM\n";
  lumo_test::LegacyRun run = compile_legacy_text(source);
  EXPECT_EQ(0, run.result);
  EXPECT_NE(std::string::npos, run.listing.find("E003"));
}

// The legacy texts whose rule numbers carry other texts have rows of their own.
TEST(LegacyCatalogue, OwnTexts) {
  struct Row {
    int code;
    const char* english;
  };
  const Row rows[] = {
      {lumo::kE011, "E011  Neither PROGRAM nor FUNCTION statement found"},
      {lumo::kE061, "E061  This kind of statement is unknown"},
      {lumo::kE072, "E072  Wrong assignment operator"},
      {lumo::kW001, "W001  Key word is VAR_INPUT"},
      {lumo::kW011, "W011  Key word is END_VAR"},
      {lumo::kW101, "W101  No PLC type found"},
      {lumo::kE115, "E115  This extension is unknown"},
      {lumo::kE301, "E301  The maximum number of internal variables was exceeded"},
      {lumo::kE302, "E302  The maximum number of I/Os was exceeded."},
  };
  for (const Row& row : rows) {
    const lumo::CatalogueRow* found = lumo::catalogue_find(row.code);
    ASSERT_NE(nullptr, found) << row.english;
    EXPECT_STREQ(row.english, found->record.en);
  }
}

}  // namespace

// The OBRIX row of the device limits counts external inputs and outputs; the legacy families
// count none of them.
TEST(LegacyLimits, ExternalVariablesOnlyOnObrix) {
  lumo::messages_reset();
  lumo::g_msg.language = lumo::kEnglish;
  const std::string dir = lumo_test::scratch_dir("legacy-limits");
  ASSERT_TRUE(lumo::listing_open((dir + "/prog.err").c_str()));
  lumo::symbols_reset();
  lumo::enter_keywords();
  // One symbol more than each limit allows, so the OBRIX check must report exactly two errors, one
  // per class.
  const int externals = lumo::obrix_limits().ext_inputs + 1;
  const int globals = lumo::obrix_limits().ext_outputs + 1;
  auto add = [](const std::string& name, int cls) {
    lumo::AddSymbolArgs args{};
    args.name = name.c_str();
    args.cls = cls;
    args.type_word = lumo::kTypeBit;
    args.width = 1;
    EXPECT_EQ(1, lumo::add_symbol(args));
  };
  for (int i = 0; i < externals; ++i) add("ext" + std::to_string(i), lumo::kClsExternal);
  for (int i = 0; i < globals; ++i) add("glob" + std::to_string(i), lumo::kClsGlobal);
  // The legacy check runs on the same symbols first and must find nothing, so the two messages
  // read below belong to the OBRIX check.
  EXPECT_EQ(0, lumo::check_device_limits(lumo::legacy_limits(lumo::kFamilyRL2)));
  EXPECT_EQ(2, lumo::check_device_limits(lumo::obrix_limits()));
  // Closed before reading, so that buffered messages are in the file.
  lumo::listing_close();
  const std::string listing = lumo_test::read_file(dir + "/prog.err");
  EXPECT_NE(std::string::npos, listing.find("E611  Too many external input variables")) << listing;
  EXPECT_NE(std::string::npos, listing.find("E612  Too many external output variables"));
  lumo::symbols_reset();
}
