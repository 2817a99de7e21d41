// VCD reading: declarations, time stamps and value changes; comments, dates and dump
// keywords are passed over.
#include "vcd_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "stimulus.h"

namespace sim {

namespace {

struct Token {
  std::string text;
  int line;
};

std::vector<Token> tokenize(const std::string& text) {
  std::vector<Token> out;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') ++line;
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    out.push_back({text.substr(start, i - start), line});
  }
  return out;
}

bool parse_timescale(const std::string& scale_text, std::int64_t& fs) {
  std::size_t i = 0;
  std::int64_t magnitude = 0;
  while (i < scale_text.size() && std::isdigit(static_cast<unsigned char>(scale_text[i]))) {
    magnitude = magnitude * 10 + (scale_text[i++] - '0');
  }
  const std::string unit = scale_text.substr(i);
  static const std::map<std::string, std::int64_t> kUnits = {
      {"s", 1000000000000000LL}, {"ms", 1000000000000LL}, {"us", 1000000000LL},
      {"ns", 1000000LL},         {"ps", 1000LL},          {"fs", 1LL}};
  const auto it = kUnits.find(unit);
  if (magnitude <= 0 || it == kUnits.end()) return false;
  fs = magnitude * it->second;
  return true;
}

std::string normalized(std::string v, int width) {
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (static_cast<int>(v.size()) > width) v = v.substr(v.size() - width);
  if (static_cast<int>(v.size()) < width) {
    const char fill = (v[0] == 'x' || v[0] == 'z') ? v[0] : '0';
    v = std::string(width - v.size(), fill) + v;
  }
  return v;
}

class Parser {
 public:
  Parser(const std::vector<Token>& t, Vcd& vcd) : t_(t), vcd_(vcd) {}
  bool run(std::string& error);

 private:
  bool until_end(std::size_t& i, std::vector<std::string>* words);
  bool declaration(std::size_t& i);
  bool change(std::size_t& i);
  bool fail(std::size_t i, const std::string& m) {
    message_ = "line " + std::to_string(i < t_.size() ? t_[i].line : t_.empty() ? 1 : t_.back().line) +
               ": " + m;
    return false;
  }

  const std::vector<Token>& t_;
  Vcd& vcd_;
  std::vector<std::string> scopes_;
  std::map<std::string, std::vector<std::size_t>> ids_;
  std::int64_t now_ = 0;
  bool definitions_done_ = false;
  std::string message_;
};

bool Parser::until_end(std::size_t& i, std::vector<std::string>* words) {
  for (++i; i < t_.size(); ++i) {
    if (t_[i].text == "$end") return true;
    if (words != nullptr) words->push_back(t_[i].text);
  }
  return fail(i, "missing $end");
}

bool Parser::declaration(std::size_t& i) {
  const std::string key = t_[i].text;
  const std::size_t at = i;
  std::vector<std::string> w;
  if (!until_end(i, &w)) return false;
  if (key == "$timescale") {
    std::string scale_text;
    for (const std::string& s : w) scale_text += s;
    if (!parse_timescale(scale_text, vcd_.tick_fs)) return fail(at, "bad $timescale '" + scale_text + "'");
  } else if (key == "$scope") {
    scopes_.push_back(w.size() > 1 ? w[1] : "");
  } else if (key == "$upscope") {
    if (!scopes_.empty()) scopes_.pop_back();
  } else if (key == "$var") {
    if (w.size() < 4) return fail(at, "incomplete $var");
    VcdVar v;
    v.width = std::atoi(w[1].c_str());
    if (v.width < 1) return fail(at, "bad width '" + w[1] + "'");
    for (std::size_t s = 1; s < scopes_.size(); ++s) v.name += scopes_[s] + ".";
    v.name += w[3];
    ids_[w[2]].push_back(vcd_.vars.size());
    vcd_.vars.push_back(v);
  } else if (key == "$enddefinitions") {
    definitions_done_ = true;
  }
  return true;
}

bool Parser::change(std::size_t& i) {
  const std::string& s = t_[i].text;
  std::string value;
  std::string id;
  if (s[0] == 'b' || s[0] == 'B' || s[0] == 'r' || s[0] == 'R') {
    if (i + 1 >= t_.size()) return fail(i, "value without identifier");
    value = s.substr(1);
    id = t_[++i].text;
  } else if (std::string("01xzXZ").find(s[0]) != std::string::npos && s.size() > 1) {
    value = s.substr(0, 1);
    id = s.substr(1);
  } else {
    return fail(i, "unexpected '" + s + "'");
  }
  const auto it = ids_.find(id);
  if (it == ids_.end()) return fail(i, "unknown identifier '" + id + "'");
  if (value.empty()) return fail(i, "empty value");
  for (std::size_t k : it->second) {
    VcdVar& v = vcd_.vars[k];
    const std::string n = normalized(value, v.width);
    if (!v.changes.empty() && v.changes.back().time_fs == now_ * vcd_.tick_fs) {
      v.changes.back().value = n;
    } else if (v.changes.empty() || v.changes.back().value != n) {
      v.changes.push_back({now_ * vcd_.tick_fs, n});
    }
  }
  return true;
}

bool Parser::run(std::string& error) {
  for (std::size_t i = 0; i < t_.size(); ++i) {
    const std::string& s = t_[i].text;
    bool ok = true;
    if (s == "$dumpvars" || s == "$dumpall" || s == "$dumpon" || s == "$dumpoff" || s == "$end") {
      continue;
    } else if (s == "$comment" || s == "$date" || s == "$version") {
      ok = until_end(i, nullptr);
    } else if (s[0] == '$') {
      ok = declaration(i);
    } else if (s[0] == '#') {
      char* end = nullptr;
      const long long t = std::strtoll(s.c_str() + 1, &end, 10);
      if (s.size() < 2 || *end != '\0' || t < now_) ok = fail(i, "bad time '" + s + "'");
      now_ = t;
      vcd_.end_fs = now_ * vcd_.tick_fs;
    } else if (!definitions_done_) {
      ok = fail(i, "value change before $enddefinitions");
    } else {
      ok = change(i);
    }
    if (!ok) {
      error = message_;
      return false;
    }
  }
  if (!definitions_done_) {
    error = "no $enddefinitions";
    return false;
  }
  return true;
}

}  // namespace

const VcdVar* Vcd::find(const std::string& name) const {
  for (const VcdVar& v : vars) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

std::string Vcd::value_at(const VcdVar& var, std::int64_t time_fs) {
  std::string v;
  for (const VcdChange& c : var.changes) {
    if (c.time_fs > time_fs) break;
    v = c.value;
  }
  return v;
}

bool parse_vcd(const std::string& text, Vcd& vcd, std::string& error) {
  vcd = Vcd{};
  const std::vector<Token> tokens = tokenize(text);
  Parser p(tokens, vcd);
  return p.run(error);
}

bool read_vcd_file(const std::string& path, Vcd& vcd, std::string& error) {
  Script s;
  if (!read_script(path, s, error)) return false;
  if (!parse_vcd(s.text, vcd, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::uint64_t vcd_bits(const std::string& value) {
  std::uint64_t v = 0;
  for (char c : value) v = (v << 1) | (c == '1' ? 1u : 0u);
  return v;
}

}  // namespace sim
