// Start-up: reads the arguments left to right, forms the file names, opens the log, derives the
// install root and dispatches to the legacy or the main compile path.
#include "startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "core/version.h"
#include "declarations/declarations.h"
#include "driver/mainpath.h"
#include "legacy/legacy.h"
#include "outputs/names.h"
#include "outputs/outputs.h"
#include "reader/reader.h"
#include "statements/calls.h"
#include "statements/config.h"
#include "statements/postcheck.h"
#include "statements/statements.h"
#include "synthesis/synthesis.h"
#include "units/library.h"
#include "units/listing.h"
#include "units/units.h"

namespace lumo {

namespace {

// Each option handler returns its own bit on success. run_compiler ORs these bits into a mask, and
// a compile that succeeds returns that mask as its result: -p, -f and -c give 1 + 2 + 8 = 11. A
// new option therefore needs an unused bit.
constexpr int kOptP = 1;
constexpr int kOptF = 2;
constexpr int kOptM = 4;
constexpr int kOptC = 8;
constexpr int kOptL = 64;
constexpr const char* kLogDirEnv = "VANTIX_5";
constexpr const char* kLibFolderName = "lib";

const char* const kHelpText[] = {
    "\nAllowed Commands: \n",
    "-h   for help (this command)\n",
    "-p   for choosing the PLC\n",
    "-f   for the sourcecode file\n",
    "-m   for mimimisation level (NO|ESPRESSO|COMPLETE) (optional)\n",
    "-c   for compiling level (0 for check only, 1 for compile)\n",
    "-l   for the language of all messages\n",
    "-v   for the version information of the program\n",
    "-d   for the device (PLC) list supported in the program\n",
    "-b   for displaying the content of a specified library\n",
    "The specification for the values must follow the command without space\n\n",
};
constexpr const char* kUsageText =
    "\nUsage: \nlumocompile -p<PLC_Name> -f<File_Name> [-m<NO|ESPRESSO|COMPLETE>] [-l<DE|EN>]\n";

int32_t option_help() {
  for (const char* line : kHelpText) std::fputs(line, stdout);
  return kStop;
}

// requested_model keeps the table row, which run_path later uses to pick the compile path, while
// effective_model takes the value stored in that row. An unknown name leaves all of these fields
// unchanged.
int32_t option_model(const char* value) {
  int index = find_model(value);
  if (index < 0) return kUnknownValue;
  g_run.effective_model = kModelTable[index].effective;
  g_run.requested_model = index;
  g_run.requested_model_decl = index;
  g_run.variant_flags |= kModelTable[index].variant_flags;
  return kOptP;
}

// Forms the names and deletes old results while the arguments are still being read, so those
// results are gone even if a later argument ends the run. A result other than kOptF is handed on,
// and a negative one ends the argument loop.
int32_t option_file(const char* value) {
  int r = form_file_names(value, &g_run.files);
  if (r != kOptF) {
    g_run.files_formed = false;
    return r;
  }
  g_run.files_formed = true;
  // Results of an earlier run must not be taken for results of this one.
  remove_file(g_run.files.bin);
  remove_file(g_run.files.rsvf);
  remove_file(g_run.files.xsvf);
  return kOptF;
}

// The position in kLevels is the level stored, so ESPRESSO gives 1. The order of the array must
// therefore stay as it is. The comparison is exact, including case.
int32_t option_minimise(const char* value) {
  static const char* const kLevels[] = {"NO", "ESPRESSO", "COMPLETE"};
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(value, kLevels[i]) == 0) {
      g_run.min_level = i;
      return kOptM;
    }
  }
  return kUnknownValue;
}

int32_t option_check(const char* value) {
  // An empty value is rejected here too, because value[0] is then the terminator.
  if (value[0] != '0' && value[0] != '1') return kUnknownValue;
  g_run.check_only = value[0] - '0';
  return kOptC;
}

int32_t option_language(const char* value) {
  if (std::strcmp(value, "DE") == 0) {
    g_run.language = kGerman;
  } else if (std::strcmp(value, "EN") == 0) {
    g_run.language = kEnglish;
  } else {
    return kUnknownValue;
  }
  // Copied at once so that the messages of later arguments already use the new language.
  g_msg.language = g_run.language;
  return kOptL;
}

int32_t option_version() {
  std::fprintf(stderr, "%s, Build %s", kVersionText, kBuildNumber);
  std::fflush(stderr);
  return kVersionStop;
}

