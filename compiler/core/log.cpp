// The compile log. Every character is combined with a fixed key by exclusive-or and written as
// hexadecimal text, so that the log can be read back only with the key.
#include "log.h"

#include <cstdio>
#include <cstring>

#include "limits.h"
#include "platform.h"
#include "version.h"

namespace lumo {

namespace {

constexpr signed char kLogKey[kLogKeySize] = {0x3a, 0x51, 0x17, 0x6c, 0x25, 0x48, 0x0e, 0x73,
                                               0x29, 0x5d, 0x12, 0x66, 0x31, 0x4b, 0x08};
constexpr const char* kLogFileName = "comp_lumo.log";
constexpr const char* kSeparator = "-------------------------------------------\n";

// Closing the file leaves key_pos and phase as they are; only log_reset sets them back to 0.
struct LogStateRec {
  FILE* file;
  int key_pos;
  int phase;
};
LogStateRec g_log;

void write_system_block() {
  char line[512];
  char name[256];
  log_write("System information:\n");
  system_name(name, sizeof name);
  std::snprintf(line, sizeof line, "Operating System: %s\n\n", name);
  log_write(line);
  std::snprintf(line, sizeof line, "VANTIX Version number: %s\n", kVersionText);
  log_write(line);
  std::snprintf(line, sizeof line, "Compiler build number: %s\n\n", kBuildNumber);
  log_write(line);
  log_write(kSeparator);
  char when[64];
  local_date_time(when, sizeof when);
  std::snprintf(line, sizeof line, "Date and time: %s\n", when);
  log_write(line);
  log_write(kSeparator);
}

}  // namespace

// Each character becomes two hex digits and a blank, or eight and a blank for a byte above 127, so
// out needs 9 bytes per character plus the NUL. At key position 0 an 'S' gives 0x53 ^ 0x3a,
// written as "69 ". The caller keeps key_pos, so consecutive calls continue the key where the last
// one stopped.
void log_scramble(const char* text, int* key_pos, char* out) {
  size_t len = 0;
  for (const char* p = text; *p; ++p) {
    signed char c = static_cast<signed char>(*p);
    int v = static_cast<int>(c) ^ static_cast<int>(kLogKey[*key_pos]);
    // A negative value prints as eight digits, as the signed byte extended to 32 bits.
    len += static_cast<size_t>(std::sprintf(out + len, "%02x ", static_cast<unsigned>(v)));
    *key_pos = (*key_pos + 1) % kLogKeySize;
  }
  out[len] = '\0';
}

bool log_open(const char* dir) {
  log_close();
  char path[kLogDirMax + 64];
  int n = std::snprintf(path, sizeof path, "%s%s%s", dir,
                        (dir[0] && dir[std::strlen(dir) - 1] == kDirSeparator) ? "" : "/",
                        kLogFileName);
  // A path cut by snprintf would name another file, so no log is opened.
  if (n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
  g_log.file = std::fopen(path, "w");
  if (!g_log.file) return false;
  // Must follow the assignment of g_log.file, because log_write drops its text while no file is
  // open.
  write_system_block();
  return true;
}

void log_close() {
  if (g_log.file) std::fclose(g_log.file);
  g_log.file = nullptr;
}

bool log_is_open() { return g_log.file != nullptr; }

int log_write(const char* text) {
  if (!g_log.file) return 0;
  // Worst case of log_scramble for 64 characters: 9 * 64 + 1 = 577 bytes. A text of 150 characters
  // goes out in pieces of 64, 64 and 22.
  char chunk[9 * 64 + 1];
  char part[65];
  size_t n = std::strlen(text);
  for (size_t i = 0; i < n; i += 64) {
    size_t k = n - i < 64 ? n - i : 64;
    std::memcpy(part, text + i, k);
    part[k] = '\0';
    log_scramble(part, &g_log.key_pos, chunk);
    std::fputs(chunk, g_log.file);
  }
  // Flushed on each call, so that text already logged is not lost in the stream buffer if the run
  // ends abnormally.
  std::fflush(g_log.file);
  return 1;
}

void log_phase(const char* name) {
  char line[256];
  // The number advances even while no log is open; the first phase after log_reset is 0.
  std::snprintf(line, sizeof line, "--> Phase %d: %s\n", g_log.phase++, name);
  log_write(line);
}

void log_step(const char* text) {
  char line[kMessageLineSize];
  std::snprintf(line, sizeof line, "----> %s\n", text);
  log_write(line);
}

void log_reset() {
  log_close();
  g_log.key_pos = 0;
  g_log.phase = 0;
}

}  // namespace lumo
