// One statement: the label check, the first word to its handler, the statement text reader, and
// the module's run state, hooks and word helpers.
#include <cstring>

#include "core/chars.h"
#include "core/codes.h"
#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "statements/calls.h"
#include "statements/calls_internal.h"
#include "statements/config.h"
#include "statements/postcheck.h"
#include "statements/statements_internal.h"
#include "synthesis/registers.h"
#include "units/unit_hooks.h"
#include "units/units.h"

namespace lumo {

StatementState g_stmt;

void statements_free_area();

namespace {

// ---- hooks ----------------------------------------------------------------------------------

StatementHooks g_hooks = {compile_block_call, run_post_check, compile_configuration_statement};

const char* const kBooleanWords[] = {"TRUE", "FALSE", "HIGH", "LOW"};

const char* const kStructureWords[] = {"IF",   "ELSIF",    "ELSE",       "END_IF",
                                       "CASE", "END_CASE", "END_PROGRAM"};

// ---- the configuration setting --------------------------------------------------------------

bool may_start_label(int c);

bool is_word_char(int c) {
  return is_alnum(c) || c == '_' || c == '#';
}

// Steps over the words of a condition or selector up to and including `keyword`, without a
// message. A ';' or the end of the file before it ends the step there (the ';' unread): the
// statement pass reports what is missing. True when the keyword was found.
bool step_over_header(const char* keyword) {
  const size_t wanted = std::strlen(keyword);
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) return false;
    if (c == ';') {
      unread_char();
      return false;
    }
    if (!is_word_char(c)) continue;
    size_t length = 0;
    bool equal = true;
    while (is_word_char(c)) {
      if (length >= wanted || keyword[length] != static_cast<char>(c)) equal = false;
      length++;
      c = read_char();
    }
    unread_char();
    if (equal && length == wanted) return true;
  }
}

// In the configuration pass only configuration statements are compiled (through the hook); the
// structure words with their conditions, the labels and every other statement are stepped over.
// The depth of the open structures tells the hook whether a statement stands inside one.
int configuration_step() {
  char word[kWordLimitMember + kWordLimitStatement + 2];
  char list[kLabelListMax];
  const int c = skip_white_space();
  if (c == kEof) return 1;
  unread_char();
  if (may_start_label(c)) {
    const int labels = read_case_label_list(list, sizeof list);
    if (labels != 0) return labels == 1 ? 1 : 0;
  }
  const SourcePos start = source_tell();
  if (peek_word(word, sizeof word, static_cast<int>(sizeof word) - 1) != kWordRead) {
    skip_statement_end();
    return 1;
  }
  // An IF or CASE whose THEN or OF is missing opens nothing here; the statement pass refuses it.
  if (std::strcmp(word, "IF") == 0 || std::strcmp(word, "CASE") == 0) {
    if (step_over_header(word[0] == 'I' ? "THEN" : "OF")) g_stmt.config_depth++;
    return 1;
  }
  if (std::strcmp(word, "ELSIF") == 0) {
    step_over_header("THEN");
    return 1;
  }
  // #NOMIN stands before a statement and #ENDNOMIN after one, neither ended by ';'.
  if (std::strcmp(word, "#NOMIN") == 0 || std::strcmp(word, "#ENDNOMIN") == 0) {
    next_word(word, sizeof word, kWordLimitStatement);
    if (word[1] == 'E' && skip_white_space() != ';') unread_char();
    return 1;
  }
  if (std::strcmp(word, "END_IF") == 0 || std::strcmp(word, "END_CASE") == 0) {
    if (g_stmt.config_depth > 0) g_stmt.config_depth--;
  }
  if (std::strcmp(word, "ELSE") == 0 || std::strcmp(word, "END_IF") == 0 ||
      std::strcmp(word, "END_CASE") == 0) {
    next_word(word, sizeof word, kWordLimitStatement);
    return 1;
  }
  // name '.' member ':=' ... and a timer or counter given a value are configuration statements.
  char* dot = std::strchr(word, '.');
  if (dot != nullptr) *dot = '\0';
  const int variable = find_variable(word);
  if (variable >= 0) {
    const int cls = sym(variable).cls;
    if (dot != nullptr || cls == kClsTimer || cls == kClsCounter) {
      return g_hooks.configuration_statement(variable, g_stmt.config_depth > 0, start);
    }
  }
  skip_statement_end();
  return 1;
}

// ---- the statement text ---------------------------------------------------------------------

bool append_text(char* text, int size, int* length, const char* token) {
  const int n = static_cast<int>(std::strlen(token));
  if (*length + n + 1 >= size) return false;
  std::memcpy(text + *length, token, static_cast<size_t>(n));
  text[*length + n] = ' ';
  *length += n + 1;
  text[*length] = '\0';
  return true;
}

