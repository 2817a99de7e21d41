// The hooks of the unit bodies, and the readers the unit pass uses on its own (a units-only
// run, as its tests make): they know the keywords and step over sections and statements.
#include "units/unit_hooks.h"

#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/reader.h"

namespace lumo {

namespace {

constexpr int kNoKeyword = kKeywordCount;  // 62

// Keywords compared exactly; "VAR" is VAR_INTERN.
int alone_keyword_lookup(const char* word, bool* alternative) {
  *alternative = false;
  if (std::strcmp(word, "VAR") == 0) return kKwVarIntern;
  for (int i = 0; i < kKeywordCount; ++i) {
    if (std::strcmp(word, kKeywordNames[i]) == 0) return i;
  }
  return kNoKeyword;
}

int alone_modifier_word(int) { return 0; }

// Skips the section up to END_VAR (or ENDVAR); the declarations are not entered. A file that
// ends first reports E000.
int alone_list_section(int, int, int) {
  char word[kLibWordSize];
  for (;;) {
    int next = 0;
    int n = read_plain_word_delimited(word, kLibWordSize - 1, &next);
    if (n == 0 && next == kEof) {
      report_code(kE000, current_line());
      return kE000;
    }
    if (n == 0 && next != kEof) {
      if (next == '.' || next == '"') read_char();
      continue;
    }
    if (std::strcmp(word, "END_VAR") == 0 || std::strcmp(word, "ENDVAR") == 0) return 0;
  }
}

void alone_begin_body() {}

// Steps over one statement up to and including its ';'.
int alone_compile_statement() {
  skip_to_statement_end();
  if (peek_char() == ';') read_char();
  return 1;
}

int alone_open_structure() { return 0; }
int alone_chain_local_records(int) { return 1; }

UnitHooks g_hooks = {alone_keyword_lookup, alone_modifier_word, alone_list_section,
                     alone_begin_body,      alone_compile_statement,
                     alone_open_structure,  alone_chain_local_records};

}  // namespace

void set_unit_hooks(const UnitHooks& h) {
  if (h.keyword_lookup) g_hooks.keyword_lookup = h.keyword_lookup;
  if (h.read_modifier_word) g_hooks.read_modifier_word = h.read_modifier_word;
  if (h.read_list_section) g_hooks.read_list_section = h.read_list_section;
  if (h.begin_body) g_hooks.begin_body = h.begin_body;
  if (h.compile_statement) g_hooks.compile_statement = h.compile_statement;
  if (h.open_structure) g_hooks.open_structure = h.open_structure;
  if (h.chain_local_records) g_hooks.chain_local_records = h.chain_local_records;
}

const UnitHooks& unit_hooks() { return g_hooks; }

}  // namespace lumo
