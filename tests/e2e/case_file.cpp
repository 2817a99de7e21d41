// Reading a .case file into its header lines and sections.
#include "case_file.h"

#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// Parses a case file line by line into a Case: key lines come first, then sections, each opened by
// a line that starts with "--- ". parse_case gathers the raw lines of the current section in an
// OpenSection, and close_section turns them into text once the next header or the end of the file
// is reached. {DIR} is filled in for header values and section bodies but not for section names. A
// malformed line stops the parse at once, so the Case may be partly filled when false comes back.
std::string replace_dir(std::string s, const std::string& dir) {
  const std::string key = "{DIR}";
  for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + dir.size())) {
    s.replace(p, key.size(), dir);
  }
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case 'x':
        // Needs two hex digits after the x: \x41 gives 4 * 16 + 1 = 65, the letter A. With fewer,
        // as in \x4, the backslash and the x are kept as text.
        if (i + 2 < s.size() + 0 && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
          out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      default: out += '\\'; out += c; break;
    }
  }
  return out;
}

std::vector<std::string> split_blanks(const std::string& s) {
  std::vector<std::string> parts;
  std::istringstream in(s);
  std::string w;
  while (in >> w) parts.push_back(w);
  return parts;
}

struct OpenSection {
  Section section;
  bool no_final_newline = false;
  bool escapes = false;
  std::vector<std::string> lines;
};

void close_section(OpenSection& open, const std::string& dir, Case* out) {
  std::string text;
  for (size_t i = 0; i < open.lines.size(); ++i) {
    text += open.lines[i];
    // With -n only the last line loses its line end: the lines a and b give "a\nb" instead of
    // "a\nb\n".
    if (i + 1 < open.lines.size() || !open.no_final_newline) text += '\n';
  }
  text = replace_dir(text, dir);
  // Runs after the {DIR} replacement, so a case can write \x7BDIR} to get a literal {DIR}.
  if (open.escapes) text = unescape(text);
  open.section.text = text;
  out->sections.push_back(open.section);
}

}  // namespace

bool parse_case(const std::string& path, const std::string& dir, Case* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  out->path = path;
  std::string line;
  int number = 0;
  bool in_section = false;
  OpenSection open;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("--- ", 0) == 0) {
      if (in_section) close_section(open, dir, out);
      std::vector<std::string> words = split_blanks(line.substr(4));
      if (words.empty()) {
        *error = path + ":" + std::to_string(number) + ": empty section header";
        return false;
      }
      // A fresh object, so that -n, -e and the lines of the previous section do not carry over.
      open = OpenSection{};
      open.section.kind = words[0];
      open.section.line = number;
      for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "-n") {
          open.no_final_newline = true;
        } else if (words[i] == "-e") {
          open.escapes = true;
        } else {
          open.section.name = words[i];
        }
      }
      if (open.section.kind == "stdout" || open.section.kind == "stderr") {
        open.section.name = open.section.kind;
      }
      in_section = true;
      continue;
    }
    // Tested before blank lines and # lines are skipped, since inside a section both are part of
    // the text.
    if (in_section) {
      open.lines.push_back(line);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first colon, so a value may hold more of them.
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      *error = path + ":" + std::to_string(number) + ": expected key: value";
      return false;
    }
    std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value[0] == ' ') value.erase(0, 1);
    value = replace_dir(value, dir);
    if (key == "args") {
      out->args = split_blanks(value);
    } else if (key == "status") {
      out->status = std::stoi(value);
    } else if (key == "env") {
      out->env.push_back(value);
    } else if (key == "stage" && value == "copy") {
      out->copy_stage = true;
    } else {
      *error = path + ":" + std::to_string(number) + ": unknown key " + key;
      return false;
    }
  }
  if (in_section) close_section(open, dir, out);
  return true;
}

}  // namespace e2e
