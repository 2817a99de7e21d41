// A stand-in for the outside fitter, so that every path of the IDE's fitting step runs for
// real: "-v" prints a version line; otherwise it reads the design named by -f, prints its
// progress lines, writes the result named by -o and the log named by -l. VANTIX_STANDIN_FAIL
// makes it fail ("fail": status 1 with a message), crash ("crash": abort) or hang ("hang":
// a minute's sleep) after the first progress line. The log says whether the run was quiet.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kSteps = 3;
constexpr int kUsage = 2;
constexpr int kFailed = 1;

std::string option(int argc, char **argv, const char *name)
{
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0)
            return argv[i] + n;
    return {};
}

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
    const std::string design = option(argc, argv, "-f");
    const std::string result = option(argc, argv, "-o");
    const std::string log = option(argc, argv, "-l");
    if (design.empty() || result.empty() || log.empty()) {
        std::fprintf(stderr, "usage: fitter -f<design> -o<result> -l<log> [-q]\n");
        return kUsage;
    }
    std::ifstream in(design, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "LUMOF: cannot read %s\n", design.c_str());
        return kFailed;
    }
    std::stringstream text;
    text << in.rdbuf();
    const char *fail = std::getenv("VANTIX_STANDIN_FAIL");
    for (int step = 1; step <= kSteps; ++step) {
        std::fprintf(stderr, "LUMOF: Step %d of %d\n", step, kSteps);
        std::fflush(stderr);
        if (step == 1 && fail && std::strcmp(fail, "crash") == 0)
            std::abort();
        if (step == 1 && fail && std::strcmp(fail, "hang") == 0)
            std::this_thread::sleep_for(std::chrono::minutes(1));
        if (step == 1 && fail && std::strcmp(fail, "fail") == 0) {
            std::fprintf(stderr, "LUMOF: the design does not fit\n");
            return kFailed;
        }
    }
    std::ostringstream report;
    report << "Fitted " << design << ": " << text.str().size() << " bytes of design\n";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-q") == 0)
            report << "quiet run\n";
    if (!writeFile(result, "BIT " + std::to_string(text.str().size()) + "\n") ||
        !writeFile(log, report.str())) {
        std::fprintf(stderr, "LUMOF: cannot write the result\n");
        return kFailed;
    }
    std::printf("LUMOF: done\n");
    return 0;
}