// After a word followed by '.': the member joins it ("name.member"), replaced by its alias when
// the qualified name has one. False after a reported error.
bool join_member(char* word, int size) {
  read_char();  // '.'
  char member[kWordLimitMember + 2];
  if (read_word(member, sizeof member, kWordLimitMember, kWordNames) != kWordRead) return false;
  if (peek_char() == '.') {
    // A second member: reported once, the rest of the name passed over.
    report_code(kE000, current_line());
    for (int c = peek_char(); c == '.' || c == '_' || is_alnum(c); c = peek_char()) read_char();
    return false;
  }
  const size_t used = std::strlen(word);
  std::snprintf(word + used, static_cast<size_t>(size) - used, ".%s", member);
  replace_qualified_name(word, size);
  return true;
}

// A label list begins with a constant: a digit, a sign, or one of the Boolean words. Other
// statements are not read twice.
bool may_start_label(int c) {
  if (is_digit(c) || c == '+' || c == '-') return true;
  if (c != 'T' && c != 'F' && c != 'H' && c != 'L') return false;
  char word[kWordLimitStatement + 2];
  if (peek_word(word, sizeof word, kWordLimitStatement) != kWordRead) return false;
  for (const char* b : kBooleanWords) {
    if (std::strncmp(word, b, std::strlen(b)) == 0 &&
        (word[std::strlen(b)] == '\0' || word[std::strlen(b)] == ',')) {
      return true;
    }
  }
  return false;
}

bool continues_structure(const char* word) {
  return word[0] == 'E' && (std::strcmp(word, "ELSIF") == 0 || std::strcmp(word, "ELSE") == 0 ||
                            std::strcmp(word, "END_IF") == 0 || std::strcmp(word, "END_CASE") == 0);
}

int form_end_missing(int form) {
  return form == kFormCondition ? kE031 : kE033;
}

}  // namespace

void set_statement_hooks(const StatementHooks& h) {
  if (h.block_call) g_hooks.block_call = h.block_call;
  if (h.post_check) g_hooks.post_check = h.post_check;
  if (h.configuration_statement) g_hooks.configuration_statement = h.configuration_statement;
}

const StatementHooks& statement_hooks() {
  return g_hooks;
}

int report_name_at(int code, const char* name, int line) {
  msg_arg(name);
  return report_code(code, line);
}

int find_variable(const char* name, int* function) {
  if (function != nullptr) *function = 0;
  SymbolTable* t = symtab_current();
  // Record 0 of a unit's table (a FUNCTION's result) is found by name here, as find_symbol
  // never answers it.
  const int index = find_symbol(name);  // 0 when none
  if (index == 0) {
    const bool first_record =
        t->first_user == 0 && t->count > 0 && names_equal(t->records[0].name, name) == 0;
    if (!first_record) {
      // A unit body calls the FUNCTIONs of the program's table.
      if (function != nullptr) *function = program_function_index(name);
      return -1;
    }
  }
  if (index < t->first_user) return -1;
  const int cls = t->records[index].cls;
  if (cls == kClsFunction || cls == kClsLibFunction) {
    if (function != nullptr) *function = index;
    return -1;
  }
  if (cls >= kKeywordClassBase || cls == kClsFunctionBlock || cls == kClsLibFunctionBlock ||
      cls == kClsType) {
    return -1;
  }
  return index;
}

bool is_keyword_word(const char* word) {
  for (const char* k : kKeywordNames) {
    if (std::strcmp(k, word) == 0) return true;
  }
  return std::strcmp(word, "ENDPROGRAM") == 0;
}

bool is_structure_word(const char* word) {
  for (const char* k : kStructureWords) {
    if (std::strcmp(k, word) == 0) return true;
  }
  return false;
}

void skip_statement_end() {
  if (skip_to_statement_end() == ';') read_char();
}

int read_statement_text(int form, char* text, int size) {
  int length = 0;
  bool failed = false;
  bool overflow = false;
  text[0] = '\0';
  char word[kStatementTokenMax + kWordLimitMember + 4];
  for (;;) {
    const int c = skip_white_space();
    if (c == kEof) return report_code(kE911, current_line()), 0;
    if (c == ';') {
      if (form == kFormAssignment) break;
      return report_code(form_end_missing(form), current_line()), 0;
    }
    unread_char();
    const int r = read_word(word, sizeof word, kStatementTokenMax, kWordOperators);
    if (r == kWordEof) return report_code(kE911, current_line()), 0;
    if (r != kWordRead) {
      failed = true;  // reported by the word reader
      continue;
    }
    if (form == kFormCondition && std::strcmp(word, "THEN") == 0) break;
    if (form == kFormSelector && std::strcmp(word, "OF") == 0) break;
    if (peek_char() == '.' && !join_member(word, sizeof word)) failed = true;
    if (!overflow && !append_text(text, size, &length, word)) overflow = true;
  }
  if (overflow) return report_code(kE003, current_line()), 0;
  return failed ? 0 : 1;
}

int peek_word(char* buf, int size, int limit, int* line) {
  const SourcePos pos = source_tell();
  const int c = skip_white_space();
  if (c == kEof) {
    source_seek(pos);
    buf[0] = '\0';
    return kWordEof;
  }
  unread_char();
  if (line != nullptr) *line = current_line();
  const int n = read_plain_word(buf, limit < size - 1 ? limit : size - 1);
  source_seek(pos);
  return n > 0 ? kWordRead : kWordError;
}