int32_t option_devices() {
  std::fputs("The following devices are supported: \n", stdout);
  for (const ModelRow& row : kModelTable) std::printf("%s\n", row.name);
  return kStop;
}

// Uses the language set by the arguments to its left; an -l that follows -b comes too late for the
// listing.
int32_t option_library(const char* value) {
  g_msg.language = g_run.language;
  return library_listing(value);
}

// One argument: its first two characters select the option, the value follows directly.
int32_t handle_argument(const char* arg) {
  // An empty argument and a lone "-" both fail here, so arg + 2 below is at worst the terminator,
  // as for "-p" without a value.
  if (arg[0] != '-' || arg[1] == '\0') return kUnknownParameter;
  const char* value = arg + 2;
  switch (arg[1]) {
    case 'h': return option_help();
    case 'p': return option_model(value);
    case 'f': return option_file(value);
    case 'm': return option_minimise(value);
    case 'c': return option_check(value);
    case 'v': return option_version();
    case 'd': return option_devices();
    case 'l': return option_language(value);
    case 'b': return option_library(value);
    default: return kUnknownParameter;
  }
}

// A non-empty environment variable takes precedence over the working directory; an empty one
// counts as unset. If no directory can be used, the run goes on without a log.
void open_run_log() {
  const char* env = std::getenv(kLogDirEnv);
  if (env && *env) {
    if (std::strlen(env) > static_cast<size_t>(kLogDirMax)) return;  // too long: no log
    std::snprintf(g_run.log_dir, sizeof g_run.log_dir, "%s", env);
  } else if (!getcwd(g_run.log_dir, sizeof g_run.log_dir)) {
    // A failed getcwd leaves the buffer undefined, and run_compiler still prints log_dir
    // afterwards.
    g_run.log_dir[0] = '\0';
    return;
  }
  if (!log_open(g_run.log_dir)) return;
}

// `format` must hold exactly one %s. Text longer than kMessageLineSize is cut.
void log_line(const char* format, const char* text) {
  char line[kMessageLineSize];
  std::snprintf(line, sizeof line, format, text);
  log_write(line);
}

void log_exit_code(int32_t code) {
  char text[64];
  std::snprintf(text, sizeof text, "Compiler exits with returncode: %d", code);
  log_step(text);
}

// kFatal is tested before the general case so that running out of memory keeps its own code. The
// legacy path returns 0 once errors were counted, which becomes kNothingCompiled here. Severe
// warnings change the code only when there are no errors.
int32_t exit_code_of(int path_result, int32_t option_mask) {
  if (path_result == kFatal) return kOutOfMemoryExit;
  if (path_result <= 0) return kNothingCompiled;
  if (g_msg.counters[kCntErrors] == 0 && g_msg.counters[kCntSevere] > 0) return kSevereWarnings;
  return option_mask;
}

// Chooses by the requested model, not the effective one. A model without a path gives 0, which
// exit_code_of turns into kNothingCompiled.
int run_path() {
  switch (kModelTable[g_run.requested_model].path) {
    case CompilePath::kLegacy: return run_legacy_path();
    case CompilePath::kMain: return run_main_path();
    case CompilePath::kNone: return 0;
  }
  return 0;
}

// Compile step of the start-up: install root, pin map, dispatch. Returns the exit code.
int32_t compile(int32_t option_mask) {
  messages_reset();
  // Set after messages_reset so that the reset cannot undo it.
  g_msg.language = g_run.language;
  g_msg.source_path = g_run.files.source;
  char program[kProgramPathMax + 2];
  // Starts as a failure, so a program path that cannot be obtained is reported with this code as
  // well.
  int root = kInstallPathTooLong;
  if (program_path(program, sizeof program)) {
    root = derive_install_root(program, g_run.install_root, g_run.library_folder);
  }
  if (root < 0) {
    report_code(root, -1);
    log_exit_code(root);
    return root;
  }
  // The map must start zeroed: the legacy declarations read a zero word at index pin - 1 as a free
  // pin.
  g_run.pin_map = static_cast<uint32_t*>(std::calloc(kPinMapWords, sizeof(uint32_t)));
  if (!g_run.pin_map) {
    report_code(kE802, -1);
    return kPinMapFailed;
  }
  int result = run_path();
  std::free(g_run.pin_map);
  // The legacy pin checks test this pointer for null, so it must not be left dangling after the
  // free.
  g_run.pin_map = nullptr;
  // Passed on before exit_code_of, which would turn this negative value into kNothingCompiled;
  // run_compiler needs it to leave out the banner.
  if (result == kStatementErrors) return kStatementErrors;
  return exit_code_of(result, option_mask);
}

}  // namespace

