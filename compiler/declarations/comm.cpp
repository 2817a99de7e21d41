// Communication keys of the program header: network exchange, addresses, IP settings, network
// type, bit rate and serial format.
#include "declarations/comm.h"

#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/decl_internal.h"
#include "reader/reader.h"

namespace lumo {

using namespace decl_detail;

CommSettings g_comm;

const CommTableRow kNetworkTable[] = {
    {"TORVANENET", kNetTorvane, "TORVANE_NET"},
    {"MODTCP_SLV", kNetModTcpSlave, "MODBUS TCP Slave"},
    {"MODTCP_MST", kNetModTcpMaster, "MODBUS TCP Master"},
    {"MODRTU_SLV", kNetModRtuSlave, "MODBUS RTU Slave"},
    {"MODRTU_MST", kNetModRtuMaster, "MODBUS RTU Master"},
    {"PROFINET_SLV", kNetProfinet, "Profinet"},
    {"ETHERCAT_SLV", kNetEtherCat, "EtherCAT"},
    {"TORVANESTREAM", kNetTorvaneStream, "TORVANE_STREAM"},
    {nullptr, kW810, nullptr},
};

const CommTableRow kBitrateTable[] = {
    {"300", 1, "300 bit/s"},       {"1200", 2, "1200 bit/s"},     {"2400", 3, "2400 bit/s"},
    {"4800", 4, "4800 bit/s"},     {"9600", 5, "9600 bit/s"},     {"19200", 6, "19200 bit/s"},
    {"38400", 7, "38400 bit/s"},   {"57600", 8, "57600 bit/s"},   {"115200", 9, "115200 bit/s"},
    {"230400", 10, "230400 bit/s"}, {"921600", 11, "921600 bit/s"}, {nullptr, kE831, nullptr},
};

const CommTableRow kFormatTable[] = {
    {"8N2", 1, "8 bit, no parity, 2 stopbit"},
    {"8E1", 2, "8 bit, even parity, 1 stopbit"},
    {"8O1", 3, "8 bit, odd parity, 1 stopbit"},
    {nullptr, kE832, nullptr},
};

namespace {

constexpr int kAddressMax = 255;
constexpr int kAddressRefused = 1;     // node and Modbus address 1 (E147)
constexpr int kCycleMin = 1;
constexpr int kCycleMax = 32767;
constexpr int kIpParts = 4;
constexpr int kIpPartMax = 255;
constexpr int kByteBits = 8;
constexpr int kMaskBits = 32;
constexpr uint32_t kTopBit = 0x80000000u;

const char* key_name(int keyword) { return kKeywordNames[keyword]; }

// '=' after a key; E071 and the rest skipped when it is missing.
bool read_equals() {
  int c = skip_white_space();
  if (c == '=') return true;
  if (c != kEof) unread_char();
  report_code(kE071, current_line());
  skip_declaration();
  return false;
}

// Reports E122 with the key's name and skips its value.
void repeated_key(int keyword) {
  report_with(kE122, current_line(), key_name(keyword));
  skip_declaration();
}

int clamp_to_int(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// A decimal constant: digits, optionally after one sign; no base prefix, no Boolean word.
bool is_decimal_text(const char* text) {
  const char* digits = (text[0] == '+' || text[0] == '-') ? text + 1 : text;
  return is_digit(digits[0]) && std::strchr(digits, '#') == nullptr;
}

// number := decimal constant, within lowest..highest. Answers 1 with the value, -1 after E146
// or E000 (reported, the rest skipped). `next` gets the character after the number (not
// consumed).
int read_number(int64_t lowest, int64_t highest, int64_t* value, int* next) {
  const int line = line_of_next_word();
  char text[kCommWordMax + 1];
  int length = read_plain_word(text, kCommWordMax, next);
  Constant k{};
  if (length > 0 && is_decimal_text(text)) read_constant(text, &k);
  if (length <= 0 || k.end != kConstComplete) {
    if (!k.reported) report_code(kE000, line);
    skip_declaration();
    return -1;
  }
  if (k.value < lowest || k.value > highest) {
    msg_number(clamp_to_int(k.value));
    report_code(kE146, line);
    skip_declaration();
    return -1;
  }
  *value = k.value;
  return 1;
}

// The ';' after a value: consumed, or `code` reported at `line` and the rest skipped.
bool value_end(int next, int code, int line) {
  if (next == ';') {
    read_char();
    return true;
  }
  report_code(code, line);
  skip_declaration();
  return false;
}

// ip := n '.' n '.' n '.' n ';' with each n in 0..255.
bool read_ip_address(uint32_t* out) {
  uint32_t address = 0;
  for (int part = 0; part < kIpParts; ++part) {
    int c = skip_white_space();
    int64_t value = 0;
    int digits = 0;
    while (is_digit(c)) {
      if (digits < kCommNumberDigitsMax) value = value * 10 + (c - '0');
      ++digits;
      c = read_char();
    }
    if (digits == 0) {
      if (c != kEof) unread_char();
      report_code(kE000, current_line());
      skip_declaration();
      return false;
    }
    if (digits > kCommNumberDigitsMax || value > kIpPartMax) {
      if (c != kEof) unread_char();
      msg_number(clamp_to_int(digits > kCommNumberDigitsMax ? INT32_MAX : value));
      report_code(kE146, current_line());
      skip_declaration();
      return false;
    }
    address = (address << kByteBits) | static_cast<uint32_t>(value);
    if (is_blank(c) || c == '\n') {
      unread_char();
      c = skip_white_space();
    }
    const int wanted = part + 1 < kIpParts ? '.' : ';';
    if (c != wanted) {
      if (c != kEof) unread_char();
      report_code(kE000, current_line());
      skip_declaration();
      return false;
    }
  }
  *out = address;
  return true;
}

bool mask_is_contiguous(uint32_t mask) {
  for (int i = 0; i < kMaskBits && (mask & kTopBit) != 0; ++i) mask <<= 1;
  return mask == 0;
}

void dotted(uint32_t address, char* out, size_t size) {
  std::snprintf(out, size, "%u.%u.%u.%u", (address >> 24) & 0xff, (address >> 16) & 0xff,
                (address >> 8) & 0xff, address & 0xff);
}

// Reads a table name up to its delimiter; the code or the table's "not found" code. `next`
// gets the character after it.
int read_table_name(const CommTableRow* table, int* next) {
  char text[kCommWordMax + 1];
  int length = read_plain_word(text, kCommWordMax, next);
  if (length <= 0) return comm_table_code(table, "");
  return comm_table_code(table, text);
}

bool is_modbus_tcp(int network) { return network == kNetModTcpSlave || network == kNetModTcpMaster; }
bool is_modbus_rtu(int network) { return network == kNetModRtuSlave || network == kNetModRtuMaster; }

bool model_without_modbus_tcp(int requested) {
  return requested == kKQ3 || requested == kKQ3C || requested == kKQ3P || requested == kKQ4 ||
         requested == kKQ4C || requested == kKQ4P;
}
bool model_with_modbus_rtu(int requested) {
  return requested == kKQ7A || requested == kKQ7D || requested == kKQ7E;
}

void read_boolean_setting(int keyword, int* setting, uint16_t given_bit) {
  if ((given_bit != 0 && (g_comm.given & given_bit) != 0) ||
      (given_bit == 0 && *setting != kBoolNotGiven)) {
    repeated_key(keyword);
    return;
  }
  int v = read_boolean_key_value();
  if (v == 0) return;
  *setting = v;
  g_comm.given |= given_bit;
}

void read_var_comm() {
  if (g_comm.given & kGivenComm) {
    repeated_key(kKwVarComm);
    return;
  }
  int v = read_boolean_key_value();
  if (v == 0) return;
  g_comm.given = static_cast<uint16_t>((g_comm.given & ~kGivenCommValue) | kGivenComm |
                                       (v == kBoolTrue ? kGivenCommValue : 0));
}

void read_address(int keyword, uint8_t* setting, uint16_t given_bit) {
  if (g_comm.given & given_bit) {
    repeated_key(keyword);
    return;
  }
  if (!read_equals()) return;
  int64_t value = 0;
  int next = kEof;
  const int line = current_line();
  if (read_number(0, kAddressMax, &value, &next) < 0) return;
  if (!value_end(next, kE000, line)) return;
  if (value == kAddressRefused) {
    msg_number(kAddressRefused);
    report_code(kE147, line);
    return;
  }
  *setting = static_cast<uint8_t>(value);
  g_comm.given |= given_bit;
}

void read_ip_setting(int keyword, uint32_t* setting, uint16_t given_bit) {
  if (g_comm.given & given_bit) {
    repeated_key(keyword);
    return;
  }
  if (!read_equals()) return;
  uint32_t address = 0;
  if (!read_ip_address(&address)) return;
  if (keyword == kKwIpMask && !mask_is_contiguous(address)) {
    char text[kMessageArg2Size];
    dotted(address, text, sizeof text);
    report_with(kE181, current_line(), text);
    address = 0;
  }
  *setting = address;
  g_comm.given |= given_bit;
}

void read_cycle() {
  if (g_comm.given & kGivenCycle) {
    repeated_key(kKwVarCommCycle);
    return;
  }
  if (!read_equals()) return;
  int64_t value = 0;
  int next = kEof;
  const int line = current_line();
  if (read_number(kCycleMin, kCycleMax, &value, &next) < 0) return;
  if (!value_end(next, kE025, line)) return;
  g_comm.cycle = static_cast<uint16_t>(value | kCycleGivenBit);
  g_comm.given |= kGivenCycle;
}

void read_network_type() {
  if (!read_equals()) return;
  const int line = current_line();
  int next = kEof;
  int code = read_table_name(kNetworkTable, &next);
  if (code < 0) {
    report_code(code, line);  // W810
    code = kNetTorvane;
  }
  if (!value_end(next, kE025, line)) return;
  if (g_comm.network != kNetNone && g_comm.network != code) {
    report_with(kE122, line, key_name(kKwNetworkType));
    return;
  }
  const int requested = g_run.requested_model_decl;
  if ((is_modbus_tcp(code) && model_without_modbus_tcp(requested)) ||
      (is_modbus_rtu(code) && !model_with_modbus_rtu(requested))) {
    report_code(kE216, line);
    return;
  }
  g_comm.network = code;
  if (is_modbus_rtu(code)) g_comm.serial_network = true;
}

void read_serial_parameter(const CommTableRow* table, int* setting) {
  if (!read_equals()) return;
  const int line = current_line();
  int next = kEof;
  int code = read_table_name(table, &next);
  if (!value_end(next, kE025, line)) return;
  if (code < 0) {
    report_code(code, line);  // E831, E832
    return;
  }
  if (g_comm.network == kNetNone) {
    report_code(kE830, line);
    return;
  }
  if (!is_modbus_rtu(g_comm.network)) report_code(kW820, line);
  *setting = code;
}

int activation_value(int setting) { return setting == kBoolTrue ? 1 : 0; }

}  // namespace

void comm_reset() {
  std::memset(&g_comm, 0, sizeof g_comm);
  g_comm.given = kGivenCommValue;
  g_comm.cycle = kCycleDefault;
  g_comm.mb_adr = kMbAdrDefault;
}

int comm_table_code(const CommTableRow* table, const char* name) {
  const CommTableRow* row = table;
  for (; row->name; ++row) {
    if (std::strcmp(row->name, name) == 0) return row->code;
  }
  return row->code;
}

const char* comm_table_display(const CommTableRow* table, int code) {
  for (const CommTableRow* row = table; row->name; ++row) {
    if (row->code == code) return row->display;
  }
  return nullptr;
}

bool is_comm_key(int keyword) { return keyword >= kKwVarComm && keyword <= kKwMbAdr; }

bool model_has_ip(int requested) {
  return requested == kKQ3 || requested == kKQ3C || requested == kOBRIX ||
         is_kq7_group(requested);
}

// boolean-value := '=' ( TRUE | FALSE ) ';'
int read_boolean_key_value() {
  if (!read_equals()) return 0;
  const int line = line_of_next_word();
  char word[kCommWordMax + 1];
  int next = kEof;
  int length = read_plain_word(word, kCommWordMax, &next);
  int value = 0;
  if (length > 0 && std::strcmp(word, "TRUE") == 0) value = kBoolTrue;
  if (length > 0 && std::strcmp(word, "FALSE") == 0) value = kBoolFalse;
  if (value == 0) {
    report_code(kE000, line);
    skip_declaration();
    return 0;
  }
  if (!value_end(next, kE000, line)) return 0;
  return value;
}

int read_comm_key(int keyword) {
  switch (keyword) {
    case kKwVarComm: read_var_comm(); break;
    case kKwFastBoot: read_boolean_setting(keyword, &g_comm.fast_boot, 0); break;
    case kKwTnAdr: read_address(keyword, &g_comm.tn_adr, kGivenTnAdr); break;
    case kKwMbAdr: read_address(keyword, &g_comm.mb_adr, kGivenMbAdr); break;
    case kKwIpAdr: read_ip_setting(keyword, &g_comm.ip_adr, kGivenIpAdr); break;
    case kKwIpMask: read_ip_setting(keyword, &g_comm.ip_mask, kGivenIpMask); break;
    case kKwIpGate: read_ip_setting(keyword, &g_comm.ip_gate, kGivenIpGate); break;
    case kKwNtpAdr: read_ip_setting(keyword, &g_comm.ntp_adr, kGivenNtpAdr); break;
    case kKwIpActive: read_boolean_setting(keyword, &g_comm.ip_active, kGivenIpActive); break;
    case kKwDhcpActive:
      read_boolean_setting(keyword, &g_comm.dhcp_active, kGivenDhcpActive);
      break;
    case kKwNtpActive: read_boolean_setting(keyword, &g_comm.ntp_active, kGivenNtpActive); break;
    case kKwVarCommCycle: read_cycle(); break;
    case kKwNetworkType: read_network_type(); break;
    case kKwBitrate: read_serial_parameter(kBitrateTable, &g_comm.bitrate); break;
    case kKwSerialFormat: read_serial_parameter(kFormatTable, &g_comm.format); break;
    default: break;
  }
  return 1;
}

void comm_finish() {
  const int requested = g_run.requested_model_decl;
  const uint16_t activations = kGivenIpActive | kGivenDhcpActive | kGivenNtpActive;
  if (model_has_ip(requested)) {
    if ((g_comm.given & kGivenIpActive) == 0 &&
        (g_comm.given & (kGivenDhcpActive | kGivenNtpActive)) != 0) {
      report_code(kW201, -1);
    }
  } else {
    const bool addresses = ((g_comm.given & kGivenIpAdr) && g_comm.ip_adr != 0) ||
                           ((g_comm.given & kGivenIpMask) && g_comm.ip_mask != 0) ||
                           ((g_comm.given & kGivenIpGate) && g_comm.ip_gate != 0);
    if (addresses || (g_comm.given & activations) != 0) report_code(kW202, -1);
  }
  g_comm.ip_active = activation_value(g_comm.ip_active);
  g_comm.dhcp_active = activation_value(g_comm.dhcp_active);
  g_comm.ntp_active = activation_value(g_comm.ntp_active);
}

}  // namespace lumo
