// The run state of the statements module and the helpers its files share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/limits.h"
#include "reader/reader.h"
#include "statements/expr.h"
#include "statements/statements.h"

namespace lumo {

// ---- expression scratch ------------------------------------------------------------------------

// A function call (kXCall) holds its arguments as a list of kXArgument terms: `left` the
// argument's operand, `right` the next argument.
enum ExprNodeKind : int {
  kXVariable, kXConstant, kXSelect, kXBinary, kXPrefix, kXParen, kXCall, kXArgument,
};

struct ExprTerm {
  int kind;  // ExprNodeKind
  int op;    // operator code (binary, prefix)
  int left;  // operand nodes (-1 none); a prefix or paren node uses `left`
  int right;
  int symbol;     // variable (kXVariable, kXSelect)
  int64_t value;  // constant; the bit index of kXSelect
  int mask;       // type mask, set by the type walk
};

struct ExprScratch {
  ExprTerm nodes[kExprNodesMax];
  int node_count;
  const char* tokens[kStatementTextMax / 2 + 1];  // token starts inside `words`
  int token_count;
  int position;  // next token
  int depth;
  char words[kStatementTextMax + 1];  // the statement text with its blanks replaced by NULs
  SeqEntry sequence[kSequenceEntriesMax];
  int entries;
  int kind;  // ExprKind
  int line;
};

// ---- nesting levels -------------------------------------------------------------------------

struct Level {
  int kind;             // LevelKind
  StmtNode* structure;  // the IF or CASE node
  StmtNode* last_alternative;
  StmtNode* tail;       // last node of the current sequence
  uint32_t label_kind;  // value-kind word of the selector
  int selector_class;
  int64_t label_min;  // range of the CASE labels
  int64_t label_max;
  bool labels_allowed;
  bool warned_full;  // W081 given for the current label list
  // Completeness: which variables every alternative of the structure assigns.
  int structure_serial;
  int branch;        // serial of the open alternative
  int alternatives;  // alternatives closed so far
  bool has_else;
  int list_begin;       // first entry of the open alternative in the branch list
  int candidate_begin;  // first candidate of this structure
  CaseLabelSet labels;
};

// One block of the statement area.
struct AreaChunk {
  AreaChunk* next;
  long used;
  long size;
};

struct StatementState {
  Level levels[kNestingLevels];
  int level;             // 0: the body
  int structure_number;  // top-level structure counter
  StmtNode* root;        // the open top-level structure
  int sequence_counter;
  int branch_counter;
  int structure_serials;
  bool minimise_off;  // #NOMIN in force
  int config_depth;   // open structures in the configuration pass
  // Per variable of the current table.
  StmtNode* chain_of[kSymbolCapacity];
  int branch_of[kSymbolCapacity];       // serial of the branch that assigns the variable
  int candidate_slot[kSymbolCapacity];  // the variable's entry among the candidates
  // The variables of the open alternatives (with "completely assigned" marks), and the
  // variables of the open structures.
  int branch_list[kBranchListMax];
  uint8_t branch_complete[kBranchListMax];
  int branch_top;
  int candidates[kBranchListMax];
  int candidate_count[kBranchListMax];  // alternatives that assign the candidate completely
  int candidate_prev[kBranchListMax];   // the variable's entry in an enclosing structure
  int candidate_top;
  uint32_t run_assignments[kSymbolCapacity / 16 + 1];  // run-wide assignment array
  int gathered[kSymbolCapacity];  // the operands of a finished structure, each once
  int gathered_count;
  int gather_mark[kSymbolCapacity];  // gather_serial when the variable is in `gathered`
  int gather_serial;
  // The statement area: nodes, sequences and lists, never freed during a run.
  AreaChunk* area;
  long area_bytes;
  int node_count;
  char text[kStatementTextMax + 1];  // the statement text being compiled
  ExprScratch expr;
};

extern StatementState g_stmt;

// ---- shared helpers -------------------------------------------------------------------------

inline int report_at(int code, int line) {
  return report_code(code, line);
}
int report_name_at(int code, const char* name, int line);

// A user variable of the current table with this name, -1 when none (keywords, FUNCTION and
// FUNCTION_BLOCK names, types excluded). `function` gets a FUNCTION name's index.
int find_variable(const char* name, int* function = nullptr);
bool is_keyword_word(const char* word);
bool is_structure_word(const char* word);

// The statement area. Null after E802 (reported).
void* area_alloc(long bytes);
StmtNode* new_node(int kind, int line);
VarNode* new_chain_node(int line);
// Appends a chain node of `variable` (its name and declaration line) to the current context's
// variable chain. 1, or kFatal (E802 reported).
int append_variable_node(int variable);
const SeqEntry* keep_sequence(const SeqEntry* entries, int count);
void append_node(Level* level, StmtNode* node);

// The statement text: tokens up to the end of the form, each followed by one blank.
enum TextForm : int { kFormAssignment, kFormCondition, kFormSelector };
// 1 at the end of the form (";", "THEN" or "OF" consumed), 0 after a reported error (the rest of
// the statement consumed up to its end).
int read_statement_text(int form, char* text, int size);
// Skips to and consumes the ';' of the statement.
void skip_statement_end();

// Assignment-array recording: every variable operand of `sequence` into the array of `variable`
// and the run-wide array.
void record_assignment(const SeqEntry* sequence, int variable);
// The same for many sequences and variables: the operands of the sequences are gathered once
// (each variable once), then recorded for each variable, then cleared.
void gather_operands(const SeqEntry* sequence);
void record_gathered(int variable);
void clear_gathered();

// ---- the statement forms (structures.cpp, assign.cpp) -----------------------------------------

int compile_label(const char* list, int line);
int compile_if(int line);
int compile_elsif(int line);
int compile_else(int line);
int compile_end_if(int line);
int compile_case(int line);
int compile_end_case(int line);
int compile_assignment(const char* first, const SourcePos& start, int line);

// Completeness of structures.
void open_alternative(Level* level);
void note_assigned(int variable, bool complete);
bool assigned_in_open_branch(int variable);

}  // namespace lumo
