// A stand-in for the outside tools that turn a fitted design into a programming file, so
// that every path of the IDE's programming flow runs for real. One source, three programs;
// the build names the role:
//   LumoSvf  -b<design.bit> -o<file.svf> [-r]  serial vectors for the flash (-r: for the RAM)
//   LumoXsvf -i<file.svf> -o<file>             serial vectors in their compact form
//   LumoProm -b<design.bit> -o<file.bin>       memory image for the KQ7 family
// Each reads its input, prints a line or two and writes its output. VANTIX_STANDIN_FAIL makes
// it fail ("fail": status 1 with a message), crash ("crash": abort) or hang ("hang": a
// minute's sleep) before it writes anything.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#ifndef STANDIN_ROLE
#error "STANDIN_ROLE names the tool"
#endif

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;

struct Role {
    const char *name;
    const char *inputOption;
    const char *output;  // what the output file holds
};

constexpr Role kRoles[] = {{"LumoSvf", "-b", "SVF"}, {"LumoXsvf", "-i", "XSVF"}, {"LumoProm", "-b", "BIN"}};
constexpr Role kRole = kRoles[STANDIN_ROLE];

std::string option(int argc, char **argv, const char *name)
{
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] != '\0')
            return argv[i] + n;
    return {};
}

bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    return false;
}

// Ends the run as VANTIX_STANDIN_FAIL asks; returns only when no failure is asked for.
void failAsAsked()
{
    const char *fail = std::getenv("VANTIX_STANDIN_FAIL");
    if (!fail)
        return;
    if (std::strcmp(fail, "crash") == 0)
        std::abort();
    if (std::strcmp(fail, "hang") == 0)
        std::this_thread::sleep_for(std::chrono::minutes(1));
    if (std::strcmp(fail, "fail") == 0) {
        std::fprintf(stderr, "%s: the design cannot be converted\n", kRole.name);
        std::exit(kFailed);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string input = option(argc, argv, kRole.inputOption);
    const std::string output = option(argc, argv, "-o");
    if (input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: %s %s<input> -o<output>%s\n", kRole.name, kRole.inputOption,
                     STANDIN_ROLE == 0 ? " [-r]" : "");
        return kUsage;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", kRole.name, input.c_str());
        return kFailed;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::fprintf(stderr, "%s: reading %s\n", kRole.name, input.c_str());
    std::fflush(stderr);
    failAsAsked();
    const bool ram = hasFlag(argc, argv, "-r");
    std::ofstream out(output, std::ios::binary);
    out << kRole.output << (ram ? " RAM" : "") << " " << text.str().size() << "\n" << text.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", kRole.name, output.c_str());
        return kFailed;
    }
    std::fprintf(stderr, "%s: wrote %s\n", kRole.name, output.c_str());
    return 0;
}
