// Every written equation must be logically equal to its source: each program below is compiled
// at every minimisation level and the equations of the device report are evaluated on every
// combination of the inputs against the meaning of the source (a signal of an IF or CASE is 1
// when one of its set terms holds and none of its clear conditions).
#include "legacy_fixture.h"

namespace {

using lumo_test::compile_legacy_text;
using lumo_test::expect_equivalent;
using lumo_test::read_equations;
using Values = std::map<std::string, bool>;

// These names must match the VAR_INPUT block of kHeader and serve as the keys of each Values map.
// Four inputs give 16 combinations, few enough to try them all for each equation. A further input
// has to be added in both places.
const std::vector<std::string> kInputs = {"a", "b", "c", "d"};

// The first signal of an alias is its most significant bit. With h [q4, q5, q6], h := 6 is binary
// 110 and sets q4 and q5, h := 5 sets q4 and q6, and h := 2 sets q5 alone. The references below
// rely on this order.
const char* const kHeader =
    "PROGRAM p\nVAR_INPUT\n  a;\n  b;\n  c;\n  d;\nEND_VAR\nVAR_OUTPUT\n  q1;\n  q2;\n  q3;\n"
    "  q4;\n  q5;\n  q6;\nEND_VAR\nVAR_ALIAS\n  g [a, b];\n  h [q4, q5, q6];\nEND_VAR\n";

// The body holds only the statements; the test adds the header and END_PROGRAM. An output that is
// not listed here is not checked.
struct Program {
  const char* name;
  const char* body;
  std::vector<std::pair<std::string, lumo_test::Reference>> outputs;
};

// at() throws for a name that is not in the map, so a misspelt input in a reference fails instead
// of reading as 0.
bool v(const Values& m, const char* n) { return m.at(n); }
// Mirrors the alias g [a, b]: a counts 2 and b counts 1, so a = 1 with b = 0 selects CASE label 2.
int g(const Values& m) { return (v(m, "a") ? 2 : 0) + (v(m, "b") ? 1 : 0); }

// Built once on the first call and kept for the whole run, so the returned reference stays valid
// across the levels.
const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"unconditional",
       "q1 := a & b OR NOT c;\nq2 := a XOR (b OR c);\nq3 := NOT (a & b & c & d);\n"
       "q4 := (a OR b) & (c OR d);\nq5 := a & NOT a;\nq6 := -(a XOR b) OR c & d;\n",
       {{"q1", [](const Values& m) { return (v(m, "a") && v(m, "b")) || !v(m, "c"); }},
        {"q2", [](const Values& m) { return v(m, "a") != (v(m, "b") || v(m, "c")); }},
        {"q3", [](const Values& m) { return !(v(m, "a") && v(m, "b") && v(m, "c") && v(m, "d")); }},
        {"q4", [](const Values& m) { return (v(m, "a") || v(m, "b")) && (v(m, "c") || v(m, "d")); }},
        {"q5", [](const Values&) { return false; }},
        {"q6", [](const Values& m) {
           // The negated XOR is written as equality; the minus applies to the parenthesis only,
           // and c & d is added to it by OR.
           return v(m, "a") == v(m, "b") || (v(m, "c") && v(m, "d"));
         }}}},
      {"if_elsif_else",
       "IF a THEN q1 := 1; q3 := b;\nELSIF b & c THEN q1 := d; q2 := 1;\n"
       "ELSIF NOT d THEN q2 := 0;\nELSE q1 := 0; q2 := c; q3 := 1;\nEND_IF;\n",
       {{"q1", [](const Values& m) {
           // set: a, NOT a & b & c & d; clear: the ELSE guard
           bool set = v(m, "a") || (!v(m, "a") && v(m, "b") && v(m, "c") && v(m, "d"));
           // ELSE is reached when each earlier condition failed: NOT a, NOT (b & c), and NOT (NOT
           // d), which is d.
           bool else_guard = !v(m, "a") && !(v(m, "b") && v(m, "c")) && v(m, "d");
           return set && !else_guard;
         }},
        {"q2", [](const Values& m) {
           // g2, g3 and ge are the guards of the second, third and ELSE branch, each excluding the
           // branches before it. With a = 0, b = 0, c = 1, d = 1 only ge holds and q2 becomes 1;
           // with d = 0 it is g3, which clears q2.
           bool g2 = !v(m, "a") && v(m, "b") && v(m, "c");
           bool g3 = !v(m, "a") && !(v(m, "b") && v(m, "c")) && !v(m, "d");
           bool ge = !v(m, "a") && !(v(m, "b") && v(m, "c")) && v(m, "d");
           return (g2 || (ge && v(m, "c"))) && !g3;
         }},
        {"q3", [](const Values& m) {
           // The two ELSIF branches do not assign q3, so it has no set term there and is 0.
           bool ge = !v(m, "a") && !(v(m, "b") && v(m, "c")) && v(m, "d");
           return (v(m, "a") && v(m, "b")) || ge;
         }}}},
      {"case_group",
       "CASE g OF\n  0: q1 := 1;\n  1, 2: IF c THEN q1 := d; ELSE q2 := 1; END_IF;\n"
       "  3: q3 := c XOR d;\nEND_CASE;\n"
       "CASE g OF\n  2#11: h := 6;\n  ELSE h := 1;\nEND_CASE;\n",
       {{"q1", [](const Values& m) {
           // The labels 1 and 2 share one branch, so its guard is the OR of both. For a = 1, b = 0
           // the selector is 2, and q1 then needs c and d.
           return g(m) == 0 || ((g(m) == 1 || g(m) == 2) && v(m, "c") && v(m, "d"));
         }},
        {"q2", [](const Values& m) { return (g(m) == 1 || g(m) == 2) && !v(m, "c"); }},
        {"q3", [](const Values& m) { return g(m) == 3 && v(m, "c") != v(m, "d"); }},
        {"q4", [](const Values& m) { return g(m) == 3; }},
        {"q5", [](const Values& m) { return g(m) == 3; }},
        {"q6", [](const Values& m) { return g(m) != 3; }}}},
      {"case_expression",
       "CASE a & b OF\n  1: q1 := c;\n  ELSE q1 := d; q2 := 0;\nEND_CASE;\n"
       "IF c THEN\n  IF d THEN q3 := 1; END_IF;\n  CASE a OF 0: q4 := 1; END_CASE;\nEND_IF;\n",
       {{"q1", [](const Values& m) {
           // The selector is a single bit, so label 1 and ELSE cover all cases and q1 switches
           // between c and d.
           return (v(m, "a") && v(m, "b")) ? v(m, "c") : v(m, "d");
         }},
        // Only cleared, under the ELSE guard: 1 wherever that guard is false.
        {"q2", [](const Values& m) { return v(m, "a") && v(m, "b"); }},
        {"q3", [](const Values& m) { return v(m, "c") && v(m, "d"); }},
        {"q4", [](const Values& m) { return v(m, "c") && !v(m, "a"); }}}},
      {"nested_and_group_constants",
       "IF a THEN h := 5; ELSIF b THEN h := 2; END_IF;\n"
       "IF c THEN\n  CASE g OF 1: q1 := d; 2: q1 := 1; ELSE q1 := 0; END_CASE;\n"
       "ELSE q2 := NOT d;\nEND_IF;\n"
       "#NOMIN\nq3 := a & b OR a & NOT b OR c & NOT c;\n#ENDNOMIN\n",
       {{"q4", [](const Values& m) { return v(m, "a"); }},
        {"q5", [](const Values& m) { return !v(m, "a") && v(m, "b"); }},
        {"q6", [](const Values& m) { return v(m, "a"); }},
        {"q1", [](const Values& m) {
           // For g equal to 0 or 3 the inner ELSE clears q1, and for c = 0 the outer ELSE does not
           // assign it, so both give 0.
           return v(m, "c") && ((g(m) == 1 && v(m, "d")) || g(m) == 2);
         }},
        {"q2", [](const Values& m) { return !v(m, "c") && !v(m, "d"); }},
        {"q3", [](const Values& m) { return v(m, "a"); }}}},
      // A CASE whose only branch is ELSE: the branch holds wherever the outer guard holds.
      {"case_only_else",
       "CASE a OF ELSE q1 := 1; END_CASE;\n"
       "CASE g OF ELSE q2 := c; END_CASE;\n"
       "IF d THEN CASE b OF ELSE q3 := NOT c; END_CASE; END_IF;\n",
       {{"q1", [](const Values&) { return true; }},
        {"q2", [](const Values& m) { return v(m, "c"); }},
        {"q3", [](const Values& m) { return v(m, "d") && !v(m, "c"); }}}},
  };
  return all;
}

