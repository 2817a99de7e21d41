#include "exit_codes.h"

#include "tool_runner.h"

namespace exit_codes {

namespace {

struct StatusCode {
    int status;
    quint32 code;
};

constexpr int stopStatus = 0;
constexpr quint32 stopCode = 0x40000000;
constexpr int firstMaskStatus = 3;   // the option masks of a finished compile
constexpr int lastMaskStatus = 79;
constexpr int versionStatus = 120;
constexpr int firstCodeStatus = 200;
constexpr int otherCodeStatus = 211;  // a code outside the compiler's own table

// The compiler's statuses from 200 upwards and the codes they stand for.
constexpr StatusCode statusCodes[] = {
    {200, 0x10000u},      {201, 0x80000000u}, {202, 0x80000001u}, {203, 0x80000002u},
    {204, 0xFFFFFFFFu},   {205, 0x80000080u}, {206, 0x80000081u}, {207, 0xFFFFFC18u},
    {208, 0xFFFFFFFEu},   {209, 0xFFFFF832u}, {210, 0xFFFFF831u},
};

}  // namespace

qint32 codeFromStatus(int status)
{
    if (status == stopStatus)
        return qint32(stopCode);
    for (const StatusCode &row : statusCodes)
        if (row.status == status)
            return qint32(row.code);
    return status;
}

bool compilerGivesStatus(int status)
{
    return status == stopStatus || (status >= firstMaskStatus && status <= lastMaskStatus) ||
           status == versionStatus || (status >= firstCodeStatus && status < otherCodeStatus);
}

qint32 compileCode(const ToolResult &result)
{
    return result.exited() && compilerGivesStatus(result.status) ? codeFromStatus(result.status)
                                                                  : failedRun;
}

CompileClass classify(qint32 code)
{
    const quint32 u = quint32(code);
    if (u <= lastSuccess)
        return CompileClass::Success;
    if (u == severeWarnings)
        return CompileClass::SevereWarnings;
    return CompileClass::Errors;
}

bool shownAsCompilerError(qint32 code) { return quint32(code) > lastOkayShown; }

}  // namespace exit_codes
