// What the stand-ins for the outside programs share: reading their options, reading an input
// file whole, and failing the way VANTIX_STANDIN_FAIL asks, so that every path of the IDE's
// tool runs can be driven for real.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace standin {

constexpr int kUsage = 2;
constexpr int kFailed = 1;

// The text after `name` in the first argument that starts with it and goes on ("-fdesign.vhd"
// → "design.vhd"); empty when there is none.
inline std::string option(int argc, char **argv, const char *name)
{
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] != '\0')
            return argv[i] + n;
    return {};
}

inline bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    return false;
}

// The whole file into `text`; false when it cannot be read.
inline bool readWhole(const std::string &path, std::string *text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

// Ends the run as VANTIX_STANDIN_FAIL asks: "crash" aborts, "hang" sleeps a minute, "fail"
// prints `failure` and ends with kFailed. Returns when no failure is asked for (and after a
// hang).
inline void failAsAsked(const char *failure)
{
    const char *fail = std::getenv("VANTIX_STANDIN_FAIL");
    if (!fail)
        return;
    if (std::strcmp(fail, "crash") == 0)
        std::abort();
    if (std::strcmp(fail, "hang") == 0)
        std::this_thread::sleep_for(std::chrono::minutes(1));
    if (std::strcmp(fail, "fail") == 0) {
        std::fprintf(stderr, "%s\n", failure);
        std::exit(kFailed);
    }
}

}  // namespace standin
