// Register assignments on symbols made directly: the timer and counter extensions (which the
// legacy declarations cannot create), the condition record of every kind, the assignment state
// with its working copy, and the output-enable check by model.
#include <cstdlib>
#include <string>

#include "core/codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "synthesis/equations.h"
#include "synthesis/expr.h"
#include "synthesis/registers.h"
#include "synthesis/synthesis.h"
#include "temp_files.h"

#include <gtest/gtest.h>

namespace {

using namespace lumo;

// Runs the register-assignment code on six bit variables of different classes that are entered
// straight into the symbol table. Statement tests write a text to a file and let the reader and
// compile_extension work on it; the others call record_condition or check_assignment directly.
// Either way the outcome is judged by the return value, the fields of the symbol and the messages
// read back from the listing. The symbol table, run settings and message state are global, so
// SetUp rebuilds them for each test. A derived fixture reuses all this to test the reading of the
// left side of an assignment.
class Registers : public ::testing::Test {
 protected:
  // The order matters: the listing opens after the message reset, the keywords go in before the
  // variables, and the assignment state comes last, when the symbols from first_user onward exist.
  void SetUp() override {
    dir_ = lumo_test::scratch_dir("registers");
    messages_reset();
    g_run.language = kEnglish;
    g_msg.language = kEnglish;
    g_run.effective_model = kRL1;
    g_run.min_level = kMinComplete;
    listing_open((dir_ + "/prog.err").c_str());
    symbols_reset();
    enter_keywords();
    reader_reset();
    synthesis_reset();
    registers_reset();
    ASSERT_EQ(1, pool_reserve_sized(4096, 0));
    a_ = add("a", kClsInput);
    b_ = add("b", kClsInput);
    q_ = add("q", kClsOutput);
    x_ = add("x", kClsInOut);
    t_ = add("t", kClsTimer);
    c_ = add("c", kClsCounter);
    // OutputEnableCheckByModel relies on x starting without kOutputEnableGiven in its slot.
    sym(q_).value_slot = 0;
    sym(x_).value_slot = 0;
    create_assignment_state(symtab_current()->first_user);
  }
  void TearDown() override {
    reader_reset();
    listing_close();
    synthesis_reset();
    symbols_reset();
  }

  // Returns the index of the new symbol, taken as the last entry of the table; this holds only
  // when add_symbol has succeeded.
  int add(const char* name, int cls) {
    AddSymbolArgs args{};
    args.name = name;
    args.cls = cls;
    args.type_word = kTypeBit;
    args.width = 1;
    EXPECT_EQ(1, add_symbol(args));
    return symtab_current()->count - 1;
  }

  // Compiles the extension statement of `variable` written after its dot.
  int extension(int variable, const std::string& text) {
    lumo_test::write_file(dir_ + "/prog.lqs", text);
    reader_reset();
    EXPECT_EQ(1, source_open((dir_ + "/prog.lqs").c_str()));
    ::testing::internal::CaptureStdout();
    const int r = compile_extension(variable);
    ::testing::internal::GetCapturedStdout();
    return r;
  }

  // The listing is still open while a test runs; without the flush, messages waiting in the stream
  // buffer would be missing from the text read back.
  std::string listing() {
    std::fflush(g_msg.listing);
    return lumo_test::read_file(dir_ + "/prog.err");
  }

