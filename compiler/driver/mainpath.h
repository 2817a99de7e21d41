// The main-path compile driver: initialisation, front end, statement scan, post-check and
// generation for the KQ3 group, OBRIX and the KQ7 group.
//
// The path from main() to every phase (a phase added later adds its row here):
//
//   phase                    function                     file                       results
//   0 start-up, dispatch     run_compiler -> compile ->   driver/startup.cpp         the 32-bit
//                            run_path                                                result code
//   1 libraries checked      check_library_installation   driver/mainpath.cpp        log lines
//   2 initialisation         compile_driver               driver/mainpath.cpp        listing and
//                                                                                    source open,
//                                                                                    standard.lib,
//                                                                                    keywords
//   3 program units          unit_pass                    units/units.cpp            unit names
//   4 declarations           declaration_pass             declarations/dispatch.cpp  symbol table,
//                                                                                    pins, comm
//   5 variable chain         build_variable_chain         statements/tree.cpp        chain nodes
//   6 configuration          configuration_pass           statements/config_pass.cpp timer, counter
//                                                                                    and signal
//                                                                                    settings,
//                                                                                    auxiliaries,
//                                                                                    run-time values
//   7 end of the front end   declarations_allow_going_on  driver/mainpath.cpp        W041 / E901
//   8 output files           create_output_files          driver/mainpath.cpp        .vhd .mem
//                                                                                    .netinfo .scn
//                                                                                    .pin (E806)
//   9 chain completed        append_missing_chain_nodes   statements/config.cpp      nodes of the
//                                                                                    records made
//                                                                                    since
//  10 statement scan         scan_program ->              driver/scan.cpp,           statement
//                            compile_statement            statements/dispatch.cpp    tree, states
//                            (compile_block_call,         statements/block_call.cpp, E032 / E034,
//                            parse_function_call)         statements/                instance calls
//                                                         function_call.cpp
//  11 finalising             finalise_variables           statements/dispatch.cpp    W122 / E241
//  12 post-check             statement_hooks().post_check statements/dispatch.cpp,   -1000 exit
//                            (run_post_check)             statements/postcheck.cpp   on errors;
//                                                                                    W302 W301
//                                                                                    E754 E755
//  13 generation             run_generation               driver/generation.cpp      .netinfo
//                            (write_netinfo,              outputs/netinfo.cpp        .scn .pin
//                            write_screen_file,           outputs/screen.cpp         written and
//                            write_pin_file)              outputs/pinfile.cpp        closed; E806,
//                                                                                    E999
//     Generation follows a statement scan and a post-check without errors.
//
// The legacy models take run_legacy_path instead (its phases: legacy/legacy.h).
#pragma once

#include <cstdio>

namespace lumo {

// 1 after a compile without errors, 0 after declaration errors or when the listing or the source
// cannot be opened, kFatal when memory runs out, kStatementErrors (-1000) when the statement
// scan or the post-check found errors (the start-up then ends at once, without banner).
int run_main_path();

// The destination files created by the front end, in the order they are created.
enum OutputFile : int {
  kOutVhd = 0, kOutMem, kOutNetinfo, kOutScn, kOutPin, kOutFileCount,
};

// One per-model output-resource list, filled by the synthesis and output passes.
struct ResourceNode;
struct ResourceList {
  ResourceNode* head;
  ResourceNode* tail;
  int count;
};

// Run state of the driver (reset by mainpath_reset()).
struct MainPathState {
  FILE* outputs[kOutFileCount];  // open destination files, null when not created
  ResourceList* resources;       // the model's output-resource lists
  int resource_count;            // 3 for the KQ3 and KQ7 groups, 1 for OBRIX
};

extern MainPathState g_main;

// Closes the destination files and frees the resource lists; the state is cleared.
void mainpath_reset();

// The open destination file, or null when it was not created (E806) or is closed.
FILE* output_file(int which);
// Closes one destination file; the end of the compile then finds it closed.
void close_output_file(int which);

// The front end on an open source: the program-unit pass, the declaration pass, W041 / E901,
// and the creation of the destination files. Answers 1 to go on, 0 to end the compile (the
// error counter decides the result), kFatal when memory ran out.
int run_front_end();

}  // namespace lumo
