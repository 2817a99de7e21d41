// The statement phases of the main-path driver, after the front end has created the destination
// files: the variable chain, the statement scan, finalising the variables and the post-check.
#pragma once

namespace lumo {

// 1 to go on to the generators, kStatementErrors (-1000) when the scan or the post-check found
// errors, kFatal when memory ran out.
int run_statement_phases();

}  // namespace lumo
