// Records and helpers shared by the section readers and the alias-group reader.
#pragma once

#include <cstdint>

namespace lumo::decl_detail {

// A variable to create: the common part of both section readers.
struct NewVariable {
  const char* name;
  int line;
  int cls;
  int type_word;            // reader form: width << 8 | code
  int pin;
  uint8_t modifiers;
  int64_t initial_value;
  const char* member_list;  // alias group
  const char* message_text; // VAR_MESSAGE
};

// Adds the variable to the current table: its record index, or a negative code after the
// message was reported (E001, E002), or kFatal.
int add_variable(const NewVariable& v);

bool table_is_full();
bool is_keyword_any_case(const char* name);
// END_VAR, or ENDVAR with W011 at `line`.
bool is_end_var(const char* word, int line);

// alias-group := '[' member { ',' member } ']' ';' — after the group's name. Answers 1 to go on,
// a negative section-ending code (not reported), kFatal.
int read_alias_group(const char* name, int line);

}  // namespace lumo::decl_detail
