// A small VCD reader: the variables of a value change dump with their value changes over time,
// for regression runs and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct VcdChange {
  std::int64_t time_fs;
  std::string value;  // "0", "1", "x", "z", or a vector as width binary digits
};

struct VcdVar {
  std::string name;  // reference name, below the outermost scope joined with "."
  int width = 1;
  std::vector<VcdChange> changes;  // in time order
};

struct Vcd {
  std::int64_t tick_fs = 1000000;  // timescale in femtoseconds (default 1 ns)
  std::int64_t end_fs = 0;         // the last time stamp
  std::vector<VcdVar> vars;

  const VcdVar* find(const std::string& name) const;
  // The value of a variable at a time (the last change at or before it), "" before the first.
  static std::string value_at(const VcdVar& var, std::int64_t time_fs);
};

// Parses VCD text; false with "line N: message" in `error`.
bool parse_vcd(const std::string& text, Vcd& vcd, std::string& error);
bool read_vcd_file(const std::string& path, Vcd& vcd, std::string& error);

// A vector's binary digits as an unsigned number (for tests and messages); x and z count as 0.
std::uint64_t vcd_bits(const std::string& value);

}  // namespace sim
