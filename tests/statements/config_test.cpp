// Configuration statements: the messages of every member, the figures they record, the
// auxiliary signals and the run-time value variables of timers.
#include <cstring>
#include <string>

#include "config_fixture.h"

using namespace lumo;

namespace {

struct MessageCase {
  const char* what;
  const char* body;      // from line 8
  const char* expected;  // codes() of the listing
};

// An error ends the pass, so a row expects at most one E code, while a warning lets it go on, as
// in "8:W122 9:E133". The time rows sit on both sides of 2^30 us = 1073741824: 1073 s is
// 1073000000 us and passes, 1074 s is 1074000000 us and gives E621. The overflow rows would slip
// through a check made after a 32-bit wrap: 72 min is 4320000000 us, which would wrap to 25032704,
// and 4294967297 would wrap to 1.
const MessageCase kMessageCases[] = {
    {"a fully configured timer and counter",
     "T1 := 500 ms; T1.MODE := CONT_SE; T1.POL := LOW; T1.ENABLE := a; T1.RESET := b;\n"
     "C1 := 10; C1.CLK := a AND b; C1.MODE := CONT; C1.POL := HIGH;", ""},
    {"ordinary statements are stepped over", "q := a AND b;\nn := 5;\nT1.MODE := CONT;", ""},
    {"a timer takes no clock", "T1.CLK := a;", "8:E116"},
    {"unknown member", "q.FOO := a;", "8:E115"},
    {"member words are exact", "q.clk := a;", "8:E115"},
    {"member of another class: WIDTH", "n.WIDTH := 3;", "8:E116"},
    {"member of another class: TDB", "q.TDB := 5 us;", "8:E116"},
    {"member of another class: OE", "In1.OE := a;", "8:E116"},
    {"a failed configuration statement ends the pass", "n.WIDTH := 3;\nq.TDB := 5 us;", "8:E116"},
    {"second clock", "C1.CLK := a;\nC1.CLK := b;", "9:E132"},
    {"second reset under its other word", "T1.RESET := a;\nT1.RE := b;", "9:E135"},
    {"second enable", "T1.ENABLE := a;\nT1.ENABLE := b;", "9:E631"},
    {"output enable warns, a second one is refused", "q.OE := a;\nq.OE := b;",
     "8:W122 9:E133"},
    {"CRIT warns, a second one is refused", "q.CRIT := 1;\nq.CRIT := 1;", "8:W121 9:E136"},
    {"second mode", "T1.MODE := CONT;\nT1.MODE := CONT;", "9:E633"},
    {"unknown mode word", "T1.MODE := FAST;", "8:E000"},
    {"mode word with more text", "T1.MODE := CONT x;", "8:E000"},
    {"unknown polarity word", "T1.POL := MIDDLE;", "8:E000"},
    {"condition not of bit type", "T1.ENABLE := n;", "8:E103"},
    {"constant conditions", "T1.ENABLE := 0;\nT1.RESET := 1;", ""},
    {"debounce above 1 ms", "In1.TDB := 2 ms;", "8:W621"},
    {"debounce of exactly 1 ms", "In1.TDB := 1 ms;", ""},
    {"delay above 1 ms", "In1.DELAY := 1001 us;", "8:W622"},
    {"debounce not positive", "In1.TDB := 0 us;", "8:E142"},
    {"debounce without unit", "In1.TDB := 500;", "8:E142"},
    {"second debounce", "In1.TDB := 5 us;\nIn1.TDB := 6 us;", "9:E641"},
    {"second delay", "In1.DELAY := 5 us;\nIn1.DELAY := 6 us;", "9:E642"},
    {"debounce and delay", "In1.TDB := 5 us;\nIn1.DELAY := 6 us;", "9:E643"},
    {"delay and debounce", "In1.DELAY := 5 us;\nIn1.TDB := 6 us;", "9:E643"},
    {"pulse after a value", "T1 := 500 ms;\nT1.PULSE := 10 ms;", "9:E645"},
    {"second value", "T1 := 500 ms;\nT1 := 1 s;", "9:E645"},
    {"value after a pause", "T1.PAUSE := 5 ms;\nT1 := 1 s;", "9:E645"},
    {"pause after a value", "T1 := 5 ms;\nT1.PAUSE := 1 s;", "9:E645"},
    {"pulse of a counter", "C1.PULSE := 5 ms;", "8:E116"},
    {"pause of a counter", "C1.PAUSE := 5 ms;", "8:E116"},
    {"pulse not positive", "T1.PULSE := 0 ms;", "8:E142"},
    {"value zero", "T1 := 0 ms;", "8:E142"},
    {"value with more text", "T1 := 5 ms x;", "8:E000"},
    {"value without digits", "T1 := ms;", "8:E630"},
    {"largest time", "T1 := 1073 s;", ""},
    {"time of 2^30 us or more", "T1 := 1074 s;", "8:E621"},
    {"time overflowing 32 bits in minutes", "T1 := 72 min;", "8:E621"},
    {"time overflowing 32 bits in microseconds", "T2 := 4294967297 us;", "8:E621"},
    {"count overflowing 32 bits", "C1 := 4294967297;", "8:E621"},
    {"count of eleven digits", "C1 := 12345678901;", "8:E621"},
    {"count with a unit", "C1 := 12 ms;", "8:E638"},
    {"prefixed time", "T1 := TIME#100000ms;\nT2 := T#5s;", ""},
    {"time without unit is not accepted, silently", "T1 := 500;", ""},
    {"upper limit not positive", "T1.UPPER_LIMIT := 0 ms;", "8:E142"},
    {"lower limit not positive", "C1.LOWER_LIMIT := 0;", "8:E142"},
    {"configuration inside IF", "IF a THEN\n T1.MODE := CONT;\nEND_IF;", "9:E138"},
    {"configuration inside CASE", "CASE n OF\n1: T1.POL := HIGH;\nEND_CASE;", "9:E138"},
    {"value inside ELSE", "IF a THEN\n q := a;\nELSE\n T1 := 5 ms;\nEND_IF;", "11:E138"},
    {"after a structure again at level 0", "IF a THEN\n q := a;\nEND_IF;\nT1.POL := HIGH;", ""},
    {"run-time values under conditions",
     "IF a THEN\n T1.VAL := 5;\nELSE\n T1.VAL := 6;\nEND_IF;", ""},
    {"run-time value of a counter", "C1.VAL := 10;", "8:E116"},
    {"run-time value of an output", "q.VAL := 1;", "8:E116"},
    {"other forms left to the statement pass", "q.CLK a;\nq = 5;\nn(1);\nT1.MODE := CONT;", ""},
    {"value member over two lines, same-line configuration read",
     "T1.VAL := n\n + 1000; T1.MODE := CONT;\nT1.MODE := CONT;", "10:E633"},
    {"comments inside a statement", "T1 := (* half *) 500 // a\n ms;\nT1.POL := (* x *) LOW;", ""},
};

class ConfigMessages : public ConfigTest, public ::testing::WithParamInterface<MessageCase> {};

// The pass answers 1 for the rows with errors too, so its result says only that it ran; whether
// the statements were accepted shows in the listing alone.
TEST_P(ConfigMessages, OnTheirLines) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(1, configure(c.body)) << c.what;
  EXPECT_EQ(c.expected, codes()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kq3, ConfigMessages, ::testing::ValuesIn(kMessageCases));

// The source is written out here because program() appends END_PROGRAM. The missing end is listed
// without a line, as "-", and the value read before it stays recorded: 5 ms as 5000 us.
TEST_F(ConfigTest, EndOfFileWithoutEndProgram) {
  EXPECT_EQ(1, configure_source("PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_TIMER T1; END_VAR;\n"
                                "T1 := 5 ms;\n"));
  EXPECT_EQ("-:E004", codes());
  EXPECT_EQ(5000, var("T1")->vardef1);
}

// The statement pass starts where the configuration pass began, on the same line.
TEST_F(ConfigTest, ReadPositionAndLineRestored) {
  // The steps of configure() are made by hand, since the position has to be taken between the
  // declarations and the configuration pass. The body opens with an ordinary statement, which the
  // pass steps over and must leave to be read again.
  const int declared = compile(program("q := a;\nT1.MODE := CONT;"));
  ASSERT_EQ(kDeclProgram, declared);
  const SourcePos before = source_tell();
  ASSERT_EQ(1, configuration_pass());
  EXPECT_EQ(before.offset, source_tell().offset);
  EXPECT_EQ(before.line, current_line());
  // Reading a word proves that the input really continues at the body's start, which equal offset
  // and line figures alone would not show.
  char word[32];
  ASSERT_EQ(kWordRead, read_word(word, sizeof word, 20, kWordNames));
  EXPECT_STREQ("q", word);
}

TEST_F(ConfigTest, RecordedFigures) {
  ASSERT_EQ(1, configure("T1 := 500 ms; T1.MODE := CONT_SE; T1.POL := LOW;\n"
                         "T1.ENABLE := a AND b; T1.RESET := b;\n"
                         "C1 := 25; C1.CLK := a; C1.UPPER_LIMIT := 100; C1.LOWER_LIMIT := 2;\n"
                         "In1.TDB := 500 us; b.DELAY := 7 us; q.OE := a; q.CLK := b;\n"
                         "T2.PULSE := 10 ms; T2.PAUSE := T#20ms; T2.UPPER_LIMIT := 2 s;"));
  EXPECT_EQ("11:W122", codes());
  const Symbol* t1 = var("T1");
  // Times are recorded in microseconds whatever unit the source uses, so 500 ms becomes 500000
  // and, for T2 below, T#20ms becomes 20000.
  EXPECT_EQ(500000, t1->vardef1);
  EXPECT_EQ(1, t1->vardef2);
  EXPECT_EQ(kSecondValueFixed, t1->value_slot);
  EXPECT_EQ(kUpperLimitNone, t1->debounce);
  EXPECT_EQ(kModeContSe, t1->usage & kUsageModeMask);
  EXPECT_EQ(1, t1->mode_defined);
  EXPECT_EQ(kPolarityLow, t1->polarity);
  EXPECT_EQ(kTimerEnableDefined, t1->timer_flags & kTimerEnableDefined);
  EXPECT_STREQ("T1_EN", t1->type_name_area);
  EXPECT_EQ(kConditionOwn, t1->reset_link);
  EXPECT_STREQ("T1_RE", t1->reset_text);
  EXPECT_EQ(0, t1->clock_link);

  // The record's fields change their meaning with the class of the variable. For timers and
  // counters debounce holds the upper limit, and for this counter pin holds the lower one; for the
  // input In1 debounce is the debounce time. A change to one of these fields therefore has to be
  // checked against every class that uses it.
  const Symbol* c1 = var("C1");
  EXPECT_EQ(25, c1->vardef1);
  EXPECT_EQ(-1, c1->value_slot);  // a counter has no second value
  EXPECT_EQ(100, c1->debounce);
  EXPECT_EQ(2, c1->pin);
  EXPECT_EQ(-1, c1->polarity);
  EXPECT_STREQ("C1_CL", c1->clock_text);

  EXPECT_EQ(500, var("In1")->debounce);  // the time itself, not doubled
  EXPECT_EQ(-1, var("In1")->value_slot);
  // value_slot is shared as well: here it is the delay of an input in microseconds, for T2 the
  // pause, and for q it is 1 once an output enable is given. An input with only a debounce time
  // keeps -1.
  EXPECT_EQ(7, var("b")->value_slot);
  EXPECT_EQ(1, var("q")->value_slot);
  EXPECT_STREQ("q_OE", var("q")->type_name_area);
  EXPECT_STREQ("q_CL", var("q")->clock_text);

  const Symbol* t2 = var("T2");
  EXPECT_EQ(10000, t2->vardef1);
  EXPECT_EQ(20000, t2->value_slot);
  EXPECT_EQ(2000000, t2->debounce);
  EXPECT_NE(0u, t2->state & kStatePulseMode);

  // These are the conditions of the body, one signal each: enable and reset of T1, clock of C1,
  // output enable and clock of q. The count checked after the loop shows that T2, which has no
  // condition, added none.
  for (const char* name : {"T1_EN", "T1_RE", "C1_CL", "q_OE", "q_CL"}) {
    const Symbol* aux = var(name);
    ASSERT_NE(nullptr, aux) << name;
    EXPECT_EQ(kClsAuxiliary, aux->cls) << name;
    EXPECT_EQ(kTypeBit, type_code(*aux)) << name;
    EXPECT_EQ(1, aux->width) << name;
    EXPECT_NE(0u, aux->flags & kFlagAuxiliary) << name;
    EXPECT_EQ(1u, aux->state & 0xf) << name;
    EXPECT_NE(nullptr, aux->assign_array) << name;
  }
  EXPECT_EQ(5, g_config.auxiliaries);

  // The enable condition is the auxiliary's one assignment: its sequence on its own chain node
  // (once), its operands a and b recorded in its assignment array.
  const int enable = find_symbol("T1_EN");
  const StmtNode* node = chain_node_of(enable);
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(enable, node->variable);
  ASSERT_NE(nullptr, node->value);
  int operands = 0;
  // The sequence ends at the entry whose code and flags are both 0. Testing the code alone would
  // stop too early at a constant 0, which has code 0 but a flag set.
  for (const SeqEntry* e = node->value; e->code != 0 || e->flags != 0; ++e) {
    if (e->flags & kEntryVariable) {
      EXPECT_TRUE(e->code == find_symbol("a") || e->code == find_symbol("b"));
      ++operands;
    }
  }
  EXPECT_EQ(2, operands);
  for (const char* operand : {"a", "b"}) {
    const int v = find_symbol(operand);
    // The assignment array packs two bits per variable, sixteen variables to an element. Variable
    // 35, for instance, lies in element 35 / 16 = 2 at bits 6 and 7, since 2 * (35 % 16) = 6. Any
    // bit set in the pair means that the operand is recorded.
    EXPECT_NE(0u, (sym(enable).assign_array[v / 16] >> (2 * (v % 16))) & 3u) << operand;
  }
  // The whole chain is walked because chain_node_of hands back a single node and could not reveal
  // a second one for the same variable.
  int nodes = 0;
  for (const VarNode* n = g_sym.current.chain_head; n; n = static_cast<const VarNode*>(n->next)) {
    if (n->variable == enable) ++nodes;
  }
  EXPECT_EQ(1, nodes);
}

// A clock whose one variable is a timer is clock-derived; one from an input, or from a timer
// and another variable, is not.
TEST_F(ConfigTest, ClockFromATimerIsClockDerived) {
  // The NOT shows that operators do not count, only the variables in the condition; the last clock
  // does contain T1 but loses the flag through its second operand.
  ASSERT_EQ(1, configure("q.CLK := NOT T1;\nn.CLK := a;\ng.CLK := T1 AND a;"));
  EXPECT_NE(0u, var("q_CL")->flags & kFlagClock);
  EXPECT_EQ(0u, var("n_CL")->flags & kFlagClock);
  EXPECT_EQ(0u, var("g_CL")->flags & kFlagClock);
}

// more_decls goes straight behind "g : BOOL;" inside the same VAR section, so each entry starts
// with a blank and ends with a semicolon.
struct NameCase {
  const char* more_decls;  // further VAR declarations
  const char* body;
  const char* expected;    // the auxiliary's name
};

// The plain suffix is tried first, then the suffix with a digit from 0 upwards: with T1_EN and
// T1_EN0 declared the signal becomes T1_EN1. RESET and RE lead to the same suffix. The longest
// case has 16 letters, 19 characters with its suffix.
const NameCase kNameCases[] = {
      {"", "C1.CLK := a;", "C1_CL"},
      {"", "T1.RESET := a;", "T1_RE"},
      {"", "T1.RE := a;", "T1_RE"},
      {" T1_EN;", "T1.ENABLE := a;", "T1_EN0"},
      {" T1_EN; T1_EN0;", "T1.ENABLE := a;", "T1_EN1"},
      {" q_OE; q_OE0; q_OE1; q_OE2;", "q.OE := a;", "q_OE3"},
      // The longest name still fits the record's signal-name fields whole.
      {" Abcdefghijklmnop : BOOL;", "Abcdefghijklmnop.CLK := a;", "Abcdefghijklmnop_CL"},
};

class AuxiliaryNames : public ConfigTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AuxiliaryNames, TakeTheFirstFreeDigit) {
  const NameCase& c = GetParam();
  ASSERT_EQ(1, configure(c.body, c.more_decls)) << c.body;
  const Symbol* aux = var(c.expected);
  ASSERT_NE(nullptr, aux) << c.expected;
  EXPECT_EQ(kClsAuxiliary, aux->cls) << c.expected;
  EXPECT_EQ(0, errors()) << c.expected;
  // The owner is the text before the first dot, so "q.OE := a;" gives q.
  const std::string owner(c.body, std::strcspn(c.body, "."));
  const int variable = find_symbol(owner.c_str());
  const Symbol& s = sym(variable);
  // The name is recorded in one of three fields of the owner: clocks in clock_text, output enables
  // and timer enables together in type_name_area, and resets under either word in reset_text.
  const char* recorded = std::strstr(c.body, ".CLK") ? s.clock_text
                         : std::strstr(c.body, ".OE") || std::strstr(c.body, ".ENABLE")
                             ? s.type_name_area
                             : s.reset_text;
  EXPECT_STREQ(c.expected, recorded) << c.body;
}

