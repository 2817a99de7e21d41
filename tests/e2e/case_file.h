// The .case file of an end-to-end test: header lines and sections (see README.md).
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Section {
  std::string kind;  // file, stdout, stderr, expect, exists, absent, contains
  std::string name;  // file name, or the stream for stdout/stderr/contains
  std::string text;
  int line = 0;      // line of the section header in the case file
};

struct Case {
  std::string path;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int status = -1;  // -1: not checked
  bool copy_stage = false;  // run a copy of the staged tree in {DIR}/stage
  std::vector<Section> sections;
};

// Parses a case file; false with `error` set when it is malformed.
bool parse_case(const std::string& path, const std::string& dir, Case* out, std::string* error);

}  // namespace e2e
