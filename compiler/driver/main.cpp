// LumoCompile: the console compiler.
#include "core/exit_status.h"
#include "driver/startup.h"

int main(int argc, char** argv) { return lumo::process_status(lumo::run_compiler(argc, argv)); }
