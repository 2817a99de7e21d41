// Expression trees: the node pool with its lowest-free-slot index, and the tree operations.
// Every walk uses the pool's explicit walk stack, so trees of any depth are safe.

#include "synthesis/expr.h"

#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "synthesis/minimise.h"
#include "synthesis/synthesis.h"

namespace lumo {

namespace {

// Keeps expression nodes in one preallocated block and builds, copies, evaluates and inspects
// trees made of them. New nodes take a freed slot if there is one and otherwise extend the used
// part of the block; freeing a tree hands its slots back through a bitmap index. The block, index,
// counters and walk stack all hang off g_synth, so a pool must be reserved before nodes can be
// made. Because the walks share that single stack, one walk must not start while another still
// needs its entries.
constexpr int kBitsPerWord = 64;

// One entry of the walk stack: a node (and its partner in two-tree walks) and a walk state.
struct WalkEntry {
  // Read-only side of the entry; walks that only inspect a tree use this one and leave b null.
  const ExprNode* a;
  ExprNode* b;
  // Meaning depends on the walk: eval_tree counts finished sons here, is_sum_of_products notes
  // that an AND lies above, and the other walks store 0.
  int state;
};

}  // namespace

// Free slots below the high-water mark as a three-level bitmap: bit i of level 0 is slot i,
// bit i of level 1 says word i of level 0 is non-zero, level 2 likewise over level 1. Finding
// the lowest free slot reads at most one word per level after a short scan of level 2.
struct PoolIndex {
  // A set bit means the slot was freed and can be reused. Slots that were never handed out have no
  // bit here; high_water tracks those.
  uint64_t* level0;
  uint64_t* level1;
  uint64_t* level2;
  int32_t words0;
  int32_t words1;
  int32_t words2;
  WalkEntry* stack;  // walk stack: a walk of one tree holds at most its node count plus one
  // Capacity in entries, two more than the number of slots; each push is checked against it.
  int64_t stack_size;
};

namespace {

// Sets the bit on all three levels without testing first, since setting a bit again changes
// nothing. Slot 5000 is bit 8 of level 0 word 78, which is bit 14 of level 1 word 1, which is bit
// 1 of level 2 word 0.
void index_set(PoolIndex* ix, int32_t slot) {
  int32_t w0 = slot / kBitsPerWord;
  ix->level0[w0] |= 1ULL << (slot % kBitsPerWord);
  int32_t w1 = w0 / kBitsPerWord;
  ix->level1[w1] |= 1ULL << (w0 % kBitsPerWord);
  ix->level2[w1 / kBitsPerWord] |= 1ULL << (w1 % kBitsPerWord);
}

// Goes up a level only when the word below has become zero. Clearing a summary bit earlier would
// hide the other free slots in that word from index_lowest.
void index_clear(PoolIndex* ix, int32_t slot) {
  int32_t w0 = slot / kBitsPerWord;
  ix->level0[w0] &= ~(1ULL << (slot % kBitsPerWord));
  if (ix->level0[w0] != 0) return;
  int32_t w1 = w0 / kBitsPerWord;
  ix->level1[w1] &= ~(1ULL << (w0 % kBitsPerWord));
  if (ix->level1[w1] != 0) return;
  ix->level2[w1 / kBitsPerWord] &= ~(1ULL << (w1 % kBitsPerWord));
}

// The summary levels guarantee that a word reached through a set bit is non-zero, which
// __builtin_ctzll requires because its result for 0 is undefined. Answers -1 when nothing is free.
int32_t index_lowest(const PoolIndex* ix) {
  for (int32_t w2 = 0; w2 < ix->words2; ++w2) {
    if (ix->level2[w2] == 0) continue;
    int32_t w1 = w2 * kBitsPerWord + __builtin_ctzll(ix->level2[w2]);
    int32_t w0 = w1 * kBitsPerWord + __builtin_ctzll(ix->level1[w1]);
    return w0 * kBitsPerWord + __builtin_ctzll(ix->level0[w0]);
  }
  return -1;
}

// Also cleans up a half-built index: index_new zeroes the struct first, so arrays not yet obtained
// are null and std::free ignores them.
void index_free(PoolIndex* ix) {
  if (ix == nullptr) return;
  std::free(ix->level0);
  std::free(ix->level1);
  std::free(ix->level2);
  std::free(ix->stack);
  std::free(ix);
}

PoolIndex* index_new(int32_t slots) {
  PoolIndex* ix = static_cast<PoolIndex*>(std::calloc(1, sizeof(PoolIndex)));
  if (ix == nullptr) return nullptr;
  // Each level rounds up to whole words: 100 slots need 2 words on level 0, and 1 word each on
  // levels 1 and 2.
  ix->words0 = (slots + kBitsPerWord - 1) / kBitsPerWord;
  ix->words1 = (ix->words0 + kBitsPerWord - 1) / kBitsPerWord;
  ix->words2 = (ix->words1 + kBitsPerWord - 1) / kBitsPerWord;
  ix->level0 = static_cast<uint64_t*>(std::calloc(ix->words0, sizeof(uint64_t)));
  ix->level1 = static_cast<uint64_t*>(std::calloc(ix->words1, sizeof(uint64_t)));
  ix->level2 = static_cast<uint64_t*>(std::calloc(ix->words2, sizeof(uint64_t)));
  ix->stack_size = static_cast<int64_t>(slots) + 2;
  ix->stack = static_cast<WalkEntry*>(std::calloc(ix->stack_size, sizeof(WalkEntry)));
  if (ix->level0 == nullptr || ix->level1 == nullptr || ix->level2 == nullptr ||
      ix->stack == nullptr) {
    index_free(ix);
    return nullptr;
  }
  return ix;
}

// Tries one pool size; true when both the slots and the index could be had.
bool try_reserve(int32_t slots) {
  if (slots <= 0) return false;
  if (g_synth.refuse_pool_above > 0 && slots > g_synth.refuse_pool_above) return false;
  ExprNode* block = static_cast<ExprNode*>(std::calloc(slots, sizeof(ExprNode)));
  if (block == nullptr) return false;
  PoolIndex* ix = index_new(slots);
  if (ix == nullptr) {
    std::free(block);
    return false;
  }
  g_synth.slots = block;
  g_synth.index = ix;
  g_synth.slot_count = slots;
  g_synth.high_water = 0;
  g_synth.in_use = 0;
  g_synth.freed_below = 0;
  return true;
}

// Reads the index without a null check; call it only after walk_stack has returned non-null.
int64_t stack_limit() { return g_synth.index->stack_size; }

WalkEntry* walk_stack() { return g_synth.index != nullptr ? g_synth.index->stack : nullptr; }

bool is_operator(const ExprNode* node) { return node != nullptr && node->leaf == 0; }

// The mark makes a second release do nothing, which keeps in_use and freed_below exact. The body
// is not cleared, so a reused slot still holds its old contents until its new owner fills it.
void release_node(ExprNode* node) {
  if (node->mark != kSlotInUse) return;
  node->mark = kSlotFreed;
  int32_t slot = pool_slot_index(node);
  if (slot < 0) return;
  --g_synth.in_use;
  ++g_synth.freed_below;
  index_set(g_synth.index, slot);
}

// Zero-fills first, then copies at most kLeafTextSize - 1 characters, so the text is always
// terminated and longer names are cut. A null name leaves an empty text.
void set_leaf_text(ExprNode* node, const char* name) {
  std::memset(node->body.text, 0, sizeof node->body.text);
  if (name != nullptr) std::strncpy(node->body.text, name, kLeafTextSize - 1);
}

}  // namespace

// ---- node pool -------------------------------------------------------------------------------

int pool_reserve() { return pool_reserve_sized(kNodePoolSlots, kNodePoolFallbackSlots); }

// Drops the current pool first, so pointers to nodes from an earlier reservation are invalid
// afterwards, even when this call fails. E802 is reported only when both sizes fail.
int pool_reserve_sized(int32_t slots, int32_t fallback_slots) {
  pool_release();
  if (try_reserve(slots)) return 1;
  if (try_reserve(fallback_slots)) {
    log_write("Node pool reduced to the fallback size\n");
    return 1;
  }
  report_code(kE802, -1);
  return kFatal;
}

void pool_release() {
  std::free(g_synth.slots);
  index_free(g_synth.index);
  g_synth.slots = nullptr;
  g_synth.index = nullptr;
  g_synth.slot_count = 0;
  g_synth.high_water = 0;
  g_synth.in_use = 0;
  g_synth.freed_below = 0;
}

int32_t pool_slot_count() { return g_synth.slot_count; }
int32_t pool_high_water() { return g_synth.high_water; }
int32_t pool_in_use() { return g_synth.in_use; }

// Answers -1 for null, for a missing pool and for a node outside the block; release_node relies on
// this to keep foreign nodes out of the index.
int32_t pool_slot_index(const ExprNode* node) {
  if (node == nullptr || g_synth.slots == nullptr) return -1;
  if (node < g_synth.slots || node >= g_synth.slots + g_synth.slot_count) return -1;
  return static_cast<int32_t>(node - g_synth.slots);
}

ExprNode* new_node() {
  if (g_synth.slot_count == 0) return nullptr;
  int32_t slot;
  // freed_below equals the number of set bits in the index, so index_lowest cannot answer -1 here.
  // With high_water 10 and slots 3 and 7 freed, the next three calls give 3, 7 and 10.
  if (g_synth.freed_below > 0) {
    slot = index_lowest(g_synth.index);
    index_clear(g_synth.index, slot);
    --g_synth.freed_below;
  } else {
    if (g_synth.high_water >= g_synth.slot_count) return nullptr;
    slot = g_synth.high_water++;
  }
  ExprNode* node = &g_synth.slots[slot];
  // Only the mark and the leaf flag are set. The caller must fill the body before a walk can reach
  // the node, because a reused slot may still hold old son pointers.
  node->mark = kSlotInUse;
  node->leaf = 0;
  ++g_synth.in_use;
  return node;
}

// Takes the sons by pointer, without copying them. On failure it frees neither, so the caller
// still owns both; negate_tree and join_tree release them in that case. For NOT the right son is
// ignored and not freed.
ExprNode* make_node(ExprNode* left, ExprNode* right, int32_t code) {
  ExprNode* node = new_node();
  if (node == nullptr) {
    report_code(kE802, -1);
    return nullptr;
  }
  node->body.op.code = code;
  node->body.op.left_value = 0;
  node->body.op.right_value = 0;
  node->body.op.lsohn = left;
  node->body.op.rsohn = code == kExprNot ? nullptr : right;
  return node;
}

ExprNode* negate_tree(ExprNode* tree) {
  if (tree == nullptr) return nullptr;
  ExprNode* node = make_node(tree, nullptr, kExprNot);
  if (node == nullptr) free_tree(tree);
  return node;
}

// Takes over both trees. After false, *acc is null and everything passed in has been freed, so a
// caller can stop without cleaning up. A null term counts as a failure further up and discards
// what was accumulated; a null *acc simply starts with the term. Joining b to a with kJoinAfter
// gives a as left son and b as right son.
bool join_tree(ExprNode** acc, ExprNode* term, int32_t code, JoinSide side) {
  if (term == nullptr) {
    free_tree(*acc);
    *acc = nullptr;
    return false;
  }
  if (*acc == nullptr) {
    *acc = term;
    return true;
  }
  ExprNode* node = side == kJoinAfter ? make_node(*acc, term, code) : make_node(term, *acc, code);
  if (node == nullptr) {
    free_tree(*acc);
    free_tree(term);
    *acc = nullptr;
    return false;
  }
  *acc = node;
  return true;
}

ExprNode* make_leaf(const char* name) {
  ExprNode* node = new_node();
  if (node == nullptr) {
    report_code(kE802, -1);
    return nullptr;
  }
  node->leaf = 1;
  set_leaf_text(node, name);
  return node;
}

// The code is stored as raw bytes at the start of the text field, where leaf_constant reads it
// back. Passing 0 as message makes a failed allocation silent.
ExprNode* make_constant_leaf(int32_t constant, int message) {
  ExprNode* node = new_node();
  if (node == nullptr) {
    if (message != 0) report_code(message, -1);
    return nullptr;
  }
  node->leaf = 1;
  std::memset(node->body.text, 0, sizeof node->body.text);
  std::memcpy(node->body.text, &constant, sizeof constant);
  return node;
}

// With a son, links it into an operator node and returns that node; "sohn" is the one-son form and
// clears the right side. Any other selector, or a leaf as node, changes nothing, and the son then
// still belongs to the caller. A son that gets replaced is not freed. Without a son, it returns
// the given node, or a new leaf called name if there is none.
ExprNode* attach_son(ExprNode* node, const char* selector, ExprNode* son, const char* name) {
  if (son != nullptr) {
    if (node == nullptr || node->leaf != 0 || selector == nullptr) return node;
    if (std::strcmp(selector, "lsohn") == 0) {
      node->body.op.lsohn = son;
    } else if (std::strcmp(selector, "rsohn") == 0) {
      node->body.op.rsohn = son;
    } else if (std::strcmp(selector, "sohn") == 0) {
      node->body.op.lsohn = son;
      node->body.op.rsohn = nullptr;
    }
    return node;
  }
  if (node != nullptr) return node;
  return make_leaf(name);
}

// ---- leaves ------------------------------------------------------------------------------------

int32_t leaf_constant(const ExprNode* node) {
  if (node == nullptr || node->leaf == 0) return 0;
  int32_t code;
  // Copied out with memcpy because the text is a character array and need not be aligned for an
  // int32_t.
  std::memcpy(&code, node->body.text, sizeof code);
  return code == kLeafOne || code == kLeafZero ? code : 0;
}

bool is_variable_leaf(const ExprNode* node) {
  return node != nullptr && node->leaf != 0 && leaf_constant(node) == 0;
}

int first_variable_index() {
  // A non-negative value in g_synth overrides the start of the user symbols, and thereby shifts
  // every column number computed from it.
  if (g_synth.first_variable >= 0) return g_synth.first_variable;
  SymbolTable* table = symtab_current();
  return table != nullptr ? table->first_user : 0;
}

int column_count() {
  SymbolTable* table = symtab_current();
  if (table == nullptr) return 0;
  int n = table->count - first_variable_index();
  return n > 0 ? n : 0;
}

// Columns count from the first program variable: with that at symbol 40, symbol 43 is column 3.
// Constants, unknown names and symbols before the first variable give -1, which callers must test
// before indexing.
int leaf_column(const ExprNode* leaf) {
  if (!is_variable_leaf(leaf)) return -1;
  char name[kLeafTextSize];
  std::memcpy(name, leaf->body.text, sizeof name);
  name[kLeafTextSize - 1] = '\0';
  int index = find_symbol(name);
  int first = first_variable_index();
  if (index <= 0 || index < first) return -1;
  return index - first;
}

// ---- tree operations ----------------------------------------------------------------------------

ExprNode* copy_tree(const ExprNode* tree) {
  if (tree == nullptr) return nullptr;
  WalkEntry* stack = walk_stack();
  if (stack == nullptr) {
    report_code(kE802, -1);
    return nullptr;
  }
  ExprNode* root = new_node();
  if (root == nullptr) {
    report_code(kE802, -1);
    return nullptr;
  }
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {tree, root, 0};
  while (top > 0) {
    WalkEntry e = stack[--top];
    const ExprNode* src = e.a;
    ExprNode* dst = e.b;
    if (src->leaf != 0) {
      dst->leaf = 1;
      std::memcpy(dst->body.text, src->body.text, sizeof dst->body.text);
      dst->body.text[kLeafTextSize - 1] = '\0';
      continue;
    }
    dst->leaf = 0;
    dst->body.op.code = src->body.op.code;
    dst->body.op.left_value = 0;
    dst->body.op.right_value = 0;
    // Cleared before allocating the sons: if an allocation fails, free_tree must not follow
    // pointers left over from the slot's previous use.
    dst->body.op.lsohn = nullptr;
    dst->body.op.rsohn = nullptr;
    const ExprNode* sons[2] = {src->body.op.lsohn,
                               src->body.op.code == kExprNot ? nullptr : src->body.op.rsohn};
    for (int s = 0; s < 2; ++s) {
      if (sons[s] == nullptr) continue;
      ExprNode* copy = new_node();
      if (copy == nullptr) {
        report_code(kE802, -1);
        // Reuses the walk stack and overwrites the entries of this copy, which is harmless only
        // because the function returns right after.
        free_tree(root);
        return nullptr;
      }
      copy->leaf = 1;  // a valid empty leaf until the walk fills it
      std::memset(copy->body.text, 0, sizeof copy->body.text);
      if (s == 0) {
        dst->body.op.lsohn = copy;
      } else {
        dst->body.op.rsohn = copy;
      }
      if (top < stack_limit()) stack[top++] = {sons[s], copy, 0};
    }
  }
  return root;
}

// Releases every node reachable from tree, so no pointer into it may be used afterwards. A subtree
// that hangs in two places is released once, since the second visit finds its mark already
// changed.
void free_tree(ExprNode* tree) {
  if (tree == nullptr) return;
  WalkEntry* stack = walk_stack();
  if (stack == nullptr) return;
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {nullptr, tree, 0};
  while (top > 0) {
    ExprNode* node = stack[--top].b;
    if (node->mark != kSlotInUse) continue;  // never free a slot twice
    if (node->leaf == 0) {
      if (node->body.op.lsohn != nullptr) if (top < stack_limit()) stack[top++] = {nullptr, node->body.op.lsohn, 0};
      if (node->body.op.code != kExprNot && node->body.op.rsohn != nullptr) {
        if (top < stack_limit()) stack[top++] = {nullptr, node->body.op.rsohn, 0};
      }
    }
    release_node(node);
  }
}

// Compares structure, not logic: a AND b differs from b AND a. Two null trees are equal, and one
// null son against a real one is a difference.
int trees_equal(const ExprNode* a, const ExprNode* b) {
  WalkEntry* stack = walk_stack();
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  if (stack == nullptr) return 0;
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {a, const_cast<ExprNode*>(b), 0};
  while (top > 0) {
    WalkEntry e = stack[--top];
    const ExprNode* x = e.a;
    const ExprNode* y = e.b;
    if (x == nullptr || y == nullptr) {
      if (x != y) return 0;
      continue;
    }
    if (x->leaf != 0 || y->leaf != 0) {
      if (x->leaf == 0 || y->leaf == 0) return 0;
      if (std::strncmp(x->body.text, y->body.text, kLeafTextSize) != 0) return 0;
      continue;
    }
    if (x->body.op.code != y->body.op.code) return 0;
    if (x->body.op.code != kExprNot) {
      if (top < stack_limit()) stack[top++] = {x->body.op.rsohn, y->body.op.rsohn, 0};
    }
    if (top < stack_limit()) stack[top++] = {x->body.op.lsohn, y->body.op.lsohn, 0};
  }
  return 1;
}

// Evaluates sons before their operator. An operator stays on the stack while its sons are worked
// out, and value carries the result of the subtree finished last. Results are parked in the nodes
// themselves, which is why the tree is not const. For a AND NOT b with only b negated, a gives 1,
// b gives 0, NOT turns that into 1, and the AND yields 1.
int eval_tree(ExprNode* tree, const uint8_t* fields, int columns) {
  WalkEntry* stack = walk_stack();
  if (tree == nullptr || stack == nullptr) return 0;
  int64_t top = 0;
  int value = 0;
  if (top < stack_limit()) stack[top++] = {nullptr, tree, 0};
  while (top > 0) {
    // A reference, so that the state change survives until the entry is on top again. It stays
    // valid across the pushes because the stack is a fixed array that never moves.
    WalkEntry& e = stack[top - 1];
    ExprNode* node = e.b;
    if (node == nullptr) {
      value = 0;
      --top;
      continue;
    }
    if (node->leaf != 0) {
      int32_t constant = leaf_constant(node);
      if (constant == kLeafOne) {
        value = 1;
      } else if (constant == kLeafZero) {
        value = 0;
      } else {
        int column = leaf_column(node);
        // Only a negated field makes a variable 0; an absent field, or a name without a column in
        // range, counts as 1.
        value = column >= 0 && column < columns && fields[column] == kFieldNegated ? 0 : 1;
      }
      --top;
      continue;
    }
    ExprOperator& op = node->body.op;
    if (e.state == 0) {
      e.state = 1;
      if (top < stack_limit()) stack[top++] = {nullptr, op.lsohn, 0};
      continue;
    }
    if (e.state == 1) {
      // Must be saved before the right son is evaluated, because that walk overwrites value.
      op.left_value = value;
      if (op.code != kExprNot) {
        e.state = 2;
        if (top < stack_limit()) stack[top++] = {nullptr, op.rsohn, 0};
        continue;
      }
    } else {
      op.right_value = value;
    }
    switch (op.code) {
      case kExprOr: value = op.left_value == 1 || op.right_value == 1 ? 1 : 0; break;
      case kExprXor: value = op.left_value != op.right_value ? 1 : 0; break;
      case kExprAnd: value = op.left_value == 1 && op.right_value == 1 ? 1 : 0; break;
      // Handles NOT, and would treat an unknown operator code the same way, from its left value
      // alone.
      default: value = op.left_value != 1 ? 1 : 0; break;
    }
    --top;
  }
  return value;
}

// Only ever sets flags and never clears them, so calls for several trees accumulate; the caller
// must zero the array first.
void mark_used_inputs(int32_t* flags, int columns, const ExprNode* tree) {
  WalkEntry* stack = walk_stack();
  if (tree == nullptr || stack == nullptr) return;
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {tree, nullptr, 0};
  while (top > 0) {
    const ExprNode* node = stack[--top].a;
    if (node == nullptr) continue;
    if (node->leaf != 0) {
      int column = leaf_column(node);
      if (column >= 0 && column < columns) flags[column] = 1;
      continue;
    }
    if (top < stack_limit()) stack[top++] = {node->body.op.lsohn, nullptr, 0};
    if (node->body.op.code != kExprNot) if (top < stack_limit()) stack[top++] = {node->body.op.rsohn, nullptr, 0};
  }
}

// Adds one for each OR connected to the root through ORs alone. With start 1, a OR b OR c has two
// such nodes and gives 3. ORs below another operator are not counted, and a root that is not an OR
// returns start unchanged.
int count_terms(const ExprNode* tree, int start) {
  WalkEntry* stack = walk_stack();
  if (!is_operator(tree) || tree->body.op.code != kExprOr || stack == nullptr) return start;
  int count = start;
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {tree, nullptr, 0};
  while (top > 0) {
    const ExprNode* node = stack[--top].a;
    ++count;
    const ExprNode* sons[2] = {node->body.op.lsohn, node->body.op.rsohn};
    for (const ExprNode* son : sons) {
      if (is_operator(son) && son->body.op.code == kExprOr) if (top < stack_limit()) stack[top++] = {son, nullptr, 0};
    }
  }
  return count;
}

// Accepts ORs above ANDs above leaves, with NOT directly on a leaf only. Thus (a AND NOT b) OR c
// passes, while a AND (b OR c) and NOT (a AND b) fail. A null tree passes.
int is_sum_of_products(const ExprNode* tree) {
  WalkEntry* stack = walk_stack();
  if (tree == nullptr) return 1;
  if (stack == nullptr) return 0;
  // state 1: the node stands below an AND (no OR may follow).
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {tree, nullptr, 0};
  while (top > 0) {
    WalkEntry e = stack[--top];
    const ExprNode* node = e.a;
    if (node == nullptr || node->leaf != 0) continue;
    const ExprOperator& op = node->body.op;
    switch (op.code) {
      case kExprNot:
        if (op.lsohn == nullptr || op.lsohn->leaf == 0) return 0;
        break;
      case kExprXor:
        return 0;
      case kExprOr:
        if (e.state == 1) return 0;
        if (top < stack_limit()) stack[top++] = {op.lsohn, nullptr, 0};
        if (top < stack_limit()) stack[top++] = {op.rsohn, nullptr, 0};
        break;
      case kExprAnd:
        // State 1 is handed down through nested ANDs, so an OR at any depth below is still
        // detected.
        if (top < stack_limit()) stack[top++] = {op.lsohn, nullptr, 1};
        if (top < stack_limit()) stack[top++] = {op.rsohn, nullptr, 1};
        break;
      default:
        return 0;
    }
  }
  return 1;
}

// Counts operators and leaves, skipping null sons: a AND NOT b has 4 nodes. It also answers 0 when
// no pool is reserved.
int64_t tree_size(const ExprNode* tree) {
  WalkEntry* stack = walk_stack();
  if (tree == nullptr || stack == nullptr) return 0;
  int64_t count = 0;
  int64_t top = 0;
  if (top < stack_limit()) stack[top++] = {tree, nullptr, 0};
  while (top > 0) {
    const ExprNode* node = stack[--top].a;
    if (node == nullptr) continue;
    ++count;
    if (node->leaf != 0) continue;
    if (top < stack_limit()) stack[top++] = {node->body.op.lsohn, nullptr, 0};
    if (node->body.op.code != kExprNot) if (top < stack_limit()) stack[top++] = {node->body.op.rsohn, nullptr, 0};
  }
  return count;
}

}  // namespace lumo
