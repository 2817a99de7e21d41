// Block calls: an instance's parameter list read and checked item by item, the defaults of the
// configuration parameters it leaves out, the outputs' variables bound to the block, and the
// call recorded as the instance's one assignment.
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

constexpr int kSetWordBits = 32;
constexpr int kCallHeadEntries = 3;  // start marker, '(', the call's '('
constexpr uint32_t kAliasGroupFlag = 0x80000000u;  // alias link of a group itself
constexpr uint32_t kAliasGroupIndex = 0xffff;      // alias link of a member: its group

// The alias group of a member variable, or -1.
int group_of_member(const Symbol& v) {
  if (v.alias_link == 0 || (v.alias_link & kAliasGroupFlag) != 0) return -1;
  return static_cast<int>(v.alias_link & kAliasGroupIndex);
}

// The call being read: its block, its entries, the parameters it sets and the variables it
// binds to the block's outputs.
struct BlockCall {
  int instance;
  const UnitNode* unit;
  int line;
  SeqEntry* entries;
  int count;
  uint32_t set[kParameterSetWords];
  int bound[kUnitSymbolCapacity];
  int bound_count;
  int position;  // next token
};

bool is_set(const uint32_t* set, int local) {
  return (set[local / kSetWordBits] >> (local % kSetWordBits)) & 1u;
}
void mark_set(uint32_t* set, int local) { set[local / kSetWordBits] |= 1u << (local % kSetWordBits); }

// ---- tokens ---------------------------------------------------------------------------------

// Splits the statement text at its blanks into g_calls.tokens.
bool split_tokens(const char* text) {
  const size_t length = std::strlen(text);
  if (length >= sizeof g_calls.words) return false;
  std::memcpy(g_calls.words, text, length + 1);
  g_calls.token_count = 0;
  char* p = g_calls.words;
  for (;;) {
    while (*p == ' ') *p++ = '\0';
    if (*p == '\0') return true;
    if (g_calls.token_count >= static_cast<int>(sizeof g_calls.tokens / sizeof g_calls.tokens[0])) {
      return false;
    }
    g_calls.tokens[g_calls.token_count++] = p;
    while (*p && *p != ' ') ++p;
  }
}

const char* take(BlockCall* c) {
  return c->position < g_calls.token_count ? g_calls.tokens[c->position++] : nullptr;
}

bool is_token(const char* token, const char* text) {
  return token != nullptr && std::strcmp(token, text) == 0;
}

bool put(BlockCall* c, int32_t code, uint32_t flags) {
  if (c->count >= kSequenceEntriesMax - 1) return false;
  c->entries[c->count++] = SeqEntry{code, flags};
  return true;
}

// ---- the parameters ---------------------------------------------------------------------------

bool is_parameter_class(int cls) {
  return cls == kClsFbInput || cls == kClsFbOutput || cls == kClsFbConfig;
}

int find_parameter(const UnitNode* unit, const char* name) {
  for (int i = 0; i < unit->table.count; ++i) {
    const Symbol& p = unit->table.records[i];
    if (is_parameter_class(p.cls) && names_equal(p.name, name) == 0) return i;
  }
  return -1;
}

