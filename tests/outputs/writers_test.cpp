// The text reports of a clean compile: the network information file, the pin-name tables with the
// pin file, and the screen file, each written from a symbol table filled by the real declaration
// pass.
#include <cstdio>
#include <filesystem>
#include <string>

#include "../declarations/decl_fixture.h"
#include "core/message_codes.h"
#include "driver/generation.h"
#include "driver/mainpath.h"
#include "outputs/netinfo.h"
#include "outputs/outputs.h"
#include "outputs/pinfile.h"
#include "outputs/screen.h"

using namespace lumo;

namespace {

// Runs `write` on a scratch file and answers what it wrote.
template <typename Write>
std::string written(Write write, int* result = nullptr) {
  FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  const int r = write(f);
  if (result) *result = r;
  std::rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// The lines of `text` from line `first` (0-based) on, `count` of them, each with its line end.
std::string lines(const std::string& text, int first, int count) {
  std::string out;
  size_t pos = 0;
  for (int i = 0; pos < text.size() && i < first + count; ++i) {
    const size_t end = text.find('\n', pos);
    if (i >= first) out += text.substr(pos, end - pos + 1);
    pos = end + 1;
  }
  return out;
}

class WriterTest : public DeclTest {
 protected:
  void SetUp() override {
    DeclTest::SetUp();
    outputs_reset();
  }
  // A fresh compile state for the next case of a table.
  void fresh_run() {
    TearDown();
    SetUp();
  }
  // Declares `decls` for `model` (no error expected) and answers the network information file.
  std::string netinfo(int model, const std::string& decls) {
    set_model(model);
    EXPECT_EQ(kDeclProgram, compile_program(decls, kModelTable[model].name)) << listing();
    EXPECT_EQ(0, errors()) << listing();
    return written([](FILE* f) {
      return write_netinfo(f, netinfo_input_of_run(), *symtab_current());
    });
  }
  std::string pin_file(int model, const std::string& decls) {
    set_model(model);
    EXPECT_EQ(kDeclProgram, compile_program(decls, kModelTable[model].name)) << listing();
    EXPECT_EQ(0, errors()) << listing();
    fill_pin_names(*symtab_current(), g_run.effective_model);
    return written([](FILE* f) { return write_pin_file(f, g_run.effective_model); });
  }
};

// ---- network information file ---------------------------------------------------------------

constexpr const char* kNetinfoMiddle =
    "\n"
    "\n"
    "------------------------------------------------------------------------\n"
    "Network interface information:\n"
    "\n"
    "------------------------------------------------------------------------\n"
    "VAR_EXTERNAL (Input from network):\n"
    "\n";
constexpr const char* kTableHead =
    "Variable Name        |Data Type  |Bits |Bitaddress  |Modbus      |Access\n"
    "                     |           |     |(dec.,      |register    |(View from\n"
    "                     |           |     |lsb first)  |(dec.)      |Network)\n"
    "---------------------|-----------|-----|------------|------------|-----------\n";
constexpr const char* kGlobalHead =
    "\n"
    "\n"
    "------------------------------------------------------------------------\n"
    "VAR_GLOBAL (Output to network):\n"
    "\n";

TEST_F(WriterTest, NetinfoWholeFileWithoutNetworkOrVariables) {
  const std::string expected = std::string("PLC_TYPE: KQ3\nPLC_NAME: \nProgram name: p\n") +
                               kNetinfoMiddle + kTableHead + kGlobalHead + kTableHead;
  EXPECT_EQ(netinfo(kKQ3, ""), expected);
}

// The identity lines: the model's own name, the PLC name, the network's display text, and the
// bit rate and format on the serial networks only.
struct IdentityCase {
  int model;
  const char* keys;
  const char* head;  // the lines before the two empty lines
};

const IdentityCase kIdentityCases[] = {
    {kKQ4C, "PLC_NAME = \"Press 3\";",
     "PLC_TYPE: KQ4C\nPLC_NAME: Press 3\nProgram name: p\n"},
    {kKQ3, "NETWORK_TYPE = TORVANENET;",
     "PLC_TYPE: KQ3\nPLC_NAME: \nNetwork: TORVANE_NET\nProgram name: p\n"},
    {kKQ3, "NETWORK_TYPE = NOSUCHNET;",  // W810: counts as TORVANENET
     "PLC_TYPE: KQ3\nPLC_NAME: \nNetwork: TORVANE_NET\nProgram name: p\n"},
    {kKQ3M, "NETWORK_TYPE = MODTCP_SLV;",
     "PLC_TYPE: KQ3M\nPLC_NAME: \nNetwork: MODBUS TCP Slave\nProgram name: p\n"},
    {kKQ7, "NETWORK_TYPE = MODTCP_MST;\nBITRATE = 9600;\nSERIAL_FORMAT = 8E1;",  // W820
     "PLC_TYPE: KQ7\nPLC_NAME: \nNetwork: MODBUS TCP Master\nProgram name: p\n"},
    {kKQ7A, "NETWORK_TYPE = MODRTU_SLV;\nBITRATE = 19200;\nSERIAL_FORMAT = 8E1;",
     "PLC_TYPE: KQ7A\nPLC_NAME: \nNetwork: MODBUS RTU Slave\nBitrate: 19200 bit/s\n"
     "Format: 8 bit, even parity, 1 stopbit\nProgram name: p\n"},
    {kKQ7E, "NETWORK_TYPE = MODRTU_MST;\nBITRATE = 921600;\nSERIAL_FORMAT = 8N2;",
     "PLC_TYPE: KQ7E\nPLC_NAME: \nNetwork: MODBUS RTU Master\nBitrate: 921600 bit/s\n"
     "Format: 8 bit, no parity, 2 stopbit\nProgram name: p\n"},
    {kKQ7D, "NETWORK_TYPE = MODRTU_SLV;\nSERIAL_FORMAT = 8O1;",
     "PLC_TYPE: KQ7D\nPLC_NAME: \nNetwork: MODBUS RTU Slave\n"
     "Format: 8 bit, odd parity, 1 stopbit\nProgram name: p\n"},
    {kKQ3, "NETWORK_TYPE = PROFINET_SLV;",
     "PLC_TYPE: KQ3\nPLC_NAME: \nNetwork: Profinet\nProgram name: p\n"},
    {kOBRIX, "NETWORK_TYPE = ETHERCAT_SLV;",
     "PLC_TYPE: OBRIX\nPLC_NAME: \nNetwork: EtherCAT\nProgram name: p\n"},
    {kKQ7B, "NETWORK_TYPE = TORVANESTREAM;",
     "PLC_TYPE: KQ7B\nPLC_NAME: \nNetwork: TORVANE_STREAM\nProgram name: p\n"},
};

TEST_F(WriterTest, NetinfoIdentityLines) {
  for (const IdentityCase& c : kIdentityCases) {
    fresh_run();
    const std::string text = netinfo(c.model, c.keys);
    const std::string head = c.head;
    EXPECT_EQ(text.substr(0, head.size()), head) << c.keys;
    EXPECT_EQ(text.substr(head.size(), 2), "\n\n") << c.keys;
  }
}

TEST_F(WriterTest, NetinfoEveryBitRate) {
  const char* rates[] = {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600",
                         "115200", "230400", "921600"};
  for (const char* rate : rates) {
    fresh_run();
    const std::string text =
        netinfo(kKQ7A, std::string("NETWORK_TYPE = MODRTU_MST;\nBITRATE = ") + rate + ";");
    EXPECT_EQ(lines(text, 3, 2), std::string("Bitrate: ") + rate + " bit/s\nProgram name: p\n");
  }
}

// Rows in declaration order: packed from bit 0 of each direction's area, a variable that would
// cross a register boundary starting at the next register.
TEST_F(WriterTest, NetinfoInterfaceRows) {
  const std::string text = netinfo(
      kKQ7, "VAR_EXTERNAL\n  a, b : BIT;\n  n : BYTE;\n  v : BYTE;\n  w : INT;\n"
            "  c : BIT;\n  arr : BIT_ARRAY(20);\n  d : DINT;\nEND_VAR;\n"
            "VAR_GLOBAL\n  q : USINT;\n  s : SINT;\n  u : UINT;\nEND_VAR;\n"
            "EXTERN VAR_INPUT\n  e;\nEND_VAR;\n"
            "EXTERN VAR_OUTPUT\n  o : WORD;\nEND_VAR;\n");
  const std::string expected =
      std::string("PLC_TYPE: KQ7\nPLC_NAME: \nProgram name: p\n") + kNetinfoMiddle + kTableHead +
      "a                    |BIT        |1    |0           |0           |Write\n"
      "b                    |BIT        |1    |1           |0           |Write\n"
      "n                    |BYTE       |8    |2           |0           |Write\n"
      "v                    |BYTE       |8    |16          |1           |Write\n"
      "w                    |INT        |16   |32          |2           |Write\n"
      "c                    |BIT        |1    |48          |3           |Write\n"
      "arr                  |BIT_ARRAY  |20   |64          |4           |Write\n"
      "d                    |DINT       |32   |96          |6           |Write\n"
      "e                    |BIT        |1    |128         |8           |Write\n" +
      kGlobalHead + kTableHead +
      "q                    |USINT      |8    |0           |0           |Read\n"
      "s                    |SINT       |8    |8           |0           |Read\n"
      "u                    |UINT       |16   |16          |1           |Read\n"
      "o                    |WORD       |16   |32          |2           |Read\n";
  EXPECT_EQ(text, expected);
}

// An alias group over network inputs keeps the class of its members but is no data of its own;
// a block instance is nothing the network can carry.
TEST_F(WriterTest, NetinfoRowsOnlyForData) {
  const std::string text = netinfo(
      kKQ3, "VAR_EXTERNAL\n  a, b : BIT;\nEND_VAR;\nVAR_ALIAS\n  grp [a, b];\nEND_VAR;\n");
  ASSERT_EQ(symtab_current()->records[find_symbol("grp")].cls, kClsExternal);
  EXPECT_EQ(text.find("grp"), std::string::npos) << text;
  EXPECT_NE(text.find("b                    |BIT        |1    |1 "), std::string::npos) << text;
}

TEST_F(WriterTest, WritersWithoutOrWithBrokenFile) {
  const NetinfoInput in{"KQ3", "", "p", nullptr, false, nullptr, nullptr};
  EXPECT_EQ(kUnknownErrorCode, write_netinfo(nullptr, in, *symtab_current()));
  EXPECT_EQ(kUnknownErrorCode, write_screen_file(nullptr, kKQ3));
  EXPECT_EQ(kUnknownErrorCode, write_pin_file(nullptr, kKQ3));
  FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(kE806, write_pin_file(full, kKQ3));
  std::fclose(full);
}

// ---- pin file -------------------------------------------------------------------------------

std::string pin_lines(const char* prefix, int count, const std::string& items = "") {
  const std::string bound = " " + items;
  std::string out;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix, i);
    const size_t at = bound.find(std::string(" ") + name + "=");
    std::string who = "(Not connected)";
    if (at != std::string::npos) {
      const size_t from = at + std::string(name).size() + 2;
      who = bound.substr(from, bound.find(' ', from) - from);
    }
    out += std::string(" ") + name + ": " + who + "\n";
  }
  return out;
}

