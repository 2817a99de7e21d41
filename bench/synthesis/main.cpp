// Benchmark of the minimisers: every truth table of the functions folder is minimised as ON-set
// and OFF-set at level COMPLETE and ESPRESSO, exactly as minimise() does; every cover is checked
// against the table by enumeration, and time and memory are compared with the reference figures
// of the folder's README. The inputs folder I (default: set by the build, VANTIX_BENCH_INPUTS)
// holds functions/, expressions/ and README.md; --dir, --readme and --expressions name each alone.
//
// A second section reads the same functions as legacy-dialect assignments (the expressions
// folder), parses each with the Boolean parser and runs minimise() at both levels, the whole
// path of one equation, checking the written cover (in its polarity) against the truth table.
//
//   bench_synthesis [--inputs I] [--dir D] [--readme R] [--expressions E] [--section functions|expressions|both]
//                   [--level complete|espresso|both] [--min-inputs N] [--max-inputs N]
//                   [--espresso-max-inputs N] [--only NAME]
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "synthesis/expr.h"
#include "synthesis/minimise.h"
#include "synthesis/parser.h"
#include "synthesis/synthesis.h"

using namespace lumo;

namespace {

// Measures the minimiser on two kinds of input and proves each cover it gets by expanding it back
// into a bit map of rows. main() reads the reference figures and the truth tables, sorts the
// functions by size and sends each through run_level(), which minimises both polarities directly.
// run_expressions() then takes the same functions as text through the symbol table, the parser and
// minimise(). Both sections share the global state in g_run and g_synth, so memory peaks are reset
// before each measurement. A wrong cover makes the exit status 1, while a minimiser that gives up
// is reported without counting as wrong.
struct Reference {
  int inputs = 0;
  long cubes = -1;       // espresso's smaller cover, -1 unknown
  double seconds = -1;   // espresso ON+OFF wall time, -1 unknown
};

struct Function {
  std::string name;
  int inputs = 0;
  // One bit per row, packed: the output of row r is bit r % 64 of word r / 64.
  std::vector<uint64_t> outputs;
};

// Gives seconds: "12.5 ms" becomes 0.0125, and a number with another unit is taken as seconds
// already. A lower bound written with >, or text without a number and a unit, gives -1 for
// unknown.
double parse_time(const std::string& text) {
  double v = 0;
  char unit[16] = {};
  if (text.find('>') != std::string::npos || std::sscanf(text.c_str(), "%lf %15s", &v, unit) != 2) {
    return -1;
  }
  return std::strcmp(unit, "ms") == 0 ? v / 1000.0 : v;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Picks the data rows out of the Markdown tables. A cell is stored when its closing bar is met, so
// "| f | 4 | x | 3 | y | 2 ms |" gives six cells, of which 0, 1, 3 and 5 are used. A file that
// cannot be opened gives an empty map, and the ratio columns then show a dash.
std::map<std::string, Reference> read_references(const std::string& path) {
  std::map<std::string, Reference> refs;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return refs;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    if (line[0] != '|') continue;
    std::vector<std::string> cells;
    std::string cur;
    for (const char* p = line + 1; *p && *p != '\n'; ++p) {
      if (*p == '|') {
        cells.push_back(trim(cur));
        cur.clear();
      } else {
        cur += *p;
      }
    }
    // Heading and separator lines drop out here, because their second cell does not start with a
    // digit.
    if (cells.size() < 6 || cells[1].empty() || !std::isdigit(static_cast<unsigned char>(cells[1][0]))) continue;
    Reference r;
    r.inputs = std::atoi(cells[1].c_str());
    r.cubes = std::isdigit(static_cast<unsigned char>(cells[3][0])) ? std::atol(cells[3].c_str()) : -1;
    r.seconds = parse_time(cells[5]);
    refs[cells[0]] = r;
  }
  std::fclose(f);
  return refs;
}

bool read_function(const std::string& path, Function* out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char line[256];
  int64_t row = 0;
  while (gzgets(f, line, sizeof line)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    if (line[0] == '.') {
      if (std::strncmp(line, ".i ", 3) == 0) {
        out->inputs = std::atoi(line + 3);
        // Rounds up to whole words: 3 inputs have 8 rows and need one word, 7 inputs have 128 rows
        // and need two.
        out->outputs.assign(((1LL << out->inputs) + 63) / 64, 0);
      }
      if (std::strncmp(line, ".e", 2) == 0) break;
      continue;
    }
    // The input pattern is skipped, not read. The position of a line gives its row number, so the
    // file must list the rows in counting order.
    const char* p = line + out->inputs;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '1') out->outputs[row / 64] |= 1ULL << (row % 64);
    ++row;
  }
  gzclose(f);
  // A table with fewer rows than its input count calls for is rejected.
  return out->inputs > 0 && row == (1LL << out->inputs);
}

