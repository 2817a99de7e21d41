// Result codes shared by every pass. A value >= 0 is success or a count, a negative value is a
// message code of the catalogue (messages.h), and kFatal ends the run as out of memory.
//
// Who reports: a function that reads the source reports what it finds there, at the line where
// it finds it, and answers the code it reported; its callers only decide how to go on. A lookup
// or check that reads nothing (type_lookup, check_initial_value, resolve_pin, claim_pin,
// open_library, stream_open) answers its code unreported, because only its caller knows the line
// and the argument; each says so in its header ("not reported").
#pragma once

#include <cstdint>

namespace lumo {

constexpr int kFatal = -2;  // exhausted resource: the run ends as out of memory

// Message codes are named once, by their catalogue rows (message_codes.h). Most follow
// E n = -1000 - n, W n = -32000 - n, S n = -16000 - n and I n = -48000 - n, but the catalogue is a
// table: where a number is taken by another row, the message gets a code of the private range
// kPrivateCodeBase - n, so that it still lives in the one catalogue.
constexpr int kPrivateCodeBase = -200000;
// A code without a catalogue row; the listing shows "E999  Unknown error" for it.
constexpr int kUnknownErrorCode = -1999;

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
