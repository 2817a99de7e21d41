// Whole compiles of valid, broken and mutated sources, many in one process: every compile must
// end within a time limit with one of the result codes of the start-up, and the sanitizers must
// stay silent. Four campaigns: the main path, library files, command lines and the legacy path.
//
// The compiles run in a worker process (forked from the test) that calls run_compiler() once
// per input, one after the other, so that the run state of one compile meets the next. A worker
// that dies (a sanitizer report, a signal, the per-compile alarm of a hang, an unexpected
// result code) is recorded with its input and replaced by a new worker that goes on with the
// next input. A worker that got through its inputs looks for leaked memory before it ends.
// Every fault fails the test; its input is saved and the file named in the output.
// Every input is a pure function of its index and the seed, so a fault can be replayed alone:
//   LUMO_FUZZ_FIRST=<index> LUMO_FUZZ_ITERATIONS=1 test_fuzz --gtest_filter=CompileFuzz.<test>
//
// The default run is short: a fixed seed and a few thousand compiles, about 20 s on two cores
// with the sanitizers (most of it the legacy campaign). Longer campaigns are asked for through
// the environment:
//   LUMO_FUZZ_ITERATIONS  compiles per test (defaults below), e.g. 100000 for a night's run
//   LUMO_FUZZ_SEED        seed of the mutations (default fixed)
//   LUMO_FUZZ_FIRST       index of the first input (to replay a fault or split a long run)
//   LUMO_FUZZ_HANG_SECONDS  time after which one compile counts as a hang (default below)
//   LUMO_FUZZ_SAVE        folder that receives the inputs of the faults found (else the
//                         folder "fuzz-faults" beside the scratch folders)
//
// The legacy campaign keeps the equations of its inputs narrow: the minimisers work on the
// minterms of an equation, 2^n of them for n inputs, so that random equations near the input
// limit of the legacy models would take seconds each in a sanitizer build. Its seeds and
// mutated inputs are held to kEquationNamesMax names in their statement part, and a share of
// its inputs are random programs over at most kGeneratedNamesMax one-bit variables. The input
// limits themselves are covered by the end-to-end cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define LUMO_FUZZ_LEAK_CHECK 1
#endif

#include "core/codes.h"
#include "core/limits.h"
#include "core/platform.h"
#include "driver/startup.h"
#include "temp_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultMainIterations = 2400;
constexpr int kDefaultLegacyIterations = 300;  // a legacy compile costs ten main-path ones
constexpr int kDefaultLibraryIterations = 600;
constexpr int kDefaultCommandLineIterations = 300;
constexpr uint64_t kDefaultSeed = 20261231;
// A compile that takes longer counts as a hang. The slowest compile of the default run takes a
// fraction of a second in a sanitizer build; the margin covers a loaded machine, and a loop is
// caught all the same.
constexpr unsigned kDefaultHangSeconds = 30;
constexpr int kExitBadCode = 3;           // worker: a compile answered an unexpected code
constexpr int kExitLeak = 4;              // worker: memory of its compiles was lost
constexpr int kMaxFaultsShown = 40;
// A campaign stops early after this many faults, or this many hangs (each costs the whole hang
// limit): the test has failed by then, and the inputs found are enough to go on with.
constexpr size_t kFaultsBeforeStop = 40;
constexpr int kHangsBeforeStop = 3;
constexpr size_t kReportTail = 6000;      // characters of a worker's stderr kept per fault
constexpr size_t kMaxInputSize = 1u << 20;  // repeated lines stop growing an input beyond this

const char* const kMainModels[] = {"KQ3", "KQ3C", "KQ4", "KQ7", "KQ7A", "OBRIX"};
const char* const kLegacyModels[] = {"RL1", "RL2", "RL2_KQ1"};
const char* const kLevels[] = {"-mNO", "-mESPRESSO", "-mCOMPLETE"};
constexpr int kOptionMaskPFL = 1 | 2 | 64;
constexpr int kOptionM = 4;

// Words inserted by the mutator: keywords of both dialects, operators, pin names, types.
const char* const kInsertWords[] = {
    "PROGRAM", "END_PROGRAM", "ENDPROGRAM", "VAR_INPUT", "VAR_OUTPUT", "VAR_IN_OUT", "VAR",
    "VAR_INTERN", "VAR_ALIAS", "VAR_MESSAGE", "VAR_TIMER", "VAR_COUNTER", "VAR_ADC", "VAR_DAC",
    "VAR_GLOBAL", "VAR_EXTERNAL", "VAR_EXTERN", "EXTERN", "END_VAR", "ENDVAR", "VARINPUT",
    "FUNCTION", "END_FUNCTION", "FUNCTION_BLOCK", "END_FUNCTION_BLOCK", "TYPE", "END_TYPE",
    "STRUCT", "END_STRUCT", "USELIB", "USES", "USELIB timer;", "USES TON.timer.lib;",
    "PLC_TYPE", "PLC_TYPE = \"KQ7A\";", "PLC_NAME", "NO_SEVERE_WARN", "VAR_COMM",
    "VAR_COMM_CYCLE", "FAST_BOOT", "TN_ADR", "MB_ADR", "IP_ADR", "IP_MASK", "IP_GATE", "NTP_ADR",
    "IP_ACTIVE", "DHCP_ACTIVE", "NTP_ACTIVE", "NETWORK_TYPE", "BITRATE", "SERIAL_FORMAT",
    "MODRTU_SLV", "AT", "AT In_1", "AT Out_99", "AT AIn_1", "AT appclk", "AT sync_message",
    "AT E1", "AT T1A", "AT 12", "AT #", "CONSTANT", "RETAIN", "R_EDGE", "F_EDGE", "IF", "THEN",
    "ELSIF", "ELSE", "END_IF", "CASE", "OF", "END_CASE", "#NOMIN", "#ENDNOMIN", ":=", ";", ":",
    "MOD", "<>", "<=", ">=", "NOT", "XOR", "AND (", "1:", "1, 2:", "(9)", ".VAL", "- -",
    ",", ".", "=", "[", "]", "(", ")", "(*", "*)", "//", "\"", "#", "16#", "2#", "T#", "1__0",
    "BIT", "BOOL", "INT", "WORD", "BIT_ARRAY(", "BIT_ALIAS(16)", "ADC_VALUE", "DAC_VALUE", "TON",
    "TRUE", "FALSE", "AND", "OR", "NOT", "XOR", "255.255.0.0", "x.VAL", ".CLK", "-", "+",
    ".VAL", ".VAL_PULSE", ".VAL_PAUSE", ".RESET", ".RE", ".OE", ".ENABLE", ".MODE", ".POL",
    ".TDB", ".DELAY", ".PULSE", ".PAUSE", ".UPPER_LIMIT", ".LOWER_LIMIT", ".VARDEF", ".CRIT",
    ".WIDTH", "CONT_SE", "SINGLE_SHOT", "HIGH", "LOW", "500 ms", "72 min", "TIME#", "us", "min",
    "9999999999", "T1.VAL := 5;", "T1.ENABLE := a;", "C1.CLK := a;",
    "USES ADD.standard.lib;", "USES SHIFT_REG.memory.lib;", "USELIB memory;", "ADD(", "DIV(",
    "(IN := ", "Q := ", ", PT := 5)", "t1();",
};

