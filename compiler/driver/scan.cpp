// The statement phases of the main-path driver: one statement after the other from the end of
// the declaration part up to END_PROGRAM or the end of the file.
#include "driver/scan.h"

#include <cstring>

#include "core/codes.h"
#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "reader/reader.h"
#include "statements/config.h"
#include "statements/statements.h"

namespace lumo {

namespace {

bool is_program_end(const char* word) {
  return std::strcmp(word, "END_PROGRAM") == 0 || std::strcmp(word, "ENDPROGRAM") == 0;
}

// Blanks, comments and stray ';' between statements.
void skip_between_statements() {
  for (;;) {
    const int c = skip_white_space();
    if (c == ';') continue;
    if (c != kEof) unread_char();
    return;
  }
}

// A structure still open where the program ends: E032 or E034 on the line before.
void report_open_structure(int line) {
  const int open = open_structure();
  if (open == kIfOpen) report_code(kE032, line);
  if (open == kCaseOpen) report_code(kE034, line);
}

// The scan, up to END_PROGRAM or the end of the file. The first failed statement ends it: the
// listing then holds that statement's messages, and nothing after it is compiled. Answers 1, 0
// after a failed statement, or kFatal.
int scan_program() {
  log_phase("Scanning the program");
  begin_body();
  char word[kWordLimitStatement + 2];
  for (;;) {
    skip_between_statements();
    if (peek_char() == kEof) break;
    // Only a word beginning with 'E' can be the program's end.
    if (peek_char() == 'E' && peek_word(word, sizeof word, kWordLimitStatement) == kWordRead &&
        is_program_end(word)) {
      next_word(word, sizeof word, kWordLimitStatement);
      report_open_structure(current_line() - 1);
      return 1;
    }
    const long before = source_tell().offset;
    const int errors = error_count();
    const int r = compile_statement(0);
    if (r == kFatal) return kFatal;
    if (r == 0 || error_count() != errors) return 0;
    if (source_tell().offset == before) {
      // Nothing was consumed: step over the statement so that the scan always advances.
      skip_to_statement_end();
      if (peek_char() != kEof) read_char();
    }
  }
  report_open_structure(current_line());
  return 1;
}

}  // namespace

int run_statement_phases() {
  log_step("Count all variables and generate the data structure chain");
  // Built before the configuration pass; the records made since have their nodes too.
  if (append_missing_chain_nodes() == kFatal) return kFatal;
  const int scan = scan_program();
  if (scan == kFatal) return kFatal;
  // A failed statement ends the front end: no finalising, no post-check.
  if (scan == 0) return kStatementErrors;
  finalise_variables();
  const int post = statement_hooks().post_check();
  if (post < 0 || error_count() != 0) return kStatementErrors;
  return 1;
}

}  // namespace lumo
