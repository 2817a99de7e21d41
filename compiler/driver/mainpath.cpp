// The main-path compile driver. It runs the phases of a compile over the one source file,
// re-reading it from the start or from saved positions instead of building a token list.
#include "mainpath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "core/version.h"
#include "declarations/declarations.h"
#include "driver/generation.h"
#include "driver/scan.h"
#include "reader/reader.h"
#include "statements/calls.h"
#include "statements/config.h"
#include "statements/statements.h"
#include "units/library.h"
#include "units/units.h"

namespace lumo {

MainPathState g_main;

namespace {

constexpr int kEveryClass = -1;        // the variable chain skips no class
constexpr int kPathScanLength = 128;   // characters of the source path checked for non-ASCII
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr int kResourceListsKq = 3;     // KQ3 and KQ7 groups
constexpr int kResourceListsObrix = 1;

const char* const kStandardLibraries[] = {"standard.lib", "timer.lib", "memory.lib",
                                          "devices.lib"};

void banner_with_empty_line() {
  char text[128];
  std::snprintf(text, sizeof text, "%s, Build %s\n", kVersionText, kBuildNumber);
  lumoc_line(text);
}

void check_library_installation() {
  log_phase("Check installation of libraries");
  char path[kPathBufferSize * 2];
  for (const char* lib : kStandardLibraries) {
    std::snprintf(path, sizeof path, "%s%s", g_run.library_folder, lib);
    log_step(path);
  }
  log_step("Library Check is done, no errors");
}

// Opens (or re-opens) the error listing and the source. The listing is created once and then
// re-opened for appending, so that the messages of the first steps stay in it and still match
// the counters they raised.
bool open_listing_and_source(bool reopen) {
  bool listing_ok;
  if (reopen) {
    listing_close();
    g_msg.listing = std::fopen(g_run.files.err, "a");
    listing_ok = g_msg.listing != nullptr;
  } else {
    listing_ok = listing_open(g_run.files.err);
  }
  source_close();
  const bool source_ok = source_open(g_run.files.source) == 1;
  if (listing_ok && source_ok) return true;
  report_code(kE805, -1);
  return false;
}

void scan_source_path() {
  const char* p = g_run.files.source;
  for (int i = 0; i < kPathScanLength && p[i]; ++i) {
    if (static_cast<unsigned char>(p[i]) >= kFirstNonAscii) {
      report_code(kS901, -1);
      return;
    }
  }
}

// The per-model output-resource lists. False when they cannot be allocated.
bool create_resource_lists() {
  std::free(g_main.resources);
  g_main.resources = nullptr;
  g_main.resource_count = 0;
  const int model = g_run.effective_model;
  int count = 0;
  if (is_kq3_group(model) || is_kq7_group(model)) count = kResourceListsKq;
  if (model == kOBRIX) count = kResourceListsObrix;
  if (count == 0) return true;
  g_main.resources = static_cast<ResourceList*>(std::calloc(count, sizeof(ResourceList)));
  if (!g_main.resources) return false;
  g_main.resource_count = count;
  return true;
}

void log_file_names() {
  log_step("Paths and names of the relevant files:");
  const char* names[] = {g_run.files.source, g_run.files.zw, g_run.files.vhd,
                         g_run.files.mem, g_run.files.netinfo, g_run.files.scn,
                         g_run.files.pin, g_run.files.err};
  for (const char* n : names) log_step(n);
  log_step("Initialsation finished");
}

void close_output_files() {
  for (FILE*& f : g_main.outputs) {
    if (f) std::fclose(f);
    f = nullptr;
  }
}

void close_all_files() {
  source_close();
  close_output_files();
  listing_close();
}

// Creates the destination files in order. When one fails, those already created are closed
// again and E806 names the failing one; compiling goes on without them.
void create_output_files() {
  log_step("Opening all destination files");
  const char* names[kOutFileCount] = {g_run.files.vhd, g_run.files.mem, g_run.files.netinfo,
                                      g_run.files.scn, g_run.files.pin};
  for (int i = 0; i < kOutFileCount; ++i) {
    g_main.outputs[i] = std::fopen(names[i], "w+");
    if (g_main.outputs[i]) continue;
    close_output_files();
    msg_arg(names[i]);
    report_code(kE806, -1);
    return;
  }
}

// Ends the front end after the declaration part: W041 for units without PROGRAM, E901 after
// declaration errors. True when the compile goes on.
bool declarations_allow_going_on(int declarations) {
  if (declarations == kDeclUnitsOnly) {
    if (units_without_program()) report_code(kW041, -1);
    return false;
  }
  if (declarations != kDeclProgram) return false;
  if (error_count() != 0) {
    report_code(kE901, -1);
    g_msg.counters[kCntErrors] = kErrorListLimit;
    return false;
  }
  return true;
}

// Initialisation and front end. Returns the driver's result.
int compile_driver() {
  current_line() = 1;
  log_phase("Initialise all data");
  if (!open_listing_and_source(false)) {
    close_all_files();
    return 0;
  }
  scan_source_path();
  symtab_make_current(&g_sym.program);
  report_code(open_library("standard.lib"), -1);
  if (!create_resource_lists()) {
    out_of_memory_line();
    close_all_files();
    return kFatal;
  }
  log_file_names();
  if (!open_listing_and_source(true)) {
    close_all_files();
    return 0;
  }
  if (enter_keywords() == kFatal) {
    out_of_memory_line();
    close_all_files();
    return kFatal;
  }
  int front = run_front_end();
  if (front == kFatal) {
    out_of_memory_line();
    close_all_files();
    log_close();
    return kFatal;
  }
  if (front == kStatementErrors) {
    close_all_files();
    return kStatementErrors;
  }
  if (front == 1 && error_count() == 0) run_generation();
  symbols_release(&g_sym.program);
  log_phase("Compiling completely finished, close all files");
  close_all_files();
  log_close();
  return error_count() == 0 ? 1 : 0;
}

}  // namespace

void mainpath_reset() {
  close_output_files();
  std::free(g_main.resources);
  std::memset(&g_main, 0, sizeof g_main);
}

FILE* output_file(int which) {
  if (which < 0 || which >= kOutFileCount) return nullptr;
  return g_main.outputs[which];
}

void close_output_file(int which) {
  if (which < 0 || which >= kOutFileCount || !g_main.outputs[which]) return;
  std::fclose(g_main.outputs[which]);
  g_main.outputs[which] = nullptr;
}

int run_front_end() {
  log_phase("Compiler front-end starts");
  log_step("Reading all function and function_block names");
  install_declaration_readers();
  install_statement_hooks();
  int r = unit_pass();
  if (r == kFatal) return kFatal;
  if (r <= 0) {
    if (r < 0) report_code(r, current_line());
    return 0;
  }
  log_step("Reading all declaration");
  r = declaration_pass();
  if (r == kFatal) return kFatal;
  if (r == kDeclNothing) return 0;
  log_step("Reading all configuration (e.g. Timer)");
  // The chain exists before the configuration pass: the auxiliary signals made there get
  // their nodes and value sequences at once.
  if (r == kDeclProgram) {
    if (build_variable_chain(kEveryClass) == kFatal) return kFatal;
    if (configuration_pass() == kFatal) return kFatal;
  }
  if (!declarations_allow_going_on(r)) return 0;
  create_output_files();
  return run_statement_phases();
}

int run_main_path() {
  banner_with_empty_line();
  libraries_reset();
  check_library_installation();
  int result = compile_driver();
  libraries_close_all();
  return result;
}

}  // namespace lumo
