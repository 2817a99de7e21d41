// Communication configuration: the header keys of a program that set the network exchange, the
// node and Modbus addresses, the IP settings and the field-bus type with its serial parameters.
// Read by the declaration dispatch; the post-check completes the serial defaults and the
// network-information writer prints the settings.
#pragma once

#include <cstdint>

namespace lumo {

// Bits of the given-mask.
enum CommGiven : uint16_t {
  kGivenCommValue = 1, kGivenComm = 2, kGivenCycle = 4, kGivenTnAdr = 8, kGivenIpAdr = 16,
  kGivenIpGate = 32, kGivenNtpAdr = 64, kGivenIpMask = 128, kGivenIpActive = 256,
  kGivenDhcpActive = 512, kGivenNtpActive = 1024, kGivenMbAdr = 2048,
};

// Values of the Boolean settings while the declaration part is read.
constexpr int kBoolNotGiven = 0;
constexpr int kBoolTrue = 3;
constexpr int kBoolFalse = 2;

constexpr uint16_t kCycleDefault = 200;
constexpr uint16_t kCycleGivenBit = 0x8000;
constexpr uint8_t kMbAdrDefault = 2;

// Network codes (single bits).
enum NetworkCode : int {
  kNetNone = 0, kNetTorvane = 1, kNetModTcpSlave = 2, kNetModTcpMaster = 4, kNetModRtuSlave = 8,
  kNetModRtuMaster = 16, kNetProfinet = 32, kNetEtherCat = 64, kNetTorvaneStream = 128,
};

struct CommSettings {
  uint16_t given;          // CommGiven bits; bit 0 is the VAR_COMM value (starts at 1)
  uint16_t cycle;          // exchange cycle, kCycleGivenBit once given
  int fast_boot;           // kBoolNotGiven, kBoolTrue, kBoolFalse
  uint8_t tn_adr;
  uint8_t mb_adr;
  uint32_t ip_adr;         // first number in the top byte
  uint32_t ip_mask;
  uint32_t ip_gate;
  uint32_t ntp_adr;
  int ip_active;           // 3/2/0 while reading; 1 or 0 after the declaration part
  int dhcp_active;
  int ntp_active;
  int network;             // NetworkCode
  int bitrate;             // code of the bit-rate table, 0 none
  int format;              // code of the format table, 0 none
  bool serial_network;     // a Modbus RTU network was chosen
};

extern CommSettings g_comm;

void comm_reset();

// One row of the network, bit-rate and format tables. Each table ends with a row without name
// whose code is the "not found" result (W810, E831, E832).
struct CommTableRow {
  const char* name;
  int code;
  const char* display;
};
extern const CommTableRow kNetworkTable[];
extern const CommTableRow kBitrateTable[];
extern const CommTableRow kFormatTable[];
// The code of `name` in `table` (exact), or the table's "not found" code.
int comm_table_code(const CommTableRow* table, const char* name);
// The display text of `code` in `table`, or null.
const char* comm_table_display(const CommTableRow* table, int code);

// True for the keywords read by read_comm_key().
bool is_comm_key(int keyword);
// Reads the rest of a communication key after its keyword (`=`, the value, `;`). Reports its
// messages at the current line. Answers 1, or kFatal.
int read_comm_key(int keyword);

// Reads "= TRUE|FALSE ;" after a key: kBoolTrue, kBoolFalse, or 0 after E071 / E000 (reported).
int read_boolean_key_value();

// End of the declaration part: W201 / W202 (without line number), then the activation
// settings become 1 (TRUE) or 0.
void comm_finish();

// IP-capable models: KQ3, KQ3C, OBRIX and the KQ7 family (by the requested model).
bool model_has_ip(int requested_model);

}  // namespace lumo
