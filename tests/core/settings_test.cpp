// File naming, the model table, the install root and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes.h"
#include "core/exit_status.h"
#include "core/settings.h"
#include "driver/startup.h"
#include "temp_files.h"

namespace lumo {
namespace {

// Checks the steps between the command line and the exit status: forming file names, looking up
// models, deriving the install root, reading options and mapping result codes to process statuses.
// The naming, model, path and status tests call one function each with fixed inputs. The StartUp
// tests run the whole compiler through run_args and then read g_run, which keeps the settings
// after the run returns.
struct NamingCase {
  const char* given;
  int result;
  const char* source;  // expected source name when the result is 2
};

TEST(FileNaming, BaseNameRules) {
  const NamingCase cases[] = {
      {"prog", 2, "prog.lqs"},
      {"prog.s", 2, "prog.lqs"},
      {"prog.lqs", 2, "prog.lqs"},
      {"prog.txt", 2, "prog.lqs"},
      {"a.b.longext", 2, "a.b.longext.lqs"},
      {"dir/prog", 2, "dir/prog.lqs"},
      {"sub.d/p", 2, "sub.d/p.lqs"},  // a dot of a folder never counts
      {"./ab", 2, "./ab.lqs"},
      {"", kBadFileName, nullptr},
      {".lqs", kBadFileName, nullptr},
      {"dir/.x", kBadFileName, nullptr},
      {"dir/", kBadFileName, nullptr},
  };
  // A short last extension is replaced, as in prog.txt, while the seven letters of longext are
  // kept and .lqs is appended. A name with nothing before the dot or after the last slash is
  // refused.
  for (const NamingCase& c : cases) {
    FileNames names{};
    EXPECT_EQ(form_file_names(c.given, &names), c.result) << c.given;
    // Refused rows hold a null source, which must not reach the string comparison.
    if (c.result == 2) {
      EXPECT_STREQ(names.source, c.source) << c.given;
    }
  }
}

TEST(FileNaming, EveryExtensionAndTheLengthLimit) {
  FileNames names{};
  ASSERT_EQ(form_file_names("p", &names), 2);
  EXPECT_STREQ(names.zw, "p.zw");
  EXPECT_STREQ(names.netinfo, "p.netinfo");
  EXPECT_STREQ(names.err, "p.err");
  EXPECT_STREQ(names.xsvf, "p.xsvf");
  // The longest extension (.netinfo) decides: base + 7 characters must stay within 255.
  std::string fits(255 - 8, 'a');
  // With 247 characters, the eight of .netinfo bring the name to exactly 255; one more gives 256
  // and is refused, although the shorter extensions would still fit.
  EXPECT_EQ(form_file_names(fits.c_str(), &names), 2);
  std::string too_long(255 - 7, 'a');
  EXPECT_EQ(form_file_names(too_long.c_str(), &names), kFileNameTooLong);
}

TEST(ModelTable, EffectiveModelsAndVariants) {
  // The result is an index into kModelTable, with -1 for an unknown name, so it has to be checked
  // before it is used as a subscript.
  EXPECT_EQ(find_model("KQ4C"), kKQ4C);
  EXPECT_EQ(kModelTable[kKQ4C].effective, kKQ3);
  EXPECT_EQ(kModelTable[kKQ4C].variant_flags, 0x40);
  EXPECT_EQ(kModelTable[kKQ3M].variant_flags, 0x02);
  EXPECT_EQ(kModelTable[kRL2_E].effective, kRL2);
  EXPECT_EQ(find_model("kq3"), -1);  // case-sensitive
  EXPECT_EQ(find_model("KQ9"), -1);
  EXPECT_TRUE(is_kq7_group(kKQ7E));
  EXPECT_FALSE(is_kq7_group(kOBRIX));
}

TEST(InstallRoot, CutAfterTheSecondToLastSeparator) {
  // The library path is the root plus "lib/", hence four more characters.
  char root[kPathBufferSize], lib[kPathBufferSize + 4];
  ASSERT_EQ(derive_install_root("/opt/vantix/tools/LumoCompile", root, lib), 1);
  EXPECT_STREQ(root, "/opt/vantix/");
  EXPECT_STREQ(lib, "/opt/vantix/lib/");
  // The second-to-last separator is the leading slash here, which leaves no folder name for a
  // root.
  EXPECT_EQ(derive_install_root("/tools/LumoCompile", root, lib), kInstallPathTooShort);
  EXPECT_EQ(derive_install_root("LumoCompile", root, lib), kInstallPathTooShort);
  std::string deep = "/x" + std::string(260, 'y') + "/tools/LumoCompile";
  EXPECT_EQ(derive_install_root(deep.c_str(), root, lib), kInstallPathTooLong);
}

// Puts the program name in front, as argv[0]. The vector is taken by value so that the strings
// behind the char pointers live until run_compiler returns.
int32_t run_args(std::vector<std::string> args) {
  args.insert(args.begin(), "LumoCompile");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return run_compiler(static_cast<int>(argv.size()), argv.data());
}

TEST(StartUp, RepeatedOptionsOverwriteButVariantFlagsStay) {
  const std::string f = "-f" + lumo_test::scratch_dir("startup") + "/prog";
  // KQ5 compiles nothing, so the settings are seen as the arguments left them.
  EXPECT_EQ(run_args({"-pKQ3C", "-pKQ3P", "-pKQ5", "-mNO", "-mESPRESSO", "-c1", "-c0", "-lEN",
                      "-lDE", f}),
            kNothingCompiled);
  // The last -p, -m, -c and -l each win. The variant flags instead gather over all -p options:
  // KQ3C adds C, KQ3P adds P, and KQ5 removes neither.
  EXPECT_EQ(g_run.requested_model, kKQ5);
  EXPECT_EQ(g_run.requested_model_decl, kKQ5);
  EXPECT_EQ(g_run.effective_model, kKQ5);
  EXPECT_EQ(g_run.variant_flags, kVariantC | kVariantP);  // set, never cleared
  EXPECT_EQ(g_run.min_level, kMinEspresso);
  EXPECT_EQ(g_run.check_only, 0);
  EXPECT_EQ(g_run.language, kGerman);
}

TEST(StartUp, RequestedAndEffectiveModel) {
  const std::string f = "-f" + lumo_test::scratch_dir("startup-model") + "/missing";
  EXPECT_EQ(run_args({"-pKQ4C", f}), kNothingCompiled);  // the source does not exist
  EXPECT_EQ(g_run.requested_model, kKQ4C);
  // KQ4C is compiled as KQ3, but the requested model is kept beside it, so both can be told apart
  // later.
  EXPECT_EQ(g_run.effective_model, kKQ3);
  EXPECT_EQ(g_run.variant_flags, kVariantC);
}

TEST(ExitStatus, PlatformTable) {
  const std::pair<int32_t, int> rows[] = {
      {67, 67}, {3, 3}, {79, 79}, {kVersionStop, 120}, {kStop, 0}, {kSevereWarnings, 200},
      {kUnknownParameter, 201}, {kUnknownValue, 202}, {kBadFileName, 203},
      {kFileNameTooLong, 204}, {kOutOfMemoryExit, 205}, {kNothingCompiled, 206},
      {kStatementErrors, 207}, {kPinMapFailed, 208}, {kInstallPathTooLong, 209},
      {kInstallPathTooShort, 210}, {12345, 211}, {1, 211},
  };
  for (const auto& [code, status] : rows) {
    EXPECT_EQ(process_status(code), status) << code;
    // Only these statuses lead back to one code. 211 collects every code without a row, here 12345
    // and 1, so it cannot be reversed.
    if ((status >= 200 && status <= 210) || status == 0) {
      EXPECT_EQ(code_from_status(status), code) << status;
    }
  }
}

}  // namespace
}  // namespace lumo
