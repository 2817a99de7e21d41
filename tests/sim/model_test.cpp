// The combinational case against a reference model: every operator (with the PLC's integer
// division and remainder), the constructors' wrap of each type, assignments in branches reduced
// to their declared type, a bit select and user functions (one with a parameter named like a
// signal), checked at every step of the run.
#include <cstdint>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

struct Inputs {
  std::int64_t n;  // the counter: the step number
  bool a;          // 1 on odd steps
  bool b;          // 1 on steps 2, 3, 6, 7, ...
};

using Model = std::function<std::int64_t(const Inputs&)>;

std::int64_t s16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

const std::map<std::string, Model>& models() {
  static const std::map<std::string, Model> m = {
      {"n", [](const Inputs& i) { return s16(i.n); }},
      {"x", [](const Inputs& i) { return i.a && !i.b; }},
      {"y", [](const Inputs& i) { return i.a != i.b; }},
      {"z", [](const Inputs& i) { return i.a || i.b; }},
      {"w", [](const Inputs& i) { return !i.a && i.b; }},
      {"c", [](const Inputs& i) { return i.n >= 1000; }},
      {"e", [](const Inputs& i) { return i.n == 7; }},
      // An expression that goes on in the next line: a | ( b & c ).
      {"ml", [](const Inputs& i) { return i.a || (i.b && i.n >= 1000); }},
      {"i16", [](const Inputs& i) { return s16(i.n * 300); }},
      {"i8", [](const Inputs& i) { return static_cast<std::int8_t>(i.n * 3); }},
      {"u16", [](const Inputs& i) { return static_cast<std::uint16_t>(-i.n); }},
      {"u8", [](const Inputs& i) { return static_cast<std::uint8_t>(i.n * 7); }},
      {"d32", [](const Inputs& i) { return static_cast<std::int32_t>(i.n * i.n * 1000); }},
      {"qd", [](const Inputs& i) { return s16(-i.n / 7); }},
      {"md", [](const Inputs& i) { return i.n % 7; }},
      {"nb", [](const Inputs& i) { return s16(~i.n); }},
      {"ng", [](const Inputs& i) { return s16(-i.n); }},
      {"ba", [](const Inputs& i) { return (3 * i.n) & 15; }},
      {"bs", [](const Inputs& i) { return ((3 * i.n) >> 1) & 1; }},
      {"bb", [](const Inputs& i) { return i.n & 1; }},
      {"b8", [](const Inputs& i) { return static_cast<std::uint8_t>(i.a ? 3 * i.n : i.n); }},
      {"fo", [](const Inputs& i) { return i.a ? s16(i.n + 1) : 0; }},
      // Integer division inside an expression, and MOD with the dividend's sign.
      {"nd", [](const Inputs& i) { return (i.n / 7) * 7; }},
      {"nm", [](const Inputs& i) { return s16(-i.n % 7); }},
      // A parameter named like the bit b holds a number: b ~ a is the number's bitwise XOR.
      {"gx", [](const Inputs& i) { return s16(i.n ^ (i.a ? 1 : 0)); }},
      // n + 1 - 1 + 1 - ... : 300 operations of two operators alternating in one line.
      {"lc", [](const Inputs& i) { return s16(i.n); }},
  };
  return m;
}

constexpr std::int64_t kStepNs = 10;
constexpr std::int64_t kSteps = 2000;  // the default run: 20 us

TEST(Combinational, EveryStepMatchesTheModel) {
  const std::string dir = sim_test::copy_case(sim_test::cases_dir() + "/combinational", "model");
  sim::Vcd trace;
  const sim_test::Run r = sim_test::simulate(dir, {}, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& [name, model] : models()) {
    const sim::VcdVar* var = trace.find(name);
    ASSERT_NE(var, nullptr) << name;
    const std::uint64_t mask = var->width >= 64 ? ~0ull : (1ull << var->width) - 1;
    std::size_t next = 0;
    std::string value;
    int failures = 0;
    for (std::int64_t k = 0; k < kSteps && failures < 3; ++k) {
      const std::int64_t t_fs = k * kStepNs * 1000000;
      while (next < var->changes.size() && var->changes[next].time_fs <= t_fs) {
        value = var->changes[next++].value;
      }
      const Inputs in{k, (k & 1) != 0, ((k >> 1) & 1) != 0};
      const std::uint64_t want = static_cast<std::uint64_t>(model(in)) & mask;
      if (sim::vcd_bits(value) != want) {
        ADD_FAILURE() << name << " at step " << k << ": got " << sim::vcd_bits(value)
                      << ", expected " << want;
        ++failures;
      }
    }
  }
}

}  // namespace