INSTANTIATE_TEST_SUITE_P(Kq3, AuxiliaryNames, ::testing::ValuesIn(kNameCases));

// The plain name and the ten digits make eleven candidates. With all of them declared the search
// ends with E811 and does not go on to two digits.
TEST_F(ConfigTest, AllAuxiliaryNamesTakenGivesE811) {
  std::string decls;
  for (const char* n : {" q_OE;", " q_OE0;", " q_OE1;", " q_OE2;", " q_OE3;", " q_OE4;",
                        " q_OE5;", " q_OE6;", " q_OE7;", " q_OE8;", " q_OE9;"}) {
    decls += n;
  }
  ASSERT_EQ(1, configure("q.OE := a;", decls));
  EXPECT_EQ("8:E811", codes());
}

TEST_F(ConfigTest, AliasGroupClockReachesEveryMember) {
  const std::string source =
      "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_INPUT a; END_VAR;\n"
      "VAR_OUTPUT q1; q2; END_VAR;\n"
      "VAR_ALIAS grp [q1, q2]; END_VAR;\n"
      "q2.CLK := a;\ngrp.CLK := a;\nEND_PROGRAM\n";
  ASSERT_EQ(1, configure_source(source));
  const Symbol* grp = var("grp");
  ASSERT_NE(nullptr, grp);
  ASSERT_EQ(kBitAliasTypeWord, grp->type_word);
  EXPECT_EQ("7:E132", codes());  // q2 has its own clock already
  EXPECT_EQ(kConditionOwn, grp->clock_link);
  EXPECT_EQ(kConditionFromGroup, var("q1")->clock_link);
  EXPECT_STREQ("grp_CL", var("q1")->clock_text);
  EXPECT_EQ(kConditionOwn, var("q2")->clock_link);
  EXPECT_STREQ("q2_CL", var("q2")->clock_text);
}

