// The statement compiler: one statement of a program or unit body at a time, into the statement
// tree that the post-check and the Lua writer read, with the assignment states that enforce
// single assignment (a variable gets its value in one place, or in every branch of one IF or
// CASE structure).
//
// Body grammar, one call of compile_statement() per statement:
//   statement  := label-list ':' | IF condition THEN | ELSIF condition THEN | ELSE | END_IF
//               | CASE selector OF | END_CASE | [#NOMIN] assignment | #ENDNOMIN | block-call
//   assignment := name [ '.' member ] ':=' expression ';'
// The expression grammar is in expr.h.
#pragma once

#include <cstdint>

#include "core/limits.h"

namespace lumo {

struct SourcePos;

// Flag of compile_statement(): the configuration pass, which compiles the configuration
// statements only.
constexpr int kStatementConfiguration = 2048;

// One entry of an expression sequence: (code, flags), the sequence ended by (0, 0).
struct SeqEntry {
  int32_t code;
  uint32_t flags;
};

// Flags of a sequence entry.
constexpr uint32_t kEntryVariable = 1;
constexpr uint32_t kEntryConstant = 2;
constexpr uint32_t kEntryOperator = 4;
constexpr uint32_t kEntrySigned = 8;  // first entry: the result is signed
constexpr int kEntryKindShift = 16;   // value kind, bits 16..19
constexpr int kEntryWidthShift = 8;   // width of a bit group, bits 8..15
constexpr uint32_t kEntryWidthMask = 0xff;

// Value kinds of operands.
enum ValueKind : int {
  kValueBit = 1,
  kValueInt8 = 2,
  kValueInt16 = 3,
  kValueInt32 = 4,
  kValueUsint = 5,
  kValueUint = 6,
  kValueSfint = 7,
  kValueGroup = 10,
  kValueGroupBit = 11,
  kValueBitIndex = 13,
};

// Kinds of statement-tree nodes.
enum NodeKind : int { kNodePlain = 1, kNodeBranch = 2, kNodeCase = 8 };
// Selector classes of a CASE structure (inherited by the nodes below it).
enum SelectorClass : int {
  kSelectorNone = 0,
  kSelectorBit = 1,
  kSelectorGroup = 2,
  kSelectorInteger = 4,
  kSelectorCondition = 128,
};

// A statement-tree node. Sequences are linked by `next` and end at a null `next`. A node with
// labels starts a CASE branch.
struct StmtNode {
  int variable;               // assigned variable, -1 none
  int kind;                   // NodeKind
  int* assigned;              // root of a top-level structure: assigned variables, ascending
  int assigned_count;
  StmtNode* previous;
  StmtNode* next;
  StmtNode* alternative;  // next ELSIF / ELSE of an IF node; the ELSE of a CASE node
  StmtNode* alternative_of;
  StmtNode* child;  // first node of the body / of the CASE's branch sequence
  StmtNode* parent;
  int line;
  const SeqEntry* value;      // right side of an assignment
  const SeqEntry* condition;  // IF / ELSIF condition or CASE selector
  int label_count;
  int64_t* labels;       // label_count values, on the nodes that start a CASE branch
  uint32_t label_flags;  // kEntryConstant and the selector's value-kind bits
  int selector_class;
  int sequence_number;  // -1 none
};

// A node of the variable chain (one per user variable, and in unit bodies one per top-level
// structure) is a statement-tree node with its name.
struct VarNode : StmtNode {
  char name[kChainNameSize];
  VarNode* unit_chain;  // the next chain entry of a FUNCTION or FUNCTION_BLOCK body's structures
};

// Assignment states (low four bits of a symbol's state word) and the structure number above.
enum AssignState : int {
  kStateNone = 0,
  kStateComplete = 1,
  kStateMemberAssigned = 2,
  kStateReadOnly = 3,
  kStatePending = 8,
  kStateIfBranch = 9,
  kStateCaseBranch = 10,
  kStateElseBranch = 11,
};
constexpr uint32_t kStateBits = 0xf;
constexpr int kStructureShift = 16;
constexpr uint32_t kStructureBits = 0x7fffu << kStructureShift;

// Nesting-level kinds.
enum LevelKind : int {
  kLevelBody = 0,
  kLevelIf = 1,
  kLevelIfElse = 2,
  kLevelCase = 3,
  kLevelCaseElse = 4,
  kLevelCaseLabel = 19,
};

// Answers of open_structure().
enum OpenStructure : int { kNoneOpen = 0, kIfOpen = 1, kCaseOpen = 2 };

// The passes the statement compiler hands work to: the real ones unless a test puts an observer
// in their place.
struct StatementHooks {
  // A call of the block instance `instance` at the start of a statement (at level 0): 1 done,
  // 0 after a reported error, kFatal (compile_block_call).
  int (*block_call)(int instance);
  // The post-check after the statement pass: 0, or a negative value that ends the compile
  // (run_post_check).
  int (*post_check)();
  // In the configuration pass: the configuration statement of `variable` (a qualified left side,
  // or a timer or counter given a value) that begins at `start`; `in_structure` when it stands
  // inside an IF or CASE. 1 done, 0 after a reported error, kFatal
  // (compile_configuration_statement).
  int (*configuration_statement)(int variable, bool in_structure, const SourcePos& start);
};
void set_statement_hooks(const StatementHooks& hooks);
const StatementHooks& statement_hooks();

// Clears the module's run state and frees the statement tree.
void statements_reset();
// Installs the statement compiler into the unit pass (begin_body, compile_statement,
// open_structure, chain_local_records).
void install_statement_hooks();

// Appends one chain node per named record of the current table from its first user index on,
// except FUNCTION names (classes 16, 20) and records of `skip_class` (-1: none), to the current
// context's chain. 1, or kFatal (E802 reported).
int build_variable_chain(int skip_class);
// The chain node of a variable of the current table, or null.
StmtNode* chain_node_of(int variable);

// Before a body: empty nesting stack, top-level structure counter 1.
void begin_body();
// Compiles one statement from the read position. 1 compiled or stepped over, 0 after a reported
// error (the statement failed: the scan ends there, and nothing of it is attached to the tree
// but its empty node inside a structure), kFatal.
int compile_statement(int flags);
// After the body: which structure is still open at the outermost level.
int open_structure();
// After the statement pass: state 8 becomes 1, every assigned VAR_IN_OUT gets its final
// output-enable check.
void finalise_variables();

// The next word of the stream, not consumed (read_word's answer); `line` gets its line.
int peek_word(char* buf, int size, int limit, int* line = nullptr);
// The next word, consumed; `line` gets the line where it starts.
int next_word(char* buf, int size, int limit, int* line = nullptr);

// The top-level structure counter and the statement tree, for the post-check and the tests.
int structure_counter();
int statement_node_count();

}  // namespace lumo
