// VCD writer of the simulator.
#include "trace.h"

#include <array>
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

// The eight characters of each byte value, highest bit first.
using ByteBits = std::array<std::array<char, 8>, 256>;
constexpr ByteBits kByteBits = [] {
  ByteBits t{};
  for (std::size_t v = 0; v < t.size(); ++v) {
    for (int b = 0; b < 8; ++b) t[v][static_cast<std::size_t>(b)] = ((v >> (7 - b)) & 1u) != 0 ? '1' : '0';
  }
  return t;
}();
constexpr int kByte = 8;

// Writes the bits of v from its highest 1 down ("0" for 0) at `at`; returns the end.
char* put_binary(char* at, std::uint64_t v) {
  const int bits = v == 0 ? 1 : std::bit_width(v);
  int shift = (bits - 1) / kByte * kByte;
  const int lead = kByte - (bits - shift);  // the top byte's zeros before its highest 1
  const auto& top = kByteBits[(v >> shift) & 0xffu];
  std::memcpy(at, top.data() + lead, static_cast<std::size_t>(kByte - lead));
  at += kByte - lead;
  for (shift -= kByte; shift >= 0; shift -= kByte, at += kByte) {
    std::memcpy(at, kByteBits[(v >> shift) & 0xffu].data(), kByte);
  }
  return at;
}

// The values go through a buffer to the file, written out once it holds this much.
constexpr std::size_t kFlushSize = 1 << 16;
// Room for one value line: "b", 64 bits, a space, the identifier and line end (a Tail).
constexpr std::size_t kLineRoom = 96;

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
  buffer_.resize(kFlushSize + kLineRoom);
  std::fprintf(f_, "$version LumoSim $end\n$timescale %s $end\n$scope module %s $end\n",
               scale_.text.c_str(), scope.c_str());
  for (std::size_t i = 0; i < signals.size(); ++i) {
    const SignalInfo& s = signals[i];
    widths_.push_back(s.width);
    ids_.push_back(id_code(i));
    Tail tail{};
    const std::string text = ids_.back() + '\n';
    std::memcpy(tail.text, text.data(), text.size());
    tail.size = static_cast<unsigned char>(text.size());
    tails_.push_back(tail);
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
  const int width = widths_[i];
  if (width < 1) return;
  const Tail& tail = tails_[i];
  if (used_ + kLineRoom > buffer_.size()) flush_buffer();
  char* at = buffer_.data() + used_;
  if (width == 1) {
    *at++ = (value & 1) != 0 ? '1' : '0';
  } else {
    *at++ = 'b';
    at = put_binary(at, masked(value, width));
    *at++ = ' ';
  }
  std::memcpy(at, tail.text, sizeof tail.text);  // the buffer has room for all of it
  used_ = static_cast<std::size_t>(at - buffer_.data()) + tail.size;
}

void TraceWriter::write_text(const std::string& text) {
  if (used_ + text.size() > buffer_.size()) flush_buffer();
  if (text.size() > buffer_.size()) buffer_.resize(text.size());
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void TraceWriter::write_time(std::int64_t time_ns) {
  write_text('#' + std::to_string(time_ns / scale_.tick_ns) + '\n');
}

void TraceWriter::flush_buffer() {
  std::fwrite(buffer_.data(), 1, used_, f_);
  used_ = 0;
}

void TraceWriter::initial(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    if (c.index >= 0 && static_cast<std::size_t>(c.index) < last_.size()) last_[c.index] = c.value;
  }
  write_time(0);
  write_text("$dumpvars\n");
  for (std::size_t i = 0; i < last_.size(); ++i) write_value(i, last_[i]);
  write_text("$end\n");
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
