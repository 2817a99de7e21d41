// The configuration pass: every configuration statement of the program body, before the
// statement pass. It follows the IF and CASE structures (for E138) and hands configuration
// statements to compile_configuration / compile_value_definition; every other statement is
// stepped over quietly, for the statement pass to judge.
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "declarations/timers.h"
#include "reader/reader.h"
#include "statements/config.h"

namespace lumo {

namespace {

constexpr int kStepEof = -1;

// A statement-level word, read quietly: letters, digits, '_' and '#'. Its length (0 when the
// next character starts no word, nothing consumed then).
int read_quiet_name(char* buf, int size) {
  int n = 0;
  for (;;) {
    const int c = read_char();
    if (c == kEof) break;
    if (!is_alnum(c) && c != '_' && c != '#') {
      unread_char();
      break;
    }
    if (n < size - 1) buf[n++] = static_cast<char>(c);
  }
  buf[n] = '\0';
  return n;
}

// Skips the rest of a statement that the pass does not compile, its ';' included.
int step_over_statement() {
  if (skip_to_statement_end() == kEof) return kStepEof;
  read_char();
  return 1;
}

// After a name or member: ":=" follows (consumed)? Otherwise nothing is consumed past blanks.
bool assignment_follows() {
  if (skip_blanks() != ':') return false;
  const SourcePos at = source_tell();
  read_char();
  if (read_char() == '=') return true;
  source_seek(at);
  return false;
}

int place_now() { return g_config.depth > 0 ? kPlaceStructure : kPlaceBody; }

// name [ '.' member ] ":=" value ";"
int step_assignment(const char* name, int line) {
  const int variable = find_symbol(name);
  const bool user = variable >= symtab_current()->first_user;
  char member[kWordLimitMember + 1] = {};
  if (skip_blanks() == '.') {
    read_char();
    skip_blanks();
    read_quiet_name(member, sizeof member);
  }
  if (!user || !assignment_follows()) return step_over_statement();
  if (member[0] != '\0') {
    const int r = compile_configuration(variable, member, line, place_now());
    return r == kFatal ? kFatal : (r == kConfigFailed ? 0 : 1);
  }
  const int cls = sym(variable).cls;
  if (cls != kClsTimer && cls != kClsCounter) return step_over_statement();
  const int r = compile_value_definition(variable, line, place_now());
  return r == kFatal ? kFatal : (r == kConfigFailed ? 0 : 1);
}

// Structure words: the nesting is followed, conditions and selectors are stepped over.
bool step_structure_word(const char* word, int* result) {
  *result = 1;
  if (std::strcmp(word, "IF") == 0 || std::strcmp(word, "CASE") == 0) {
    ++g_config.depth;
    if (skip_to_keyword(word[0] == 'I' ? "THEN" : "OF") == kEof) *result = kStepEof;
    return true;
  }
  if (std::strcmp(word, "ELSIF") == 0) {
    if (skip_to_keyword("THEN") == kEof) *result = kStepEof;
    return true;
  }
  if (std::strcmp(word, "END_IF") == 0 || std::strcmp(word, "END_CASE") == 0) {
    if (g_config.depth > 0) --g_config.depth;
    return true;
  }
  return std::strcmp(word, "ELSE") == 0 || std::strcmp(word, "#NOMIN") == 0 ||
         std::strcmp(word, "#ENDNOMIN") == 0;
}

// One statement in the configuration setting.
int step_statement() {
  if (skip_white_space_and_separators() == kEof) return kStepEof;
  char labels[kConfigLabelListMax + 1];
  const int label = read_case_label_list(labels, sizeof labels);
  if (label == 1) return 1;
  if (label == kEof) return kStepEof;
  if (label != 0) return 0;
  const int line = current_line();
  char word[kWordLimitStatement + 1];
  if (read_quiet_name(word, sizeof word) == 0) return step_over_statement();
  int result = 1;
  if (step_structure_word(word, &result)) return result;
  return step_assignment(word, line);
}

// True when the next word ends the program (END_PROGRAM, ENDPROGRAM) or the file ends; the
// read position is left before it.
bool at_program_end(bool* eof) {
  const SourcePos at = source_tell();
  *eof = skip_white_space_and_separators() == kEof;
  char word[kWordLimitStatement + 1];
  read_quiet_name(word, sizeof word);
  source_seek(at);
  return *eof || std::strcmp(word, "END_PROGRAM") == 0 || std::strcmp(word, "ENDPROGRAM") == 0;
}

}  // namespace

int configuration_pass() {
  const SourcePos start = source_tell();
  g_config.depth = 0;
  for (;;) {
    bool eof = false;
    if (at_program_end(&eof)) {
      if (eof) report_code(kE004, -1);
      break;
    }
    const SourcePos before = source_tell();
    const int r = step_statement();
    if (r == kFatal) return kFatal;
    if (r == kStepEof) {
      report_code(kE004, -1);
      break;
    }
    // A statement that consumed nothing would be read again for ever.
    if (source_tell().offset == before.offset && read_char() == kEof) break;
  }
  const int created = create_runtime_value_variables();
  source_seek(start);
  if (created == kFatal) return kFatal;
  return append_missing_chain_nodes();
}

}  // namespace lumo
