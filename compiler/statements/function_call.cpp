// Function calls inside expressions: the argument list read from the expression's tokens and
// checked against the function's inputs, the call's result type, and its sequence entries.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "reader/operators.h"
#include "reader/reader.h"
#include "statements/calls.h"
#include "statements/calls_internal.h"
#include "statements/expr.h"
#include "statements/expr_internal.h"
#include "statements/statements_internal.h"
#include "units/units.h"

namespace lumo {

namespace {

ExprScratch& X() { return g_stmt.expr; }

int new_call_term(int kind) {
  ExprScratch& x = X();
  if (x.node_count >= kExprNodesMax) {
    report_at(kE003, x.line);
    return -1;
  }
  x.nodes[x.node_count] = ExprTerm{kind, 0, -1, -1, -1, 0, 0};
  return x.node_count++;
}

const Symbol& program_symbol(int index) { return g_sym.program.records[index]; }

// Marks the function called; a function the program does not list gives W302 once. A unit body
// comes before the program's list, so its calls are judged after the declarations.
void mark_called(int function, int line) {
  Symbol& f = g_sym.program.records[function];
  if (symtab_current() != &g_sym.program) {
    if (g_calls.body_call_line[function] == 0) g_calls.body_call_line[function] = line;
    f.unit_state |= kUnitCalled;
    return;
  }
  if ((f.unit_state & (kUnitListed | kUnitCalled)) == 0) {
    msg_arg(f.name);
    report_code(kW302, line);
  }
  f.unit_state |= kUnitCalled;
}

// Types whose variables carry a value a function can take.
bool is_value_type(int code) {
  return (code >= kTypeBit && code <= kTypeUsint) || (code >= kTypeByte && code <= kTypeSfint) ||
         code == kTimerValueCode;
}

// A variable argument for the input `input` of `unit`. False after a reported error.
bool check_variable_argument(const char* text, int variable, const Symbol& input, int line) {
  const Symbol& v = sym(variable);
  const int code = type_code(v);
  const int wanted = type_code(input);
  if (type_code_mask(wanted) == 0) {
    // A block or structure type: only a variable of that very type.
    if (code != wanted) return report_name_at(kE117, text, line), false;
    return true;
  }
  if (!is_value_type(code)) return report_at(kUnknownErrorCode, line), false;
  if (v.width > input.width) {
    msg_args(argument_text(0, "%d bit", v.width), input.name,
             argument_text(1, "%d bit", input.width));
    report_at(kW501, line);
  }
  return true;
}

// A constant argument must lie in the value range of the input's type.
bool check_constant_argument(const char* text, int64_t value, const Symbol& input, int line) {
  int64_t lowest = 0;
  int64_t highest = 0;
  if (!type_value_range(type_code(input), input.width, &lowest, &highest) || value < lowest ||
      value > highest) {
    report_name_at(kE117, argument_copy(0, text), line);
    return false;
  }
  return true;
}

int parse_argument(const Symbol& input, int line);

// A constant argument, `negative` after a unary '-'.
int parse_constant_argument(const char* token, bool negative, const Symbol& input, int line) {
  Constant c{};
  const int end = read_constant(token, &c);
  if (end == kConstNone && !negative) {
    if (is_keyword_word(token)) return report_at(kE000, line), -1;
    report_name_at(kE110, token, line);
    return -1;
  }
  if (end != kConstComplete || (negative && c.value == INT64_MIN)) {
    return report_at(kE142, line), -1;
  }
  const int64_t value = negative ? -c.value : c.value;
  char text[kConstantDigitsMax + 2];
  std::snprintf(text, sizeof text, "%s%s", negative ? "-" : "", token);
  if (!check_constant_argument(text, value, input, line)) return -1;
  const int t = new_call_term(kXConstant);
  if (t < 0) return -1;
  X().nodes[t].value = value;
  X().nodes[t].mask = type_code_mask(type_code(input));
  return t;
}

// argument := variable | function-call | ['-'] constant
int parse_argument(const Symbol& input, int line) {
  const char* token = take_token();
  if (token == nullptr || is_token(token, ")") || is_token(token, ",")) {
    return report_at(kE000, line), -1;
  }
  if (is_token(token, "-")) {
    const char* number = take_token();
    if (number == nullptr) return report_at(kE000, line), -1;
    return parse_constant_argument(number, true, input, line);
  }
  // Besides a unary '-' no operator stands in an argument list, nor a keyword.
  if (is_keyword_word(token) || !starts_operand(token[0])) return report_at(kE000, line), -1;
  int function = 0;
  const int variable = find_variable(token, &function);
  if (function != 0) {
    const int call = parse_function_call(function);
    if (call < 0) return -1;
    const Symbol& f = program_symbol(function);
    if (type_code_mask(type_code(f)) == 0) return report_at(kUnknownErrorCode, line), -1;
    return call;
  }
  if (variable >= 0) {
    if (!check_variable_argument(token, variable, input, line)) return -1;
    const int t = new_call_term(kXVariable);
    if (t >= 0) X().nodes[t].symbol = variable;
    return t;
  }
  return parse_constant_argument(token, false, input, line);
}

// Links `operand` as the next argument of the call after `last` (the call itself at first).
int append_argument(int last, int operand) {
  const int a = new_call_term(kXArgument);
  if (a < 0) return -1;
  X().nodes[a].left = operand;
  ExprTerm& before = X().nodes[last];
  if (before.kind == kXCall) before.left = a;
  else before.right = a;
  return a;
}

bool put(int32_t code, uint32_t flags) {
  ExprScratch& x = X();
  if (x.entries >= kSequenceEntriesMax) return false;
  x.sequence[x.entries++] = SeqEntry{code, flags};
  return true;
}

bool emit_argument(const ExprTerm& operand, int input_type, int input_width) {
  switch (operand.kind) {
    case kXVariable:
      return put(operand.symbol, kEntryVariable | variable_kind_word(operand.symbol));
    case kXConstant:
      return put(static_cast<int32_t>(operand.value),
                 kEntryConstant | type_kind_word(input_type, input_width));
    default:
      return false;
  }
}

}  // namespace

int program_function_index(const char* name) {
  SymbolTable* current = symtab_current();
  if (current == &g_sym.program) return 0;
  g_sym.current.table = &g_sym.program;
  const int index = find_symbol(name);
  g_sym.current.table = current;
  if (index < g_sym.program.first_user) return 0;
  const int cls = g_sym.program.records[index].cls;
  return cls == kClsFunction || cls == kClsLibFunction ? index : 0;
}

bool is_function_name(const char* word) {
  int function = 0;
  find_variable(word, &function);
  return function != 0;
}

// call := function-name '(' argument { ',' argument } ')'
int parse_function_call(int function) {
  ExprScratch& x = X();
  const int line = x.line;
  const UnitNode* unit = unit_of_symbol(function);
  if (unit == nullptr) return report_at(kUnknownErrorCode, line), -1;
  // A FUNCTION of the source is known with its inputs once its body has been read: a body can
  // call only the functions above it.
  if (!unit->from_library && !unit->body_read) {
    return report_name_at(kE110, program_symbol(function).name, line), -1;
  }
  mark_called(function, line);
  if (!is_token(take_token(), "(")) return report_at(kE000, line), -1;
  if (++x.depth > kExprDepthMax) return report_at(kE003, line), -1;
  const int call = new_call_term(kXCall);
  if (call < 0) return -1;
  x.nodes[call].symbol = function;
  int last = call;
  int count = 0;
  if (is_token(peek_token(), ")")) {
    take_token();
  } else {
    for (;;) {
      const int input = nth_unit_input(unit, kClsFuncInput, count);
      if (input < 0) return report_at(kE711, line), -1;
      const int operand = parse_argument(unit->table.records[input], line);
      if (operand < 0) return -1;
      last = append_argument(last, operand);
      if (last < 0) return -1;
      ++count;
      const char* separator = take_token();
      if (is_token(separator, ")")) break;
      if (!is_token(separator, ",")) return report_at(kE000, line), -1;
    }
  }
  // Every input takes an argument.
  if (nth_unit_input(unit, kClsFuncInput, count) >= 0) return report_at(kE000, line), -1;
  --x.depth;
  return call;
}

int call_result_mask(int term) {
  return type_code_mask(type_code(program_symbol(X().nodes[term].symbol)));
}

void call_result_type(int term, int* code, int* width) {
  const Symbol& f = program_symbol(X().nodes[term].symbol);
  *code = type_code(f);
  *width = f.width;
}

bool emit_function_call(int term) {
  const ExprTerm& call = X().nodes[term];
  const Symbol& f = program_symbol(call.symbol);
  const UnitNode* unit = unit_of_symbol(call.symbol);
  if (unit == nullptr) return false;
  if (!put(call.symbol, kEntryFunction | type_kind_word(type_code(f), f.width)) ||
      !put(kOpCallOpen, kEntryOperator)) {
    return false;
  }
  int n = 0;
  for (int a = call.left; a >= 0; a = X().nodes[a].right, ++n) {
    if (n > 0 && !put(kOpComma, kEntryOperator)) return false;
    const ExprTerm& operand = X().nodes[X().nodes[a].left];
    if (operand.kind == kXCall) {
      if (!emit_function_call(X().nodes[a].left)) return false;
      continue;
    }
    const Symbol& input = unit->table.records[nth_unit_input(unit, kClsFuncInput, n)];
    if (!emit_argument(operand, type_code(input), input.width)) return false;
  }
  return put(kOpCallClose, kEntryOperator);
}

}  // namespace lumo