// Every record in use: neither an auxiliary signal nor a run-time value variable is created,
// and no alias entry names a variable that does not exist.
TEST_F(ConfigTest, FullTableGivesE803) {
  std::string names;
  // The nine are a, b, In1, q, n, g, T1, T2 and C1. If program() declares another variable this
  // number has to follow, or the table is no longer exactly full when the body is read.
  const int free_records = kSymbolsInUseMax - kFirstUserIndex - 9;  // 9 declared by program()
  for (int i = 0; i < free_records; ++i) names += (i ? ", v" : " v") + std::to_string(i);
  ASSERT_EQ(1, configure("T1.VAL := 5;\nq.OE := a;", names + " : BOOL;"));
  EXPECT_EQ("9:E803 6:E803", codes());
  EXPECT_EQ(kSymbolsInUseMax, symtab_current()->count);
  char alias[kAliasNameSize] = {};
  EXPECT_EQ(0, alias_of("T1.VAL", alias));
}

TEST_F(ConfigTest, RuntimeValueVariables) {
  // The member is written with t1 in small letters and still belongs to T1.
  ASSERT_EQ(1, configure("T1 := 2 s; t1.VAL := n;\nT2.PULSE := 1 ms; T2.PAUSE := 3 ms;\n"
                         "T2.VAL_PULSE := n; T2.VAL_PAUSE := n;"));
  EXPECT_EQ("", codes());
  // The variable is named after the timer with a three-digit number from 000 on, and it starts
  // with the configured time, here 2 s = 2000000 us.
  const Symbol* v = var("T1_000");
  ASSERT_NE(nullptr, v);
  EXPECT_EQ(kClsIntern, v->cls);
  EXPECT_EQ(kTypeTimerValue, type_code(*v));
  EXPECT_EQ(kTimerValueWidth, v->width);
  EXPECT_EQ(2000000, v->initial_value);
  EXPECT_EQ(kRuntimeMarkValue, (v->state & kRuntimeMarkMask) >> kRuntimeMarkShift);
  EXPECT_NE(nullptr, v->assign_array);
  char alias[kAliasNameSize] = {};
  ASSERT_EQ(1, alias_of("T1.VAL", alias));
  EXPECT_STREQ("T1_000", alias);
  ASSERT_EQ(1, alias_of("t1.VAL", alias));  // the name part without regard to case
  EXPECT_STREQ("T1_000", alias);
  EXPECT_EQ(0, alias_of("T1.val", alias));  // the member exactly
  EXPECT_EQ(0, alias_of("T1.VAL_PULSE", alias));

  // A second run-time value of the same timer takes the next number. Pulse and pause are aliased
  // under their own member names only, so T2.VAL stays unknown.
  const Symbol* pulse = var("T2_000");
  const Symbol* pause = var("T2_001");
  ASSERT_NE(nullptr, pulse);
  ASSERT_NE(nullptr, pause);
  EXPECT_EQ(1000, pulse->initial_value);
  EXPECT_EQ(3000, pause->initial_value);
  EXPECT_EQ(kRuntimeMarkPulse, (pause->state & kRuntimeMarkMask) >> kRuntimeMarkShift);
  ASSERT_EQ(1, alias_of("T2.VAL_PULSE", alias));
  EXPECT_STREQ("T2_000", alias);
  ASSERT_EQ(1, alias_of("T2.VAL_PAUSE", alias));
  EXPECT_STREQ("T2_001", alias);
  EXPECT_EQ(0, alias_of("T2.VAL", alias));
}

