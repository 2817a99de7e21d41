// The table between the 32-bit result codes of a run and the 8-bit process statuses.
#include "exit_status.h"

#include "codes.h"

namespace lumo {

namespace {

struct StatusRow {
  int32_t code;
  int status;
};

constexpr int kOptionMaskMin = 3;
constexpr int kOptionMaskMax = 79;
constexpr int kOtherStatus = 211;

const StatusRow kStatusTable[] = {
    {kVersionStop, 120},
    {kStop, 0},
    {kSevereWarnings, 200},
    {kUnknownParameter, 201},
    {kUnknownValue, 202},
    {kBadFileName, 203},
    {kFileNameTooLong, 204},
    {kOutOfMemoryExit, 205},
    {kNothingCompiled, 206},
    {kStatementErrors, 207},
    {kPinMapFailed, 208},
    {kInstallPathTooLong, 209},
    {kInstallPathTooShort, 210},
};

}  // namespace

int process_status(int32_t code) {
  // Codes 3 to 79 already fit a process status and pass unchanged. The rest goes through the
  // table: kStop gives 0, and an unlisted code such as 1 gives 211.
  if (code >= kOptionMaskMin && code <= kOptionMaskMax && code != kVersionStop) return code;
  for (const StatusRow& row : kStatusTable) {
    if (row.code == code) return row.status;
  }
  return kOtherStatus;
}

int32_t code_from_status(int status) {
  if (status == 0) return kStop;
  for (const StatusRow& row : kStatusTable) {
    // Rows below 200 need no mapping back: 0 was answered above, and 120 falls through and returns
    // as itself, which is kVersionStop. Statuses 3 to 79 come back the same way.
    if (row.status == status && row.status >= 200) return row.code;
  }
  return status;
}

}  // namespace lumo
