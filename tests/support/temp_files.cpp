// Scratch folders and whole-file reading and writing for the tests.
#include "temp_files.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace lumo_test {

std::string scratch_dir(const std::string& tag) {
  // The counter restarts at 0 in each process, so the process id in the name keeps parallel test
  // processes apart.
  static std::atomic<int> serial{0};
  const char* root = std::getenv("VANTIX_TEST_TMP");
  // An unset or empty variable falls back to the system's temporary folder.
  fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path() / "vantix-tests";
  fs::path dir = base / (tag + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  // A process id can come round again, so a folder of the same name may hold old files; it is
  // emptied before use.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void write_file(const std::string& path, const std::string& bytes) {
  // Binary mode keeps line ends and other bytes exactly as given.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool file_exists(const std::string& path) { return fs::exists(path); }

}  // namespace lumo_test