// The declared INT T1_000 pushes the timer's variable on to T1_001. LongTimerName16 is cut to its
// first 12 characters, so that with the underscore and three digits the name has 16.
TEST_F(ConfigTest, RuntimeValueNamesSkipTakenOnesAndCutLongNames) {
  const std::string source =
      "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR T1_000 : INT; END_VAR;\n"
      "VAR_TIMER T1; LongTimerName16; END_VAR;\n"
      "T1.VAL := 5;\nLongTimerName16.VAL := 5;\nEND_PROGRAM\n";
  ASSERT_EQ(1, configure_source(source));
  char alias[kAliasNameSize] = {};
  ASSERT_EQ(1, alias_of("T1.VAL", alias));
  EXPECT_STREQ("T1_001", alias);
  ASSERT_EQ(1, alias_of("LongTimerName16.VAL", alias));
  EXPECT_STREQ("LongTimerNam_000", alias);
  EXPECT_NE(nullptr, var("LongTimerNam_000"));
}

// ---- the completeness rules -------------------------------------------------------------------

constexpr const char* kCompleteCounter =
    "C1 := 5; C1.MODE := CONT; C1.POL := HIGH; C1.ENABLE := a; C1.RESET := b; C1.CLK := a;\n";
// With this line and kCompleteCounter in front, C1 and T2 satisfy the rules, and a message of the
// check can only come from T1.
constexpr const char* kCompleteT2 =
    "T2 := 1 s; T2.MODE := CONT; T2.POL := HIGH; T2.ENABLE := a; T2.RESET := b;\n";