  std::string dir_;
  // Indexes into the symbol table, to be passed to sym(), not pointers.
  int a_ = 0, b_ = 0, q_ = 0, x_ = 0, t_ = 0, c_ = 0;
};

TEST_F(Registers, TimerConditionsTakeTheFullGrammar) {
  EXPECT_EQ(1, extension(t_, "ENABLE := a OR b;"));
  EXPECT_EQ(kTimerEnableGiven, sym(t_).timer_flags & kTimerEnableGiven);
  // A result of 1 means the statement was read to its end, not that it took effect: the duplicate
  // still puts E631 in the listing.
  EXPECT_EQ(1, extension(t_, "ENABLE := a XOR b;"));  // read, refused as a second enable
  EXPECT_EQ(1, extension(c_, "CLK := a OR b;"));
  // Refused with 0 because the system defines the clock of a timer, whereas the counter above
  // accepts the same extension.
  EXPECT_EQ(0, extension(t_, "CLK := a;"));
  const std::string l = listing();
  EXPECT_EQ(std::string::npos, l.find("E091")) << l;
  EXPECT_NE(std::string::npos, l.find("E631  An enable condition is already defined")) << l;
  EXPECT_NE(std::string::npos, l.find("E637  The  CLK condition for timer is defined by the system."));
}

TEST_F(Registers, ModeAndPolarityWords) {
  EXPECT_EQ(1, extension(t_, "MODE := CONT_SE;"));
  EXPECT_EQ(3, sym(t_).usage & kUsageModeMask);
  EXPECT_EQ(1, extension(t_, "MODE := CONT;"));
  // The word has to match as a whole; beginning with CONT is not enough. The counter has no mode
  // yet, so the 0 cannot come from a duplicate.
  EXPECT_EQ(0, extension(c_, "MODE := CONTX;"));
  EXPECT_EQ(1, extension(c_, "POL := LOW;"));
  EXPECT_EQ(3, sym(c_).polarity);
  EXPECT_EQ(0, extension(c_, "POL := MIDDLE;"));
  // A refused word leaves the polarity set before it untouched.
  EXPECT_EQ(3, sym(c_).polarity);
  const std::string l = listing();
  EXPECT_NE(std::string::npos, l.find("E633  The mode condition is already defined")) << l;
  EXPECT_NE(std::string::npos, l.find("Line 1: E000")) << l;
}

TEST_F(Registers, ValueDefinition) {
  EXPECT_EQ(1, extension(t_, "VARDEF := 25 ms;"));
  EXPECT_EQ(kValueSlotVardef, sym(t_).value_slot);
  // The time is stored scaled, 25 ms as 25 * 1000 = 25000, while the plain count of the counter
  // below is stored as written.
  EXPECT_EQ(25000, sym(t_).vardef1);
  EXPECT_EQ(1, extension(c_, "VARDEF := 300;"));
  EXPECT_EQ(300, sym(c_).vardef1);
  EXPECT_EQ(0, extension(c_, "VARDEF := 300"));  // the file ends inside the statement
  // Ten digits beyond kVardefTextMax, so the text is refused for its length with E912.
  EXPECT_EQ(0, extension(c_, "VARDEF := " + std::string(kVardefTextMax + 10, '1') + ";"));
  const std::string l = listing();
  EXPECT_NE(std::string::npos, l.find("E911  Unexpected End-of-File")) << l;
  EXPECT_NE(std::string::npos, l.find("E912  Line is too long")) << l;
}

TEST_F(Registers, ConditionKindsAndTheirMessages) {
  struct Case {
    int kind;
    int first;   // result of the first record
    int second;  // result of the second
    const char* message;
  };
  // The first record of a kind gives 0 and a repeat gives 1 with a message. Polarity is the
  // exception: its repeat is accepted, so it has no message to look for.
  const Case cases[] = {
      {kCondOutputEnable, 0, 1, "E133"}, {kCondReset, 0, 1, "E135"},
      {kCondClock, 0, 1, "E132"},        {kCondCritical, 0, 1, "E136"},
      {kCondMode, 0, 1, "E633"},         {kCondEnable, 0, 1, "E631"},
      {kCondRestart, 0, 1, "E646"},      {kCondPolarity, 0, 0, nullptr},
  };
  // All kinds are recorded on the same variable, which also shows that one kind does not block
  // another. The message codes differ from row to row, so an earlier row cannot satisfy a later
  // search.
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, record_condition(q_, c.kind)) << c.kind;
    EXPECT_EQ(c.second, record_condition(q_, c.kind)) << c.kind;
    if (c.message) {
      EXPECT_NE(std::string::npos, listing().find(c.message)) << c.message;
    }
  }
}

// Debounce and delay on an input: the delay lives in the value slot (-1 none).
TEST_F(Registers, DebounceAndDelay) {
  sym(a_).value_slot = -1;
  // Recording alone leaves no time behind: the delay on the next line is still accepted. The test
  // therefore sets the fields by hand to imitate a time already defined.
  EXPECT_EQ(0, record_condition(a_, kCondDebounce));
  EXPECT_EQ(0, record_condition(a_, kCondDelay));
  sym(a_).debounce = 5;
  EXPECT_EQ(1, record_condition(a_, kCondDebounce));
  // With a debounce of 5 and no delay, a new delay is a conflict between the two (E643), not a
  // repeat. The lines below check the mirrored case with a delay of 7.
  EXPECT_EQ(1, record_condition(a_, kCondDelay));
  sym(a_).debounce = 0;
  sym(a_).value_slot = 7;
  EXPECT_EQ(1, record_condition(a_, kCondDelay));
  EXPECT_EQ(1, record_condition(a_, kCondDebounce));
  const std::string l = listing();
  EXPECT_NE(std::string::npos, l.find("E641  Debounce time is already defined.")) << l;
  EXPECT_NE(std::string::npos, l.find("E642  Delay time is already defined.")) << l;
  EXPECT_NE(std::string::npos, l.find("E643  Debounce and Delay time are simultaneously defined."));
}

TEST_F(Registers, AssignmentStateRules) {
  // Here 1 means refused and 0 accepted, the reverse of what extension() returns.
  EXPECT_EQ(1, check_assignment("a", kAssignDirect, kCheckAssign));   // input: E131
  EXPECT_EQ(1, check_assignment("zz", kAssignDirect, kCheckAssign));  // unknown: E131
  EXPECT_EQ(0, check_assignment("q", kAssignIf, kCheckAssign));
  EXPECT_EQ(0, check_assignment("q", kAssignCase, kCheckAssign));  // conditional ones add up
  // The state holds the latest conditional kind, so CASE has replaced IF; the refused direct
  // assignment below must not change it.
  EXPECT_EQ(kAssignCase, assignment_state_of(q_));
  EXPECT_EQ(1, check_assignment("q", kAssignDirect, kCheckAssign));  // E121
  EXPECT_EQ(kAssignCase, assignment_state_of(q_));
  EXPECT_EQ(0, check_assignment("x", kAssignDirect, kCheckAssign));
  // After a direct assignment nothing further is accepted, neither another direct one nor a
  // conditional one.
  EXPECT_EQ(1, check_assignment("x", kAssignDirect, kCheckAssign));  // E122
  EXPECT_EQ(1, check_assignment("x", kAssignIf, kCheckAssign));      // E122
  const std::string l = listing();
  EXPECT_NE(std::string::npos, l.find("E131  Variable is keyword or input")) << l;
  EXPECT_NE(std::string::npos, l.find("E121  The variable q has been defined in selection_statement"));
  EXPECT_NE(std::string::npos, l.find("E122  The variable x has been assigned already")) << l;
}

