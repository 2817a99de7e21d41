// Result codes shared by every pass. A value >= 0 is success or a count, a negative value is a
// message code of the catalogue (messages.h), and kFatal ends the run as out of memory.
#pragma once

#include <cstdint>

namespace lumo {

constexpr int kFatal = -2;  // exhausted resource: the run ends as out of memory

// Message codes follow E n = -1000 - n, W n = -32000 - n, S n = -16000 - n, I n = -48000 - n,
// but the catalogue is a table: several codes carry other numbers. Use these helpers only for
// codes that follow the rule; write the number itself where the catalogue gives another one.
constexpr int E(int n) { return -1000 - n; }
constexpr int W(int n) { return -32000 - n; }
constexpr int S(int n) { return -16000 - n; }
constexpr int I(int n) { return -48000 - n; }

// Option results and exit codes of the start-up (32-bit values as the IDE sees them).
constexpr int32_t kUnknownParameter = static_cast<int32_t>(0x80000000u);
constexpr int32_t kUnknownValue = static_cast<int32_t>(0x80000001u);
constexpr int32_t kBadFileName = static_cast<int32_t>(0x80000002u);
constexpr int32_t kFileNameTooLong = -1;
constexpr int32_t kStop = 0x40000000;
constexpr int32_t kVersionStop = 120;
constexpr int32_t kSevereWarnings = 0x10000;
constexpr int32_t kOutOfMemoryExit = static_cast<int32_t>(0x80000080u);
constexpr int32_t kNothingCompiled = static_cast<int32_t>(0x80000081u);
constexpr int32_t kStatementErrors = -1000;
constexpr int32_t kInstallPathTooLong = -1998;
constexpr int32_t kInstallPathTooShort = -1999;
constexpr int32_t kPinMapFailed = -2;

}  // namespace lumo

namespace lumo {

// Messages whose number by the rule is taken by another catalogue row get a code of the private
// range kPrivateCodeBase - n, so that they still live in the one catalogue.
constexpr int kPrivateCodeBase = -200000;
constexpr int kMsgE901 = kPrivateCodeBase - 901;  // "E901  Too many or severe errors ..."
constexpr int kMsgE115 = kPrivateCodeBase - 115;  // "E115  This extension is unknown" (-1115 is E117)
constexpr int kMsgE301 = kPrivateCodeBase - 301;  // "E301  ... internal variables ..." (-1301 is E171)
constexpr int kMsgE302 = kPrivateCodeBase - 302;  // "E302  ... I/Os ..." (-1302 is E172)

}  // namespace lumo
