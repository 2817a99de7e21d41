// Helpers shared by the files of the declarations module (not part of its interface).
#pragma once

#include <cstdint>

#include "core/chars.h"
#include "core/message_codes.h"

namespace lumo::decl_detail {

// Message codes the declaration part reports.


// Reports `code` at `line` with `text` as the message's first argument (copied).
int report_with(int code, int line, const char* text);
// Skips the rest of a declaration or key: up to and including the next ';', or up to (not
// including) an END_VAR or ENDVAR word that comes first.
void skip_declaration();
// True when the next word is END_VAR or ENDVAR (nothing consumed, nothing reported).
bool next_word_is_end_var();
// After a declaration or key value: ';' is consumed and answers 1; anything else reports E025
// (the character stays unread) and answers 0; the end of the file reports E911, answers -1.
int require_semicolon();
// The line of the next word (white space and comments before it skipped).
int line_of_next_word();
// Reads the next word quietly (a plain word of at most `limit` characters, cut at a '.'), for
// looking at keywords. A '=' ends the word, and the position is left at the '='. Answers its
// length, 0 for none, kE998. `next` gets the following character (not consumed).
int read_quiet_word(char* buf, int limit, int* next);

}  // namespace lumo::decl_detail
