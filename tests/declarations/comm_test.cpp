// Communication keys of the program header: values, repeats, tables and the end-of-part rules.
#include "decl_fixture.h"

#include <string>

using namespace lumo;

namespace {

// Checks the communication keys of the program header from source text to stored value. Each test
// hands key lines to compile_program, which wraps them in a small program and runs the unit pass
// and the declaration pass. The results are then read from two places: codes() or listing() for
// the messages, and the global g_comm for the values. The table covers the messages row by row,
// and the tests after it cover start values, stored values and what remains after a refusal.
struct CommCase {
  const char* what;
  int model;
  const char* keys;      // header keys after PLC_TYPE (line 3 onwards)
  const char* expected;  // codes() of the listing
};

const CommCase kCommCases[] = {
    {"all keys accepted", kKQ7A,
     "VAR_COMM = TRUE;\nVAR_COMM_CYCLE = 32767;\nFAST_BOOT = FALSE;\nTN_ADR = 255;\n"
     "MB_ADR = 0;\nIP_ADR = 192.168.0.10;\nIP_MASK = 255.255.255.0;\nIP_GATE = 192.168.0.1;\n"
     "NTP_ADR = 10.0.0.1;\nIP_ACTIVE = TRUE;\nDHCP_ACTIVE = FALSE;\nNTP_ACTIVE = TRUE;\n"
     "NETWORK_TYPE = MODRTU_SLV;\nBITRATE = 19200;\nSERIAL_FORMAT = 8N2;",
     ""},
    {"VAR_COMM twice", kKQ3, "VAR_COMM = TRUE;\nVAR_COMM = FALSE;", "4:E122"},
    {"FAST_BOOT twice", kKQ3, "FAST_BOOT = TRUE;\nFAST_BOOT = TRUE;", "4:E122"},
    {"IP_ADR twice", kKQ3, "IP_ADR = 1.2.3.4;\nIP_ADR = 1.2.3.4;", "4:E122"},
    {"wrong Boolean word", kKQ3, "VAR_COMM = YES;", "3:E000"},
    {"'=' missing", kKQ3, "VAR_COMM TRUE;\nTN_ADR 3;", "3:E071 4:E071"},
    {"node address 1", kKQ3, "TN_ADR = 1;", "3:E147"},
    {"Modbus address 1", kKQ3, "MB_ADR = 1;", "3:E147"},
    {"node address 256", kKQ3, "TN_ADR = 256;", "3:E146"},
    {"node address no number", kKQ3, "TN_ADR = abc;", "3:E000"},
    {"node address trailing text", kKQ3, "TN_ADR = 3 4;", "3:E000"},
    {"cycle 0", kKQ3, "VAR_COMM_CYCLE = 0;", "3:E146"},
    {"cycle 32768", kKQ3, "VAR_COMM_CYCLE = 32768;", "3:E146"},
    {"cycle without ';'", kKQ3, "VAR_COMM_CYCLE = 10 VAR_COMM = TRUE;", "3:E025"},
    {"IP separator", kKQ3, "IP_ADR = 1.2,3.4;", "3:E000"},
    {"IP part 256", kKQ3, "IP_ADR = 1.2.3.256;", "3:E146"},
    {"IP mask not contiguous", kKQ3, "IP_MASK = 255.0.255.0;", "3:E181"},
    {"unknown network", kKQ3, "NETWORK_TYPE = FOO;", "3:W810"},
    {"network without ';'", kKQ3, "NETWORK_TYPE = TORVANENET\nVAR_COMM = TRUE;", "3:E025"},
    {"second network differs", kKQ3, "NETWORK_TYPE = TORVANENET;\nNETWORK_TYPE = PROFINET_SLV;",
     "4:E122"},
    {"same network twice", kKQ3, "NETWORK_TYPE = TORVANENET;\nNETWORK_TYPE = TORVANENET;", ""},
    {"Modbus TCP on KQ3", kKQ3, "NETWORK_TYPE = MODTCP_SLV;", "3:E216"},
    {"Modbus TCP on KQ3C", kKQ3C, "NETWORK_TYPE = MODTCP_MST;", "3:E216"},
    {"Modbus TCP on KQ3M", kKQ3M, "NETWORK_TYPE = MODTCP_MST;", ""},
    {"Modbus TCP on KQ4", kKQ4, "NETWORK_TYPE = MODTCP_SLV;", "3:E216"},
    {"Modbus TCP on KQ7", kKQ7, "NETWORK_TYPE = MODTCP_SLV;", ""},
    {"Modbus RTU on KQ7", kKQ7, "NETWORK_TYPE = MODRTU_SLV;", "3:E216"},
    {"Modbus RTU on KQ7E", kKQ7E, "NETWORK_TYPE = MODRTU_MST;", ""},
    {"bit rate without network", kKQ7A, "BITRATE = 9600;", "3:E830"},
    {"format without network", kKQ7A, "SERIAL_FORMAT = 8E1;", "3:E830"},
    {"unknown bit rate", kKQ7A, "NETWORK_TYPE = MODRTU_SLV;\nBITRATE = 9601;", "4:E831"},
    {"unknown format", kKQ7A, "NETWORK_TYPE = MODRTU_SLV;\nSERIAL_FORMAT = 7N1;", "4:E832"},
    {"bit rate for a network that is not serial", kKQ7A,
     "NETWORK_TYPE = TORVANENET;\nBITRATE = 9600;\nSERIAL_FORMAT = 8O1;", "4:W820 5:W820"},
    {"bit rate repeated", kKQ7A, "NETWORK_TYPE = MODRTU_SLV;\nBITRATE = 9600;\nBITRATE = 300;",
     ""},
    {"DHCP without IP_ACTIVE", kKQ7, "DHCP_ACTIVE = TRUE;", "-:W201"},
    {"NTP without IP_ACTIVE", kOBRIX, "NTP_ACTIVE = FALSE;", "-:W201"},
    {"IP_ACTIVE with DHCP", kKQ7, "IP_ACTIVE = TRUE;\nDHCP_ACTIVE = TRUE;", ""},
    {"IP address on KQ4", kKQ4, "IP_ADR = 1.2.3.4;", "-:W202"},
    {"zero IP address on KQ4", kKQ4, "IP_ADR = 0.0.0.0;", ""},
    {"activation on KQ3P", kKQ3P, "IP_ACTIVE = FALSE;", "-:W202"},
    {"IP mask on KQ3M", kKQ3M, "IP_MASK = 255.0.0.0;", "-:W202"},
    {"keys written without blanks", kKQ7A,
     "VAR_COMM=TRUE;\nTN_ADR=1;\nIP_ADR=1.2.3.4;\nNETWORK_TYPE=MODRTU_SLV;\nBITRATE=9601;\n"
     "NO_SEVERE_WARN=TRUE;\nPLC_NAME=\"Hall\";",
     "4:E147 7:E831"},
    {"signed numbers", kKQ3, "TN_ADR = -3;\nMB_ADR = +3;\nVAR_COMM_CYCLE = 1_000;", "3:E146"},
    {"numbers are decimal", kKQ3,
     "TN_ADR = TRUE;\nMB_ADR = 16#10;\nVAR_COMM_CYCLE = HIGH;\nTN_ADR = +7;", "3:E000 4:E000 5:E000"},
};

// Combines the fixture with a table row as parameter, so every row runs on freshly reset modules
// and leaves nothing for the next.
class CommMessages : public DeclTest, public ::testing::WithParamInterface<CommCase> {};

TEST_P(CommMessages, ListsExactlyTheExpectedMessages) {
  const CommCase& c = GetParam();
  // The model has to be set before compiling, since it decides which networks and IP keys are
  // accepted. The same model is named in PLC_TYPE, so that the header agrees with the run.
  set_model(c.model);
  compile_program(c.keys, model_name_of(c.model));
  // Compares the whole list, so an additional message fails the row just as a missing one does;
  // the full listing is printed to show why.
  EXPECT_EQ(c.expected, codes()) << c.what << "\n" << listing();
}

INSTANTIATE_TEST_SUITE_P(Keys, CommMessages, ::testing::ValuesIn(kCommCases));

TEST_F(DeclTest, StartValues) {
  compile_program("");
  // Transmission counts as on by default: the value bit is set although no key was given, and the
  // bit that marks VAR_COMM as given is not.
  EXPECT_EQ(kGivenCommValue, g_comm.given);
  EXPECT_EQ(200, g_comm.cycle);
  EXPECT_EQ(2, g_comm.mb_adr);
  EXPECT_EQ(0, g_comm.tn_adr);
  EXPECT_EQ(kBoolNotGiven, g_comm.fast_boot);
  EXPECT_EQ(kNetNone, g_comm.network);
  EXPECT_EQ(0, g_comm.ip_active);
}

TEST_F(DeclTest, StoredValues) {
  set_model(kKQ7A);
  compile_program("VAR_COMM = FALSE;\nVAR_COMM_CYCLE = 50;\nFAST_BOOT = TRUE;\nTN_ADR = 7;\n"
                  "MB_ADR = 9;\nIP_ADR = 192.168.1.20;\nIP_MASK = 255.255.255.0;\n"
                  "IP_ACTIVE = TRUE;\nNTP_ACTIVE = FALSE;\nNETWORK_TYPE = MODRTU_MST;\n"
                  "BITRATE = 115200;\nSERIAL_FORMAT = 8E1;",
                  "KQ7A");
  EXPECT_EQ("", codes());
  // Two bits describe VAR_COMM: FALSE clears the value bit, and kGivenComm records that the key
  // was present. Both are needed to tell a default from a choice.
  EXPECT_EQ(0, g_comm.given & kGivenCommValue);
  EXPECT_NE(0, g_comm.given & kGivenComm);
  // The top bit marks a cycle given in the source, and the lower 15 bits hold the number: 0x8000 |
  // 50 is 0x8032. The limit of 32767 keeps the number clear of that bit.
  EXPECT_EQ(0x8000 | 50, g_comm.cycle);
  EXPECT_EQ(kBoolTrue, g_comm.fast_boot);
  EXPECT_EQ(7, g_comm.tn_adr);
  EXPECT_EQ(9, g_comm.mb_adr);
  // The first part goes into the highest byte: 192, 168, 1 and 20 are C0, A8, 01 and 14.
  EXPECT_EQ(0xC0A80114u, g_comm.ip_adr);
  EXPECT_EQ(0xFFFFFF00u, g_comm.ip_mask);
  EXPECT_EQ(1, g_comm.ip_active);   // TRUE becomes 1 after the declaration part
  EXPECT_EQ(0, g_comm.ntp_active);  // FALSE becomes 0
  EXPECT_EQ(kNetModRtuMaster, g_comm.network);
  EXPECT_TRUE(g_comm.serial_network);
  // Bit rate and format are stored as small codes, not as written: 115200 becomes 9 and 8E1
  // becomes 2.
  EXPECT_EQ(9, g_comm.bitrate);
  EXPECT_EQ(2, g_comm.format);
}

TEST_F(DeclTest, RefusedValuesAreNotStored) {
  compile_program("TN_ADR = 1;\nIP_MASK = 255.0.255.0;\nNETWORK_TYPE = FOO;\n"
                  "VAR_COMM = MAYBE;\nVAR_COMM = FALSE;");
  // The refused 1 leaves the start value 0 in place.
  EXPECT_EQ(0, g_comm.tn_adr);
  EXPECT_EQ(0u, g_comm.ip_mask);
  // A refused mask still counts as given, although its value stays 0, so the two have to be tested
  // separately.
  EXPECT_NE(0, g_comm.given & kGivenIpMask);
  EXPECT_EQ(kNetTorvane, g_comm.network);  // an unknown network counts as TORVANENET
  EXPECT_EQ(0, g_comm.given & kGivenCommValue);  // the wrong word left VAR_COMM unset
  // The message quotes the mask as a whole, not just the part that breaks the run of ones.
  EXPECT_NE(std::string::npos, listing().find("E181  IP mask 255.0.255.0 is not valid"));
  EXPECT_NE(std::string::npos, listing().find("E147 Value 1 of constant is not valid"));
}

TEST_F(DeclTest, KeysMixWithSections) {
  // Keys may stand between variable sections. Both sections are needed here: reading must return
  // from a section to the keys and from the keys to a section.
  compile_program("VAR_INPUT\n a;\nEND_VAR;\nTN_ADR = 4;\nVAR\n b;\nEND_VAR;");
  EXPECT_EQ("", codes());
  EXPECT_EQ(4, g_comm.tn_adr);
  // var() answers null for a name that is unknown or a keyword, so this proves that the section
  // after the key was read.
  EXPECT_NE(nullptr, var("b"));
}

TEST_F(DeclTest, ErrorArgumentsName) {
  compile_program("VAR_COMM = TRUE;\nVAR_COMM = TRUE;\nTN_ADR = 300;");
  // codes() drops the message texts, so the arguments are checked in the listing: the key's name
  // for a repeat, the refused number for a limit.
  EXPECT_NE(std::string::npos, listing().find("E122  The variable VAR_COMM has been assigned already"));
  EXPECT_NE(std::string::npos, listing().find("E146 Constant value 300 exceeds the limits"));
}

}  // namespace
