// The compile log "comp_lumo.log": every text stored scrambled as hexadecimal byte values.
#pragma once

namespace lumo {

struct LogState;

// Opens the log in `dir` (replacing an old file); writes the system-information block.
// Returns false when it cannot be opened: every later write is skipped.
bool log_open(const char* dir);
void log_close();
bool log_is_open();
int log_write(const char* text);              // 1, or 0 when the log is not open
void log_phase(const char* name);             // "--> Phase %d: %s\n", counter over the run
void log_step(const char* text);              // "----> %s\n"
void log_reset();                             // key position and phase counter to 0

// Scrambles `text` with the key from position `*key_pos` into `out` (hex digits and blanks).
// `out` must hold 9 bytes per input byte plus one. Exposed for tests.
void log_scramble(const char* text, int* key_pos, char* out);

}  // namespace lumo