// True when the cover's minterms are exactly the rows whose output is `value`.
bool cover_matches(const CubeTable* cover, int64_t last, const Function& fn, int value) {
  int u = fn.inputs;
  std::vector<uint64_t> seen(fn.outputs.size(), 0);
  if (cover->constant == kConstantTrue) {
    for (auto& w : seen) w = ~0ULL;
  } else if (cover->constant != kConstantFalse) {
    for (int64_t r = 0; r <= last; ++r) {
      if (!cover->present[r]) continue;
      const Cube& c = cover->rows[r];
      uint64_t fixed = 0;
      uint64_t free_bits = 0;
      for (int j = 0; j < u; ++j) {
        // Column 0 is the highest bit of the row number: with u = 3, column 0 stands for bit value
        // 4 and column 2 for 1.
        uint64_t bit = 1ULL << (u - 1 - j);
        if (c.plain >> j & 1) fixed |= bit;
        // A column with neither literal does not matter to the cube, so both of its values are
        // covered.
        if (!((c.plain | c.negated) >> j & 1)) free_bits |= bit;
      }
      uint64_t sub = 0;
      do {
        uint64_t m = fixed | sub;
        seen[m / 64] |= 1ULL << (m % 64);
        // Steps to the next subset of free_bits: the subtraction carries across the fixed
        // positions and the mask removes them again. For free_bits 101 the values are 000, 001,
        // 100, 101 and then 000, which ends the loop. As the test comes last, a cube without free
        // bits still marks its one row.
        sub = (sub - free_bits) & free_bits;
      } while (sub != 0);
    }
  }
  int64_t rows = 1LL << u;
  for (int64_t w = 0; w < static_cast<int64_t>(seen.size()); ++w) {
    uint64_t want = value ? fn.outputs[w] : ~fn.outputs[w];
    // Below 6 inputs the last word is partly unused: 3 inputs fill 8 bits, so the mask is 0xFF.
    // Without it the complement taken for the OFF-set, or a constant-true cover, would differ in
    // bits that stand for no row.
    uint64_t mask = (w == static_cast<int64_t>(seen.size()) - 1 && rows % 64) ? (1ULL << (rows % 64)) - 1 : ~0ULL;
    if (((want ^ seen[w]) & mask) != 0) return false;
  }
  return true;
}

struct Outcome {
  bool ok = false;
  bool failed = false;  // E802
  int64_t on_terms = 0;
  int64_t off_terms = 0;
  double seconds = 0;
  long long peak_bytes = 0;
};

Outcome run_level(const Function& fn, int level) {
  Outcome o;
  TruthTable tt;
  // Returns with both ok and failed false, which main() counts as an error and not as an exceeded
  // limit.
  if (truth_table_from_outputs(fn.outputs.data(), fn.inputs, &tt) != 1) return o;
  synth_reset_peak();
  // Memory already in use at this point is subtracted later, so the reported peak is the growth
  // during minimising.
  long long base = g_synth.bytes_in_use;
  auto t0 = std::chrono::steady_clock::now();
  // Timed: both polarities; the enumeration check inside is subtracted below.
  double check_seconds = 0;
  bool ok = true;
  for (int value : {1, 0}) {
    int64_t terms = 0;
    auto s0 = std::chrono::steady_clock::now();
    int64_t last = -1;
    CubeTable* set = minimise_one_set(&tt, value, level, &terms, &last);
    auto s1 = std::chrono::steady_clock::now();
    (void)s0;
    // No cover means the minimiser gave up. The other polarity is not tried, but the code below
    // still releases the truth table.
    if (set == nullptr) {
      o.failed = true;
      ok = false;
      break;
    }
    bool matches = cover_matches(set, last, fn, value);
    cube_table_free(set);
    auto s2 = std::chrono::steady_clock::now();
    // Covers both the check and the freeing of the cover, so the reported time is that of the
    // minimiser calls.
    check_seconds += std::chrono::duration<double>(s2 - s1).count();
    if (!matches) {
      std::printf("  !! %s cover of %s is wrong\n", value ? "ON" : "OFF", fn.name.c_str());
      // The loop goes on after a wrong cover, so the other polarity is still checked and reported.
      ok = false;
    }
    (value ? o.on_terms : o.off_terms) = terms;
  }
  auto t1 = std::chrono::steady_clock::now();
  o.seconds = std::chrono::duration<double>(t1 - t0).count() - check_seconds;
  o.peak_bytes = g_synth.bytes_peak - base;
  o.ok = ok;
  truth_table_release(&tt);
  return o;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two, so 1, 2, 4, 10
// gives 3; an empty list gives -1.
double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the expressions section ----------------------------------------------------------------------

// A fresh symbol table holding the variables a0 .. a(u-1) in this order (columns 0 .. u-1).
bool declare_inputs(int u) {
  symbols_reset();
  enter_keywords();
  for (int i = 0; i < u; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "a%d", i);
    AddSymbolArgs a{};
    a.name = name;
    a.cls = kClsIntern;
    a.type_word = kTypeBit;
    a.width = 1;
    if (add_symbol(a) != 1) return false;
  }
  return true;
}

