// The result file: a value change dump (IEEE 1364 VCD) of every declared signal, one-bit signals
// as scalars, wider ones as vectors of their width, values written only when they change.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lua_host.h"

namespace sim {

// The VCD time unit for a step: the largest of 1, 10 or 100 s/ms/us/ns that divides it.
struct Timescale {
  std::int64_t tick_ns;
  std::string text;  // "10 ns"
};
Timescale timescale_for(std::int64_t delta_ns);

class TraceWriter {
 public:
  ~TraceWriter();
  // Opens `path` for writing; an empty path keeps the trace in a temporary file.
  bool open(const std::string& path, std::string& error);
  void header(const std::string& scope, const std::vector<SignalInfo>& signals,
              std::int64_t delta_ns);
  // Values of the first step (time 0), given as changes from 0.
  void initial(const std::vector<Change>& changes);
  void changes(std::int64_t time_ns, const std::vector<Change>& changes);
  // Writes the end time; false when the file could not be written.
  bool finish(std::int64_t end_ns, std::string& error);
  std::FILE* file() { return f_; }

 private:
  void write_value(std::size_t index, std::int64_t value);
  void write_time(std::int64_t time_ns);
  void write_text(const std::string& text);
  void flush_buffer();

  std::FILE* f_ = nullptr;
  std::vector<char> buffer_;  // its first used_ characters are not yet written to f_
  std::size_t used_ = 0;
  std::string path_;
  Timescale scale_{1, "1 ns"};
  std::vector<int> widths_;
  std::vector<std::string> ids_;
  // The identifier and line end of each value line (at most 11 characters for any index).
  struct Tail {
    char text[16];
    unsigned char size;
  };
  std::vector<Tail> tails_;
  std::vector<std::int64_t> last_;
};

}  // namespace sim
