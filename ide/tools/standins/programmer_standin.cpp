// A stand-in for the outside programming dialog, which finds the device and transfers a
// programming file into it:
//   LumoProgrammer -f<programming file> [-t]
// -t loads a test design into the device's RAM instead of programming it. The stand-in reads
// the file, prints what it would do and ends with status 0 (programmed) or 1 (not programmed:
// the file cannot be read). VANTIX_STANDIN_FAIL makes it fail ("fail": status 1, as when the
// user cancels or no device answers), crash ("crash": abort) or hang ("hang": a minute's sleep).
#include <cstdio>
#include <string>

#include "standin.h"

namespace {

constexpr int kNotProgrammed = standin::kFailed;

}  // namespace

int main(int argc, char **argv)
{
    const std::string file = standin::option(argc, argv, "-f");
    const bool test = standin::hasFlag(argc, argv, "-t");
    if (file.empty()) {
        std::fprintf(stderr, "usage: LumoProgrammer -f<programming file> [-t]\n");
        return standin::kUsage;
    }
    std::string text;
    if (!standin::readWhole(file, &text)) {
        std::fprintf(stderr, "LUMOP: cannot read %s\n", file.c_str());
        return kNotProgrammed;
    }
    std::fprintf(stderr, "LUMOP: %s %s (%zu bytes)\n", test ? "testing in RAM" : "programming",
                 file.c_str(), text.size());
    std::fflush(stderr);
    standin::failAsAsked("LUMOP: no device found");
    std::fprintf(stderr, "LUMOP: done\n");
    return 0;
}
