// Reading the Lua files of a run: the simulation code and the stimulus file beside it.
#pragma once

#include <string>

namespace sim {

struct Script {
  std::string path;  // as given on the command line; the chunk is named after it
  std::string text;
};

// Reads a whole file; false with "cannot read <path>: <reason>" in `error`.
bool read_script(const std::string& path, Script& script, std::string& error);

// The stimulus of a run: the file of -i, or none. A stimulus must define stimulate( time ).
struct StimulusChoice {
  bool present = false;
  Script script;
};
bool choose_stimulus(const std::string& given, StimulusChoice& choice, std::string& error);

}  // namespace sim
