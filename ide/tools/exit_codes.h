// The compiler's process status mapped back to its 32-bit result code, and the classes the
// compile step tells apart.
#pragma once

#include <QtGlobal>

struct ToolResult;

namespace exit_codes {

constexpr qint32 failedRun = -1;            // the runner's own code: no status to map back
constexpr quint32 lastSuccess = 0xFFFF;
constexpr quint32 severeWarnings = 0x10000;
constexpr quint32 lastOkayShown = 0xFFFFF;  // the detail line says "Okay" up to here

enum class CompileClass { Success, SevereWarnings, Errors };

// 0 gives the stop code, 200..211 their codes, any other status stays.
qint32 codeFromStatus(int status);
// Whether the compiler ends a run with this status: 0, an option mask, the version stop,
// or a code of its table (200..210). 211 stands for a code outside the table.
bool compilerGivesStatus(int status);
// The code of a compiler run: a run that crashed, timed out, was cancelled or did not start,
// and a status the compiler never gives, yield `failedRun`.
qint32 compileCode(const ToolResult &result);
CompileClass classify(qint32 code);
// The detail line of a compile run.
bool shownAsCompilerError(qint32 code);

}  // namespace exit_codes