// Tags and words of the library files.
const char* const kLibraryWords[] = {
    "@V:", "@V: 0.9", "@V: 99999999999999999999999999999999999", "@1:", "@1: FUNCTION",
    "@1: FUNCTION_BLOCK", "@1.1:", "@1.1: KQ7", "@1.1: NOGROUP", "@1.2:", "@1.2: %1%:",
    "@2.0:", "@2.0: IN BIT", "@2.1:", "@2.2:", "@2.199:", "@2.200:", "@3:", "@3de:", "@3en:",
    "@3.1:", "@3.2:", "@4:", "@4.1:", "@4.1: PT UINT, 1, 65535 D:1000", "@4.2: M INT: 1, 2, -3",
    "@5de:", "@5en:", "@6:", "@7:", "@8:", "@9:", "%1%:", "FUNCTION", "FUNCTION_BLOCK",
    "KQ_ALL", "BIT", "INT", "UINT", "NOTYPE", "D:", "D:-", ",", ":", ";", "@", "-", "\n",
};

// ---- the corpus ------------------------------------------------------------------------------

std::string slurp(const fs::path& p) { return lumo_test::read_file(p.string()); }

// C escapes of an e2e section written with "-e".
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 't') out += '\t';
    else if (c == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

// The ".lqs" sources of an e2e case file ("--- file NAME.lqs [-n] [-e]" sections).
void add_case_sources(const std::string& text, std::vector<std::string>* out) {
  size_t pos = 0;
  bool in_source = false;
  bool escaped = false;
  bool no_final_end = false;
  std::string body;
  auto finish = [&]() {
    if (!in_source) return;
    if (no_final_end && !body.empty() && body.back() == '\n') body.pop_back();
    out->push_back(escaped ? unescape(body) : body);
    in_source = false;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("--- ", 0) == 0) {
      finish();
      if (line.rfind("--- file ", 0) == 0 && line.find(".lqs") != std::string::npos) {
        in_source = true;
        escaped = line.find(" -e") != std::string::npos;
        no_final_end = line.find(" -n") != std::string::npos;
        body.clear();
      }
      continue;
    }
    if (in_source) body += line + "\n";
  }
  finish();
}

