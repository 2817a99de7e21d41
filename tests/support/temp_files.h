// Small helpers for tests that need files: a fresh scratch folder per test, writing and reading
// whole files.
#pragma once

#include <string>

namespace lumo_test {

// A new empty folder below the build's test-tmp folder (or /tmp), named after `tag`.
std::string scratch_dir(const std::string& tag);
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);  // empty when missing
bool file_exists(const std::string& path);

}  // namespace lumo_test
