// A stand-in for the outside fitter, so that every path of the IDE's fitting step runs for
// real: "-v" prints a version line; otherwise it reads the design named by -f, prints its
// progress lines, writes the result named by -o and the log named by -l. VANTIX_STANDIN_FAIL
// makes it fail ("fail": status 1 with a message), crash ("crash": abort) or hang ("hang":
// a minute's sleep) after the first progress line. The log says whether the run was quiet.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "standin.h"

namespace {

constexpr int kSteps = 3;

bool writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "-v") == 0) {
        std::fprintf(stderr, "LUMOF: fitter stand-in 1.0\n");
        return 0;
    }
    const std::string design = standin::option(argc, argv, "-f");
    const std::string result = standin::option(argc, argv, "-o");
    const std::string log = standin::option(argc, argv, "-l");
    if (design.empty() || result.empty() || log.empty()) {
        std::fprintf(stderr, "usage: fitter -f<design> -o<result> -l<log> [-q]\n");
        return standin::kUsage;
    }
    std::string text;
    if (!standin::readWhole(design, &text)) {
        std::fprintf(stderr, "LUMOF: cannot read %s\n", design.c_str());
        return standin::kFailed;
    }
    for (int step = 1; step <= kSteps; ++step) {
        std::fprintf(stderr, "LUMOF: Step %d of %d\n", step, kSteps);
        std::fflush(stderr);
        if (step == 1)
            standin::failAsAsked("LUMOF: the design does not fit");
    }
    std::ostringstream report;
    report << "Fitted " << design << ": " << text.size() << " bytes of design\n";
    if (standin::hasFlag(argc, argv, "-q"))
        report << "quiet run\n";
    if (!writeFile(result, "BIT " + std::to_string(text.size()) + "\n") ||
        !writeFile(log, report.str())) {
        std::fprintf(stderr, "LUMOF: cannot write the result\n");
        return standin::kFailed;
    }
    std::printf("LUMOF: done\n");
    return 0;
}