std::vector<fs::path> sorted_files(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The seeds: tests/fuzz/corpus/*.lqs (hand-written seeds and the inputs of faults found), the
// examples, then every source of the end-to-end cases.
std::vector<std::string> load_corpus() {
  std::vector<std::string> seeds;
  for (const fs::path& p : sorted_files(LUMO_FUZZ_CORPUS_DIR, ".lqs")) seeds.push_back(slurp(p));
  for (const fs::path& p : sorted_files(LUMO_EXAMPLES_DIR, ".lqs")) seeds.push_back(slurp(p));
  for (const fs::path& p : sorted_files(LUMO_E2E_CASES_DIR, ".case")) {
    add_case_sources(slurp(p), &seeds);
  }
  return seeds;
}

// ---- the mutator -----------------------------------------------------------------------------

using Rng = std::mt19937_64;

size_t pick(Rng& rng, size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); }

// Start offsets of the lines of `s`.
std::vector<size_t> line_starts(const std::string& s) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && i + 1 < s.size()) starts.push_back(i + 1);
  }
  return starts;
}

// The line that contains a random position: [begin, end) including its line end.
void random_line(const std::string& s, Rng& rng, size_t* begin, size_t* end) {
  const std::vector<size_t> starts = line_starts(s);
  const size_t k = pick(rng, starts.size());
  *begin = starts[k];
  *end = k + 1 < starts.size() ? starts[k + 1] : s.size();
}

std::string long_word(Rng& rng) {
  static const size_t kLengths[] = {16, 17, 20, 21, 24, 31, 32, 33, 64, 128, 255, 256, 257,
                                    260, 509, 1024, 1025, 5000, 17000, 70000};
  const size_t n = kLengths[pick(rng, std::size(kLengths))];
  static const char* const kFill[] = {"a", "9", "_", "Z1", "#", "In_", "1_"};
  std::string w;
  const std::string fill = kFill[pick(rng, std::size(kFill))];
  while (w.size() < n) w += fill;
  w.resize(n);
  return w;
}

// A line repeated `count` times; each copy numbers its first identifier, so that declarations
// stay distinct and fill the tables.
std::string numbered_copies(const std::string& line, size_t count) {
  size_t id_end = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(line[i])) || line[i] == '_') {
      id_end = i;
      while (id_end < line.size() &&
             (std::isalnum(static_cast<unsigned char>(line[id_end])) || line[id_end] == '_')) {
        ++id_end;
      }
      break;
    }
  }
  std::string out;
  for (size_t c = 0; c < count; ++c) {
    out += id_end ? line.substr(0, id_end) + std::to_string(c) + line.substr(id_end) : line;
  }
  return out;
}

void mutate_once(std::string& s, Rng& rng, const std::vector<std::string>& corpus,
                 const char* const* words, size_t word_count) {
  const size_t at = pick(rng, s.size() + 1);
  size_t b = 0, e = 0;
  switch (rng() % 16) {
    case 0:  // byte flips
      for (int n = 1 + static_cast<int>(rng() % 4); n > 0 && !s.empty(); --n) {
        s[pick(rng, s.size())] ^= static_cast<char>(1u << (rng() % 8));
      }
      break;
    case 1:  // a random byte replaced
      if (!s.empty()) s[pick(rng, s.size())] = static_cast<char>(rng() % 256);
      break;
    case 2:  // truncation
      s.resize(at);
      break;
    case 3:  // a line duplicated
      random_line(s, rng, &b, &e);
      s.insert(b, s.substr(b, e - b));
      break;
    case 4:  // a line deleted
      random_line(s, rng, &b, &e);
      s.erase(b, e - b);
      break;
    case 5:  // a keyword or operator inserted
      s.insert(at, std::string(" ") + words[pick(rng, word_count)] + " ");
      break;
    case 6:  // a very long word
      s.insert(at, long_word(rng));
      break;
    case 7:  // an unterminated comment or string
      s.insert(at, rng() % 2 ? "(*" : "\"");
      break;
    case 8:  // NUL bytes
      s.insert(at, std::string(1 + rng() % 3, '\0'));
      break;
    case 9:  // CR-only or CR LF line ends
      if (rng() % 2) {
        std::replace(s.begin(), s.end(), '\n', '\r');
      } else {
        std::string t;
        for (char c : s) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
        s = t;
      }
      break;
    case 10: {  // non-UTF-8 bytes
      static const char kBytes[] = "\x80\xff\xc3\xfe\xa0\xe4";
      s.insert(at, 1, kBytes[pick(rng, sizeof kBytes - 1)]);
      break;
    }
    case 11: {  // a line repeated many times, numbered, to reach table limits
      static const size_t kCounts[] = {17, 21, 200, 2400};
      random_line(s, rng, &b, &e);
      const size_t count = kCounts[pick(rng, std::size(kCounts))];
      if ((e - b) * count < kMaxInputSize) s.insert(e, numbered_copies(s.substr(b, e - b), count));
      break;
    }
    case 12: {  // a piece of another seed spliced in
      const std::string& other = corpus[pick(rng, corpus.size())];
      const size_t from = pick(rng, other.size() + 1);
      const size_t len = pick(rng, other.size() - from + 1);
      s.insert(at, other.substr(from, len));
      break;
    }
    case 13:  // a range deleted
      s.erase(at, pick(rng, 64));
      break;
    case 14:  // a random digit run
      s.insert(at, std::string(1 + rng() % 40, static_cast<char>('0' + rng() % 10)));
      break;
    default:  // a line moved to the front
      random_line(s, rng, &b, &e);
      s = s.substr(b, e - b) + s.substr(0, b) + s.substr(e);
      break;
  }
}

constexpr size_t kTruncationStride = 7;
constexpr uint64_t kTruncationShare = 4;  // every fourth mutated input is a truncation
constexpr uint64_t kGeneratedShare = 4;   // a quarter of the others are generated programs
constexpr int kMutationsMax = 4;          // mutations stacked on one input
constexpr int kMutationRetries = 8;       // tries to stay within kEquationNamesMax

// ---- equation width --------------------------------------------------------------------------

// Names one legacy input may use in its statement part: every equation stays well below the
// input limit of the legacy models, where the level-1 minimiser takes seconds.
constexpr size_t kEquationNamesMax = 12;

// Words of the statement part that are no inputs: operators, keywords, directives, members.
const char* const kNonInputWords[] = {
    "AND", "OR", "NOT", "XOR", "IF", "THEN", "ELSIF", "ELSE", "END_IF", "CASE", "OF",
    "END_CASE", "TRUE", "FALSE", "END_PROGRAM", "ENDPROGRAM", "NOMIN", "ENDNOMIN", "CLK", "RE",
    "RESET", "OE", "CRIT"};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Distinct names (without regard to case, kNonInputWords left out) after the last END_VAR of a
// source: a bound of the inputs that any of its equations can have.
size_t statement_names(const std::string& source) {
  const std::string text = upper(source);
  size_t from = 0;
  for (const char* end_word : {"END_VAR", "ENDVAR"}) {
    const size_t at = text.rfind(end_word);
    if (at != std::string::npos) from = std::max(from, at + std::strlen(end_word));
  }
  std::set<std::string> names;
  size_t i = from;
  while (i < text.size()) {
    if (!is_name_start(text[i])) {
      // a number or the tail of a word that began with a digit is no name
      while (i < text.size() && is_name_char(text[i])) ++i;
      if (i < text.size() && !is_name_start(text[i])) ++i;
      continue;
    }
    const size_t begin = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    const std::string name = text.substr(begin, i - begin);
    if (std::find(std::begin(kNonInputWords), std::end(kNonInputWords), name) ==
        std::end(kNonInputWords)) {
      names.insert(name);
      if (names.size() > kEquationNamesMax) break;  // the count beyond the limit is not needed
    }
  }
  return names.size();
}

bool narrow_enough(const std::string& source) {
  return statement_names(source) <= kEquationNamesMax;
}

// ---- generated legacy programs ---------------------------------------------------------------

constexpr int kGeneratedNamesMax = 10;      // one-bit variables of a generated program
constexpr int kGeneratedInputsMax = 6;
constexpr int kGeneratedOutputsMax = 3;
constexpr int kExpressionDepthMax = 4;      // at most 2^4 operands in one expression

struct GeneratedNames {
  std::vector<std::string> all;      // operands
  std::vector<std::string> targets;  // outputs and internal variables
  std::vector<std::string> inputs;
};

std::string random_name(Rng& rng, const GeneratedNames& names) {
  return names.all[pick(rng, names.all.size())];
}

std::string random_operand(Rng& rng, const GeneratedNames& names) {
  switch (rng() % 24) {
    case 0: return rng() % 2 ? "1" : "0";
    case 1: case 2: case 3: return "NOT " + random_name(rng, names);
    case 4: return rng() % 8 == 0 ? "TRUE" : random_name(rng, names);  // no word of the dialect
    default: return random_name(rng, names);
  }
}

// A product of one to three literals, as the register settings take it.
std::string random_product(Rng& rng, const GeneratedNames& names) {
  std::string s;
  for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
    if (!s.empty()) s += rng() % 2 ? " & " : " AND ";
    s += (rng() % 3 == 0 ? "NOT " : "") + random_name(rng, names);
  }
  return s;
}

std::string random_expression(Rng& rng, const GeneratedNames& names, int depth) {
  if (depth == 0 || rng() % 4 == 0) return random_operand(rng, names);
  static const char* const kOperators[] = {" AND ", " OR ", " XOR ", " & "};
  const std::string left = random_expression(rng, names, depth - 1);
  const std::string op = kOperators[pick(rng, std::size(kOperators))];
  const std::string right = random_expression(rng, names, depth - 1);
  switch (rng() % 6) {
    case 0: return "NOT (" + left + op + right + ")";
    case 1: return "(" + left + op + right + ")";
    default: return left + op + right;
  }
}

std::string random_assignment(Rng& rng, const GeneratedNames& names, const std::string& target) {
  const int depth = 1 + static_cast<int>(rng() % kExpressionDepthMax);
  return target + " := " + random_expression(rng, names, depth) + ";\n";
}

// The equation of `target`: a plain assignment, an IF chain over it or an unminimised one.
std::string random_equation(Rng& rng, const GeneratedNames& names, const std::string& target) {
  auto condition = [&]() { return random_expression(rng, names, 1 + static_cast<int>(rng() % 2)); };
  switch (rng() % 6) {
    case 0: {
      std::string s = "IF " + condition() + " THEN\n  " + random_assignment(rng, names, target);
      if (rng() % 2) {
        s += "ELSIF " + condition() + " THEN\n  " + random_assignment(rng, names, target);
      }
      if (rng() % 2) s += "ELSE\n  " + random_assignment(rng, names, target);
      return s + "END_IF;\n";
    }
    case 1:
      return "#NOMIN\n" + random_assignment(rng, names, target) + "#ENDNOMIN\n";
    default:
      return random_assignment(rng, names, target);
  }
}

// A register setting of the output `target`: its clock (an input), reset or output enable.
std::string random_register(Rng& rng, const GeneratedNames& names, const std::string& target) {
  switch (rng() % 3) {
    case 0: return target + ".CLK := " + names.inputs[pick(rng, names.inputs.size())] + ";\n";
    case 1: return target + ".RE := " + random_product(rng, names) + ";\n";
    default: return target + ".OE := " + random_product(rng, names) + ";\n";
  }
}

// A legacy program of random equations over at most kGeneratedNamesMax variables: most
// outputs and internal variables get one equation, some outputs a register setting; now and
// then a variable is assigned twice.
// A name of a generated program: `prefix` and a number ("i0", "q1", "m2"), declared in `text`.
std::string declare(char prefix, int number, std::string* text) {
  std::string name(1, prefix);
  name += std::to_string(number);
  *text += "  ";
  *text += name;
  *text += ";\n";
  return name;
}

std::string random_program(Rng& rng) {
  const int inputs = 1 + static_cast<int>(rng() % kGeneratedInputsMax);
  const int outputs = 1 + static_cast<int>(rng() % kGeneratedOutputsMax);
  const int internals = static_cast<int>(rng() % (kGeneratedNamesMax - inputs - outputs + 1));
  GeneratedNames names;
  std::string text = "PROGRAM gen\nVAR_INPUT\n";
  for (int k = 0; k < inputs; ++k) names.inputs.push_back(declare('i', k, &text));
  text += "END_VAR\nVAR_OUTPUT\n";
  for (int k = 0; k < outputs; ++k) names.targets.push_back(declare('q', k, &text));
  text += "END_VAR\n";
  if (internals > 0) {
    text += "VAR_INTERN\n";
    for (int k = 0; k < internals; ++k) names.targets.push_back(declare('m', k, &text));
    text += "END_VAR\n";
  }
  names.all = names.inputs;
  names.all.insert(names.all.end(), names.targets.begin(), names.targets.end());
  std::vector<std::string> order = names.targets;
  for (size_t k = order.size(); k > 1; --k) std::swap(order[k - 1], order[pick(rng, k)]);
  for (const std::string& target : order) {
    if (rng() % 8 == 0) continue;  // left without an equation
    text += random_equation(rng, names, target);
    if (target[0] == 'q' && rng() % 3 == 0) text += random_register(rng, names, target);
    if (rng() % 40 == 0) text += random_equation(rng, names, target);  // assigned twice
  }
  return text + "END_PROGRAM\n";
}

// ---- the inputs ------------------------------------------------------------------------------

struct InputPlan {
  bool narrow = false;     // statement parts held to kEquationNamesMax names (legacy path)
  bool generated = false;  // a share of the inputs are random programs (legacy path)
};

// `base` with a stack of random mutations; with plan.narrow, a stack that widens the statement
// part beyond kEquationNamesMax is drawn again (and `base` kept after kMutationRetries tries).
std::string mutated(const std::string& base, Rng& rng, const std::vector<std::string>& corpus,
                    const InputPlan& plan) {
  for (int attempt = 0; attempt < kMutationRetries; ++attempt) {
    std::string s = base;
    for (int m = 1 + static_cast<int>(rng() % kMutationsMax); m > 0; --m) {
      mutate_once(s, rng, corpus, kInsertWords, std::size(kInsertWords));
    }
    if (!plan.narrow || narrow_enough(s)) return s;
  }
  return base;
}

// The input of iteration `i`: first every seed as it is, then truncations of each seed at every
// k-th position (round by round), interleaved with stacks of random mutations of the seeds and,
// with plan.generated, of generated programs.
std::string make_input(const std::vector<std::string>& corpus, uint64_t seed, uint64_t i,
                       const InputPlan& plan) {
  const uint64_t n = corpus.size();
  if (i < n) return corpus[i];
  const uint64_t t = i - n;
  if (t % kTruncationShare == 0) {
    const uint64_t u = t / kTruncationShare;
    const std::string& s = corpus[u % n];
    const uint64_t round = u / n;
    return s.substr(0, ((round + 1) * kTruncationStride) % (s.size() + 1));
  }
  Rng rng(seed * 0x9E3779B97F4A7C15ull + i);
  if (plan.generated && (t / kTruncationShare) % kGeneratedShare == 0) {
    const std::string program = random_program(rng);
    return rng() % 2 ? program : mutated(program, rng, corpus, plan);
  }
  return mutated(corpus[pick(rng, n)], rng, corpus, plan);
}

// ---- campaigns -------------------------------------------------------------------------------

int32_t run_arguments(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return lumo::run_compiler(static_cast<int>(args.size()), argv.data());
}

// One kind of input: how input `i` is made and compiled, and how it is saved for a replay.
class Campaign {
 public:
  virtual ~Campaign() = default;
  // Writes the files of input `i` into the current folder, runs its compiles and answers the
  // first result code that the start-up may not give for it, or 0 when all were allowed.
  virtual int32_t compile(uint64_t i) = 0;
  // Copies the files of input `i` to `prefix` + their extensions.
  virtual void save(uint64_t i, const std::string& prefix) = 0;
  virtual std::string describe(uint64_t i) = 0;
};

// Inputs up to this size are far below every memory limit of the compiler: "not enough memory"
// on one of them is a fault (a false alarm, or memory lost on the way), never a result.
constexpr size_t kSmallInputBytes = size_t{1} << 20;

bool main_code(int32_t code, int32_t mask, size_t input_bytes) {
  if (code == lumo::kOutOfMemoryExit) return input_bytes > kSmallInputBytes;
  return code == mask || code == lumo::kSevereWarnings || code == lumo::kNothingCompiled ||
         code == lumo::kStatementErrors;
}

// Sources compiled for a rotating set of models.
class SourceCampaign : public Campaign {
 public:
  SourceCampaign(const char* const* models, int count, bool with_level, uint64_t seed,
                 const InputPlan& plan)
      : models_(models), count_(count), with_level_(with_level), seed_(seed), plan_(plan) {
    for (std::string& source : load_corpus()) {
      if (!plan_.narrow || narrow_enough(source)) {
        corpus_.push_back(std::move(source));
      } else {
        ++wide_seeds_;
      }
    }
  }
  bool empty() const { return corpus_.empty(); }
  size_t seeds() const { return corpus_.size(); }
  size_t wide_seeds() const { return wide_seeds_; }
  int32_t compile(uint64_t i) override {
    const std::string source = make_input(corpus_, seed_, i, plan_);
    lumo_test::write_file("case.lqs", source);
    std::vector<std::string> args = {"LumoCompile", "-p" + model(i), "-fcase.lqs",
                                     (i / count_) % 2 ? "-lDE" : "-lEN"};
    if (with_level_) args.push_back(kLevels[(i / count_) % std::size(kLevels)]);
    const int32_t code = run_arguments(args);
    const int32_t mask = kOptionMaskPFL | (with_level_ ? kOptionM : 0);
    return main_code(code, mask, source.size()) ? 0 : code;
  }
  void save(uint64_t i, const std::string& prefix) override {
    lumo_test::write_file(prefix + ".lqs", make_input(corpus_, seed_, i, plan_));
  }
  std::string describe(uint64_t i) override {
    std::string text = "-p" + model(i) + " -l" + ((i / count_) % 2 ? "DE" : "EN");
    if (with_level_) text += std::string(" ") + kLevels[(i / count_) % std::size(kLevels)];
    return text;
  }

 private:
  std::string model(uint64_t i) const { return models_[i % count_]; }
  const char* const* models_;
  int count_;
  bool with_level_;
  uint64_t seed_;
  InputPlan plan_;
  std::vector<std::string> corpus_;
  size_t wide_seeds_ = 0;
};

// Library files: each mutated library is listed with -b and imported by a source with USELIB
// and USES of the entries it names.
class LibraryCampaign : public Campaign {
 public:
  LibraryCampaign(const std::string& library_folder, uint64_t seed)
      : seed_(seed), name_("fz" + std::to_string(getpid())),
        path_(library_folder + name_ + ".lib") {
    for (const fs::path& p : sorted_files(LUMO_FUZZ_LIB_DIR, ".lib")) seeds_.push_back(slurp(p));
    for (const fs::path& p : sorted_files(LUMO_FUZZ_CORPUS_DIR, ".lib")) {
      seeds_.push_back(slurp(p));
    }
  }
  ~LibraryCampaign() override { std::remove(path_.c_str()); }
  bool empty() const { return seeds_.empty(); }
  int32_t compile(uint64_t i) override {
    const std::string lib = make_library(i);
    lumo_test::write_file(path_, lib);
    const std::string language = i % 2 ? "-lDE" : "-lEN";
    int32_t code = run_arguments({"LumoCompile", language, "-b" + path_});
    if (code != lumo::kStop) return code;
    const std::string source = importing_source(lib);
    lumo_test::write_file("case.lqs", source);
    code = run_arguments({"LumoCompile", "-p" + model(i), "-fcase.lqs", language});
    return main_code(code, kOptionMaskPFL, lib.size() + source.size()) ? 0 : code;
  }
  void save(uint64_t i, const std::string& prefix) override {
    const std::string lib = make_library(i);
    lumo_test::write_file(prefix + ".lib", lib);
    lumo_test::write_file(prefix + ".lqs", importing_source(lib));
  }
  std::string describe(uint64_t i) override { return model(i) + " with " + name_ + ".lib"; }

 private:
  std::string model(uint64_t i) const {
    static const char* const kModels[] = {"KQ3", "KQ7", "KQ7A", "OBRIX"};
    return kModels[i % std::size(kModels)];
  }
  std::string make_library(uint64_t i) const {
    if (i < seeds_.size()) return seeds_[i];
    Rng rng(seed_ * 0x9E3779B97F4A7C15ull + i);
    std::string s = seeds_[pick(rng, seeds_.size())];
    for (int m = 1 + static_cast<int>(rng() % kMutationsMax); m > 0; --m) {
      mutate_once(s, rng, seeds_, kLibraryWords, std::size(kLibraryWords));
    }
    return s;
  }
  // A program that opens the library and imports every entry it names (and one it does not).
  std::string importing_source(const std::string& lib) const {
    std::string src = "USELIB " + name_ + ";\n";
    int entries = 0;
    for (size_t at = lib.find("@1:"); at != std::string::npos && entries < kMaxImports;
         at = lib.find("@1:", at + 1)) {
      size_t p = at + 3;
      std::string words[2];
      for (std::string& w : words) {
        while (p < lib.size() && (lib[p] == ' ' || lib[p] == '\t')) ++p;
        while (p < lib.size() && !std::isspace(static_cast<unsigned char>(lib[p])) &&
               lib[p] != ';' && lib[p] != '.' && w.size() < kMaxNameShown) {
          w += lib[p++];
        }
      }
      if (words[1].empty()) continue;
      src += "USES " + words[1] + "." + name_ + ".lib;\n";
      ++entries;
    }
    src += "USES NOPE." + name_ + ".lib;\nPROGRAM p\nVAR_INPUT a; END_VAR;\nEND_PROGRAM\n";
    return src;
  }
  static constexpr int kMaxImports = 24;
  static constexpr size_t kMaxNameShown = 40;
  uint64_t seed_;
  std::string name_;
  std::string path_;
  std::vector<std::string> seeds_;
};

// Command lines built from pieces: options in any order and number, odd values, file names
// near the length limit.
class CommandLineCampaign : public Campaign {
 public:
  explicit CommandLineCampaign(uint64_t seed) : seed_(seed) {}
  int32_t compile(uint64_t i) override {
    lumo_test::write_file("case.lqs", "PROGRAM p\nVAR_INPUT a; END_VAR;\nEND_PROGRAM\n");
    const int32_t code = run_arguments(arguments(i));
    // The source is tiny: "not enough memory" is no answer for it.
    static const int32_t kCodes[] = {lumo::kSevereWarnings, lumo::kNothingCompiled, lumo::kStatementErrors,
                                     lumo::kInstallPathTooLong, lumo::kInstallPathTooShort,
                                     lumo::kPinMapFailed, lumo::kUnknownParameter,
                                     lumo::kUnknownValue, lumo::kBadFileName,
                                     lumo::kFileNameTooLong, lumo::kStop, lumo::kVersionStop};
    for (int32_t c : kCodes) {
      if (code == c) return 0;
    }
    constexpr int32_t kAllOptionBits = 1 | 2 | 4 | 8 | 64;
    return code > 0 && (code & ~kAllOptionBits) == 0 ? 0 : code;
  }
  void save(uint64_t i, const std::string& prefix) override {
    std::string text;
    for (const std::string& a : arguments(i)) text += a + "\n";
    lumo_test::write_file(prefix + ".args", text);
  }
  std::string describe(uint64_t) override { return "command line"; }

 private:
  std::vector<std::string> arguments(uint64_t i) const {
    static const char* const kPieces[] = {
        "-pKQ3", "-pRL1", "-pKQ5", "-pKQ4C", "-pOBRIX", "-pkq3", "-p", "-fcase.lqs", "-fcase",
        "-fcase.", "-f.", "-f", "-f.lqs", "-fa.b.longext", "-f/", "-fcase.lqs.lqs", "-mNO",
        "-mCOMPLETE", "-m", "-c0", "-c1xyz", "-c", "-lEN", "-lDE", "-lFR", "-l", "-x", "-",
        "", "--", "p", "-fnone/missing.lqs"};
    Rng rng(seed_ * 0x9E3779B97F4A7C15ull + i);
    std::vector<std::string> args = {"LumoCompile"};
    for (int n = static_cast<int>(rng() % 6); n > 0; --n) {
      std::string a = kPieces[pick(rng, std::size(kPieces))];
      if (rng() % 5 == 0) {  // a file name near the 255-character limit of the formed names
        static const size_t kLengths[] = {240, 248, 250, 251, 252, 253, 254, 255, 256, 300};
        a = "-f" + std::string(kLengths[pick(rng, std::size(kLengths))], 'n');
        if (rng() % 2) a += ".s";
      }
      args.push_back(a);
    }
    return args;
  }
  uint64_t seed_;
};

// ---- the worker ------------------------------------------------------------------------------

struct Shared {  // written by the worker, read by the test after the worker ended
  uint64_t current;
  int32_t code;
  double slowest_seconds;
  uint64_t slowest_index;
};

struct Fault {
  uint64_t index;
  std::string what;
  std::string kind;
  std::string saved;   // path of the saved input without its extension, or empty
  std::string replay;  // the environment that runs the faulty input (or range) again
  std::string report;
};

uint64_t env_number(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

unsigned hang_seconds() {
  const uint64_t seconds = env_number("LUMO_FUZZ_HANG_SECONDS", kDefaultHangSeconds);
  return seconds > 0 ? static_cast<unsigned>(seconds) : kDefaultHangSeconds;
}

[[noreturn]] void run_worker(Campaign* c, uint64_t first, uint64_t end, const std::string& dir,
                             Shared* shared) {
  if (chdir(dir.c_str()) != 0) _exit(2);
  setenv("VANTIX_5", dir.c_str(), 1);
  // The compiler's own output is dropped; standard error goes to a file that holds the output
  // of the current compile only, so that a sanitizer report can be shown with its input.
  const int null_fd = open("/dev/null", O_WRONLY);
  const int err_fd = open("worker.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null_fd < 0 || err_fd < 0) _exit(2);
  dup2(null_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  for (uint64_t i = first; i < end; ++i) {
    shared->current = i;
    if (ftruncate(STDERR_FILENO, 0) != 0 || lseek(STDERR_FILENO, 0, SEEK_SET) < 0) _exit(2);
    const auto start = std::chrono::steady_clock::now();
    alarm(hang_seconds());
    const int32_t bad = c->compile(i);
    alarm(0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > shared->slowest_seconds) {
      shared->slowest_seconds = seconds;
      shared->slowest_index = i;
    }
    std::fflush(stdout);
    if (bad != 0) {
      shared->code = bad;
      _exit(kExitBadCode);
    }
  }
  shared->current = end;
#ifdef LUMO_FUZZ_LEAK_CHECK
  // The worker ends with _exit(), past the sanitizer's own leak check at exit: it checks here,
  // once for all of its compiles (memory still held by a module's run state is no leak).
  if (ftruncate(STDERR_FILENO, 0) != 0 || lseek(STDERR_FILENO, 0, SEEK_SET) < 0) _exit(2);
  if (__lsan_do_recoverable_leak_check() != 0) _exit(kExitLeak);
#endif
  _exit(0);
}

std::string describe_status(int status, int32_t code) {
  char text[96];
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    std::snprintf(text, sizeof text, "hang (more than %u s)", hang_seconds());
  } else if (WIFSIGNALED(status)) {
    std::snprintf(text, sizeof text, "crash (signal %d)", WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kExitBadCode) {
    std::snprintf(text, sizeof text, "unexpected result code %d (0x%x)", code,
                  static_cast<unsigned>(code));
  } else {
    std::snprintf(text, sizeof text, "crash or sanitizer report (exit %d)",
                  WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return text;
}

struct CampaignResult {
  uint64_t compiles = 0;
  std::vector<Fault> faults;
  double slowest_seconds = 0;
  uint64_t slowest_index = 0;
};

CampaignResult run_campaign(Campaign* c, const char* tag, uint64_t default_iterations) {
  CampaignResult result;
  const uint64_t first = env_number("LUMO_FUZZ_FIRST", 0);
  const uint64_t end = first + env_number("LUMO_FUZZ_ITERATIONS", default_iterations);
  const std::string dir = lumo_test::scratch_dir(tag);
  const char* save_env = std::getenv("LUMO_FUZZ_SAVE");
  const std::string save_dir = save_env && *save_env
                                   ? std::string(save_env)
                                   : (fs::path(dir).parent_path() / "fuzz-faults").string();
  fs::create_directories(save_dir);

  void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                   -1, 0);
  if (mem == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory for the worker";
    return result;
  }
  Shared* shared = static_cast<Shared*>(mem);
  std::memset(shared, 0, sizeof *shared);

  uint64_t next = first;
  int hangs = 0;
  uint64_t end_seen = 0;  // set when the campaign stops early
  while (next < end) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    if (pid == 0) run_worker(c, next, end, dir, shared);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
      ADD_FAILURE() << "lost the worker";
      break;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitLeak) {
      Fault f;
      f.index = next;
      f.what = "inputs " + std::to_string(next) + " to " + std::to_string(end - 1);
      f.kind = "memory leak (a replay of part of the range narrows it down)";
      f.replay = "LUMO_FUZZ_FIRST=" + std::to_string(next) +
                 " LUMO_FUZZ_ITERATIONS=" + std::to_string(end - next);
      f.report = lumo_test::read_file(dir + "/worker.stderr").substr(0, kReportTail);
      std::printf("FAULT %s %s: %s\n", tag, f.what.c_str(), f.kind.c_str());
      result.faults.push_back(f);
      break;
    }
    const uint64_t i = shared->current;
    if (i < next || i >= end) {
      ADD_FAILURE() << "worker failed before its first compile: " << describe_status(status, 0);
      break;
    }
    Fault f;
    f.index = i;
    f.what = c->describe(i);
    f.kind = describe_status(status, shared->code);
    f.saved = save_dir + "/" + tag + "-" + std::to_string(i);
    f.replay = "LUMO_FUZZ_FIRST=" + std::to_string(i) + " LUMO_FUZZ_ITERATIONS=1";
    c->save(i, f.saved);
    std::string report = lumo_test::read_file(dir + "/worker.stderr");
    const size_t from = std::min(report.find("==ERROR"), report.find("runtime error"));
    if (from != std::string::npos) report = report.substr(from);
    if (report.size() > kReportTail) report.resize(kReportTail);
    f.report = report;
    // Named at once, so that the input is found even when the run is cut short.
    std::printf("FAULT %s input %llu (%s): %s, saved %s.*\n", tag,
                static_cast<unsigned long long>(i), f.what.c_str(), f.kind.c_str(),
                f.saved.c_str());
    std::fflush(stdout);
    result.faults.push_back(f);
    next = i + 1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) ++hangs;
    if (result.faults.size() >= kFaultsBeforeStop || hangs >= kHangsBeforeStop) {
      std::printf("stopped after input %llu: %zu faults, %d of them hangs\n",
                  static_cast<unsigned long long>(i), result.faults.size(), hangs);
      end_seen = i + 1;
      break;
    }
  }
  result.compiles = (end_seen ? end_seen : end) - first;
  result.slowest_seconds = shared->slowest_seconds;
  result.slowest_index = shared->slowest_index;
  munmap(mem, sizeof(Shared));
  if (result.faults.empty()) fs::remove_all(dir);  // a clean run leaves nothing behind
  return result;
}

std::string fault_list(const CampaignResult& r) {
  std::string text;
  int shown = 0;
  for (const Fault& f : r.faults) {
    if (shown++ == kMaxFaultsShown) {
      text += "...\n";
      break;
    }
    text += "input " + std::to_string(f.index) + " (" + f.what + "): " + f.kind + "\n";
    if (!f.saved.empty()) text += "  saved " + f.saved + ".*\n";
    text += "  replay: " + f.replay + " (and the same LUMO_FUZZ_SEED)\n" + f.report + "\n";
  }
  return text;
}

// The compiler finds its libraries two folders above its own executable; the build gives this
// test binary such a tree of its own.
std::string library_folder();

void expect_standard_library_found() {
  const std::string library = library_folder();
  ASSERT_FALSE(library.empty()) << "no install root derived from the test's own path";
  ASSERT_TRUE(fs::exists(library + "standard.lib")) << "standard.lib missing in " << library;
}

std::string library_folder() {
  char program[lumo::kProgramPathMax + 2];
  char root[lumo::kPathBufferSize + 4];
  char library[lumo::kPathBufferSize + 8];
  if (!lumo::program_path(program, sizeof program)) return "";
  if (lumo::derive_install_root(program, root, library) != 1) return "";
  return library;
}

uint64_t seed() { return env_number("LUMO_FUZZ_SEED", kDefaultSeed); }

void report_timing(const CampaignResult& r) {
  std::printf("%llu compiles, %zu faults; slowest compile %.3f s (input %llu)\n",
              static_cast<unsigned long long>(r.compiles), r.faults.size(), r.slowest_seconds,
              static_cast<unsigned long long>(r.slowest_index));
}

}  // namespace

TEST(CompileFuzz, MainPathSurvivesEveryInput) {
  expect_standard_library_found();
  SourceCampaign c(kMainModels, static_cast<int>(std::size(kMainModels)), false, seed(),
                   InputPlan{});
  ASSERT_FALSE(c.empty()) << "no seed found in " << LUMO_FUZZ_CORPUS_DIR;
  const CampaignResult r = run_campaign(&c, "fuzz-main", kDefaultMainIterations);
  report_timing(r);
  EXPECT_TRUE(r.faults.empty()) << fault_list(r);
}

TEST(CompileFuzz, LibraryFilesSurviveEveryInput) {
  expect_standard_library_found();
  LibraryCampaign c(library_folder(), seed());
  ASSERT_FALSE(c.empty()) << "no library found in " << LUMO_FUZZ_LIB_DIR;
  const CampaignResult r = run_campaign(&c, "fuzz-lib", kDefaultLibraryIterations);
  report_timing(r);
  EXPECT_TRUE(r.faults.empty()) << fault_list(r);
}

TEST(CompileFuzz, CommandLinesSurviveEveryInput) {
  expect_standard_library_found();
  CommandLineCampaign c(seed());
  const CampaignResult r = run_campaign(&c, "fuzz-args", kDefaultCommandLineIterations);
  report_timing(r);
  EXPECT_TRUE(r.faults.empty()) << fault_list(r);
}

TEST(CompileFuzz, LegacyPathSurvivesEveryInput) {
  expect_standard_library_found();
  InputPlan plan;
  plan.narrow = true;
  plan.generated = true;
  SourceCampaign c(kLegacyModels, static_cast<int>(std::size(kLegacyModels)), true, seed(), plan);
  ASSERT_FALSE(c.empty()) << "no narrow seed found";
  std::printf("%zu seeds (%zu with more than %zu names in their statements left out)\n",
              c.seeds(), c.wide_seeds(), kEquationNamesMax);
  const CampaignResult r = run_campaign(&c, "fuzz-legacy", kDefaultLegacyIterations);
  report_timing(r);
  EXPECT_TRUE(r.faults.empty()) << fault_list(r);
}

// The generated programs and the mutated legacy inputs keep their equations narrow; without
// this, the default run meets equations that take the minimisers seconds each.
TEST(CompileFuzz, LegacyInputsStayNarrow) {
  InputPlan plan;
  plan.narrow = true;
  plan.generated = true;
  std::vector<std::string> corpus;
  for (std::string& source : load_corpus()) {
    if (narrow_enough(source)) corpus.push_back(std::move(source));
  }
  ASSERT_FALSE(corpus.empty());
  const uint64_t n = corpus.size();
  const uint64_t end = n + env_number("LUMO_FUZZ_ITERATIONS", kDefaultLegacyIterations);
  for (uint64_t i = n; i < end; ++i) {
    if ((i - n) % kTruncationShare == 0) continue;  // a truncation never widens its seed
    const std::string input = make_input(corpus, seed(), i, plan);
    ASSERT_LE(statement_names(input), kEquationNamesMax) << "input " << i << ":\n" << input;
  }
  // the counter itself: a wide AND is caught, a narrow one with operators and numbers is not
  std::string wide = "VAR_INTERN x; END_VAR\nq := a0";
  for (int k = 1; k <= 13; ++k) wide += " & a" + std::to_string(k);
  EXPECT_FALSE(narrow_enough(wide + ";\nEND_PROGRAM\n"));
  EXPECT_EQ(statement_names("END_VAR\nq := NOT a AND 16#1F OR b XOR 1;\nEND_PROGRAM\n"), 3u);
}