// Opens the expression file and reads its right side (after ":="). Null on failure.
ExprNode* read_expression(const std::string& path) {
  reader_reset();
  if (source_open(path.c_str()) != 1) return nullptr;
  int previous = 0;
  for (int c = read_char(); c != kEof; c = read_char()) {
    // Parsing starts with the character right after the assignment sign, so the target name on the
    // left never reaches the parser.
    if (previous == ':' && c == '=') return parse_expression();
    previous = c;
  }
  return nullptr;
}

// True when the cover, in its polarity, gives the function's output on every row. Column j of
// the cover is variable a<j>, which receives bit (u - 1 - j) of the row number.
bool result_matches(const MinimiseResult& r, const Function& fn) {
  const CubeTable* t = r.table;
  int u = fn.inputs;
  std::vector<uint64_t> on(fn.outputs.size(), 0);
  if (t->constant == kConstantTrue) {
    for (auto& w : on) w = ~0ULL;
  } else if (t->constant != kConstantFalse) {
    for (int64_t row = 0; row <= r.last; ++row) {
      if (!t->present[row] || cube_literal_count(t->rows[row]) == 0) continue;
      uint64_t fixed = 0;
      // Starts with all inputs free and clears those that have a literal. The table may have fewer
      // columns than the function has inputs, and an input without a column must stay free.
      uint64_t free_bits = (1ULL << u) - 1;
      for (int j = 0; j < t->columns; ++j) {
        int f = cube_get_local(t->rows[row], j);
        if (f == kFieldAbsent) continue;
        // Columns are translated through column_index, since column j of the table need not be
        // variable j.
        uint64_t bit = 1ULL << (u - 1 - t->column_index[j]);
        free_bits &= ~bit;
        if (f == kFieldPlain) fixed |= bit;
      }
      uint64_t sub = 0;
      do {
        uint64_t m = fixed | sub;
        on[m / 64] |= 1ULL << (m % 64);
        sub = (sub - free_bits) & free_bits;
      } while (sub != 0);
    }
  }
  int64_t rows = 1LL << u;
  for (int64_t w = 0; w < static_cast<int64_t>(on.size()); ++w) {
    // A cover of the other polarity describes the rows with output 0, so its complement is
    // compared with the outputs.
    uint64_t got = r.polarity == kPolarityOn ? on[w] : ~on[w];
    uint64_t mask = (w == static_cast<int64_t>(on.size()) - 1 && rows % 64) ? (1ULL << (rows % 64)) - 1 : ~0ULL;
    if (((got ^ fn.outputs[w]) & mask) != 0) return false;
  }
  return true;
}

