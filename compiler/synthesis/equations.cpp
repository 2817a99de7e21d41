// The equation writer: "LUMOC: Generating <name>" on standard output, minimisation, and the
// sum of products appended to the device report.

#include "synthesis/equations.h"

#include <cstring>

#include "core/codes.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "synthesis/expr.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

// Announces one equation, has its tree minimised and turns the resulting cover into report text.
// Each present row becomes one AND term, and its columns get their names back through the current
// symbol table, offset by the first program variable. The polarity mark goes into that same table
// and is set before any text is written, so it is recorded even when there is no report file.
constexpr int kInverted = 3;  // polarity field of a variable written as "NOT name = "

// Marks the program variable named exactly `name` (case counts) as written inverted.
void mark_inverted(const char* name) {
  SymbolTable* table = symtab_current();
  if (table == nullptr) return;
  for (int i = first_variable_index(); i < table->count; ++i) {
    if (std::strcmp(table->records[i].name, name) == 0) {
      table->records[i].polarity = kInverted;
      return;
    }
  }
}

// Reverses the numbering of leaf_column: with the first program variable at record 40, column 3 is
// record 43. An index outside the table gives "?", so the caller can print the result unchecked.
const char* column_name(int global_column) {
  SymbolTable* table = symtab_current();
  int index = first_variable_index() + global_column;
  if (table == nullptr || index < 0 || index >= table->count) return "?";
  return table->records[index].name;
}

void write_terms(FILE* out, const CubeTable* table, int64_t last) {
  // This count decides where " OR" goes, so it must cover the same rows the loop prints: with 3
  // terms, the first two end in " OR" and the third does not.
  int64_t terms = cube_term_count(table, last);
  int64_t written = 0;
  for (int64_t r = 0; r <= last && r < table->count; ++r) {
    if (!table->present[r] || cube_literal_count(table->rows[r]) == 0) continue;
    bool first = true;
    for (int j = 0; j < table->columns; ++j) {
      int field = cube_get_local(table->rows[r], j);
      if (field == kFieldAbsent) continue;
      if (!first) std::fputs(" & ", out);
      first = false;
      const char* name = column_name(table->column_index[j]);
      if (field == kFieldNegated) {
        std::fprintf(out, " NOT %s", name);
      } else {
        std::fputs(name, out);
      }
    }
    ++written;
    std::fputs(written < terms ? " OR\n\t\t" : "\n\t\t", out);
  }
  std::fprintf(out, "\t\t; %lld \n", static_cast<long long>(terms));
}

}  // namespace

void write_cover(FILE* out, const MinimiseResult& result, const char* name) {
  const CubeTable* table = result.table;
  bool is_false = table != nullptr && table->constant == kConstantFalse;
  // A constant-false cover also gets the polarity mark, yet its left side is written without NOT,
  // giving "name = __GND".
  bool inverted = result.polarity != kPolarityOn || is_false;
  if (inverted) mark_inverted(name);
  if (out == nullptr || table == nullptr) return;
  if (inverted && !is_false) {
    std::fprintf(out, "NOT %s = ", name);
  } else {
    std::fprintf(out, "%s = ", name);
  }
  if (table->constant == kConstantFalse) {
    std::fputs("__GND\t\t; 1\n", out);
  } else if (table->constant == kConstantTrue) {
    std::fputs("__VCC\t\t; 1\n", out);
  } else {
    write_terms(out, table, result.last);
  }
}

int write_equation(ExprNode* tree, const char* name) {
  if (g_run.language == kEnglish) {
    std::fprintf(stdout, "LUMOC: Generating %s\n", name);
  } else {
    std::fprintf(stdout, "LUMOC: Generierung von %s\n", name);
  }
  MinimiseResult result = minimise(tree);
  if (result.table == nullptr) return kFatal;
  write_cover(g_synth.equation_file, result, name);
  // write_cover leaves the table allocated, so it is released here, after its last use.
  cube_table_free(result.table);
  return 1;
}

}  // namespace lumo