struct RuleCase {
  const char* what;
  const char* body;      // T1's configuration (C1 and T2 are complete)
  const char* expected;  // T1 is declared on line 6, C1 on line 7
};

// The rows show what counts as a value: a pulse in continuous mode needs its pause, and a time
// without unit, passed over silently by the configuration pass, is found missing here with E622.
// Limits draw W643 on a fixed continuous timer but are accepted once the timer has a run-time
// value.
const RuleCase kRuleCases[] = {
    {"complete single-shot timer",
     "T1 := 1 s; T1.MODE := SINGLE_SHOT; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;", ""},
    {"without polarity", "T1 := 1 s; T1.MODE := SINGLE_SHOT; T1.ENABLE := a; T1.RESET := b;",
     "6:E625"},
    {"nothing configured", "", "6:E622 6:E623 6:E624 6:E625 6:E626"},
    {"time without unit leaves no value",
     "T1 := 500; T1.MODE := SINGLE_SHOT; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;",
     "6:E622"},
    {"continuous pulse timer without pause",
     "T1.PULSE := 1 s; T1.MODE := CONT; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;",
     "6:E622"},
    {"continuous pulse timer with pause",
     "T1.PULSE := 1 s; T1.PAUSE := 2 s; T1.MODE := CONT; T1.POL := HIGH; T1.ENABLE := a;"
     " T1.RESET := b;", ""},
    {"run-time value of a single-shot timer",
     "T1 := 1 s; T1.MODE := SINGLE_SHOT_SE; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;"
     " T1.VAL := n;", "6:E640"},
    {"fixed continuous timer with limits",
     "T1 := 1 s; T1.MODE := CONT; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;"
     " T1.LOWER_LIMIT := 1 ms;", "6:W643"},
    {"limits of a timer with run-time value",
     "T1 := 1 s; T1.MODE := CONT; T1.POL := HIGH; T1.ENABLE := a; T1.RESET := b;"
     " T1.UPPER_LIMIT := 5 s; T1.VAL := n;", ""},
};

