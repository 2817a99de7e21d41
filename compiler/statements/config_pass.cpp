// The configuration pass: every configuration statement of the program body, before the
// statement pass. The statement compiler runs in its configuration setting (it follows the IF
// and CASE structures and steps over every other statement); each configuration statement it
// meets comes back here through its hook and goes to compile_configuration or
// compile_value_definition.
#include <cstring>

#include "core/chars.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "declarations/timers.h"
#include "reader/reader.h"
#include "statements/config.h"
#include "statements/statements.h"

namespace lumo {

namespace {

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

// After a name or member: ":=" follows (consumed)? Otherwise nothing is consumed past blanks.
bool assignment_follows() {
  if (skip_blanks() != ':') return false;
  const SourcePos at = source_tell();
  read_char();
  if (read_char() == '=') return true;
  source_seek(at);
  return false;
}

int as_statement_result(int configured) {
  if (configured == kFatal) return kFatal;
  return configured == kConfigFailed ? 0 : 1;
}

}  // namespace

// configuration_statement := name [ '.' member ] ':=' value ';'
// A statement without ":=" is stepped over here; the statement pass reports it.
int compile_configuration_statement(int variable, bool in_structure, const SourcePos& start) {
  source_seek(start);
  const int line = start.line;
  char name[kWordLimitStatement + 1];
  read_quiet_name(name, sizeof name);
  char member[kWordLimitMember + 1] = {};
  if (skip_blanks() == '.') {
    read_char();
    skip_blanks();
    read_quiet_name(member, sizeof member);
  }
  if (!assignment_follows()) {
    if (skip_to_statement_end() != kEof) read_char();
    return 1;
  }
  const int place = in_structure ? kPlaceStructure : kPlaceBody;
  if (member[0] != '\0') {
    return as_statement_result(compile_configuration(variable, member, line, place));
  }
  return as_statement_result(compile_value_definition(variable, line, place));
}

namespace {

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
  begin_body();
  for (;;) {
    bool eof = false;
    if (at_program_end(&eof)) {
      if (eof) report_code(kE004, -1);
      break;
    }
    const SourcePos before = source_tell();
    const int r = compile_statement(kStatementConfiguration);
    if (r == kFatal) return kFatal;
    if (r == 0) {  // a failed configuration statement (reported) ends the pass
      if (at_program_end(&eof) && eof) report_code(kE004, -1);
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
