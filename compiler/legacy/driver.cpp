// The legacy driver: node pool, error listing and source, the system declarations, the compile
// of declarations and statements, the equation list, the end mark and the device summary.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "legacy/legacy.h"
#include "reader/reader.h"
#include "synthesis/equations.h"
#include "synthesis/expr.h"
#include "synthesis/registers.h"
#include "synthesis/synthesis.h"

namespace lumo {

LegacyState g_legacy;
int32_t g_legacy_pool_slots = 0;

namespace {

constexpr int kReportNotOpened = -7;  // the device report could not be created
constexpr uint32_t kStateMask = 0xf;
constexpr uint32_t kStateAssigned = 1;

int report_here(int code) { return report_code(code, current_line()); }

bool is_end_program(const char* word) {
  return std::strcmp(word, "END_PROGRAM") == 0 || std::strcmp(word, "ENDPROGRAM") == 0;
}

// Reads the statements up to END_PROGRAM or the end of the file. 1 or kFatal.
int compile_statements() {
  char word[kLegacyStatementWordMax + 2];
  for (;;) {
    const int c = skip_white_space();
    if (c == kEof) return 1;
    unread_char();
    const SourcePos start = source_tell();
    if (read_keyword_quietly(word, sizeof word) && is_end_program(word)) {
      g_legacy.end_found = true;
      // A ';' after END_PROGRAM is allowed; whatever follows the program is not read, so that
      // the final checks report at the line of END_PROGRAM.
      const SourcePos after = source_tell();
      if (skip_white_space() != ';') source_seek(after);
      return 1;
    }
    source_seek(start);
    const int result = compile_legacy_statement();
    if (result == kFatal) return kFatal;
  }
}

// The device report: created for writing; E805 when it cannot be.
bool open_report() {
  g_legacy.report = std::fopen(g_run.files.zw, "w+");
  if (g_legacy.report == nullptr) {
    report_code_no_line(kE805);
    return false;
  }
  set_equation_file(g_legacy.report);
  return true;
}

void close_report() {
  set_equation_file(nullptr);
  if (g_legacy.report != nullptr) std::fclose(g_legacy.report);
  g_legacy.report = nullptr;
}

// A report cut short by a lack of memory must not be taken for a result by the fitter.
void discard_report() {
  if (g_legacy.report == nullptr) return;
  close_report();
  remove_file(g_run.files.zw);
}

// Equations, end mark, summary and the output-enable check. 1 or kFatal.
int compile_body() {
  create_assignment_state(symtab_current()->first_user);
  if (compile_statements() == kFatal) return kFatal;
  if (write_equation_list() == kFatal) return kFatal;
  write_end_mark(g_legacy.report);
  write_device_summary(g_legacy.report);
  check_output_enables();
  close_report();
  if (!g_legacy.end_found) report_here(kE004);
  return 1;
}

}  // namespace

void legacy_reset() {
  if (pool_slot_count() > 0) {
    for (int i = 0; i < g_legacy.equation_count; ++i) {
      free_tree(g_legacy.equations[i].set_tree);
      free_tree(g_legacy.equations[i].clear_tree);
    }
    for (int i = 0; i < g_legacy.condition_top; ++i) free_tree(g_legacy.conditions[i]);
  }
  if (g_legacy.report != nullptr) {
    if (g_synth.equation_file == g_legacy.report) set_equation_file(nullptr);
    std::fclose(g_legacy.report);
  }
  std::free(g_legacy.work_area);
  std::memset(&g_legacy, 0, sizeof g_legacy);
  g_legacy.family = kFamilyNone;
  registers_reset();
}

int write_equation_list() {
  const bool minimisation = g_synth.minimisation_on;
  for (int i = 0; i < g_legacy.equation_count; ++i) {
    EquationEntry& e = g_legacy.equations[i];
    Symbol& s = sym(e.symbol);
    s.state = (s.state & ~kStateMask) | kStateAssigned;
    ExprNode* tree = e.set_tree;
    if (e.set_tree != nullptr && e.clear_tree != nullptr) {
      tree = make_node(e.set_tree, e.clear_tree, kExprAnd);
      if (tree == nullptr) return kFatal;
    } else if (tree == nullptr) {
      tree = e.clear_tree;
    }
    e.set_tree = nullptr;
    e.clear_tree = nullptr;
    if (tree == nullptr) continue;
    set_minimisation(!e.unminimised);
    const int r = write_equation(tree, s.name);
    set_minimisation(minimisation);
    if (r == kFatal) return kFatal;
  }
  return 1;
}

int check_output_enables() {
  SymbolTable* t = symtab_current();
  int missing = 0;
  for (int i = t->first_user; i < t->count; ++i) {
    const Symbol& s = t->records[i];
    if (s.cls != kClsInOut || is_alias_group(i)) continue;
    const bool assigned = (s.state & kStateMask) != 0 || assignment_state_of(i) != 0;
    if (!assigned) continue;
    missing += check_assignment(s.name, kAssignNone, kCheckOutputEnable);
  }
  return missing;
}

int compile_legacy() {
  const int declarations = read_legacy_declarations();
  if (declarations == kFatal) return kFatal;
  if (declarations == 0) return 1;
  g_legacy.work_area = std::malloc(static_cast<size_t>(kLegacyWorkAreaBytes));
  if (g_legacy.work_area == nullptr) {
    report_code_no_line(kE802);
    return kFatal;
  }
  if (error_count() > 0) return 1;
  if (!open_report()) return kReportNotOpened;
  const int result = compile_body();
  if (result == kFatal) discard_report();
  return result;
}

int run_legacy_path() {
  legacy_reset();
  synthesis_reset();
  g_legacy.family = legacy_family_of(g_run.effective_model);
  current_line() = 1;
  set_minimisation(true);
  const int pool = g_legacy_pool_slots > 0 ? pool_reserve_sized(g_legacy_pool_slots, 0)
                                           : pool_reserve();
  if (pool == kFatal) {
    out_of_memory_line();
    return kFatal;
  }
  if (!listing_open(g_run.files.err) || !source_open(g_run.files.source)) {
    report_code_no_line(kE805);
    source_close();
    listing_close();
    pool_release();
    return 0;
  }
  symbols_reset();
  int result = enter_keywords();
  if (result != kFatal) result = compile_legacy();
  if (result == kFatal) out_of_memory_line();
  legacy_reset();
  symbols_release(symtab_current());
  source_close();
  listing_close();
  pool_release();
  if (result == kFatal) return kFatal;
  return error_count() < 1 ? 1 : 0;
}

}  // namespace lumo
