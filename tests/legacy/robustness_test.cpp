// Bad input never crashes or hangs the legacy path: every prefix of a program that uses every
// construct, and the same program with each character dropped, compile to some result.
#include "legacy_fixture.h"

namespace {

// Damages one valid program in two ways, by cutting it short and by removing single characters,
// and compiles each variant in the same process. Errors are expected and ignored; what counts is
// that each run returns with result 0 or 1.
const char* const kProgram =
    "PROGRAM p\nPLC_TYPE = \"RL2\";\nVAR_INPUT\n  a AT E1;\n  b;\n  c;\nEND_VAR\n"
    "VAR_OUTPUT\n  q;\n  r;\n  s;\nEND_VAR\nVAR_IN_OUT\n  x AT IO9;\nEND_VAR\n"
    "VAR_INTERN\n  n;\nEND_VAR\nVAR_ALIAS\n  g [a, b];\n  h [r, s];\nEND_VAR\n"
    "n := a & NOT (b OR c) XOR g = 2;\n#NOMIN q := a OR -b;\n#ENDNOMIN\n"
    "IF a THEN r := 1; ELSIF b THEN r := c; ELSE r := 0; END_IF;\n"
    "CASE g OF 0, 1: s := 1; IF c THEN x := n; END_IF; 3: h := 2; ELSE s := 0; END_CASE;\n"
    "h.CLK := c; q.RE := NOT (a & b); x.OE := c; q.CRIT := 1;\nEND_PROGRAM\n";

TEST(LegacyRobustness, EveryPrefixAndEveryDroppedCharacter) {
  const std::string program = kProgram;
  lumo::g_legacy_pool_slots = 4096;
  int successes = 0;
  // Both ends are included: cut 0 compiles an empty text, and the last cut compiles the whole
  // program.
  for (size_t cut = 0; cut <= program.size(); ++cut) {
    ::testing::internal::CaptureStderr();
    lumo_test::LegacyRun run = lumo_test::compile_legacy_text(program.substr(0, cut), lumo::kRL2);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.result == 0 || run.result == 1) << cut;
    successes += run.result == 1;
  }
  for (size_t drop = 0; drop < program.size(); ++drop) {
    std::string changed = program;
    changed.erase(drop, 1);
    ::testing::internal::CaptureStderr();
    lumo_test::LegacyRun run = lumo_test::compile_legacy_text(changed, lumo::kRL2);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.result == 0 || run.result == 1) << drop;
  }
  lumo::g_legacy_pool_slots = 0;
  // At least the uncut text has to succeed, which keeps the loops from passing when everything is
  // refused.
  EXPECT_GT(successes, 0);
  // Compiled once more without the pool override, for the model that the program's own PLC_TYPE
  // line names.
  lumo_test::LegacyRun whole = lumo_test::compile_legacy_text(program, lumo::kRL2);
  EXPECT_EQ(1, whole.result) << whole.listing;
}

}  // namespace
