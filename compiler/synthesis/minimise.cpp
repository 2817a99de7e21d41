// Cube tables, truth tables and minimise(): the polarity choice around the two minimisers
// (complete.cpp, espresso.cpp).

#include "synthesis/minimise.h"

#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "synthesis/expr.h"
#include "synthesis/synthesis.h"

namespace lumo {

// ---- cube tables --------------------------------------------------------------------------------

CubeTable* cube_table_new(int64_t rows, int columns, const int* column_index, long long byte_cap) {
  // The column bound protects the writes into column_index below. Bad sizes and failed allocations
  // both give null without a message, so reporting is left to the caller.
  if (rows < 0 || columns < 0 || columns > kCubeColumnsMax) return nullptr;
  // A request for zero rows still gets storage for one, with count 0 and capacity 1, so a null
  // pointer below can only mean a failed allocation.
  int64_t allocated = rows > 0 ? rows : 1;
  CubeTable* table = static_cast<CubeTable*>(synth_calloc(sizeof(CubeTable), byte_cap));
  if (table == nullptr) return nullptr;
  table->rows = static_cast<Cube*>(synth_calloc(sizeof(Cube) * allocated, byte_cap));
  table->present = static_cast<uint8_t*>(synth_alloc(allocated, byte_cap));
  if (table->rows == nullptr || table->present == nullptr) {
    // The zeroed header keeps rows and present null until they are assigned, so a half-built table
    // can go through the normal release.
    cube_table_free(table);
    return nullptr;
  }
  // Rows start as present cubes without literals; a caller that fills fewer rows has to lower
  // count afterwards, as minterm_table does.
  std::memset(table->present, 1, allocated);
  table->columns = columns;
  // Without a column list the local columns map to global columns 0, 1, 2 and so on.
  for (int j = 0; j < columns; ++j) table->column_index[j] = column_index ? column_index[j] : j;
  table->count = rows;
  table->capacity = allocated;
  table->constant = kNotConstant;
  return table;
}

// Null is accepted, so error paths can pass a cover that was not built yet.
void cube_table_free(CubeTable* table) {
  if (table == nullptr) return;
  synth_free(table->rows);
  synth_free(table->present);
  synth_free(table);
}

CubeTable* cube_table_constant(bool value_true) {
  // The marker needs one row although it has no columns: cube_field rejects rows at or above count
  // before it looks at the constant.
  CubeTable* table = cube_table_new(1, 0, nullptr, 0);
  if (table != nullptr) table->constant = value_true ? kConstantTrue : kConstantFalse;
  return table;
}

int cube_get_local(const Cube& cube, int local_column) {
  uint64_t bit = 1ULL << local_column;
  if (cube.plain & bit) return kFieldPlain;
  if (cube.negated & bit) return kFieldNegated;
  return kFieldAbsent;
}

void cube_set_local(Cube* cube, int local_column, int field) {
  // Both masks are cleared first, so a column never ends up plain and negated at once. A field
  // value other than plain or negated leaves the column absent.
  uint64_t bit = 1ULL << local_column;
  cube->plain &= ~bit;
  cube->negated &= ~bit;
  if (field == kFieldPlain) cube->plain |= bit;
  if (field == kFieldNegated) cube->negated |= bit;
}

int cube_literal_count(const Cube& cube) {
  // Plain 101 and negated 010 in binary give 3. A count of 0 is a cube that restricts nothing,
  // which covers every row.
  return __builtin_popcountll(cube.plain) + __builtin_popcountll(cube.negated);
}

int cube_field(const CubeTable* table, int64_t row, int global_column) {
  if (table == nullptr || row < 0 || row >= table->count) return kFieldAbsent;
  // A constant table carries its value as a special field in row 0, global column 0; its other
  // fields read as absent.
  if (table->constant != kNotConstant && row == 0) {
    if (global_column == 0) {
      return table->constant == kConstantTrue ? kFieldConstTrue : kFieldConstFalse;
    }
    return kFieldAbsent;
  }
  // The caller passes a global column while the masks are indexed by local column, so the column
  // list is searched for the match.
  for (int j = 0; j < table->columns; ++j) {
    if (table->column_index[j] == global_column) return cube_get_local(table->rows[row], j);
  }
  return kFieldAbsent;
}

bool cube_row_present(const CubeTable* table, int64_t row) {
  return table != nullptr && row >= 0 && row < table->count && table->present[row] != 0;
}

int64_t cube_term_count(const CubeTable* table, int64_t last) {
  if (table == nullptr || table->constant != kNotConstant) return 0;
  int64_t terms = 0;
  // `last` is inclusive, so -1 counts nothing. Rows without literals are skipped, which means a
  // result of 0 can stand for a cover that is TRUE; callers test for that.
  for (int64_t r = 0; r <= last && r < table->count; ++r) {
    if (table->present[r] && cube_literal_count(table->rows[r]) > 0) ++terms;
  }
  return terms;
}

int input_limit_of_model(int effective_model) {
  return is_legacy_model(effective_model) ? kInputLimitLegacy : kInputLimitOther;
}

// ---- truth tables -------------------------------------------------------------------------------

namespace {

// Local column of a global one, or -1.
int local_of(const int* column_index, int columns, int global_column) {
  // Binary search, so column_index must ascend. build_truth_table guarantees this by scanning the
  // columns upwards. A leaf_column result of -1 is below every stored column and comes back as -1.
  int lo = 0;
  int hi = columns - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (column_index[mid] == global_column) return mid;
    if (column_index[mid] < global_column) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Reads the product terms of a sum-of-products tree into `out` (rows in term order, dropped
// terms left out). Sets out->constant when a term is TRUE or no term is left.
int read_sop_terms(const ExprNode* tree, TruthTable* out) {
  // One row per term is the upper bound: `a OR b OR c` has two OR nodes, and starting the count at
  // 1 gives 3.
  int64_t rows = tree != nullptr && tree->leaf == 0 && tree->body.op.code == kExprOr
                     ? count_terms(tree, 1)
                     : 1;
  CubeTable* table = cube_table_new(rows, out->inputs, out->column_index, g_synth.complete_cap);
  if (table == nullptr) return kFatal;
  // A node is pushed at most once over both walks, so the node count bounds the shared stack.
  int64_t nodes = tree_size(tree) + 1;
  const ExprNode** stack =
      static_cast<const ExprNode**>(synth_alloc(sizeof(ExprNode*) * nodes, g_synth.complete_cap));
  if (stack == nullptr) {
    cube_table_free(table);
    return kFatal;
  }
  // Terms from left to right: the OR tree walked with rsohn pushed below lsohn.
  int64_t kept = 0;
  bool function_true = false;
  int64_t top = 0;
  stack[top++] = tree;
  while (top > 0 && !function_true) {
    const ExprNode* node = stack[--top];
    if (node == nullptr) continue;
    if (node->leaf == 0 && node->body.op.code == kExprOr) {
      stack[top++] = node->body.op.rsohn;
      stack[top++] = node->body.op.lsohn;
      continue;
    }
    // One product term: walk its AND nodes on the upper part of the stack.
    int64_t base = top;
    Cube cube = {0, 0};
    bool dropped = false;
    stack[top++] = node;
    while (top > base) {
      const ExprNode* t = stack[--top];
      if (t == nullptr) continue;
      if (t->leaf == 0 && t->body.op.code == kExprAnd) {
        stack[top++] = t->body.op.rsohn;
        stack[top++] = t->body.op.lsohn;
        continue;
      }
      bool negated = false;
      // One step down is enough, because is_sum_of_products admits NOT only over a leaf.
      if (t->leaf == 0 && t->body.op.code == kExprNot) {
        negated = true;
        t = t->body.op.lsohn;
      }
      if (t == nullptr || t->leaf == 0) continue;  // excluded by is_sum_of_products
      int32_t constant = leaf_constant(t);
      if (constant != 0) {
        bool value = (constant == kLeafOne) != negated;
        if (!value) dropped = true;  // ZERO or NOT ONE drops the term
        continue;                    // ONE or NOT ZERO inside a term changes nothing
      }
      int local = local_of(out->column_index, out->inputs, leaf_column(t));
      if (local < 0) continue;  // a name without a column reads as 1
      uint64_t bit = 1ULL << local;
      // For `a AND NOT a` the first leaf sets the bit in plain; the second finds it there as the
      // opposite and drops the term. A repeated `a AND a` just sets the same bit twice.
      uint64_t& same = negated ? cube.negated : cube.plain;
      uint64_t& opposite = negated ? cube.plain : cube.negated;
      if (opposite & bit) dropped = true;  // contradictory term
      same |= bit;
    }
    top = base;
    // This test must come before the literal count: `ONE AND ZERO` has no literals either, but it
    // is a dropped term and not a TRUE function.
    if (dropped) continue;
    if (cube_literal_count(cube) == 0) {
      function_true = true;  // ONE, NOT ZERO or an empty product as a whole term
      continue;
    }
    table->rows[kept++] = cube;
  }
  synth_free(stack);
  // Dropped terms leave unused rows at the end of the allocation; count hides them.
  table->count = kept;
  // `out` owns the term table from here on, and truth_table_release frees it.
  out->terms = table;
  out->rows = kept;
  // On this path on_count and rows count terms, not input combinations, and off_count is a plain
  // 0. minimise_truth_table therefore handles sum_of_products before it reads the counts as set
  // sizes.
  out->on_count = kept;
  out->off_count = 0;
  // A TRUE term ends the walk early, possibly with no row kept, so it has to be tested before the
  // empty case that means FALSE.
  if (function_true) {
    out->constant = kConstantTrue;
  } else if (kept == 0) {
    out->constant = kConstantFalse;
  }
  return 1;
}

// Postfix program of a tree for the bit-parallel evaluation of 64 rows at once.
enum ProgramOp : int32_t { kPushColumn, kPushConstant, kApplyNot, kApplyAnd, kApplyOr, kApplyXor };
struct ProgramStep {
  int32_t op;
  int32_t arg;  // column of kPushColumn, value of kPushConstant
};

int64_t compile_program(const ExprNode* tree, const TruthTable* out, ProgramStep* program,
                        const ExprNode** stack, uint8_t* state) {
  // Postorder walk without recursion. state holds 0 for a node just pushed, 1 once its left son
  // was pushed and 2 once the right one was. The operator is emitted after its sons, so `a AND NOT
  // b` becomes push a, push b, NOT, AND.
  int64_t length = 0;
  int64_t top = 0;
  stack[top] = tree;
  state[top++] = 0;
  while (top > 0) {
    const ExprNode* node = stack[top - 1];
    if (node == nullptr) {
      program[length++] = {kPushConstant, 0};
      --top;
      continue;
    }
    if (node->leaf != 0) {
      int32_t constant = leaf_constant(node);
      if (constant != 0) {
        program[length++] = {kPushConstant, constant == kLeafOne ? 1 : 0};
      } else {
        int local = local_of(out->column_index, out->inputs, leaf_column(node));
        // A name without a column reads as constant 1, as a plain leaf does in read_sop_terms.
        program[length++] = local >= 0 ? ProgramStep{kPushColumn, local}
                                       : ProgramStep{kPushConstant, 1};
      }
      --top;
      continue;
    }
    const ExprOperator& op = node->body.op;
    uint8_t& s = state[top - 1];
    // The state advances before the son is pushed, so when the son has been popped this node
    // continues with its next step instead of repeating the last.
    if (s == 0) {
      s = 1;
      stack[top] = op.lsohn;
      // NOT has no right son and goes from state 1 straight to the emitting branch.
      state[top++] = 0;
    } else if (s == 1 && op.code != kExprNot) {
      s = 2;
      stack[top] = op.rsohn;
      state[top++] = 0;
    } else {
      int32_t code = op.code == kExprNot   ? kApplyNot
                     : op.code == kExprAnd ? kApplyAnd
                     : op.code == kExprOr  ? kApplyOr
                                           : kApplyXor;
      program[length++] = {code, 0};
      --top;
    }
  }
  return length;
}

// Bit pattern of local column j over the 64 rows starting at `base`: the column receives bit
// (u - 1 - j) of the row number.
uint64_t column_pattern(int u, int j, uint64_t base) {
  // Bit r of a word stands for row base + r. With u = 3, column 2 follows row bit 0 and gets
  // 0xAA..., set in the odd rows; column 0 follows row bit 2 and gets 0xF0..., set in rows 4 to 7
  // of each 8.
  static const uint64_t kLowPatterns[6] = {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL,
                                           0xF0F0F0F0F0F0F0F0ULL, 0xFF00FF00FF00FF00ULL,
                                           0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};
  int bit = u - 1 - j;
  if (bit < 6) return kLowPatterns[bit];
  // `base` is a multiple of 64, so row bits 6 and up are the same for the whole word: for bit 6
  // the word at base 64 is all ones and the word at base 0 all zeros.
  return (base >> bit) & 1 ? ~0ULL : 0ULL;
}

int enumerate_table(const ExprNode* tree, TruthTable* out) {
  int u = out->inputs;
  if (u > kTruthTableInputsMax) return kFatal;
  int64_t rows = 1LL << u;
  // Rounded up to whole words: 3 inputs give 8 rows in 1 word, 7 inputs give 128 rows in 2 words.
  int64_t words = (rows + 63) / 64;
  out->outputs = static_cast<uint64_t*>(synth_calloc(sizeof(uint64_t) * words,
                                                     g_synth.complete_cap));
  int64_t nodes = tree_size(tree) + 1;
  auto* program = static_cast<ProgramStep*>(synth_alloc(sizeof(ProgramStep) * nodes,
                                                        g_synth.complete_cap));
  auto* stack = static_cast<const ExprNode**>(synth_alloc(sizeof(ExprNode*) * nodes,
                                                          g_synth.complete_cap));
  auto* state = static_cast<uint8_t*>(synth_alloc(nodes, g_synth.complete_cap));
  auto* values = static_cast<uint64_t*>(synth_alloc(sizeof(uint64_t) * nodes,
                                                    g_synth.complete_cap));
  // The allocations are checked together so that one cleanup serves both outcomes. outputs is not
  // freed here; on failure build_truth_table releases it through `out`.
  bool ok = out->outputs != nullptr && program != nullptr && stack != nullptr &&
            state != nullptr && values != nullptr;
  if (ok) {
    int64_t length = compile_program(tree, out, program, stack, state);
    // Below 6 inputs the only word is partly used: 3 inputs give the mask 0xFF. From 6 inputs on
    // the rows fill whole words.
    uint64_t last_mask = rows % 64 == 0 ? ~0ULL : (1ULL << (rows % 64)) - 1;
    int64_t on = 0;
    for (int64_t w = 0; w < words; ++w) {
      uint64_t base = static_cast<uint64_t>(w) * 64;
      int64_t top = 0;
      // Stack machine over words: a binary operator pops its right operand and leaves the result
      // in the left one's slot, so one pass computes 64 rows.
      for (int64_t i = 0; i < length; ++i) {
        const ProgramStep& step = program[i];
        switch (step.op) {
          case kPushColumn: values[top++] = column_pattern(u, step.arg, base); break;
          case kPushConstant: values[top++] = step.arg ? ~0ULL : 0ULL; break;
          case kApplyNot: values[top - 1] = ~values[top - 1]; break;
          case kApplyAnd: --top; values[top - 1] &= values[top]; break;
          case kApplyOr: --top; values[top - 1] |= values[top]; break;
          default: --top; values[top - 1] ^= values[top]; break;
        }
      }
      uint64_t result = top > 0 ? values[0] : 0;
      // NOT and constant ONE also set the bits past the last row; without the mask they would be
      // counted in on_count and make off_count too small.
      if (w == words - 1) result &= last_mask;
      out->outputs[w] = result;
      on += __builtin_popcountll(result);
    }
    out->rows = rows;
    out->on_count = on;
    out->off_count = rows - on;
  }
  synth_free(program);
  synth_free(stack);
  synth_free(state);
  synth_free(values);
  return ok ? 1 : kFatal;
}

}  // namespace

int build_truth_table(ExprNode* tree, const int32_t* used, int u, int n, TruthTable* out) {
  // Zeroing first lets the failure path below call truth_table_release whichever of terms and
  // outputs was obtained.
  std::memset(out, 0, sizeof *out);
  out->columns = n;
  int k = 0;
  // Collects the used global columns in ascending order, which local_of depends on: used = {1, 0,
  // 1} gives column_index = {0, 2}.
  for (int c = 0; c < n && k < kCubeColumnsMax; ++c) {
    if (used[c]) out->column_index[k++] = c;
  }
  out->inputs = k < u ? k : u;
  int level = g_run.min_level;
  // Reading the terms directly avoids building 2^u rows. It is taken only when no minimisation or
  // the complete one will run; for other levels outputs is always built.
  bool direct = !g_synth.minimisation_on || level == kMinNone || level == kMinComplete;
  int status;
  if (direct && is_sum_of_products(tree)) {
    out->sum_of_products = true;
    status = read_sop_terms(tree, out);
  } else {
    status = enumerate_table(tree, out);
  }
  // Neither builder reports its failure, so E802 is issued once, here.
  if (status != 1) {
    truth_table_release(out);
    report_code(kE802, -1);
    return kFatal;
  }
  return 1;
}

void truth_table_release(TruthTable* table) {
  if (table == nullptr) return;
  cube_table_free(table->terms);
  synth_free(table->outputs);
  // Only the contents are freed; the struct belongs to the caller. The cleared pointers keep a
  // later release from freeing the same blocks twice.
  table->terms = nullptr;
  table->outputs = nullptr;
}

int truth_table_from_outputs(const uint64_t* outputs, int u, TruthTable* out) {
  std::memset(out, 0, sizeof *out);
  // `out` is already zeroed at this point, so it can be released after a refusal too. No message
  // is reported here.
  if (u < 0 || u > kTruthTableInputsMax) return kFatal;
  int64_t rows = 1LL << u;
  int64_t words = (rows + 63) / 64;
  out->outputs = static_cast<uint64_t*>(synth_calloc(sizeof(uint64_t) * words));
  if (out->outputs == nullptr) return kFatal;
  uint64_t last_mask = rows % 64 == 0 ? ~0ULL : (1ULL << (rows % 64)) - 1;
  int64_t on = 0;
  for (int64_t w = 0; w < words; ++w) {
    // Copies the caller's words and clears bits past the last row, so on_count is right even when
    // the input has stray bits there.
    out->outputs[w] = outputs[w] & (w == words - 1 ? last_mask : ~0ULL);
    on += __builtin_popcountll(out->outputs[w]);
  }
  out->inputs = u;
  out->columns = u;
  for (int j = 0; j < u; ++j) out->column_index[j] = j;
  out->rows = rows;
  out->on_count = on;
  out->off_count = rows - on;
  return 1;
}

static Cube minterm_cube(int u, uint64_t row) {
  Cube cube = {0, 0};
  for (int j = 0; j < u; ++j) {
    // Column 0 takes the highest row bit, the same order as column_pattern. With u = 3, row 5
    // (binary 101) gives columns 0 and 2 plain and column 1 negated.
    if ((row >> (u - 1 - j)) & 1) {
      cube.plain |= 1ULL << j;
    } else {
      cube.negated |= 1ULL << j;
    }
  }
  return cube;
}

CubeTable* minterm_table(const TruthTable* table, int value, int64_t extra_rows,
                         long long byte_cap) {
  // The stored counts size the table exactly, so the loop below needs no bound check on k; they
  // must agree with the bits in outputs.
  int64_t count = value ? table->on_count : table->off_count;
  CubeTable* result = cube_table_new(count + extra_rows, table->inputs, table->column_index,
                                     byte_cap);
  if (result == nullptr) return nullptr;
  int64_t k = 0;
  for (int64_t r = 0; r < table->rows; ++r) {
    int bit = static_cast<int>((table->outputs[r / 64] >> (r % 64)) & 1);
    if (bit == value) result->rows[k++] = minterm_cube(table->inputs, static_cast<uint64_t>(r));
  }
  // Lowers count to the filled rows; the extra_rows stay as capacity behind them.
  result->count = k;
  return result;
}

// ---- minimise ------------------------------------------------------------------------------------

CubeTable* minimise_one_set(const TruthTable* table, int value, int level, int64_t* terms,
                            int64_t* last_out) {
  int u = table->inputs;
  long long cap = level == kMinEspresso ? g_synth.espresso_cap : g_synth.complete_cap;
  CubeTable* set = minterm_table(table, value, 0, cap);
  if (set == nullptr) {
    report_code(kE802, -1);
    return nullptr;
  }
  // The first espresso argument is u * 2^(u-1), for example 12 for u = 3. The guard avoids a shift
  // by -1 when u is 0.
  int64_t last = level == kMinEspresso
                     ? minimise_espresso(u >= 1 ? static_cast<int64_t>(u) << (u - 1) : 0,
                                         set->count - 1, u, table->columns, &set)
                     : minimise_complete(set->count - 1, table->columns, &set);
  // A negative `last` signals failure and must not reach reduce_cover. Each step gets the address
  // of `set`, so the table is read through `set` afterwards and not through an older pointer.
  if (last >= 0) {
    last = reduce_cover(last, &set, level == kMinComplete ? kPrimeStart : kSplitStart);
  }
  if (last < 0) {
    cube_table_free(set);
    return nullptr;
  }
  *terms = set->constant == kConstantTrue ? 0 : cube_term_count(set, last);
  *last_out = last;
  // The caller owns the cover. A term count of 0 tells it that the cover is constant TRUE or has
  // only rows without literals.
  return set;
}

namespace {

void set_result(MinimiseResult* out, CubeTable* table, int64_t last, int polarity) {
  // An earlier out->table is overwritten, not freed, so callers free it first. The polarity is
  // also kept in g_synth and has to change together with the result.
  out->table = table;
  out->last = last;
  out->polarity = polarity;
  g_synth.polarity = polarity;
}

int set_marker(MinimiseResult* out, bool value_true, int polarity) {
  CubeTable* marker = cube_table_constant(value_true);
  if (marker == nullptr) {
    report_code(kE802, -1);
    // Even without a marker the result gets a null table and a defined polarity.
    set_result(out, nullptr, 0, polarity);
    return kFatal;
  }
  set_result(out, marker, 0, polarity);
  return 1;
}

// A cover that holds a row without literal is the constant TRUE.
bool cover_is_true(const CubeTable* table, int64_t last) {
  for (int64_t r = 0; r <= last && r < table->count; ++r) {
    if (table->present[r] && cube_literal_count(table->rows[r]) == 0) return true;
  }
  return false;
}

CubeTable* copy_table(const CubeTable* source) {
  // The minimisers work on the table they are given, while the truth table is const here and is
  // released by minimise() afterwards, so the cover must be a separate copy.
  CubeTable* copy = cube_table_new(source->count, source->columns, source->column_index,
                                   g_synth.complete_cap);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy->rows, source->rows, sizeof(Cube) * source->count);
  std::memcpy(copy->present, source->present, source->count);
  copy->constant = source->constant;
  return copy;
}

// Literals of the one term of a one-term cover.
int single_term_literals(const CubeTable* cover, int64_t last) {
  for (int64_t r = 0; r <= last && r < cover->count; ++r) {
    if (cover->present[r] && cube_literal_count(cover->rows[r]) > 0) {
      return cube_literal_count(cover->rows[r]);
    }
  }
  return 0;
}

// Literals from which the OR of literals is no single term.
constexpr int kOrOfLiteralsMin = 2;

}  // namespace

namespace {

// The OFF-set of a minimised sum of products, from its cover's points, minimised as the table
// path minimises a set; it replaces the ON cover (polarity 3) when it has fewer terms. Functions
// beyond kReduceInputsMax inputs keep the ON cover. 1 or kFatal.
int choose_sop_polarity(const TruthTable* table, MinimiseResult* out) {
  int64_t p = cube_term_count(out->table, out->last);
  int u = table->inputs;
  // With one ON term an OFF cover cannot have fewer, so the expansion to 2^u rows is skipped.
  if (p <= 1 || u > kReduceInputsMax) return 1;
  // Despite its name this table holds the ON points in outputs; the OFF-set is what
  // minimise_one_set picks from it with value 0.
  TruthTable off;
  std::memset(&off, 0, sizeof off);
  off.inputs = u;
  off.columns = table->columns;
  std::memcpy(off.column_index, table->column_index, sizeof off.column_index);
  off.rows = int64_t{1} << u;
  int64_t words = (off.rows + 63) / 64;
  off.outputs =
      static_cast<uint64_t*>(synth_calloc(sizeof(uint64_t) * words, g_synth.complete_cap));
  if (off.outputs == nullptr) {
    report_code(kE802, -1);
    return kFatal;
  }
  const CubeTable* cover = out->table;
  uint64_t all = (uint64_t{1} << u) - 1;
  for (int64_t r = 0; r <= out->last; ++r) {
    if (!cover->present[r]) continue;
    // `fixed` is the row number with the plain literals set, `free_bits` the row bits the term
    // leaves open. With u = 3, column 0 plain and column 2 negated give fixed = 4 and free_bits =
    // 2, so the term covers rows 4 and 6.
    uint64_t fixed = 0;
    uint64_t free_bits = all;
    for (int j = 0; j < u; ++j) {
      uint64_t bit = uint64_t{1} << (u - 1 - j);
      int f = cube_get_local(cover->rows[r], j);
      if (f != kFieldAbsent) free_bits &= ~bit;
      if (f == kFieldPlain) fixed |= bit;
    }
    uint64_t sub = 0;
    // The body runs before the test, so a term that names all columns, with free_bits = 0, still
    // marks its single row.
    do {
      uint64_t m = fixed | sub;
      off.outputs[m / 64] |= uint64_t{1} << (m % 64);
      // Steps to the next subset of free_bits; the subtraction carries across the gaps. For
      // free_bits = 5 `sub` runs 0, 1, 4, 5 and returns to 0, which ends the loop.
      sub = (sub - free_bits) & free_bits;
    } while (sub != 0);
  }
  // Counted only after all terms are expanded, since overlapping terms set the same row more than
  // once.
  for (int64_t w = 0; w < words; ++w) off.on_count += __builtin_popcountll(off.outputs[w]);
  off.off_count = off.rows - off.on_count;
  int status = 1;
  // Several terms can cover all rows together, as `a OR NOT a` does. Then no OFF-set exists and
  // the ON cover stays.
  if (off.off_count > 0) {
    int64_t s = 0;
    int64_t off_last = 0;
    CubeTable* off_cover = minimise_one_set(&off, 0, kMinComplete, &s, &off_last);
    if (off_cover == nullptr) {
      status = kFatal;
    } else if (s > 0 && s < p) {
      // The ON cover is freed only once the smaller OFF cover is in hand; on failure it remains in
      // `out` for the caller to free.
      cube_table_free(out->table);
      set_result(out, off_cover, off_last, kPolarityOff);
    } else {
      cube_table_free(off_cover);
    }
  }
  truth_table_release(&off);
  return status;
}

}  // namespace

int minimise_truth_table(const TruthTable* table, int level, bool minimisation_on,
                         MinimiseResult* out) {
  std::memset(out, 0, sizeof *out);
  bool off = !minimisation_on || level == kMinNone;
  if (table->sum_of_products) {
    if (table->constant != kNotConstant) {
      return set_marker(out, table->constant == kConstantTrue, kPolarityOn);
    }
    CubeTable* cover = copy_table(table->terms);
    if (cover == nullptr) {
      report_code(kE802, -1);
      return kFatal;
    }
    int64_t last = cover->count - 1;
    if (!off) {
      // With minimisation off this block is skipped and the terms stay as written.
      last = minimise_complete(last, table->columns, &cover);
      if (last >= 0) last = reduce_cover(last, &cover, kPrimeStart);
      if (last < 0) {
        cube_table_free(cover);
        return kFatal;
      }
      // FALSE was handled above through table->constant, so a cover without countable terms can
      // only mean TRUE here.
      if (cube_term_count(cover, last) == 0 || cover_is_true(cover, last)) {
        cube_table_free(cover);
        return set_marker(out, true, kPolarityOn);
      }
    }
    set_result(out, cover, last, kPolarityOn);
    if (!off && choose_sop_polarity(table, out) != 1) {
      cube_table_free(out->table);
      out->table = nullptr;
      return kFatal;
    }
    return 1;
  }
  // The minimisers below are thus given only non-empty sets; with no OFF row the function is TRUE,
  // with no ON row FALSE.
  if (table->on_count == 0 || table->off_count == 0) {
    return set_marker(out, table->off_count == 0, kPolarityOn);
  }
  if (off) {
    // Without minimisation the smaller set is listed row by row, a tie going to ON: 5 ON and 3 OFF
    // rows give three OFF minterms.
    int polarity = table->off_count < table->on_count ? kPolarityOff : kPolarityOn;
    CubeTable* cover = minterm_table(table, polarity == kPolarityOn ? 1 : 0, 0,
                                     g_synth.complete_cap);
    if (cover == nullptr) {
      report_code(kE802, -1);
      return kFatal;
    }
    set_result(out, cover, cover->count - 1, polarity);
    return 1;
  }
  // The smaller set is minimised first. When its cover decides the choice already, the other
  // set (for a wide AND or OR the large one) is not minimised:
  // - a one-term ON cover wins: the OFF cover has a term at least, and a tie goes to ON;
  // - a one-term OFF cover of two or more literals wins: its complement, an OR of as many
  //   literals, has no cover of one term.
  int64_t p = 0;
  int64_t s = 0;
  int64_t on_last = 0;
  int64_t off_last = 0;
  CubeTable* off_cover = nullptr;
  const bool off_first = table->off_count < table->on_count;
  if (off_first) {
    off_cover = minimise_one_set(table, 0, level, &s, &off_last);
    if (off_cover == nullptr) return kFatal;
    // For `a OR b` the OFF-set is the single row NOT a AND NOT b, two literals, and is taken at
    // once. A one-literal OFF cover has a one-literal ON complement, and that tie belongs to ON.
    if (s == 1 && single_term_literals(off_cover, off_last) >= kOrOfLiteralsMin) {
      set_result(out, off_cover, off_last, kPolarityOff);
      return 1;
    }
  }
  CubeTable* on_cover = minimise_one_set(table, 1, level, &p, &on_last);
  if (on_cover == nullptr) {
    // off_cover is still null when the ON-set went first.
    cube_table_free(off_cover);
    return kFatal;
  }
  if (p == 1) {
    cube_table_free(off_cover);
    set_result(out, on_cover, on_last, kPolarityOn);
    return 1;
  }
  if (!off_first) {
    off_cover = minimise_one_set(table, 0, level, &s, &off_last);
    if (off_cover == nullptr) {
      cube_table_free(on_cover);
      return kFatal;
    }
  }
  // Both sets hold rows here, so 0 terms means that set's cover came out as TRUE; the polarity
  // tells which set the marker speaks of.
  if (p == 0 || s == 0) {
    cube_table_free(on_cover);
    cube_table_free(off_cover);
    return set_marker(out, true, p == 0 ? kPolarityOn : kPolarityOff);
  }
  // Equal counts go to ON: 3 against 3 keeps ON, 3 against 2 takes OFF.
  if (p <= s) {
    cube_table_free(off_cover);
    set_result(out, on_cover, on_last, kPolarityOn);
  } else {
    cube_table_free(on_cover);
    set_result(out, off_cover, off_last, kPolarityOff);
  }
  return 1;
}

MinimiseResult minimise(ExprNode* tree) {
  MinimiseResult result = {nullptr, 0, kPolarityOn};
  int n = column_count();
  int32_t* used = static_cast<int32_t*>(std::calloc(n > 0 ? n : 1, sizeof(int32_t)));
  if (used == nullptr) {
    // The tree is consumed on every path, so the caller must not use or free it after the call.
    free_tree(tree);
    report_code(kE802, -1);
    return result;
  }
  mark_used_inputs(used, n, tree);
  int u = 0;
  for (int c = 0; c < n; ++c) u += used[c] ? 1 : 0;
  // Checked before the table is built, because its size doubles with each input. The caller gets a
  // constant FALSE marker along with E161.
  if (u > input_limit_of_model(g_run.effective_model)) {
    std::free(used);
    free_tree(tree);
    report_code(kE161, current_line());
    set_marker(&result, false, kPolarityOn);
    return result;
  }
  TruthTable table;
  int status = build_truth_table(tree, used, u, n, &table);
  std::free(used);
  // The truth table keeps column numbers and bits but no node pointers, so the tree's nodes can
  // return to the pool before minimisation.
  free_tree(tree);
  if (status != 1) return result;
  status = minimise_truth_table(&table, g_run.min_level, g_synth.minimisation_on, &result);
  // The result owns a copy or a newly built cover and never points into the truth table, so
  // releasing it here leaves the result intact.
  truth_table_release(&table);
  // A null table is how the caller recognises failure.
  if (status != 1) result.table = nullptr;
  return result;
}

}  // namespace lumo
