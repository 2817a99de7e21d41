// The front end of the main-path driver on an open source: the passes, W041 and E901, and the
// destination files with E806.
#include "decl_fixture.h"

#include <filesystem>
#include <string>

#include "driver/mainpath.h"

using namespace lumo;

namespace {

// Drives run_front_end on real files. SetUp forms the file names, run() writes the text under the
// source name, opens it and returns the front end's result, and the tests then compare the listed
// codes, the error counter, the output handles and the files on disk.
class FrontEndTest : public DeclTest {
 protected:
  void SetUp() override {
    DeclTest::SetUp();
    // A fatal failure here makes googletest skip the test body, so no test goes on with names that
    // were not formed.
    ASSERT_EQ(2, form_file_names((dir_ + "/t").c_str(), &g_run.files));
    g_msg.source_path = g_run.files.source;
  }
  void TearDown() override {
    // The reset drops the output files, after which output_file gives null, before the base
    // fixture is torn down.
    mainpath_reset();
    DeclTest::TearDown();
  }
  int run(const std::string& text) {
    lumo_test::write_file(g_run.files.source, text);
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed open is recorded
    // and the run goes on.
    EXPECT_EQ(1, source_open(g_run.files.source));
    return run_front_end();
  }
  static bool exists(const char* path) { return lumo_test::file_exists(path); }
};

TEST_F(FrontEndTest, CleanDeclarationsCreateTheDestinationFiles) {
  EXPECT_EQ(1, run("PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_INPUT\n a;\nEND_VAR;\nEND_PROGRAM\n"));
  EXPECT_EQ("", codes());
  for (int i = 0; i < kOutFileCount; ++i) EXPECT_NE(nullptr, output_file(i)) << i;
  for (const char* f : {g_run.files.vhd, g_run.files.mem, g_run.files.netinfo, g_run.files.scn,
                        g_run.files.pin}) {
    EXPECT_TRUE(exists(f)) << f;
  }
  mainpath_reset();
  EXPECT_EQ(nullptr, output_file(kOutPin));
}

TEST_F(FrontEndTest, DeclarationErrorsEndWithE901AndCounterTen) {
  EXPECT_EQ(0, run("PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_INPUT\n a : WORD;\nEND_VAR;\n"
                   "END_PROGRAM\n"));
  EXPECT_EQ("4:E233 -:E901", codes());
  EXPECT_EQ(kErrorListLimit, errors());
  EXPECT_FALSE(exists(g_run.files.pin));
  EXPECT_EQ(nullptr, output_file(kOutVhd));
}

TEST_F(FrontEndTest, UnitsWithoutProgramGiveW041AndNoFiles) {
  // W041 does not count as an error: the counter stays at 0 although the result is 0 and no vhd
  // file is created.
  EXPECT_EQ(0, run("FUNCTION f : INT\nVAR_INPUT\n a : INT;\nEND_VAR;\nf := a;\nEND_FUNCTION\n"));
  EXPECT_EQ("-:W041", codes());
  EXPECT_EQ(0, errors());
  EXPECT_FALSE(exists(g_run.files.vhd));
}

TEST_F(FrontEndTest, NeitherProgramNorUnits) {
  EXPECT_EQ(0, run("\n"));
  EXPECT_EQ("-:E011", codes());
  EXPECT_EQ(kErrorListLimit, errors());
}

TEST_F(FrontEndTest, FileThatCannotBeCreatedGivesE806AndClosesTheOthers) {
  std::filesystem::create_directories(g_run.files.scn);  // a folder where the file should be
  // The compile goes on without the file; the counted error ends it after the statement scan.
  EXPECT_EQ(kStatementErrors, run("PROGRAM p\nPLC_TYPE = \"KQ3\";\nEND_PROGRAM\n"));
  EXPECT_EQ("-:E806", codes());
  EXPECT_NE(std::string::npos, listing().find(std::string("E806  Error while opening file ") +
                                              g_run.files.scn + "."));
  for (int i = 0; i < kOutFileCount; ++i) EXPECT_EQ(nullptr, output_file(i)) << i;
  EXPECT_TRUE(exists(g_run.files.netinfo));  // created before, closed again
  // Creation does not go on to the pin file once the scn file has failed.
  EXPECT_FALSE(exists(g_run.files.pin));
}

}  // namespace
