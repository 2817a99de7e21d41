// The calls that a unit body makes into the declaration readers and the statement compiler.
//
// The unit pass reads a FUNCTION or FUNCTION_BLOCK body with the same readers as the program:
// its VAR_INPUT / VAR_OUTPUT / VAR_INTERN sections with the list section reader, its statements
// with the statement compiler in FUNCTION or FUNCTION_BLOCK mode. Those readers are installed
// here by the start-up (set_unit_hooks); the unit pass on its own (a units-only run, as its
// tests make) uses simple readers that skip declaration sections and statements.
#pragma once

namespace lumo {

struct UnitHooks {
  // Keyword lookup of the declaration part: keyword index 0..61, or 62 for no keyword;
  // `alternative` is set for a spelling that is accepted with a warning.
  int (*keyword_lookup)(const char* word, bool* alternative);
  // The modifier word after a section keyword, for `cls`: the modifier flags (>= 0), or a
  // negative code (reported by the reader).
  int (*read_modifier_word)(int cls);
  // The list section reader for `cls` with `modifiers` in `context` (2 FUNCTION, 4
  // FUNCTION_BLOCK) on the current (unit-local) table: 0 at END_VAR, a negative code (reported)
  // when the section had to stop.
  int (*read_list_section)(int cls, int modifiers, int context);
  // Before a body: the statement compiler's nesting stack emptied, top-level counter 1.
  void (*begin_body)();
  // One statement of the body (the compile mode tells which kind): 1, 0 after a reported
  // error, kFatal.
  int (*compile_statement)();
  // After the body: 0 no structure open, 1 an IF is open, 2 a CASE is open.
  int (*open_structure)();
  // Appends a chain node for every named record of the current table, except records of class
  // `skip_class` (-1: none), to the current context's chain. 1, or kFatal.
  int (*chain_local_records)(int skip_class);
};

// Installs the readers; null members keep the ones in force.
void set_unit_hooks(const UnitHooks& hooks);
// The hooks in force (the skipping readers where none was installed).
const UnitHooks& unit_hooks();

}  // namespace lumo