class TimerRules : public ConfigTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TimerRules, AtTheDeclarationLine) {
  const RuleCase& c = GetParam();
  ASSERT_EQ(1, configure(std::string(kCompleteCounter) + kCompleteT2 + c.body)) << c.what;
  // The listing has to be empty before the check runs, since the codes and the error count
  // compared below cover the whole compile.
  ASSERT_EQ("", codes()) << c.what;
  const int errors = check_timers_and_counters();
  EXPECT_EQ(c.expected, codes()) << c.what;
  // The local variable hides the fixture's errors(), hence the this.
  EXPECT_EQ(this->errors(), errors) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kq3, TimerRules, ::testing::ValuesIn(kRuleCases));

// C1 is left unconfigured to collect the counter messages. The zero limit must be T1's last item,
// because its E142 ends the pass; what was recorded before it stays.
TEST_F(ConfigTest, CounterRulesAndTheLimitsTheyFill) {
  ASSERT_EQ(1, configure(std::string(kCompleteT2) +
                         "T1 := 1 s; T1.MODE := CONT; T1.POL := HIGH; T1.ENABLE := a;"
                         " T1.RESET := b; T1.UPPER_LIMIT := 0 ms;"));
  ASSERT_EQ("9:E142", codes());
  Symbol& c1 = sym(find_symbol("C1"));
  // The record is changed directly because no statement leads here: PULSE and PAUSE of a counter
  // are refused with E116.
  c1.value_slot = 7;  // a second value that differs from the value
  Symbol& t1 = sym(find_symbol("T1"));
  t1.timer_flags |= kTimerRestartDefined;
  t1.debounce = 0;
  check_timers_and_counters();
  EXPECT_EQ("9:E142 6:W641 7:E622 7:W642 7:E623 7:E624 7:E625 7:E626 7:E627", codes());
  EXPECT_EQ(0, t1.timer_flags & kTimerRestartDefined);  // the restart condition is dropped
  // The check replaces an upper limit of 0 by the mark for no limit, so it changes records and
  // does not merely report.
  EXPECT_EQ(kUpperLimitNone, t1.debounce);
}

}  // namespace
