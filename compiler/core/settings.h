// Run settings of one compile, set by the command line, and the model table.
#pragma once

#include <cstdint>

#include "limits.h"

namespace lumo {

enum Model : int {
  kRL1 = 0, kRL2 = 1, kRL1_E = 2, kRL2_E = 3, kRL2_KQ1 = 4, kRL2_KQ1E = 5,
  kKQ3 = 6, kKQ3C = 7, kKQ3P = 8, kKQ3M = 9, kKQ5 = 10, kKQ5_F = 11, kOBRIX = 12,
  kKQ7 = 13, kKQ7A = 14, kKQ7B = 15, kKQ7C = 16, kKQ4 = 17, kKQ4C = 18, kKQ4P = 19,
  kKQ7D = 20, kKQ7E = 21,
};

enum class CompilePath { kLegacy, kMain, kNone };

struct ModelRow {
  const char* name;
  int effective;
  int variant_flags;  // 0: the flags are not touched
  CompilePath path;
};

extern const ModelRow kModelTable[kModelCount];

constexpr int kVariantC = 0x40;
constexpr int kVariantP = 0x20;
constexpr int kVariantM = 0x02;

enum MinimiseLevel : int { kMinNone = 0, kMinEspresso = 1, kMinComplete = 2 };
enum Language : int { kGerman = 0, kEnglish = 1 };

// Model groups of the main path, by effective model.
bool is_kq3_group(int effective_model);
bool is_kq7_group(int effective_model);
bool is_legacy_model(int effective_model);
const char* model_name_of(int model_index);  // nullptr outside the table
int find_model(const char* name);            // exact, case-sensitive; -1 when unknown

// All file names formed from the source name by -f (base name + extension).
struct FileNames {
  char base[kPathBufferSize];
  char source[kPathBufferSize];   // .lqs
  char zw[kPathBufferSize];       // legacy device report
  char bin[kPathBufferSize];
  char vhd[kPathBufferSize];
  char mem[kPathBufferSize];
  char netinfo[kPathBufferSize];
  char scn[kPathBufferSize];
  char pin[kPathBufferSize];
  char err[kPathBufferSize];      // error listing
  char lua[kPathBufferSize];
  char rsvf[kPathBufferSize];
  char xsvf[kPathBufferSize];
};

struct RunSettings {
  int effective_model;
  int requested_model;          // read by the network-information writer
  int requested_model_decl;     // read by the declaration reader (PLC_TYPE)
  int variant_flags;
  int min_level;
  int language;
  int check_only;
  bool files_formed;
  FileNames files;
  char install_root[kPathBufferSize];
  char library_folder[kPathBufferSize + 4];
  char log_dir[kLogDirMax + 1];
  uint32_t* pin_map;            // kPinMapWords words, pin number 1..106 at index pin-1
};

extern RunSettings g_run;

void settings_reset();

// Forms every file name from the -f value. Returns 2, kBadFileName or kFileNameTooLong.
int form_file_names(const char* given, FileNames* out);

}  // namespace lumo
