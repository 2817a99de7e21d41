// The platform services on Linux: /proc/self/exe, uname for the log, '/' as separator.
#include "platform.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace lumo {

bool program_path(char* out, size_t size) {
  if (size == 0) return false;
  ssize_t n = readlink("/proc/self/exe", out, size);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  out[n] = '\0';
  return true;
}

void system_name(char* out, size_t size) {
  struct utsname u;
  const char* width = sizeof(void*) == 8 ? "64 Bit" : "32 bit";
  if (uname(&u) == 0) {
    std::snprintf(out, size, "%s %s %s %s", u.sysname, u.release, u.machine, width);
  } else {
    std::snprintf(out, size, "Unknown Version %s", width);
  }
}

void local_date_time(char* out, size_t size) {
  std::time_t now = std::time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  char buf[64];
  if (!asctime_r(&tmv, buf)) buf[0] = '\0';
  // asctime's form ends with its own line end, as the log expects.
  std::snprintf(out, size, "%s", buf);
}

FILE* open_for_reading(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  // A file whose first read fails is no more readable than a missing one.
  if (std::fgetc(file) == EOF && std::ferror(file)) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);
  return file;
}

void remove_file(const char* path) { std::remove(path); }

}  // namespace lumo