bool looks_like_name(const char* word) {
  if (!((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z') ||
        word[0] == '_')) {
    return false;
  }
  for (const char* p = word; *p; ++p) {
    const bool ok = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') ||
                    (*p >= '0' && *p <= '9') || *p == '_';
    if (!ok) return false;
  }
  return true;
}

// The inputs of the program: VAR_INPUT, also bound to a system signal or stored as INT.
bool is_input_variable_class(int cls) {
  return cls == kClsInput || cls == kClsSystemInput || cls == kClsInputInt;
}

// Classes of the program's variables a parameter may take.
bool is_parameter_value_class(int cls) {
  return is_input_variable_class(cls) || cls == kClsOutput || cls == kClsIntern ||
         cls == kClsTimer || cls == kClsCounter || cls == kClsAuxiliary;
}

int report_parameter(int code, const Symbol& parameter, int line) {
  return report_name_at(code, parameter.name, line);
}

// A constant for an input or configuration parameter. False after a reported error.
bool check_constant(const BlockCall& c, const Symbol& parameter, int local, const char* text,
                    int64_t value) {
  if (parameter.cls == kClsFbOutput) return report_parameter(kE752, parameter, c.line), false;
  if (parameter.cls == kClsFbConfig) {
    const LibConfigParam* config = unit_config_param(c.unit, local);
    if (config == nullptr) return true;
    msg_number(static_cast<int>(value));
    if (config->value_count > 0) {
      for (int i = 0; i < config->value_count; ++i) {
        if (config->values[i] == value) return true;
      }
      return report_at(kE147, c.line), false;
    }
    if (value < config->lower || value > config->upper) return report_at(kE146, c.line), false;
    return true;
  }
  const int bits = constant_bit_count(value);
  if (bits > parameter.width) {
    msg_args(argument_copy(0, text), argument_text(1, "%d bit", bits),
             argument_text(2, "%d bit", parameter.width));
    report_at(kE501, c.line);
    return false;
  }
  return true;
}

// The variable bound to an output: writable, and assigned nowhere else.
bool check_output_variable(const BlockCall& c, const Symbol& parameter, int variable) {
  const Symbol& v = sym(variable);
  if (is_input_variable_class(v.cls)) return report_name_at(kE075, v.name, c.line), false;
  if (v.cls == kClsTimer || v.cls == kClsCounter) {
    return report_parameter(kE752, parameter, c.line), false;
  }
  if (v.modifiers & kModConstant) return report_name_at(kE076, v.name, c.line), false;
  bool bound_here = false;
  for (int i = 0; i < c.bound_count; ++i) bound_here = bound_here || c.bound[i] == variable;
  if ((v.state & (kStateBits | kStructureBits)) != 0 || bound_here) {
    return report_name_at(kE122, v.name, c.line), false;
  }
  // A member of an alias group whose group has been assigned is driven already.
  const int group = group_of_member(v);
  const uint32_t group_state = group >= 0 ? sym(group).state & kStateBits : 0;
  if (group_state != kStateNone && group_state != kStateMemberAssigned) {
    return report_name_at(kE124, v.name, c.line), false;
  }
  return true;
}

// A variable for any parameter: the same width, and for groups of bits the same type.
bool check_variable(BlockCall* c, const Symbol& parameter, int variable) {
  const Symbol& v = sym(variable);
  if (!is_parameter_value_class(v.cls) || parameter.cls == kClsFbConfig) {
    return report_parameter(kE752, parameter, c->line), false;
  }
  if (parameter.cls == kClsFbOutput && !check_output_variable(*c, parameter, variable)) {
    return false;
  }
  if (v.width != parameter.width) {
    msg_args(v.name, argument_text(0, "%d bit", v.width),
             argument_text(1, "%d bit", parameter.width));
    return report_at(kE501, c->line), false;
  }
  if (parameter.width >= 2 && type_code(v) != type_code(parameter)) {
    msg_args(data_type_name(type_code(parameter)), data_type_name(type_code(v)));
    return report_at(kE502, c->line), false;
  }
  if (parameter.cls == kClsFbOutput) c->bound[c->bound_count++] = variable;
  return true;
}

// value := variable | ['-'] constant, for the parameter `local`.
bool read_value(BlockCall* c, int local) {
  const Symbol& parameter = c->unit->table.records[local];
  const char* token = take(c);
  if (token == nullptr || is_token(token, ",") || is_token(token, ")")) {
    return report_at(kE000, c->line), false;
  }
  bool negative = false;
  if (is_token(token, "-")) {
    negative = true;
    token = take(c);
    if (token == nullptr) return report_at(kE000, c->line), false;
  }
  Constant k{};
  const int end = read_constant(token, &k);
  if (end == kConstComplete && !(negative && k.value == INT64_MIN)) {
    const int64_t value = negative ? -k.value : k.value;
    char text[kConstantDigitsMax + 2];
    std::snprintf(text, sizeof text, "%s%s", negative ? "-" : "", token);
    if (!check_constant(*c, parameter, local, text, value)) return false;
    if (!put(c, static_cast<int32_t>(value),
             kEntryConstant | type_kind_word(type_code(parameter), parameter.width))) {
      return report_at(kE003, c->line), false;
    }
    return true;
  }
  if (end != kConstNone || negative) return report_at(kE142, c->line), false;
  if (is_keyword_word(token) || !starts_operand(token[0])) return report_at(kE000, c->line), false;
  int function = 0;
  const int variable = find_variable(token, &function);
  if (function != 0) return report_parameter(kE752, parameter, c->line), false;
  if (variable < 0) return report_name_at(kE015, token, c->line), false;
  if (!check_variable(c, parameter, variable)) return false;
  if (!put(c, variable, kEntryVariable | variable_kind_word(variable))) {
    return report_at(kE003, c->line), false;
  }
  return true;
}

// item := parameter ':=' value
bool read_item(BlockCall* c, const char* name) {
  Constant k{};
  if (read_constant(name, &k) != kConstNone) return report_at(kE077, c->line), false;
  if (!looks_like_name(name)) return report_name_at(kE015, name, c->line), false;
  const int local = find_parameter(c->unit, name);
  if (local < 0) return report_name_at(kE752, name, c->line), false;
  const Symbol& parameter = c->unit->table.records[local];
  if (is_set(c->set, local)) return report_parameter(kE752, parameter, c->line), false;
  if (!is_token(take(c), ":=")) return report_at(kE000, c->line), false;
  if (!put(c, local, kEntryParameter | type_kind_word(type_code(parameter), parameter.width)) ||
      !put(c, kOpAssign, kEntryOperator)) {
    return report_at(kE003, c->line), false;
  }
  if (!read_value(c, local)) return false;
  mark_set(c->set, local);
  return true;
}

// '(' [ item { ',' item } ] ')'
bool read_items(BlockCall* c) {
  if (!is_token(take(c), "(")) return report_at(kE000, c->line), false;
  const char* token = take(c);
  if (is_token(token, ")")) {
    if (take(c) == nullptr) return true;
    return report_at(kE000, c->line), false;
  }
  for (;;) {
    if (token == nullptr) return report_at(kE000, c->line), false;
    if (!read_item(c, token)) return false;
    const char* separator = take(c);
    if (is_token(separator, ")")) break;
    if (!is_token(separator, ",")) return report_at(kE000, c->line), false;
    if (!put(c, kOpComma, kEntryOperator)) return report_at(kE003, c->line), false;
    token = take(c);
  }
  if (take(c) != nullptr) return report_at(kE000, c->line), false;
  return true;
}

// The configuration parameters left out take their defaults, as items of the call.
bool append_defaults(BlockCall* c) {
  for (int i = 0; i < c->unit->config_count; ++i) {
    const LibConfigParam& p = c->unit->config[i];
    if (!p.has_default || is_set(c->set, p.local_index)) continue;
    const Symbol& parameter = c->unit->table.records[p.local_index];
    const uint32_t kind = type_kind_word(type_code(parameter), parameter.width);
    const bool first = c->count == kCallHeadEntries;
    if ((!first && !put(c, kOpComma, kEntryOperator)) ||
        !put(c, p.local_index, kEntryParameter | kind) || !put(c, kOpAssign, kEntryOperator) ||
        !put(c, static_cast<int32_t>(p.default_value), kEntryConstant | kind)) {
      return report_at(kE003, c->line), false;
    }
    mark_set(c->set, p.local_index);
  }
  return true;
}

// The call stands as the instance's one assignment: its chain node takes the sequence, the
// bound variables become driven by the block.
int record_call(BlockCall* c) {
  Symbol& instance = sym(c->instance);
  if ((instance.state & (kStateBits | kStructureBits)) != 0) {
    return report_name_at(kE122, instance.name, c->line), 0;
  }
  const SeqEntry* kept = keep_sequence(c->entries, c->count);
  if (kept == nullptr) return kFatal;
  if (StmtNode* node = chain_node_of(c->instance)) {
    node->variable = c->instance;
    node->value = kept;
    node->sequence_number = ++g_stmt.sequence_counter;
  }
  instance.state = (instance.state & ~(kStateBits | kStructureBits)) | kStateComplete;
  record_assignment(kept, c->instance);
  for (int i = 0; i < c->bound_count; ++i) {
    Symbol& v = sym(c->bound[i]);
    v.state = (v.state & ~(kStateBits | kStructureBits)) | kStateBlockOutput;
    // Its group counts a member as assigned, so that the group is not assigned as a whole.
    const int group = group_of_member(v);
    if (group >= 0) sym(group).state = (sym(group).state & ~kStateBits) | kStateMemberAssigned;
  }
  g_sym.program.records[c->unit->symbol_index].unit_state |= kUnitCalled;
  InstanceCall& record = g_calls.instances[c->instance];
  record.sequence = kept;
  record.line = c->line;
  std::memcpy(record.set, c->set, sizeof record.set);
  return 1;
}

// The block of an instance, or null after a reported error (E999 when it cannot be found,
// E753 when it is not valid for the model).
const UnitNode* block_of_instance(int instance, int line) {
  const UnitNode* unit = unit_of_symbol(sym(instance).width);
  if (unit == nullptr || unit->kind != kUnitBlock) {
    report_at(kUnknownErrorCode, line);
    return nullptr;
  }
  if (!unit->valid_for_model) {
    report_name_at(kE753, unit->name, line);
    return nullptr;
  }
  return unit;
}

}  // namespace

