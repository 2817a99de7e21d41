// Reading the program and stimulus files as bytes, whole.
#include "stimulus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

bool read_script(const std::string& path, Script& script, std::string& error) {
  script.path = path;
  script.text.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) script.text.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = "cannot read " + path + ": read error";
    return false;
  }
  return true;
}

bool choose_stimulus(const std::string& given, StimulusChoice& choice, std::string& error) {
  choice.present = !given.empty();
  if (!choice.present) return true;
  return read_script(given, choice.script, error);
}

}  // namespace sim