constexpr const char* kFrame = "+--------------------------------------------+\n";

TEST_F(WriterTest, PinFileKq3BoundAndAssignedPins) {
  // In_03 by AT (number alone), the other input and output assigned to the first free slots
  // (with a row in the pin code), Out_05 by AT (with its row); an alias group of inputs carries
  // its member count in the pin field and names no pin.
  const std::string text = pin_file(
      kKQ3, "VAR_INPUT\n  s3 AT In_03;\n  free_in;\n  s7 AT In_7;\nEND_VAR;\n"
            "VAR_OUTPUT\n  o5 AT Out_05;\n  free_out;\nEND_VAR;\n"
            "VAR_ALIAS\n  grp [s3, s7];\nEND_VAR;\n");
  const std::string expected =
      std::string(kFrame) + "Inputpins:\n" +
      pin_lines("In_", 20, "In_01=free_in In_03=s3 In_07=s7 ") + kFrame + "Outputpins:\n" +
      pin_lines("Out_", 16, "Out_01=free_out Out_05=o5 ") + kFrame + "\n";
  EXPECT_EQ(text, expected);
}

struct PinFileCase {
  int model;
  const char* decls;
  const char* bound;  // "pin=name " items
  int inputs, outputs, analogs;
};

const PinFileCase kPinFileCases[] = {
    // The KQ4 family resolves no pin words and assigns no pins: every pin is free.
    {kKQ4, "VAR_INPUT\n  a AT In_01;\n  b;\nEND_VAR;\nVAR_OUTPUT\n  q;\nEND_VAR;\n", "", 20, 16,
     0},
    {kKQ7, "VAR_INPUT\n  a;\n  b AT In_10;\nEND_VAR;\nVAR_OUTPUT\n  q AT Out_4;\nEND_VAR;\n",
     "In_01=a In_10=b Out_04=q ", 10, 4, 0},
    {kKQ7A, "VAR_INPUT\n  a;\nEND_VAR;\nVAR_ADC\n  level;\nEND_VAR;\n",
     "In_01=a AIn_01=level ", 10, 4, 1},
    {kKQ7B,
     "VAR_INPUT\n  a AT In_02;\n  por_in AT POR;\nEND_VAR;\n"
     "VAR_ADC\n  x1 AT AIn_6;\n  x2;\nEND_VAR;\n",
     "In_02=a AIn_01=x2 AIn_06=x1 ", 2, 4, 6},
    {kKQ7E, "VAR_OUTPUT\n  q1;\n  q2;\nEND_VAR;\n", "Out_01=q1 Out_02=q2 ", 2, 4, 6},
};