// block-call := instance '(' [ item { ',' item } ] ')' ';' — the stream is after the instance.
int compile_block_call(int instance) {
  const int c0 = skip_white_space();
  const int line = current_line();
  if (c0 != kEof) unread_char();
  if (c0 == '.') {
    skip_statement_end();  // a member statement: not a call
    return 1;
  }
  if (c0 != '(') {
    report_at(kE000, line);
    skip_statement_end();
    return 0;
  }
  if (symtab_current() != &g_sym.program) {
    // Only the program calls blocks.
    report_at(kE751, line);
    skip_statement_end();
    return 0;
  }
  if (read_statement_text(kFormAssignment, g_stmt.text, sizeof g_stmt.text) != 1) return 0;
  const UnitNode* unit = block_of_instance(instance, line);
  if (unit == nullptr) return 0;
  if (!split_tokens(g_stmt.text)) return report_at(kE003, line), 0;
  BlockCall call{};
  call.instance = instance;
  call.unit = unit;
  call.line = line;
  call.entries = g_calls.entries;
  put(&call, kOpStartMarker, kEntryOperator);
  put(&call, kOpOpen, kEntryOperator);
  put(&call, kOpCallOpen, kEntryOperator);
  if (!read_items(&call) || !append_defaults(&call)) return 0;
  if (!put(&call, kOpCallClose, kEntryOperator) || !put(&call, kOpClose, kEntryOperator)) {
    return report_at(kE003, line), 0;
  }
  call.entries[call.count++] = SeqEntry{0, 0};
  return record_call(&call);
}
CallState g_calls;

void calls_reset() {
  std::memset(g_calls.instances, 0, sizeof g_calls.instances);
  std::memset(g_calls.body_call_line, 0, sizeof g_calls.body_call_line);
}

const InstanceCall* instance_call(int instance) {
  if (instance < 0 || instance >= kSymbolCapacity) return nullptr;
  const InstanceCall& c = g_calls.instances[instance];
  return c.sequence != nullptr ? &c : nullptr;
}

bool instance_parameter_set(int instance, int local) {
  if (instance < 0 || instance >= g_sym.program.count) return false;
  if (local < 0 || local >= kUnitSymbolCapacity) return false;
  const InstanceCall* c = instance_call(instance);
  if (c != nullptr) return is_set(c->set, local);
  // Not called: as an empty call, which sets the defaults.
  const UnitNode* unit = unit_of_symbol(g_sym.program.records[instance].width);
  const LibConfigParam* p = unit_config_param(unit, local);
  return p != nullptr && p->has_default;
}

}  // namespace lumo
