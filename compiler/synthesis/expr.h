// Boolean expression trees of the legacy path: the node record, the node pool and the small
// operations every synthesis and legacy pass shares.
//
// A tree is a binary tree of ExprNode: operator nodes (OR, XOR, AND, NOT) over leaves that name a
// one-bit variable or hold a constant. Binary operators of one kind chain to the right:
// `a OR b OR c` is OR(a, OR(b, c)), so a flat list of like terms is reached along rsohn. Trees
// own their nodes; a tree is freed as a whole with free_tree. Every walk below is iterative, so a
// tree of any depth is safe.
#pragma once

#include <cstdint>

#include "core/limits.h"

namespace lumo {

// Operator codes of an operator node; constant leaves hold 4 or 5 in the place of the code.
enum ExprCode : int32_t {
  kExprOr = 0,
  kExprXor = 1,
  kExprAnd = 2,
  kExprNot = 3,
  kLeafOne = 4,   // constant ONE
  kLeafZero = 5,  // constant ZERO
};

constexpr char kSlotInUse = 'T';
constexpr char kSlotFreed = 'F';

struct ExprNode;

struct ExprOperator {
  int32_t code;         // ExprCode 0..3
  int32_t left_value;   // value of lsohn at the last eval_tree
  int32_t right_value;  // value of rsohn at the last eval_tree
  ExprNode* lsohn;      // left son; the only son of NOT
  ExprNode* rsohn;      // right son; null under NOT
};

struct ExprNode {
  char mark;  // 'T' in use, 'F' freed, anything else never used
  char leaf;  // 0 operator node, 1 leaf
  union {
    ExprOperator op;               // operator node
    char text[kLeafTextSize];      // leaf: variable name, or the constant code 4/5 as a text
  } body;
};

// ---- node pool -------------------------------------------------------------------------------
// Reserves the pool for one legacy compile: kNodePoolSlots, or kNodePoolFallbackSlots when the
// full size cannot be had (a log line notes it; no message is counted). Returns 1, or kFatal
// with E802 reported when neither size can be had. Reserving again releases the old pool.
int pool_reserve();
// As pool_reserve with given sizes (tests).
int pool_reserve_sized(int32_t slots, int32_t fallback_slots);
// Releases the pool; every node becomes invalid. The slot count is 0 afterwards.
void pool_release();
int32_t pool_slot_count();   // 0 before the pool is reserved
int32_t pool_high_water();   // one past the highest slot ever handed out
int32_t pool_in_use();       // slots marked 'T'
int32_t pool_slot_index(const ExprNode* node);  // -1 when not a slot of the pool

// The lowest free slot (freed slots before the high-water mark rises), marked 'T', leaf 0; the
// other fields keep old contents. Null when every slot is in use (the caller reports).
ExprNode* new_node();
// An operator node: code, lsohn = left, rsohn = right (null for NOT). Null with E802 reported.
ExprNode* make_node(ExprNode* left, ExprNode* right, int32_t code);
// NOT of `tree` (consumed). Null when `tree` is null or the pool is exhausted (tree freed).
ExprNode* negate_tree(ExprNode* tree);
// Joins `term` (consumed) with `*acc` under `code`: `*acc` code `term` (kJoinAfter) or `term`
// code `*acc` (kJoinBefore); a null `*acc` just takes `term`. False when `term` is null (a failed
// copy) or the pool is exhausted: both are freed and `*acc` becomes null.
enum JoinSide { kJoinAfter, kJoinBefore };
bool join_tree(ExprNode** acc, ExprNode* term, int32_t code, JoinSide side = kJoinAfter);
// Selector "lsohn", "rsohn" or "sohn" (lsohn set, rsohn cleared); any other selector leaves the
// node alone. Son null and node given: the node unchanged. Both null: a new leaf holding `name`
// (null with E802 reported when the pool is exhausted). The parsers use the selector "wurzel".
ExprNode* attach_son(ExprNode* node, const char* selector, ExprNode* son, const char* name);
// A variable leaf holding `name` (cut to kLeafTextSize - 1 characters). Null with E802.
ExprNode* make_leaf(const char* name);
// A constant leaf (kLeafOne or kLeafZero). Null when the pool is exhausted, with `message`
// reported without line (E801 in the constant readers, E802 elsewhere; 0 reports nothing).
ExprNode* make_constant_leaf(int32_t constant, int message);

// ---- leaves ------------------------------------------------------------------------------------
// kLeafOne / kLeafZero for a constant leaf, 0 for a variable leaf or an operator node.
int32_t leaf_constant(const ExprNode* node);
bool is_variable_leaf(const ExprNode* node);
// The first symbol of the program's variables (columns count from it) and the column count n:
// every record from the first variable to the record count (alias groups keep an unused column).
int first_variable_index();
int column_count();
// Column of a variable leaf: its symbol index minus the first variable's index; -1 when the leaf
// names no variable of the current table or is no variable leaf.
int leaf_column(const ExprNode* leaf);

// ---- tree operations ----------------------------------------------------------------------------
// Deep copy; null for a null tree. On pool exhaustion E802 is reported, the partial copy freed,
// and null returned.
ExprNode* copy_tree(const ExprNode* tree);
// Frees every node of the tree (marks 'F'). Null is ignored.
void free_tree(ExprNode* tree);
// 1 when the trees have the same shape, codes and leaf texts (case counts), else 0. A leaf never
// equals an operator node.
int trees_equal(const ExprNode* a, const ExprNode* b);
// Value (0/1) of the tree on one row: `fields` holds the row's field value per column (0 absent,
// 1 plain, 3 negated); a variable leaf is 0 where its column holds 3, else 1. Stores the sons'
// values in each operator node's left/right value.
int eval_tree(ExprNode* tree, const uint8_t* fields, int columns);
// flags[column] = 1 for every variable leaf of the tree (constant leaves skipped); the caller
// clears the `columns` entries of flags.
void mark_used_inputs(int32_t* flags, int columns, const ExprNode* tree);
// start + the number of OR nodes reached from the root through OR nodes only.
int count_terms(const ExprNode* tree, int start);
// 1 when every OR stands above every AND, no XOR occurs and NOT stands only over a leaf.
int is_sum_of_products(const ExprNode* tree);
// Number of nodes of the tree (tests and limits).
int64_t tree_size(const ExprNode* tree);

}  // namespace lumo
