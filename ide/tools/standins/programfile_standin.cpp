// A stand-in for the outside tools that turn a fitted design into a programming file, so
// that every path of the IDE's programming flow runs for real. One source, three programs;
// the build names the role:
//   LumoSvf  -b<design.bit> -o<file.svf> [-r]  serial vectors for the flash (-r: for the RAM)
//   LumoXsvf -i<file.svf> -o<file>             serial vectors in their compact form
//   LumoProm -b<design.bit> -o<file.bin>       memory image for the KQ7 family
// Each reads its input, prints a line or two and writes its output. VANTIX_STANDIN_FAIL makes
// it fail ("fail": status 1 with a message), crash ("crash": abort) or hang ("hang": a
// minute's sleep) before it writes anything.
#include <cstdio>
#include <fstream>
#include <string>

#include "standin.h"

#ifndef STANDIN_ROLE
#error "STANDIN_ROLE names the tool"
#endif

namespace {

struct Role {
    const char *name;
    const char *inputOption;
    const char *output;  // what the output file holds
};

constexpr Role kRoles[] = {{"LumoSvf", "-b", "SVF"}, {"LumoXsvf", "-i", "XSVF"}, {"LumoProm", "-b", "BIN"}};
constexpr Role kRole = kRoles[STANDIN_ROLE];

}  // namespace

int main(int argc, char **argv)
{
    const std::string input = standin::option(argc, argv, kRole.inputOption);
    const std::string output = standin::option(argc, argv, "-o");
    if (input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: %s %s<input> -o<output>%s\n", kRole.name, kRole.inputOption,
                     STANDIN_ROLE == 0 ? " [-r]" : "");
        return standin::kUsage;
    }
    std::string text;
    if (!standin::readWhole(input, &text)) {
        std::fprintf(stderr, "%s: cannot read %s\n", kRole.name, input.c_str());
        return standin::kFailed;
    }
    std::fprintf(stderr, "%s: reading %s\n", kRole.name, input.c_str());
    std::fflush(stderr);
    standin::failAsAsked((std::string(kRole.name) + ": the design cannot be converted").c_str());
    const bool ram = standin::hasFlag(argc, argv, "-r");
    std::ofstream out(output, std::ios::binary);
    out << kRole.output << (ram ? " RAM" : "") << " " << text.size() << "\n" << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", kRole.name, output.c_str());
        return standin::kFailed;
    }
    std::fprintf(stderr, "%s: wrote %s\n", kRole.name, output.c_str());
    return 0;
}