TEST_F(Registers, OutputEnableCheckByModel) {
  EXPECT_EQ(1, check_assignment("x", kAssignNone, kCheckOutputEnable));
  EXPECT_NE(std::string::npos, listing().find("E241"));
  sym(x_).value_slot = kOutputEnableGiven;
  EXPECT_EQ(0, check_assignment("x", kAssignNone, kCheckOutputEnable));
  EXPECT_EQ(std::string::npos, listing().find("W122"));
  for (int model : {kKQ3, kKQ7, kKQ7A}) {
    g_run.effective_model = model;
    EXPECT_EQ(0, check_assignment("x", kAssignNone, kCheckOutputEnable));
  }
  g_run.effective_model = kKQ7B;
  EXPECT_EQ(0, check_assignment("x", kAssignNone, kCheckOutputEnable));
  // The expected total is one warning each for KQ3, KQ7 and KQ7A, and none for KQ7B or the earlier
  // RL1 calls: 3 + 0 = 3. The counter starts from the message reset in SetUp.
  EXPECT_EQ(3, g_msg.counters[kCntWarnings]);
}

TEST_F(Registers, CriticalPathOnlyOnTheRlFamilies) {
  EXPECT_EQ(1, extension(q_, "CRIT := 1;"));
  EXPECT_TRUE(sym(q_).flags & kFlagCrit);
  g_run.effective_model = kRL2_KQ1;
  // Tried on x, which has no critical mark yet, so that the refusal comes from the model and not
  // from a repeat.
  EXPECT_EQ(0, extension(x_, "CRIT := 1;"));
  EXPECT_NE(std::string::npos, listing().find("E115  This extension is unknown"));
}

}  // namespace

namespace {

class AssignmentHead : public Registers {
 protected:
  // Reads the head of `text`; the name read into `name_`.
  int head(const std::string& text, bool list_mode = false) {
    lumo_test::write_file(dir_ + "/prog.lqs", text);
    reader_reset();
    EXPECT_EQ(1, source_open((dir_ + "/prog.lqs").c_str()));
    return read_assignment_head(name_, sizeof name_, kIdentifierMax, list_mode);
  }
  // Room for several names, since list mode collects the whole left side here.
  char name_[kSymbolNameSize * 4];
};

TEST_F(AssignmentHead, OperatorsAndLeftSides) {
  EXPECT_EQ(1, head("q := a;"));
  EXPECT_STREQ("q", name_);
  EXPECT_EQ(1, head("q = a;"));   // E073, accepted
  EXPECT_EQ(0, head("q + a;"));   // E071
  EXPECT_EQ(0, head("a := 1;"));  // E075
  EXPECT_EQ(0, head("zz := 1;")); // E110
  // The extension does not become part of the name; it is noted as a usage bit on the symbol
  // instead.
  EXPECT_EQ(1, head("q.VAL := 1;"));
  EXPECT_STREQ("q", name_);
  EXPECT_EQ(kUsageTimerValueUsed, sym(q_).usage & kUsageTimerValueUsed);
  EXPECT_EQ(0, head("q.x.y := 1;"));  // E000
  const std::string l = listing();
  EXPECT_NE(std::string::npos, l.find("E073  Assignment operator is :=")) << l;
  EXPECT_NE(std::string::npos, l.find("E071  Assignment operator not found.")) << l;
  EXPECT_NE(std::string::npos, l.find("E075  Assignment to input \"a\" is not possible")) << l;
  EXPECT_NE(std::string::npos, l.find("E110  'zz': Unknown variable or operator")) << l;
  EXPECT_NE(std::string::npos, l.find("E000")) << l;
}

TEST_F(AssignmentHead, ListModeIsBounded) {
  EXPECT_EQ(1, head("q, x := a;", true));
  // The names are joined by a comma alone; the blank of the source is dropped.
  EXPECT_STREQ("q,x", name_);
  EXPECT_EQ(0, head("q, x a;", true));  // E000
  std::string many = "q";
  // Joined without blanks this makes 1 + 200 * 2 = 401 characters, so the test needs name_ to stay
  // smaller than that.
  for (int i = 0; i < 200; ++i) many += ", x";
  EXPECT_EQ(0, head(many + " := a;", true));  // E998, the buffer is not overrun
  EXPECT_NE(std::string::npos, listing().find("E998  Internal buffer overflow"));
}

}  // namespace
