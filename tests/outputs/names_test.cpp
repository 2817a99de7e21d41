// Safe names for generated code and the names reserved at declaration.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/settings.h"
#include "outputs/names.h"

namespace lumo {
namespace {

// Checks how variable names are made usable in generated hardware-description and Lua text, and
// which names a declaration may not take. The two helpers call the converters with a local buffer
// and copy the result into a string before that buffer is gone. Further tests cover the name
// variants of one variable and the resolving of collisions. The reservation tests depend on the
// global effective model, so their fixture resets the settings before and after each test.
std::string hdl(const char* s) {
  char out[kSafeNameSize];
  return hdl_safe(s, out);
}
std::string lua(const char* s) {
  char out[kSafeNameSize];
  return lua_safe(s, out);
}

TEST(SafeNames, HardwareDescriptionRule) {
  // Reserved words get a '0' whatever their case, a leading digit or underscore becomes 'A', and
  // other characters become '_' with runs reduced to one, so "a--b" gives "a_b". The 16-character
  // name stays whole because the length matters only when a '0' is due.
  struct Case { const char* in; const char* out; } cases[] = {
      {"in", "in0"},        {"Signal", "Signal0"},  {"a--b", "a_b"},      {"9x", "Ax"},
      {"a_b", "a_b"},       {"a__b", "a_b"},        {"_x", "Ax"},         {"x.y", "x_y"},
      {"POR", "POR0"},      {"por", "por0"},        {"appclk", "appclk0"}, {"Motor_1", "Motor_1"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},     {"", ""},
      {"end", "end0"},      {"xor", "xor0"},        {"GENERIC", "GENERIC"},  // not in the list
  };
  for (const Case& c : cases) EXPECT_EQ(hdl(c.in), c.out) << c.in;
}

TEST(SafeNames, LuaRule) {
  // Unlike the rule above, unusable characters are dropped, so "a-b" gives "ab", and a leading
  // underscore is kept.
  struct Case { const char* in; const char* out; } cases[] = {
      {"end", "end0"}, {"End", "End0"}, {"a-b", "ab"},   {"_x", "_x"},     {"9x", "Ax"},
      {"nil", "nil0"}, {"local", "local0"}, {"POR_delayed", "POR_delayed0"}, {"in", "in0"},
      {"Signal", "Signal"},  // a hardware-description word only
  };
  for (const Case& c : cases) EXPECT_EQ(lua(c.in), c.out) << c.in;
}

TEST(SafeNames, ZeroRuleKeepsLongNamesAtTheirLength) {
  // 16 characters or more: the last character becomes '0'.
  EXPECT_EQ(hdl("clk_24M_source"), "clk_24M_source0");            // 14 characters: appended
  EXPECT_EQ(hdl("fpga_control_from_CPU"), "fpga_control_from_CP0");  // 21: replaced
  // 17 characters, so the final 't' gives way to '0' and the length stays 17.
  EXPECT_EQ(lua("power_down_detect"), "power_down_detec0");
}

TEST(SafeNames, ResultsNeverExceed31Characters) {
  std::string long_name(40, 'a');
  EXPECT_EQ(hdl(long_name.c_str()).size(), 31u);
  EXPECT_EQ(lua(long_name.c_str()).size(), 31u);
}

TEST(SafeNames, SimulationNamesAvoidLuaKeywords) {
  // One buffer serves all calls, so each result has to be checked before the next call overwrites
  // it.
  char out[kSafeNameSize];
  EXPECT_STREQ(simulation_name("local", false, out), "local0");
  EXPECT_STREQ(simulation_name("nil", false, out), "nil0");
  EXPECT_STREQ(simulation_name("repeat", false, out), "repeat0");
  EXPECT_STREQ(simulation_name("in", false, out), "in0");
  EXPECT_STREQ(simulation_name("Motor", true, out), "Motor_WR");
  EXPECT_STREQ(read_name("Motor", out), "Motor_RD");
  // The second argument selects the suffix: 0 gives "_1", 25 gives "_0" and 5 gives none.
  EXPECT_STREQ(port_name("x", 0, out), "x_1");
  EXPECT_STREQ(port_name("x", 25, out), "x_0");
  EXPECT_STREQ(port_name("x", 5, out), "x");
}

TEST(SafeNames, NameVariantsOfOneVariable) {
  NameVariants v;
  make_name_variants("Motor", 0, true, &v);
  EXPECT_STREQ(v.plain, "Motor");
  EXPECT_STREQ(v.simulation, "Motor_WR");
  EXPECT_STREQ(v.read, "Motor_RD");
  EXPECT_STREQ(v.port, "Motor_1");
  make_name_variants("end", 26, false, &v);
  EXPECT_STREQ(v.plain, "end");
  EXPECT_STREQ(v.simulation, "end0");
  EXPECT_STREQ(v.read, "");
  // With its suffix the name is no longer a keyword and needs no '0'; "do" below gets no suffix
  // and therefore becomes "do0".
  EXPECT_STREQ(v.port, "end_0");
  make_name_variants("do", 5, false, &v);
  EXPECT_STREQ(v.simulation, "do0");  // a Lua keyword only
  EXPECT_STREQ(v.port, "do0");
}

TEST(SafeNames, DistinctNamesForCollisions) {
  std::set<std::string> used = {"in0", "in1", "end0"};
  // The lambda captures nothing and receives the set of used names through ctx.
  auto taken = [](const char* n, void* ctx) {
    return static_cast<std::set<std::string>*>(ctx)->count(n) > 0;
  };
  char name[kSafeNameSize] = "in0";
  ASSERT_TRUE(make_name_distinct(name, taken, &used));
  // The trailing digit is counted up rather than extended: in0 and in1 are taken, so in2 results.
  EXPECT_STREQ(name, "in2");
  char free_name[kSafeNameSize] = "Motor";
  ASSERT_TRUE(make_name_distinct(free_name, taken, &used));
  EXPECT_STREQ(free_name, "Motor");
  std::string full(kSafeNameMax, 'b');
  used.insert(full);
  char long_name[kSafeNameSize];
  snprintf(long_name, sizeof long_name, "%s", full.c_str());
  ASSERT_TRUE(make_name_distinct(long_name, taken, &used));
  EXPECT_EQ(std::string(long_name).size(), static_cast<size_t>(kSafeNameMax));
  // At full length nothing can be appended, so the last character is replaced and the length stays
  // the same.
  EXPECT_EQ(long_name[kSafeNameMax - 1], '1');
}

TEST(ModelNames, DestinationPlc) {
  EXPECT_STREQ(model_name(kKQ3), "KQ3");
  EXPECT_STREQ(model_name(kKQ4C), "KQ3");
  EXPECT_STREQ(model_name(kKQ3M), "KQ3");
  EXPECT_STREQ(model_name(kOBRIX), "OBRIX");
  EXPECT_STREQ(model_name(kKQ7E), "KQ7E");
  EXPECT_STREQ(model_name(kKQ5), "");
  EXPECT_STREQ(model_name(kKQ5_F), "");
  EXPECT_STREQ(model_name(kRL1), "");
  // A number that is no known model also yields an empty name, not a null pointer.
  EXPECT_STREQ(model_name(99), "");
}

class ReservedNames : public testing::Test {
 protected:
  void SetUp() override { settings_reset(); }
  void TearDown() override { settings_reset(); }
};

TEST_F(ReservedNames, FixedListsWithoutRegardToCase) {
  g_run.effective_model = kKQ3;
  // Numbered names appear with both ends of their range, such as NETSIG_OUT000 and 511 or GP_USER0
  // and 127.
  const char* reserved[] = {
      "appclk", "APPCLK", "clk_24M_source", "clock_24M_source", "reset_release",
      "statusWord_of_KQ3", "clock_gate_for_retain", "VAL", "val_pulse", "CLK", "Reset",
      "LOWER_LIMIT", "CONSTANT", "r_edge", "SINGLE_SHOT_SE", "cont", "TORVANESTREAM",
      "ethercat_slv", "NETSIG_OUT000", "netsig_out511", "USIRQ_0", "USIRQ_7", "GP_USER0",
      "GP_USER127", "ENTITY", "signal", "In_01", "in_20", "Out_16",
  };
  for (const char* n : reserved) EXPECT_TRUE(reserved_at_declaration(n, false)) << n;
  // These lie just outside a range or write the number differently: NETSIG_OUT needs exactly three
  // digits, GP_USER takes no leading zeros, and pins need two digits starting from 01.
  const char* free_names[] = {
      "Motor", "NETSIG_OUT512", "NETSIG_OUT1", "NETSIG_OUT0000", "USIRQ_8", "USIRQ_01",
      "GP_USER128", "GP_USER007", "In_21", "In_00", "In_1", "Out_17", "AIn_01", "VALUE",
      "GENERIC", "",
  };
  for (const char* n : free_names) EXPECT_FALSE(reserved_at_declaration(n, false)) << n;
}

TEST_F(ReservedNames, SystemDeclarationsSkipOnlyHardwareWords) {
  g_run.effective_model = kKQ3;
  EXPECT_FALSE(reserved_at_declaration("SIGNAL", true));
  EXPECT_FALSE(reserved_at_declaration("in", true));
  // The flag lifts only the hardware-description words; POR, the extension words and the pin names
  // stay reserved.
  EXPECT_TRUE(reserved_at_declaration("POR", true));
  EXPECT_TRUE(reserved_at_declaration("VAL", true));
  EXPECT_TRUE(reserved_at_declaration("In_05", true));
}

TEST_F(ReservedNames, PinNamesFollowTheEffectiveModel) {
  // Pairs such as In_10 and In_11 on KQ7 sit on both sides of a model's last pin, so a count that
  // is off by one fails.
  struct Case { int model; const char* name; bool reserved; } cases[] = {
      {kKQ3, "In_20", true},    {kKQ3, "Out_16", true},  {kKQ3, "AIn_01", false},
      {kKQ7, "In_10", true},    {kKQ7, "In_11", false},  {kKQ7, "Out_04", true},
      {kKQ7, "Out_05", false},  {kKQ7A, "AIn_06", true}, {kKQ7A, "AIn_07", false},
      {kKQ7B, "In_02", true},   {kKQ7B, "In_03", false}, {kKQ7E, "AIn_06", true},
      {kOBRIX, "In_01", false}, {kKQ5, "Out_01", false},
  };
  for (const Case& c : cases) {
    g_run.effective_model = c.model;
    EXPECT_EQ(reserved_at_declaration(c.name, false), c.reserved) << c.model << " " << c.name;
  }
}

TEST(ReservedLists, Sizes) {
  EXPECT_TRUE(is_hdl_reserved_word("xnor"));
  EXPECT_FALSE(is_hdl_reserved_word("GENERIC"));
  EXPECT_TRUE(is_lua_keyword("ELSEIF"));
  EXPECT_FALSE(is_lua_keyword("goto"));
  EXPECT_TRUE(is_system_signal("DATA_WRITE_FROM_CPU"));
  // Reserved at declaration, as tested above, yet not in this list: the lists are separate.
  EXPECT_FALSE(is_system_signal("reset_release"));
}

}  // namespace
}  // namespace lumo
