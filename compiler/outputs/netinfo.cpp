// The network information file.
#include "outputs/netinfo.h"

#include "core/codes.h"
#include "outputs/emit.h"
#include "reader/reader.h"

namespace lumo {

namespace {

constexpr const char* kRule =
    "------------------------------------------------------------------------";  // 72 '-'
constexpr const char* kTableHeading[] = {
    "Variable Name        |Data Type  |Bits |Bitaddress  |Modbus      |Access",
    "                     |           |     |(dec.,      |register    |(View from",
    "                     |           |     |lsb first)  |(dec.)      |Network)",
    "---------------------|-----------|-----|------------|------------|-----------",
};
constexpr const char* kAccessFromNetwork = "Write";  // inputs from the network
constexpr const char* kAccessToNetwork = "Read";     // outputs to the network

// The type name of a variable that the network can carry, or null.
const char* exchanged_type_name(const Symbol& s) {
  if (s.member_list != nullptr) return nullptr;  // an alias group: its members have their rows
  const int code = type_code(s);
  for (const DataTypeRow& row : kDataTypes) {
    if (row.code == code) return row.name;
  }
  return nullptr;
}

// The bit address of a variable of `width` bits in an exchange area filled up to `*used` bits.
int place(int* used, int width) {
  const int in_register = *used % kRegisterBits;
  if (in_register != 0 && in_register + width > kRegisterBits) {
    *used += kRegisterBits - in_register;
  }
  const int address = *used;
  *used += width;
  return address;
}

void write_interface_table(FILE* f, const SymbolTable& table, int cls, const char* access) {
  for (const char* line : kTableHeading) emit(f, "%s", line);
  int used = 0;
  for (int i = table.first_user; i < table.count; ++i) {
    const Symbol& s = table.records[i];
    if (s.name[0] == '\0' || s.cls != cls) continue;
    const char* type = exchanged_type_name(s);
    if (!type) continue;
    const int address = place(&used, s.width);
    emit(f, "%-21s|%-11s|%-5d|%-12d|%-12d|%s", s.name, type, s.width, address,
         address / kRegisterBits, access);
  }
}

void write_identity(FILE* f, const NetinfoInput& in) {
  emit(f, "PLC_TYPE: %s", in.model);
  emit(f, "PLC_NAME: %s", in.plc_name);
  if (in.network) emit(f, "Network: %s", in.network);
  if (in.serial && in.bitrate) emit(f, "Bitrate: %s", in.bitrate);
  if (in.serial && in.format) emit(f, "Format: %s", in.format);
  emit(f, "Program name: %s", in.program_name);
}

// A rule, the section's heading, an empty line and the table of the variables of `cls`.
void write_interface_section(FILE* f, const char* heading, const SymbolTable& table, int cls,
                             const char* access) {
  emit(f, "%s", kRule);
  emit(f, "%s", heading);
  emit(f, "%s", "");
  write_interface_table(f, table, cls, access);
}

}  // namespace

int write_netinfo(FILE* f, const NetinfoInput& in, const SymbolTable& table) {
  if (!f) return kUnknownErrorCode;
  write_identity(f, in);
  emit(f, "%s", "");
  emit(f, "%s", "");
  emit(f, "%s", kRule);
  emit(f, "%s", "Network interface information:");
  emit(f, "%s", "");
  write_interface_section(f, "VAR_EXTERNAL (Input from network):", table, kClsExternal,
                          kAccessFromNetwork);
  emit(f, "%s", "");
  emit(f, "%s", "");
  write_interface_section(f, "VAR_GLOBAL (Output to network):", table, kClsGlobal,
                          kAccessToNetwork);
  return emit_finish(f);
}

}  // namespace lumo
