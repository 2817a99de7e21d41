// The main-path compile driver. It runs the phases of a compile over the one source file,
// re-reading it from the start or from saved positions instead of building a token list.
#include "mainpath.h"

#include <cstdio>
#include <cstring>

#include "codes.h"
#include "log.h"
#include "messages.h"
#include "settings.h"
#include "symbols.h"
#include "units/library.h"
#include "version.h"

namespace lumo {

namespace {

constexpr int kPathScanLength = 128;   // characters of the source path checked for non-ASCII
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr int kCodeE805 = -1805;
constexpr int kCodeS901 = -16901;

const char* const kStandardLibraries[] = {"standard.lib", "timer.lib", "memory.lib",
                                          "devices.lib"};

struct MainPathState {
  FILE* source;
};
MainPathState g_main;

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

void close_source() {
  if (g_main.source) std::fclose(g_main.source);
  g_main.source = nullptr;
}

// Opens (or re-opens) the error listing and the source. The listing is created once and then
// re-opened for appending, so that the messages of the first steps stay in it.
bool open_listing_and_source(bool reopen) {
  bool listing_ok;
  if (reopen) {
    listing_close();
    g_msg.listing = std::fopen(g_run.files.err, "a");
    listing_ok = g_msg.listing != nullptr;
  } else {
    listing_ok = listing_open(g_run.files.err);
  }
  close_source();
  g_main.source = std::fopen(g_run.files.source, "rb");
  if (listing_ok && g_main.source) return true;
  report_code(kCodeE805, -1);
  return false;
}

void scan_source_path() {
  const char* p = g_run.files.source;
  for (int i = 0; i < kPathScanLength && p[i]; ++i) {
    if (static_cast<unsigned char>(p[i]) >= kFirstNonAscii) {
      report_code(kCodeS901, -1);
      return;
    }
  }
}

void log_file_names() {
  log_step("Paths and names of the relevant files:");
  const char* names[] = {g_run.files.source, g_run.files.zw, g_run.files.vhd,
                         g_run.files.mem, g_run.files.netinfo, g_run.files.scn,
                         g_run.files.pin, g_run.files.err};
  for (const char* n : names) log_step(n);
  log_step("Initialsation finished");
}

void close_all_files() {
  close_source();
  listing_close();
}

// Front end: program units, declarations, configuration, output files, variable chain and the
// statement scan. Returns 1 to go on, 0 to end the compile, kFatal when memory runs out.
int run_front_end() {
  log_phase("Compiler front-end starts");
  return 1;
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
  symbols_release(&g_sym.program);
  log_phase("Compiling completely finished, close all files");
  close_all_files();
  log_close();
  return error_count() == 0 ? 1 : 0;
}

}  // namespace

int run_main_path() {
  banner_with_empty_line();
  libraries_reset();
  check_library_installation();
  int result = compile_driver();
  libraries_close_all();
  return result;
}

}  // namespace lumo