// Goes up two separators from the program: /opt/lumo/bin/lumoc gives the root /opt/lumo/ and the
// library folder /opt/lumo/lib/. A path such as /bin/lumoc is too short, because its second
// separator from the end is the first character.
int derive_install_root(const char* program, char* root, char* library_folder) {
  const size_t len = std::strlen(program);
  if (len > static_cast<size_t>(kProgramPathMax)) return kInstallPathTooLong;
  const char* last = std::strrchr(program, kDirSeparator);
  if (!last || last == program) return kInstallPathTooShort;
  const char* before = nullptr;
  for (const char* p = last - 1; p >= program; --p) {
    if (*p == kDirSeparator) {
      before = p;
      break;
    }
  }
  if (!before || before == program) return kInstallPathTooShort;
  // The + 1 keeps the trailing separator, so names can be appended to the root directly.
  const size_t root_len = static_cast<size_t>(before - program) + 1;
  std::memcpy(root, program, root_len);
  root[root_len] = '\0';
  // The caller's buffer must hold kPathBufferSize + 4 bytes; the 4 covers "lib" and its separator.
  std::snprintf(library_folder, kPathBufferSize + 4, "%s%s%c", root, kLibFolderName,
                kDirSeparator);
  return 1;
}

// The reset of every module with run state, in the order they run: a module that keeps state
// between calls adds its reset here (pins, communication and registers are reset by their
// modules' own resets and passes).
using ModuleReset = void (*)();
const ModuleReset kModuleResets[] = {
    settings_reset, messages_reset,     symbols_reset,  log_reset,    reader_reset,    libraries_reset,
    units_reset,    declarations_reset, mainpath_reset, legacy_reset, synthesis_reset,
    statements_reset, config_reset, outputs_reset, calls_reset, postcheck_reset,
};

void reset_all_modules() {
  for (ModuleReset reset : kModuleResets) reset();
  // Installed after the loop so that no module reset can remove it.
  set_reserved_check(reserved_at_declaration);
}

int32_t run_compiler(int argc, char** argv) {
  // Must precede open_run_log, since the resets include those of the settings and the log.
  reset_all_modules();
  open_run_log();
  log_write("Installation and runtime information:\n");
  log_line("VANTIX Directory: %s\n", g_run.log_dir);
  char count[32];
  std::snprintf(count, sizeof count, "%d call parameter:\n", argc - 1);
  log_write(count);

  int32_t mask = 0;
  int32_t last = 0;
  for (int i = 1; i < argc; ++i) {
    log_line("%s\n", argv[i]);
    last = handle_argument(argv[i]);
    if (last == kUnknownParameter) {
      std::printf("Unknown parameter: %s", argv[i]);
      break;
    }
    if (last == kUnknownValue) {
      std::printf("Unknown value for parameter: %s", argv[i]);
      break;
    }
    // Ends the run at once, without usage text, banner or compile, even when -p and -f were
    // already read.
    if (last == kStop || last == kVersionStop) {
      std::fflush(stdout);
      log_close();
      return last;
    }
    // A file name that could not be formed ends the arguments as a wrong value does, wherever
    // it stands, so that no compile runs with unformed names.
    if (last < 0) break;
    mask |= last;
  }

  int32_t code;
  if (last < 0) {
    std::fputs(kUsageText, stdout);
    code = last;
  } else if ((mask & (kOptP | kOptF)) != (kOptP | kOptF)) {
    // Both -p and -f are required: with -p alone the mask is 1, and 1 & 3 is not 3.
    std::fputs(kUsageText, stdout);
    code = kUnknownParameter;
  } else {
    std::fflush(stdout);
    code = compile(mask);
  }
  std::fflush(stdout);
  if (code == kStatementErrors) {
    // Errors of the statement scan or the post-check end the run without banner.
    log_exit_code(code);
    log_close();
    return code;
  }
  // Usage errors and failed compiles also reach the banner; only the stops and the statement
  // errors return earlier.
  char banner[128];
  std::snprintf(banner, sizeof banner, "%s, Build %s", kVersionText, kBuildNumber);
  lumoc_line(banner);
  log_close();
  return code;
}

}  // namespace lumo
