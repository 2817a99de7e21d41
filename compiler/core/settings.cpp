// The model table, the run settings and the naming of every output file.
#include "settings.h"

#include <cstdio>
#include <cstring>

#include "codes.h"
#include "platform.h"

namespace lumo {

// Holds the settings of the run and answers questions about models and file names. find_model
// turns a name into a row index of kModelTable; the row then gives the effective model, the
// variant flags and the compile path. The group tests work on that effective model, not on the row
// index. form_file_names derives every output name from one given name and touches only the
// caller's structure.
RunSettings g_run;

// Row order must follow the Model enum, since an index found here is also a Model value. KQ4C, for
// example, is row 18 but compiles as kKQ3 with kVariantC.
const ModelRow kModelTable[kModelCount] = {
    {"RL1", kRL1, 0, CompilePath::kLegacy},
    {"RL2", kRL2, 0, CompilePath::kLegacy},
    {"RL1_E", kRL1, 0, CompilePath::kLegacy},
    {"RL2_E", kRL2, 0, CompilePath::kLegacy},
    {"RL2_KQ1", kRL2_KQ1, 0, CompilePath::kLegacy},
    {"RL2_KQ1E", kRL2_KQ1E, 0, CompilePath::kLegacy},
    {"KQ3", kKQ3, 0, CompilePath::kMain},
    {"KQ3C", kKQ3, kVariantC, CompilePath::kMain},
    {"KQ3P", kKQ3, kVariantP, CompilePath::kMain},
    {"KQ3M", kKQ3, kVariantM, CompilePath::kMain},
    {"KQ5", kKQ5, 0, CompilePath::kNone},
    {"KQ5_F", kKQ5_F, 0, CompilePath::kNone},
    {"OBRIX", kOBRIX, 0, CompilePath::kMain},
    {"KQ7", kKQ7, 0, CompilePath::kMain},
    {"KQ7A", kKQ7A, 0, CompilePath::kMain},
    {"KQ7B", kKQ7B, 0, CompilePath::kMain},
    {"KQ7C", kKQ7C, 0, CompilePath::kMain},
    {"KQ4", kKQ3, 0, CompilePath::kMain},
    {"KQ4C", kKQ3, kVariantC, CompilePath::kMain},
    {"KQ4P", kKQ3, kVariantP, CompilePath::kMain},
    {"KQ7D", kKQ7D, 0, CompilePath::kMain},
    {"KQ7E", kKQ7E, 0, CompilePath::kMain},
};

bool is_kq3_group(int m) { return m == kKQ3; }
// Two tests are needed because the KQ4 rows (17 to 19) lie between kKQ7C (16) and kKQ7D (20).
bool is_kq7_group(int m) { return (m >= kKQ7 && m <= kKQ7C) || m == kKQ7D || m == kKQ7E; }
bool is_legacy_model(int m) { return m >= kRL1 && m <= kRL2_KQ1E; }

const char* model_name_of(int index) {
  return index >= 0 && index < kModelCount ? kModelTable[index].name : nullptr;
}

int find_model(const char* name) {
  for (int i = 0; i < kModelCount; ++i) {
    if (std::strcmp(kModelTable[i].name, name) == 0) return i;
  }
  return -1;
}

void settings_reset() {
  std::memset(&g_run, 0, sizeof g_run);
  // Zeroing leaves kMinNone, so complete minimisation has to be set afterwards.
  g_run.min_level = kMinComplete;
  g_run.language = kGerman;
}

// "dir/plant.lqs" and "dir/plant" both give the base "dir/plant." and names such as
// "dir/plant.err". `out` is written only on success.
int form_file_names(const char* given, FileNames* out) {
  const size_t len = std::strlen(given);
  if (len == 0) return kBadFileName;
  // The base name ends with a dot found among the last four characters of the last path
  // component; a dot in a directory name never counts.
  const char* sep = std::strrchr(given, kDirSeparator);
  const size_t comp_start = sep ? static_cast<size_t>(sep - given) + 1 : 0;
  constexpr size_t kDotWindow = 4;
  size_t dot = len;  // len: no dot found
  const size_t window_start = len > kDotWindow ? len - kDotWindow : 0;
  // The rightmost dot wins. "a.lqs" is split at index 1, but in "a.html" the dot lies before the
  // window, so the source becomes "a.html.lqs".
  for (size_t i = len; i-- > window_start && i >= comp_start;) {
    if (given[i] == '.') {
      dot = i;
      break;
    }
  }
  size_t base_len;
  if (dot < len) {
    if (dot == comp_start) return kBadFileName;  // the name is only an extension
    // The length includes the dot: 6 for "plant.lqs" as well as for "plant", where the dot is
    // added below.
    base_len = dot + 1;
  } else {
    if (len == comp_start) return kBadFileName;  // a folder without a file name
    base_len = len + 1;
  }
  if (base_len > static_cast<size_t>(kFileNameMax)) return kFileNameTooLong;

  FileNames names;
  std::memset(&names, 0, sizeof names);
  std::memcpy(names.base, given, base_len - 1);
  names.base[base_len - 1] = '.';
  names.base[base_len] = '\0';

  // The extensions in the order the names are formed.
  static const char* const kExt[] = {"lqs", "zw", "bin", "vhd", "mem", "netinfo",
                                     "scn", "pin", "err", "lua", "rsvf", "xsvf"};
  // Paired with kExt by position, so both lists must change together.
  char* const fields[] = {names.source, names.zw, names.bin, names.vhd, names.mem,
                          names.netinfo, names.scn, names.pin, names.err, names.lua,
                          names.rsvf, names.xsvf};
  for (size_t i = 0; i < sizeof kExt / sizeof kExt[0]; ++i) {
    int n = std::snprintf(fields[i], kPathBufferSize, "%s%s", names.base, kExt[i]);
    if (n < 0 || n > kFileNameMax) return kFileNameTooLong;
  }
  *out = names;
  return 2;
}

}  // namespace lumo