int next_word(char* buf, int size, int limit, int* line) {
  const int c = skip_white_space();
  if (c == kEof) {
    buf[0] = '\0';
    return kWordEof;
  }
  unread_char();
  if (line != nullptr) *line = current_line();
  return read_word(buf, size, limit, kWordNames);
}

// Clears the run state. The expression scratch, the statement text and the branch lists are
// work areas written before they are read, so they are left as they are (clearing them would
// touch every page of them in every run).
void statements_reset() {
  statements_free_area();
  g_stmt.level = 0;
  g_stmt.root = nullptr;
  g_stmt.sequence_counter = 0;
  g_stmt.branch_counter = 0;
  g_stmt.structure_serials = 0;
  g_stmt.minimise_off = false;
  g_stmt.config_depth = 0;
  g_stmt.branch_top = 0;
  g_stmt.candidate_top = 0;
  std::memset(g_stmt.chain_of, 0, sizeof g_stmt.chain_of);
  std::memset(g_stmt.run_assignments, 0, sizeof g_stmt.run_assignments);
  g_stmt.gathered_count = 0;
  g_stmt.gather_serial++;
  begin_body();
}

void begin_body() {
  g_stmt.level = 0;
  g_stmt.levels[0].kind = kLevelBody;
  g_stmt.levels[0].selector_class = kSelectorNone;
  g_stmt.levels[0].tail = nullptr;
  g_stmt.levels[0].branch = 0;
  g_stmt.structure_number = 1;
  g_stmt.root = nullptr;
  g_stmt.branch_top = 0;
  g_stmt.candidate_top = 0;
  std::memset(g_stmt.branch_of, 0, sizeof g_stmt.branch_of);
  std::memset(g_stmt.candidate_slot, 0xff, sizeof g_stmt.candidate_slot);
}

int compile_statement(int flags) {
  if (flags & kStatementConfiguration) return configuration_step();
  const int c = skip_white_space();
  if (c == kEof) return 1;
  unread_char();
  SourcePos start = source_tell();
  int line = current_line();
  if (may_start_label(c)) {
    char list[kLabelListMax];
    const int labels = read_case_label_list(list, sizeof list);
    if (labels == 1) return compile_label(list, line);
    if (labels < 0) {
      skip_statement_end();
      return 0;
    }
  }
  char first[kWordLimitStatement + 2];
  int r = next_word(first, sizeof first, kWordLimitStatement, &line);
  if (r == kWordRead && std::strcmp(first, "#NOMIN") == 0) {
    g_stmt.minimise_off = true;
    skip_white_space();
    unread_char();
    start = source_tell();
    r = next_word(first, sizeof first, kWordLimitStatement, &line);
  }
  if (r == kWordEof) return 1;
  if (r != kWordRead) {
    skip_statement_from(start);
    return 0;
  }
  // Inside a structure an IF, a CASE and every other statement get their node in the current
  // sequence; the words that continue or end a structure need none.
  if (g_stmt.level > 0 && !continues_structure(first)) {
    StmtNode* node = new_node(kNodePlain, line);
    if (node == nullptr) return kFatal;
    append_node(&g_stmt.levels[g_stmt.level], node);
  }
  if (std::strcmp(first, "#ENDNOMIN") == 0) {
    g_stmt.minimise_off = false;
    if (skip_white_space() != ';') unread_char();
    return 1;
  }
  // The structure words are written in capitals; other words are assignments.
  if (first[0] == 'I' && std::strcmp(first, "IF") == 0) return compile_if(line);
  if (first[0] == 'E') {
    if (std::strcmp(first, "ELSIF") == 0) return compile_elsif(line);
    if (std::strcmp(first, "ELSE") == 0) return compile_else(line);
    if (std::strcmp(first, "END_IF") == 0) return compile_end_if(line);
    if (std::strcmp(first, "END_CASE") == 0) return compile_end_case(line);
  }
  if (first[0] == 'C' && std::strcmp(first, "CASE") == 0) return compile_case(line);
  return compile_assignment(first, start, line);
}

void finalise_variables() {
  SymbolTable* t = symtab_current();
  for (int i = t->first_user; i < t->count; ++i) {
    Symbol& s = t->records[i];
    if ((s.state & kStateBits) == kStatePending) s.state = (s.state & ~kStateBits) | kStateComplete;
    if (s.cls == kClsInOut && (s.state & kStateBits) == kStateComplete) {
      check_assignment(s.name, kAssignNone, kCheckOutputEnable);
    }
  }
}

namespace {

int unit_statement() {
  return compile_statement(0);
}
int unit_chain(int skip_class) {
  return build_variable_chain(skip_class);
}

}  // namespace

void install_statement_hooks() {
  UnitHooks h{};
  h.begin_body = begin_body;
  h.compile_statement = unit_statement;
  h.open_structure = open_structure;
  h.chain_local_records = unit_chain;
  set_unit_hooks(h);
}

}  // namespace lumo
