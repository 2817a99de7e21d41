// The network information file <base>.netinfo: the controller's identity, its communication
// settings as display texts, and the variables it exchanges over the network, shown unchanged by
// the IDE's network view.
//
//   PLC_TYPE: <model>
//   PLC_NAME: <PLC_NAME text>
//   Network: <network>                       only with a network
//   Bitrate: <bit rate>                      only on a Modbus RTU network, each when set
//   Format: <serial format>
//   Program name: <program>
//   (two empty lines, a rule, "Network interface information:", an empty line, a rule)
//   VAR_EXTERNAL (Input from network):       the interface table of the network inputs
//   (two empty lines, a rule)
//   VAR_GLOBAL (Output to network):          the interface table of the network outputs
//
// Interface table: three heading lines, a separator, then one row per variable in declaration
// order, its cells left-aligned in columns of 21, 11, 5, 12 and 12 characters separated by '|':
//
//   name                 |type       |bits |bit address |register    |access
//
// Each direction has its own exchange area, counted in bits from 0, least significant bit first.
// The variables are packed in declaration order, except that a variable which would cross a
// 16-bit register boundary starts at the next register, so that no register holds two parts of
// one value and a variable of 16 bits or more starts on a register. The register column is the
// (0-based) Modbus register of the variable's first bit: the bit address divided by 16. The
// access column says what the network may do: "Write" for the inputs from the network, "Read"
// for the outputs to it. Alias groups (their members are listed) and block instances (no data
// the network can carry) have no row.
#pragma once

#include <cstdio>

#include "core/symbols.h"

namespace lumo {

struct NetinfoInput {
  const char* model;         // the model's own name, as chosen on the command line
  const char* plc_name;      // "" when none was declared
  const char* program_name;
  const char* network;       // display text of the network, null for none
  bool serial;               // a Modbus RTU network: Bitrate and Format lines follow
  const char* bitrate;       // display texts, null when not set
  const char* format;
};

constexpr int kRegisterBits = 16;  // one Modbus register

// Writes the file for the program's `table`. Answers 0, kUnknownErrorCode when `f` is null, or
// kE806 (not reported) when the file could not be written.
int write_netinfo(FILE* f, const NetinfoInput& in, const SymbolTable& table);

}  // namespace lumo