TEST_F(WriterTest, PinFilePerModel) {
  for (const PinFileCase& c : kPinFileCases) {
    fresh_run();
    std::string expected = std::string(kFrame) + "Inputpins:\n" +
                           pin_lines("In_", c.inputs, c.bound) + kFrame + "Outputpins:\n" +
                           pin_lines("Out_", c.outputs, c.bound);
    if (c.analogs > 0) {
      expected += std::string(kFrame) + "AD Converter:\n" + pin_lines("AIn_", c.analogs, c.bound);
    }
    expected += std::string(kFrame) + "\n";
    EXPECT_EQ(pin_file(c.model, c.decls), expected) << kModelTable[c.model].name;
  }
}

TEST_F(WriterTest, PinFileObrixHoldsOnlyTheHeadings) {
  const std::string text =
      pin_file(kOBRIX, "VAR_INPUT\n  a;\nEND_VAR;\nVAR_OUTPUT\n  q;\nEND_VAR;\n");
  EXPECT_EQ(text, std::string(kFrame) + "Inputpins:\n" + kFrame + "Outputpins:\n" + kFrame + "\n");
}

// ---- screen file ----------------------------------------------------------------------------

std::string frames(const char* heading, int count) {
  std::string out;
  for (int n = 0; n < count; ++n) {
    out += std::string(heading) + " " + std::to_string(n) + ":\n+--------------------+\n|\n|\n|\n"
           "+--------------------+\n\n";
  }
  return out;
}

