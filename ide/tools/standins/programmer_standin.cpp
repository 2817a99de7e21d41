// A stand-in for the outside programming dialog, which finds the device and transfers a
// programming file into it:
//   LumoProgrammer -f<programming file> [-t]
// -t loads a test design into the device's RAM instead of programming it. The stand-in reads
// the file, prints what it would do and ends with status 0 (programmed) or 1 (not programmed:
// the file cannot be read). VANTIX_STANDIN_FAIL makes it fail ("fail": status 1, as when the
// user cancels or no device answers), crash ("crash": abort) or hang ("hang": a minute's sleep).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kUsage = 2;
constexpr int kNotProgrammed = 1;

}  // namespace

int main(int argc, char **argv)
{
    std::string file;
    bool test = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-f", 2) == 0 && argv[i][2] != '\0')
            file = argv[i] + 2;
        else if (std::strcmp(argv[i], "-t") == 0)
            test = true;
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: LumoProgrammer -f<programming file> [-t]\n");
        return kUsage;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "LUMOP: cannot read %s\n", file.c_str());
        return kNotProgrammed;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::fprintf(stderr, "LUMOP: %s %s (%zu bytes)\n", test ? "testing in RAM" : "programming",
                 file.c_str(), text.str().size());
    std::fflush(stderr);
    if (const char *fail = std::getenv("VANTIX_STANDIN_FAIL")) {
        if (std::strcmp(fail, "crash") == 0)
            std::abort();
        if (std::strcmp(fail, "hang") == 0)
            std::this_thread::sleep_for(std::chrono::minutes(1));
        if (std::strcmp(fail, "fail") == 0) {
            std::fprintf(stderr, "LUMOP: no device found\n");
            return kNotProgrammed;
        }
    }
    std::fprintf(stderr, "LUMOP: done\n");
    return 0;
}
