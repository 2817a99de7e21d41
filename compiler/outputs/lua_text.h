// The pieces of the simulation code shared by its writers: values, expression texts and the
// assignment forms (plain, IF, CASE) of one variable.
#pragma once

#include <cstdint>

#include "core/limits.h"
#include "outputs/out_text.h"
#include "statements/statements.h"

namespace lumo {

struct Symbol;

// The constructor of a data type ("bit", "int", ...), or null when it has none.
const char* lua_constructor(int type_code);
// The data type a constant or label of these value-kind bits is written as (0: a plain number);
// `width` gets a bit group's width.
int value_kind_type(uint32_t flags, int* width);
// Writes `value` as a value of the type: "int( 65535 )", "bit_array( 5, 4 )".
void write_value(OutText& f, int type_code, int width, int64_t value);
// The zero of a variable's type, or its initial value.
void write_initial_value(OutText& f, const Symbol& s);
// The expression text of a sequence, without a pair of parentheses around the whole.
void write_expression(OutText& f, const SeqEntry* seq);
// The value of a variable of `type`: a sequence of constants alone is written in that type.
void write_value_of(OutText& f, const SeqEntry* seq, int type, int width);
// True when the sequence reads a variable or calls a function.
bool reads_variable(const SeqEntry* seq);
// Writes "<indent>X = <value>" for the assignment of `variable` held by `node` (and its top-level
// structure, when it has one), at indentation `depth`.
void write_assignment(OutText& f, int variable, const StmtNode* node, int depth);
void write_indent(OutText& f, int depth);
// The simulation names of the table's records (mangled names kept apart from every other).
struct SymbolTable;
void fill_lua_names(const SymbolTable& table, char (*names)[kSafeNameSize]);

}  // namespace lumo
