// LumoSim's command line, exit statuses, sandbox and regression runs.
#include <filesystem>

#include <gtest/gtest.h>

#include "sim_process.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {

// A program with the inputs a and b and the output q = a AND b, with the compiler's default
// stimulus (1, 0 from 5 us, 1 from 10 us).
std::string default_case(const std::string& tag) {
  // The tag names the copy, so a test can overwrite the program or stimulus without changing the
  // case that others start from.
  return sim_test::copy_case(sim_test::cases_dir() + "/default_stimulus", tag);
}

sim_test::Run lumosim(const std::string& dir, const std::vector<std::string>& args) {
  // The process runs in the case folder. Arguments can therefore be plain file names, and the
  // expected messages show those short names.
  return sim_test::run_process(sim_test::lumosim(), args, dir);
}

struct StimulusFault {
  // Used as the test's name and in its folder tag, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  const char* stimulus;
  // Placed before the usual arguments, mainly to shorten the time limit for endless loops.
  std::vector<std::string> options;
  const char* message;  // on standard error
};

// The rows cover three ways a stimulus can fail: it does not load, it uses something that the
// sandbox leaves nil, or it exceeds a limit. LoopCatchingItsError checks that pcall cannot hold
// off the time limit: if the stop were an ordinary error, the outer loop would catch it and start
// again for ever. The Memory row asks for 1 << 30 bytes, one GiB, in a single string.
const StimulusFault kStimulusFaults[] = {
    {"SyntaxError", "function stimulate( time )\n   a = bit(1\nend\n", {},
     "prog_in.lua:3: ')' expected (to close '(' at line 2) near 'end'"},
    {"EndlessLoop", "function stimulate( time )\n   while true do end\nend\n",
     {"--max-seconds", "1"},
     "prog_in.lua:2: the run takes longer than 1 s (--max-seconds) and is stopped"},
    {"LoopCatchingItsError",
     "function stimulate( time )\n   while true do pcall( function() while true do end end ) end\n"
     "end\n",
     {"--max-seconds", "1"}, "the run takes longer than 1 s (--max-seconds) and is stopped"},
    {"OsExecute", "function stimulate( time )\n   os.execute( \"touch escaped\" )\nend\n", {},
     "prog_in.lua:2: attempt to index a nil value (global 'os')"},
    {"IoOpen", "function stimulate( time )\n   io.open( \"escaped\", \"w\" )\nend\n", {},
     "prog_in.lua:2: attempt to index a nil value (global 'io')"},
    {"Require", "function stimulate( time )\n   require( \"os\" )\nend\n", {},
     "prog_in.lua:2: attempt to call a nil value (global 'require')"},
    {"Load", "function stimulate( time )\n   load( \"x = 1\" )()\nend\n", {},
     "prog_in.lua:2: attempt to call a nil value (global 'load')"},
    {"Dofile", "function stimulate( time )\n   dofile( \"prog.lua\" )\nend\n", {},
     "prog_in.lua:2: attempt to call a nil value (global 'dofile')"},
    {"Debug", "function stimulate( time )\n   debug.sethook()\nend\n", {},
     "prog_in.lua:2: attempt to index a nil value (global 'debug')"},
    {"Metatables", "function stimulate( time )\n   getmetatable( \"\" ).__index = nil\nend\n", {},
     "prog_in.lua:2: attempt to call a nil value (global 'getmetatable')"},
    {"NilValue", "function stimulate( time )\n   a = bit( nothing )\nend\n", {},
     "prog_in.lua:2: nil value where a number or bit is expected"},
    {"DivisionByZero", "function stimulate( time )\n   a = bit( int( 1 ) / int( 0 ) )\nend\n", {},
     "prog_in.lua:2: division by zero"},
    {"Memory", "function stimulate( time )\n   local s = string.rep( \"x\", 1 << 30 )\nend\n", {},
     "not enough memory"},
    {"NoStimulate", "x = 1\n", {}, "prog_in.lua: defines no stimulate( time )"},
};