// Parses and minimises every expression whose function was read; answers false when a cover is
// wrong.
bool run_expressions(const std::string& dir, const std::vector<Function>& functions,
                     bool complete, bool espresso, int espresso_max) {
  std::printf("\nexpressions: parse + minimise() of one equation\n");
  std::printf("%-16s %2s %-8s %-5s %7s %4s %11s %9s\n", "function", "u", "level", "path", "terms",
              "pol", "time", "peak MB");
  bool all_ok = true;
  for (const Function& fn : functions) {
    std::string path = dir + "/" + fn.name + ".expr";
    FILE* probe = std::fopen(path.c_str(), "r");
    // A function without an expression file is passed over and is not an error.
    if (probe == nullptr) continue;
    std::fclose(probe);
    for (int level : {kMinComplete, kMinEspresso}) {
      if ((level == kMinComplete && !complete) || (level == kMinEspresso && !espresso)) continue;
      if (level == kMinEspresso && fn.inputs > espresso_max) continue;
      // Done anew for each level, so that no run meets symbols or nodes left by the one before.
      if (!declare_inputs(fn.inputs) || pool_reserve() != 1) return false;
      // minimise() takes no level argument; the level is handed over through this global and has
      // to be set first.
      g_run.min_level = level;
      ExprNode* tree = read_expression(path);
      if (tree == nullptr) {
        std::printf("%-16s cannot parse %s\n", fn.name.c_str(), path.c_str());
        all_ok = false;
        continue;
      }
      // Affects just the word printed in the path column.
      bool sop = is_sum_of_products(tree) != 0 && level == kMinComplete;
      synth_reset_peak();
      long long base = g_synth.bytes_in_use;
      // The clock starts after parsing, so the time column holds minimise() alone.
      auto t0 = std::chrono::steady_clock::now();
      MinimiseResult r = minimise(tree);
      auto t1 = std::chrono::steady_clock::now();
      // Reported, but all_ok stays as it was: giving up is not a wrong cover.
      if (r.table == nullptr) {
        std::printf("%-16s %2d %-8s   E802\n", fn.name.c_str(), fn.inputs,
                    level == kMinComplete ? "COMPLETE" : "ESPRESSO");
        continue;
      }
      bool ok = result_matches(r, fn);
      all_ok = all_ok && ok;
      std::printf("%-16s %2d %-8s %-5s %7lld %4d %9.3f ms %9.2f%s\n", fn.name.c_str(), fn.inputs,
                  level == kMinComplete ? "COMPLETE" : "ESPRESSO", sop ? "SOP" : "table",
                  static_cast<long long>(cube_term_count(r.table, r.last)), r.polarity,
                  std::chrono::duration<double>(t1 - t0).count() * 1000,
                  (g_synth.bytes_peak - base) / 1048576.0, ok ? "" : "  WRONG");
      std::fflush(stdout);
      cube_table_free(r.table);
    }
  }
  reader_reset();
  pool_release();
  return all_ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string inputs = LUMO_BENCH_INPUTS;
  // A pass of its own for --inputs, so that --dir, --readme and --expressions override the paths
  // derived from it wherever they stand on the command line.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--inputs") inputs = argv[i + 1];
  }
  std::string dir = inputs + "/functions";
  std::string readme = inputs + "/README.md";
  std::string expressions = inputs + "/expressions";
  bool section_functions = true;
  bool section_expressions = true;
  std::string only;
  bool complete = true;
  bool espresso = true;
  int min_inputs = 0;
  int max_inputs = 99;
  int espresso_max = 14;
  // Options are read in pairs; a last option without a value is ignored, and so is an unknown
  // name.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    std::string v = argv[i + 1];
    if (k == "--dir") dir = v;
    if (k == "--readme") readme = v;
    if (k == "--expressions") expressions = v;
    if (k == "--section") {
      // Any other word switches both sections off.
      section_functions = v == "functions" || v == "both";
      section_expressions = v == "expressions" || v == "both";
    }
    if (k == "--only") only = v;
    if (k == "--min-inputs") min_inputs = std::atoi(v.c_str());
    if (k == "--max-inputs") max_inputs = std::atoi(v.c_str());
    if (k == "--espresso-max-inputs") espresso_max = std::atoi(v.c_str());
    if (k == "--level") {
      complete = v == "complete" || v == "both";
      espresso = v == "espresso" || v == "both";
    }
  }
  synthesis_reset();
  g_run.effective_model = kRL1;
  g_run.language = kEnglish;
  g_msg.language = kEnglish;
  std::map<std::string, Reference> refs = read_references(readme);
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      // Matches the ending anywhere in the name, so compressed files such as add.pla.gz are found
      // too; gzopen() reads both kinds.
      if (n.find(".pla") != std::string::npos) files.push_back(n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::vector<Function> functions;
  for (const std::string& f : files) {
    Function fn;
    // Cut at the first .pla, so add.pla.gz becomes add. This name has to agree with the README
    // row, the expression file and --only.
    fn.name = f.substr(0, f.find(".pla"));
    if (!only.empty() && fn.name != only) continue;
    if (!read_function(dir + "/" + f, &fn)) {
      std::printf("cannot read %s\n", f.c_str());
      continue;
    }
    // The limits are applied after reading, because the number of inputs is known from the file's
    // content.
    if (fn.inputs < min_inputs || fn.inputs > max_inputs) continue;
    functions.push_back(std::move(fn));
  }
  // A stable sort keeps the order by name among functions with the same number of inputs.
  std::stable_sort(functions.begin(), functions.end(),
                   [](const Function& a, const Function& b) { return a.inputs < b.inputs; });
  // Index 0 is COMPLETE and 1 is ESPRESSO; the key is the number of inputs.
  std::map<int, std::vector<double>> term_ratio[2];
  std::map<int, std::vector<double>> time_ratio[2];
  bool all_ok = true;
  std::printf("%-16s %2s %-8s %7s %7s %7s %11s %9s %8s %8s\n", "function", "u", "level", "ON",
              "OFF", "chosen", "time", "peak MB", "terms/e", "time/e");
  for (const Function& fn : functions) {
    if (!section_functions) break;
    // count() comes first because refs[] would insert an empty entry for an unknown name.
    const Reference* ref = refs.count(fn.name) ? &refs[fn.name] : nullptr;
    for (int li = 0; li < 2; ++li) {
      int level = li == 0 ? kMinComplete : kMinEspresso;
      if ((level == kMinComplete && !complete) || (level == kMinEspresso && !espresso)) continue;
      if (level == kMinEspresso && fn.inputs > espresso_max) continue;
      Outcome o = run_level(fn, level);
      all_ok = all_ok && (o.ok || o.failed);
      const char* lname = level == kMinComplete ? "COMPLETE" : "ESPRESSO";
      if (o.failed) {
        std::printf("%-16s %2d %-8s   E802 (working tables beyond the limit)\n", fn.name.c_str(),
                    fn.inputs, lname);
        std::fflush(stdout);
        continue;
      }
      int64_t chosen = o.on_terms <= o.off_terms ? o.on_terms : o.off_terms;
      char tr[16] = "-";
      char tm[16] = "-";
      // Leaves out unknown figures, stored as -1, and a division by 0. 12 terms against a
      // reference of 10 give 1.200; a value below 1 means fewer terms than the reference.
      if (ref && ref->cubes > 0) {
        double r = static_cast<double>(chosen) / ref->cubes;
        std::snprintf(tr, sizeof tr, "%.3f", r);
        term_ratio[li][fn.inputs].push_back(r);
      }
      if (ref && ref->seconds > 0) {
        double r = o.seconds / ref->seconds;
        std::snprintf(tm, sizeof tm, "%.4f", r);
        time_ratio[li][fn.inputs].push_back(r);
      }
      std::printf("%-16s %2d %-8s %7lld %7lld %7lld %9.3f ms %9.2f %8s %8s%s\n", fn.name.c_str(),
                  fn.inputs, lname, static_cast<long long>(o.on_terms),
                  static_cast<long long>(o.off_terms), static_cast<long long>(chosen),
                  o.seconds * 1000, o.peak_bytes / 1048576.0, tr, tm, o.ok ? "" : "  WRONG");
      std::fflush(stdout);
    }
  }
  for (int li = 0; li < 2; ++li) {
    if (term_ratio[li].empty() && time_ratio[li].empty()) continue;
    std::printf("\nmedian ratios to espresso, %s:\n%3s %10s %10s\n", li == 0 ? "COMPLETE" : "ESPRESSO",
                "u", "terms", "time");
    // Used as a set of the sizes found in either map. A size with ratios of one kind still gets
    // its line, and median() gives -1 for the other.
    std::map<int, bool> keys;
    for (auto& kv : term_ratio[li]) keys[kv.first] = true;
    for (auto& kv : time_ratio[li]) keys[kv.first] = true;
    for (auto& kv : keys) {
      std::printf("%3d %10.3f %10.4f\n", kv.first, median(term_ratio[li][kv.first]),
                  median(time_ratio[li][kv.first]));
    }
  }
  if (section_expressions) {
    // The call stands on the left of && so that the expressions still run when a cover was already
    // wrong.
    all_ok = run_expressions(expressions, functions, complete, espresso, espresso_max) && all_ok;
  }
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024 for MB. It is the peak of the
  // whole process, not of one function.
  std::printf("\nmax resident set: %.1f MB; all covers %s\n", ru.ru_maxrss / 1024.0,
              all_ok ? "correct" : "NOT correct");
  return all_ok ? 0 : 1;
}
