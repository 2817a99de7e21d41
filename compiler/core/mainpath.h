// The main-path compile driver: initialisation, front end, statement scan, post-check and
// generation for the KQ3 group, OBRIX and the KQ7 group.
#pragma once

namespace lumo {

// 1 after a compile without errors, 0 after declaration errors or when the listing or the source
// cannot be opened, kFatal when memory runs out, kStatementErrors (-1000) when the statement
// scan or the post-check found errors (the start-up then ends at once, without banner).
int run_main_path();

}  // namespace lumo