TEST_F(WriterTest, ScreenFilePerModel) {
  struct Case { int model; const char* heading; int screens; } cases[] = {
      {kKQ3, "LCD", 8}, {kKQ3P, "LCD", 8}, {kKQ4P, "LCD", 8}, {kKQ7, "LCD", 8},
      {kKQ7A, "LCD", 8}, {kOBRIX, "Message", 32}, {kKQ7B, "", 0}, {kKQ7C, "", 0},
      {kKQ7D, "", 0}, {kKQ7E, "", 0},
  };
  for (const Case& c : cases) {
    const int effective = kModelTable[c.model].effective;
    int result = -1;
    const std::string text =
        written([effective](FILE* f) { return write_screen_file(f, effective); }, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, frames(c.heading, c.screens)) << kModelTable[c.model].name;
  }
}

TEST_F(WriterTest, ScreenLinesKeepTheirTextWithinTheDisplayWidth) {
  std::snprintf(g_out.screens[1].lines[0], sizeof g_out.screens[1].lines[0], "%s",
                "Temperatur 21 C");
  std::snprintf(g_out.screens[1].lines[2], sizeof g_out.screens[1].lines[2], "%s",
                "12345678901234567890");
  const std::string text = written([](FILE* f) { return write_screen_file(f, kKQ7); });
  EXPECT_EQ(lines(text, 7, 7),
            "LCD 1:\n+--------------------+\n|Temperatur 21 C\n|\n|12345678901234567890\n"
            "+--------------------+\n\n");
}

}  // namespace

