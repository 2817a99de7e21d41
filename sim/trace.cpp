// VCD writer of the simulator.
#include "trace.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace sim {

namespace {

struct ScaleUnit {
  std::int64_t ns;
  const char* word;
};
constexpr ScaleUnit kScaleUnits[] = {{1000000000, "s"}, {1000000, "ms"}, {1000, "us"}, {1, "ns"}};
constexpr std::int64_t kMagnitudes[] = {100, 10, 1};

// Identifier codes of the VCD variables: printable characters '!' to '~'.
constexpr int kFirstIdChar = 33;
constexpr int kIdChars = 94;

std::string id_code(std::size_t index) {
  std::string id;
  do {
    id += static_cast<char>(kFirstIdChar + index % kIdChars);
    index /= kIdChars;
  } while (index > 0);
  return id;
}

// The bits of v from its highest 1 down ("0" for 0).
void append_binary(std::string& out, std::uint64_t v) {
  if (v == 0) {
    out += '0';
    return;
  }
  for (int b = std::bit_width(v) - 1; b >= 0; --b) out += ((v >> b) & 1u) != 0 ? '1' : '0';
}

// The values go through a buffer of this size to the file.
constexpr std::size_t kFlushSize = 1 << 16;

std::uint64_t masked(std::int64_t v, int width) {
  const auto u = static_cast<std::uint64_t>(v);
  return width >= 64 ? u : u & ((std::uint64_t{1} << width) - 1);
}

}  // namespace

Timescale timescale_for(std::int64_t delta_ns) {
  for (const ScaleUnit& u : kScaleUnits) {
    for (std::int64_t m : kMagnitudes) {
      const std::int64_t tick = u.ns * m;
      if (delta_ns % tick == 0) return {tick, std::to_string(m) + " " + u.word};
    }
  }
  return {1, "1 ns"};
}

TraceWriter::~TraceWriter() {
  if (f_ == nullptr) return;
  flush_buffer();
  std::fclose(f_);
}

bool TraceWriter::open(const std::string& path, std::string& error) {
  path_ = path;
  f_ = path.empty() ? std::tmpfile() : std::fopen(path.c_str(), "w+");
  if (f_ == nullptr) {
    error = "cannot write " + (path.empty() ? std::string("a temporary file") : path) + ": " +
            std::strerror(errno);
    return false;
  }
  return true;
}

void TraceWriter::header(const std::string& scope, const std::vector<SignalInfo>& signals,
                         std::int64_t delta_ns) {
  scale_ = timescale_for(delta_ns);
  std::fprintf(f_, "$version LumoSim $end\n$timescale %s $end\n$scope module %s $end\n",
               scale_.text.c_str(), scope.c_str());
  for (std::size_t i = 0; i < signals.size(); ++i) {
    const SignalInfo& s = signals[i];
    widths_.push_back(s.width);
    ids_.push_back(id_code(i));
    last_.push_back(0);
    if (s.width < 1) continue;  // an alias group without members
    if (s.width == 1) {
      std::fprintf(f_, "$var wire 1 %s %s $end\n", ids_[i].c_str(), s.name.c_str());
    } else {
      std::fprintf(f_, "$var wire %d %s %s [%d:0] $end\n", s.width, ids_[i].c_str(),
                   s.name.c_str(), s.width - 1);
    }
  }
  std::fprintf(f_, "$upscope $end\n$enddefinitions $end\n");
}

void TraceWriter::write_value(std::size_t i, std::int64_t value) {
  if (widths_[i] < 1) return;
  if (widths_[i] == 1) {
    buffer_ += (value & 1) != 0 ? '1' : '0';
  } else {
    buffer_ += 'b';
    append_binary(buffer_, masked(value, widths_[i]));
    buffer_ += ' ';
  }
  buffer_ += ids_[i];
  buffer_ += '\n';
  if (buffer_.size() >= kFlushSize) flush_buffer();
}

void TraceWriter::write_time(std::int64_t time_ns) {
  buffer_ += '#';
  buffer_ += std::to_string(time_ns / scale_.tick_ns);
  buffer_ += '\n';
}

void TraceWriter::flush_buffer() {
  std::fwrite(buffer_.data(), 1, buffer_.size(), f_);
  buffer_.clear();
}

void TraceWriter::initial(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    if (c.index >= 0 && static_cast<std::size_t>(c.index) < last_.size()) last_[c.index] = c.value;
  }
  write_time(0);
  buffer_ += "$dumpvars\n";
  for (std::size_t i = 0; i < last_.size(); ++i) write_value(i, last_[i]);
  buffer_ += "$end\n";
}

void TraceWriter::changes(std::int64_t time_ns, const std::vector<Change>& changes) {
  bool stamped = false;
  for (const Change& c : changes) {
    if (c.index < 0 || static_cast<std::size_t>(c.index) >= last_.size()) continue;
    const std::size_t i = static_cast<std::size_t>(c.index);
    if (masked(c.value, widths_[i]) == masked(last_[i], widths_[i])) continue;
    last_[i] = c.value;
    if (!stamped) {
      write_time(time_ns);
      stamped = true;
    }
    write_value(i, c.value);
  }
}

bool TraceWriter::finish(std::int64_t end_ns, std::string& error) {
  write_time(end_ns);
  flush_buffer();
  if (std::fflush(f_) != 0 || std::ferror(f_) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace sim
