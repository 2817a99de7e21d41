// The start-up of LumoCompile: the arguments from left to right, the file names, the log, the
// install root, and the dispatch to a compile path.
#pragma once

#include <cstdint>

namespace lumo {

// Runs the whole start-up and returns the 32-bit result code (mapped to the process status only
// at process exit). `argv[0]` is not used for the install root: the program's own path is.
int32_t run_compiler(int argc, char** argv);

// Resets the run state of every module, so that one process can run many compiles.
void reset_all_modules();

// Derives install root and library folder from `program`; 1, -1998 or -1999.
int derive_install_root(const char* program, char* root, char* library_folder);

}  // namespace lumo