// ---- the generation phase of the driver ------------------------------------------------------

namespace {

TEST_F(WriterTest, GenerationWritesClosesAndReportsEachFile) {
  ASSERT_EQ(kDeclProgram, compile_program("VAR_INPUT\n  a AT In_02;\nEND_VAR;\n"));
  const std::string names[] = {dir_ + "/p.netinfo", dir_ + "/p.scn", dir_ + "/p.pin"};
  std::snprintf(g_run.files.netinfo, sizeof g_run.files.netinfo, "%s", names[0].c_str());
  std::snprintf(g_run.files.lua, sizeof g_run.files.lua, "%s", (dir_ + "/p.lua").c_str());
  g_main.outputs[kOutNetinfo] = std::fopen("/dev/full", "w");
  if (!g_main.outputs[kOutNetinfo]) GTEST_SKIP() << "no /dev/full";
  g_main.outputs[kOutScn] = std::fopen(names[1].c_str(), "w");
  g_main.outputs[kOutPin] = std::fopen(names[2].c_str(), "w");
  run_generation();
  // The file that could not be written is named; the others are complete; all are closed.
  EXPECT_EQ(codes(), "-:E806");
  EXPECT_NE(listing().find("E806  Error while opening file " + names[0] + "."), std::string::npos)
      << listing();
  EXPECT_EQ(1, errors());
  for (int which : {kOutNetinfo, kOutScn, kOutPin}) EXPECT_EQ(output_file(which), nullptr);
  EXPECT_EQ(lumo_test::read_file(names[1]).substr(0, 7), "LCD 0:\n");
  EXPECT_NE(lumo_test::read_file(names[2]).find(" In_02: a\n"), std::string::npos);
  EXPECT_NE(lumo_test::read_file(dir_ + "/p.lua").find("function simulate()"), std::string::npos);
  EXPECT_NE(lumo_test::read_file(dir_ + "/p_in.lua").find("      a = bit(0)\n"),
            std::string::npos);
  mainpath_reset();
}

// A simulation file or stimulus that cannot be created is named by E806; the stimulus is not
// tried without the simulation file, and the other files are still written.
TEST_F(WriterTest, GenerationNamesTheLuaFileThatCannotBeCreated) {
  struct Case { const char* lua; const char* named; bool stimulus_kept_out; } cases[] = {
      {"/missing/p.lua", "/missing/p.lua", true},
      {"/p.lua", "/p_in.lua", false},  // the stimulus path leads into a missing folder below
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kDeclProgram, compile_program("VAR_INPUT\n  a AT In_02;\nEND_VAR;\n"));
    const std::string lua = c.lua[1] == 'm' ? std::string(c.lua) : dir_ + c.lua;
    const std::string named = c.named[1] == 'm' ? std::string(c.named) : dir_ + c.named;
    if (!c.stimulus_kept_out) std::filesystem::create_symlink("/missing/p_in.lua", named);
    std::snprintf(g_run.files.lua, sizeof g_run.files.lua, "%s", lua.c_str());
    g_main.outputs[kOutScn] = std::fopen((dir_ + "/p.scn").c_str(), "w");
    run_generation();
    EXPECT_NE(listing().find("E806  Error while opening file " + named + "."), std::string::npos)
        << listing();
    EXPECT_EQ(lumo_test::read_file(dir_ + "/p.scn").substr(0, 7), "LCD 0:\n");
    mainpath_reset();
  }
}

}  // namespace
