// Stand-in simulation code for the benchmark programs while the compiler writes no Lua.
#pragma once

#include <string>

namespace bench_sim {

// Writes the simulation code and default stimulus of `source` (the benchmark programs' subset of
// LQS-Text); false with a message for anything outside that subset.
bool write_standin(const std::string& source, std::string& lua, std::string& stimulus,
                   std::string& error);

}  // namespace bench_sim