class StimulusFaults : public testing::TestWithParam<StimulusFault> {};

TEST_P(StimulusFaults, EndTheRunWithStatus3AndTheMessage) {
  const StimulusFault& f = GetParam();
  const std::string dir = default_case(std::string("fault-") + f.name);
  // Replaces only the stimulus; the program stays valid, so the fault can come from nowhere else.
  lumo_test::write_file(dir + "/prog_in.lua", f.stimulus);
  std::vector<std::string> args = f.options;
  for (const char* a : {"-moffline", "-iprog_in.lua", "-oprog.vcd", "prog.lua"}) args.push_back(a);
  const sim_test::Run r = lumosim(dir, args);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
  // The OsExecute and IoOpen rows try to create this file. Its absence shows that the call had no
  // effect, which the message alone would not prove.
  EXPECT_FALSE(fs::exists(dir + "/escaped"));
}

INSTANTIATE_TEST_SUITE_P(Sandbox, StimulusFaults, testing::ValuesIn(kStimulusFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFaults, MissingHeaderOnlyAndFailingProgramsGiveStatus3) {
  // One folder serves three failures at different stages: a file that cannot be read, one that
  // loads but defines nothing, and one that fails while running.
  const std::string dir = default_case("program-faults");
  sim_test::Run r = lumosim(dir, {"-moffline", "-iprog_in.lua", "-oprog.vcd", "missing.lua"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("LumoSim: cannot read missing.lua: No such file or directory"),
            std::string::npos) << r.err;

  // Comments alone are valid Lua, so this file loads and is refused only because both functions
  // are missing.
  lumo_test::write_file(dir + "/kq7.lua",
                        "-- Thu Dec 31 12:00:00 2026\n-- ****\n-- V generated LUA-Code\n"
                        "-- Destination PLC: KQ7\n\n");
  r = lumosim(dir, {"-moffline", "-oprog.vcd", "kq7.lua"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("kq7.lua: defines no init( delta, time ) and simulate()"),
            std::string::npos) << r.err;

  std::string text = lumo_test::read_file(dir + "/prog.lua");
  // 18 is the length of the text being replaced. If the program no longer contained it, find would
  // give npos and replace would throw, so the test cannot pass on an unchanged program. The new
  // line is still valid syntax; adding the undefined name fails only when it is executed.
  text.replace(text.find("q = bit( a and b )"), 18, "q = bit( a and b ) + nothing");
  lumo_test::write_file(dir + "/prog.lua", text);
  r = lumosim(dir, {"-moffline", "-iprog_in.lua", "-oprog.vcd", "prog.lua"});
  EXPECT_EQ(r.status, 3);
  // The message has to begin with the program's name, so the fault is placed in the program and
  // not in the stimulus.
  EXPECT_EQ(r.err.find("prog.lua:"), 0u) << r.err;
  EXPECT_NE(r.err.find("attempt to perform arithmetic on a nil value"), std::string::npos)
      << r.err;
}

// Whatever form an assignment takes, the signal receives a value of its type: `b = 3` is read as
// `b = bit( 3 )`, and an assignment through _ENV (here to a) goes through the reducing path.
TEST(Typing, AssignmentsInAnyFormAreReducedToTheSignalsType) {
  const std::string dir = default_case("typing");
  // string.char( 97 ) is "a", built at run time, so this assignment cannot be recognised from the
  // text of the stimulus. The values 2 and 3 differ in their lowest bit, which is what a one-bit
  // signal keeps: a becomes 0 and b becomes 1.
  lumo_test::write_file(dir + "/prog_in.lua",
                        "function stimulate( time )\n   _ENV[ string.char( 97 ) ] = 2\n   b = 3\nend\n");
  sim::Vcd trace;
  const sim_test::Run r = sim_test::simulate(dir, {"--time", "1us"}, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sim_test::value_at(trace, "a", 500), 0u);  // 2 has the lowest bit 0
  EXPECT_EQ(sim_test::value_at(trace, "b", 500), 1u);
  EXPECT_EQ(sim_test::value_at(trace, "q", 500), 0u);  // a is 0 in the condition, not "true"
}

TEST(Regression, AKeptTracePassesAndAChangedRunReportsItsFirstDifferences) {
  const std::string dir = default_case("regression");
  const std::vector<std::string> run = {"-moffline", "-iprog_in.lua", "-oprog.vcd", "prog.lua"};
  ASSERT_EQ(lumosim(dir, run).status, 0);
  // The next run writes prog.vcd again, so the expectation needs a file of its own.
  fs::copy_file(dir + "/prog.vcd", dir + "/kept.vcd");
  std::vector<std::string> args = run;
  // Options go in front because the program name is the last argument.
  args.insert(args.begin(), {"--expect", "kept.vcd"});
  sim_test::Run r = lumosim(dir, args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("LumoSim: the trace matches kept.vcd"), std::string::npos) << r.err;

  // The same program whose inputs fall at 6 us instead of 5 us, kept as the expectation.
  std::string late = lumo_test::read_file(dir + "/prog_in.lua");
  // Each search starts from the beginning again; the loop ends because the replacement no longer
  // contains the text sought.
  for (std::size_t at = late.find("5 * us"); at != std::string::npos; at = late.find("5 * us")) {
    late.replace(at, 6, "6 * us");
  }
  lumo_test::write_file(dir + "/late_in.lua", late);
  // Own stimulus and result names leave prog_in.lua as it was for the comparison that follows.
  ASSERT_EQ(lumosim(dir, {"-moffline", "-ilate_in.lua", "-olate.vcd", "prog.lua"}).status, 0);
  // Starts again from the plain arguments, which drops the earlier --expect.
  args = run;
  args.insert(args.begin(), {"--expect", "late.vcd"});
  r = lumosim(dir, args);
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so no further difference may be listed. At 5000 ns the late
  // inputs are still 1 while this run has already set them to 0, and q = a AND b follows them.
  // Differences go to standard output, the note about a match to standard error.
  EXPECT_EQ(r.out,
            "LumoSim: the trace differs from late.vcd:\n"
            "  a: at 5000 ns expected 1, got 0\n"
            "  b: at 5000 ns expected 1, got 0\n"
            "  q: at 5000 ns expected 1, got 0\n");

  // A longer run and a signal the expectation lacks count as differences too.
  args = {"--expect", "kept.vcd", "--time", "30us", "-oprog.vcd", "prog.lua"};
  r = lumosim(dir, args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("the traces end at different times, from 20000 ns"), std::string::npos)
      << r.out;
}

struct Usage {
  std::vector<std::string> args;
  // 0 for help, 2 for a command line that is refused, 3 when the result cannot be written.
  int status;
  const char* message;  // on standard error (standard output for --help)
};

// A time needs a unit and must not be zero, so "10" and "0ns" are both refused. "--time=5 ns"
// shows that a value may follow '=' and have a blank before its unit: it is read as a time and
// fails only against the longer default step. "./prog.lua" and "prog.lua" are spelled differently
// but name one file, so comparing the two texts would not be enough to protect the program.
const Usage kUsage[] = {
    {{"--help"}, 0, "usage: LumoSim [-moffline] [-i<stimulus>] [-o<result>] [options] <program>"},
    {{}, 2, "LumoSim: no program given"},
    {{"-x", "prog.lua"}, 2, "LumoSim: unknown option '-x'"},
    {{"-monline", "prog.lua"}, 2, "LumoSim: unknown mode 'online' (only -moffline)"},
    {{"prog.lua", "other.lua"}, 2, "LumoSim: more than one program: 'prog.lua' and 'other.lua'"},
    {{"--delta", "10", "prog.lua"}, 2, "LumoSim: --delta: '10' is no time (e.g. 10ns, 20us, 1ms)"},
    {{"--delta", "0ns", "prog.lua"}, 2, "LumoSim: --delta: '0ns' is no time"},
    {{"--time=5 ns", "prog.lua"}, 2, "LumoSim: the step (--delta) is longer than the run (--time)"},
    {{"--time"}, 2, "LumoSim: --time needs a time"},
    {{"--max-seconds", "0", "prog.lua"}, 2, "LumoSim: --max-seconds: '0' is no number of seconds"},
    {{"--expect", "missing.vcd", "prog.lua"}, 2, "LumoSim: cannot read missing.vcd"},
    {{"-o/nonexistent/folder/prog.vcd", "prog.lua"}, 3, "LumoSim: cannot write /nonexistent/folder/prog.vcd"},
    // A result file named like the program would overwrite it.
    {{"-o./prog.lua", "prog.lua"}, 2, "LumoSim: the result file ./prog.lua is the program or its stimulus"},
    {{"-iprog_in.lua", "-oprog_in.lua", "prog.lua"}, 2, "is the program or its stimulus"},
};

class CommandLine : public testing::TestWithParam<Usage> {};

TEST_P(CommandLine, StatusAndMessage) {
  const Usage& u = GetParam();
  const sim_test::Run r = lumosim(default_case("usage"), u.args);
  EXPECT_EQ(r.status, u.status);
  // Help is requested output and goes to standard output; refusals go to standard error.
  EXPECT_NE((u.status == 0 ? r.out : r.err).find(u.message), std::string::npos) << r.out << r.err;
}

// With no naming function the tests are numbered by row, so a row inserted in the middle changes
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Options, CommandLine, testing::ValuesIn(kUsage));

TEST(Check, LoadsAFileAndReportsItsFirstFault) {
  const std::string dir = default_case("check");
  sim_test::Run r = lumosim(dir, {"--check", "prog.lua"});
  // Loading alone is enough for success, and nothing may be printed to standard error.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  lumo_test::write_file(dir + "/bad.lua", "function simulate()\n   q = bit( a and )\nend\n");
  r = lumosim(dir, {"--check", "bad.lua"});
  // A fault found by --check gives 1, whereas the same kind of fault in a normal run gives 3. A
  // missing file counts as such a fault too.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "bad.lua:2: unexpected symbol near ')'\n");
  r = lumosim(dir, {"--check", "missing.lua"});
  EXPECT_EQ(r.status, 1);
}

TEST(Timescale, FollowsTheStepAndQuietRunsSayNothing) {
  const std::string dir = default_case("timescale");
  struct Step {
    const char* delta;
    const char* timescale;
  };
  // A VCD timescale can only be 1, 10 or 100 of a unit. Steps of 1us and 100ns can be used
  // directly, while 25ns has to fall back to 1 ns.
  for (const Step& s : {Step{"1us", "$timescale 1 us $end"}, Step{"25ns", "$timescale 1 ns $end"},
                        Step{"100ns", "$timescale 100 ns $end"}}) {
    sim::Vcd trace;
    const sim_test::Run r = sim_test::simulate(dir, {"--quiet", "--delta", s.delta}, trace);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(lumo_test::read_file(dir + "/prog.vcd").find(s.timescale), std::string::npos);
    // With a step of 1us there is no step at 4900 ns, so the value last set must still hold there.
    // The change has to appear exactly at 5000 ns for all three steps.
    EXPECT_EQ(sim_test::value_at(trace, "a", 4900), 1u) << s.delta;
    EXPECT_EQ(sim_test::value_at(trace, "a", 5000), 0u) << s.delta;
    EXPECT_EQ(sim_test::value_at(trace, "q", 10000), 1u) << s.delta;
    // The trace end is in femtoseconds, a million to the nanosecond. The product is 2 * 10^10, too
    // large for a 32-bit int, hence the ll.
    EXPECT_EQ(trace.end_fs, 20000ll * 1000000) << s.delta;
  }
}

}  // namespace