// The parameter is the minimisation level.
class Equivalence : public ::testing::TestWithParam<int> {};

TEST_P(Equivalence, EveryEquationEqualsItsSource) {
  const int level = GetParam();
  for (const Program& program : programs()) {
    // All programs share one test per level, so the trace names the program in which a comparison
    // failed.
    SCOPED_TRACE(program.name);
    const std::string source = std::string(kHeader) + program.body + "END_PROGRAM\n";
    lumo_test::LegacyRun run = compile_legacy_text(source, lumo::kRL2, level);
    // Fatal, because without a successful compile there are no equations to compare; it also skips
    // the remaining programs of this level.
    ASSERT_EQ(1, run.result) << run.listing;
    // Any message in the listing counts as a failure, even when the compile succeeded.
    EXPECT_EQ("", run.listing);
    const auto equations = read_equations(run.report);
    for (const auto& [name, reference] : program.outputs) {
      expect_equivalent(equations, name, kInputs, reference);
    }
  }
}

// Each level is a test of its own that compiles all programs again, so a failure shows which
// minimiser setting changed the logic.
INSTANTIATE_TEST_SUITE_P(Levels, Equivalence,
                         ::testing::Values(lumo::kMinNone, lumo::kMinEspresso, lumo::kMinComplete));

}  // namespace
