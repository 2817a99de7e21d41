// Expression trees: the pool's allocation order and limits, and the tree operations.
#include <cstring>

#include "synth_fixture.h"

using namespace lumo;

TEST_F(SynthTest, FreedSlotsAreReusedLowestFirstBeforeTheHighWaterMarkRises) {
  ExprNode* nodes[6];
  for (ExprNode*& n : nodes) n = V("x");
  EXPECT_EQ(6, pool_high_water());
  // Free slots 1, 3 and 4 (as leaves, one by one).
  free_tree(nodes[4]);
  // The slots are freed in the order 4, 1, 3 but handed out again as 1, 3, 4, so reuse goes by
  // index and not by time of release.
  free_tree(nodes[1]);
  free_tree(nodes[3]);
  EXPECT_EQ(3, pool_in_use());
  EXPECT_EQ(1, pool_slot_index(new_node()));
  EXPECT_EQ(3, pool_slot_index(new_node()));
  EXPECT_EQ(4, pool_slot_index(new_node()));
  EXPECT_EQ(6, pool_high_water());
  // Slots 0 to 5 are all taken again, so this request must open slot 6 and lifts the mark to 7.
  EXPECT_EQ(6, pool_slot_index(new_node()));
  EXPECT_EQ(7, pool_high_water());
  // A freed whole tree gives back all its slots, lowest first.
  ExprNode* t = OR(V("a"), AND(V("b"), NOT(V("c"))));  // slots 7..12
  free_tree(t);
  EXPECT_EQ(7, pool_slot_index(new_node()));
  // The six-node tree had raised the mark from 7 to 13; taking slot 7 again leaves it there.
  EXPECT_EQ(13, pool_high_water());
}

TEST_F(SynthTest, PoolExhaustionAtTheFallbackSizeAndTheFallbackCountsNoError) {
  g_synth.refuse_pool_above = kNodePoolFallbackSlots;  // the full size cannot be had
  ASSERT_EQ(1, pool_reserve());
  EXPECT_EQ(kNodePoolFallbackSlots, pool_slot_count());
  EXPECT_EQ(0, errors());
  for (int i = 0; i < kNodePoolFallbackSlots; ++i) ASSERT_NE(nullptr, new_node()) << i;
  EXPECT_EQ(nullptr, new_node());  // the 1,048,577th request
  EXPECT_EQ(nullptr, make_node(nullptr, nullptr, kExprNot));
  // Two requests have failed by now, yet the error is counted once.
  EXPECT_EQ(1, errors());
  EXPECT_NE(std::string::npos, listing().find("E802  Memory limit exceeded"));
  // Neither size: E802 and the fatal status.
  g_synth.refuse_pool_above = 1000;
  // A failed reserve leaves no slots at all, so the next request gets null instead of a node from
  // the earlier pool.
  EXPECT_EQ(kFatal, pool_reserve());
  EXPECT_EQ(0, pool_slot_count());
  EXPECT_EQ(nullptr, new_node());
}

TEST_F(SynthTest, AttachSonForms) {
  ExprNode* leaf = attach_son(nullptr, "wurzel", nullptr, "x");
  ASSERT_NE(nullptr, leaf);
  EXPECT_EQ("x", tree_text(leaf));
  ExprNode* n = make_node(V("a"), V("b"), kExprAnd);
  // Kept because the attach below replaces the left son, after which n no longer leads to this
  // leaf.
  ExprNode* old_left = n->body.op.lsohn;
  ExprNode* s = V("s");
  // The word "sohn" sets the left son and clears the right one; the unknown word "other" further
  // down changes nothing.
  EXPECT_EQ(n, attach_son(n, "sohn", s, nullptr));
  EXPECT_EQ(s, n->body.op.lsohn);
  EXPECT_EQ(nullptr, n->body.op.rsohn);
  EXPECT_EQ(n, attach_son(n, "other", V("t"), nullptr));
  EXPECT_EQ(s, n->body.op.lsohn);
  EXPECT_EQ(n, attach_son(n, "lsohn", nullptr, "ignored"));
  free_tree(old_left);
}

TEST_F(SynthTest, TreesEqualAndCopies) {
  ExprNode* ab = OR(V("a"), V("b"));
  ExprNode* ba = OR(V("b"), V("a"));
  // Equality compares shape and operand order, not logic, so a OR b differs from b OR a.
  EXPECT_EQ(0, trees_equal(ab, ba));
  ExprNode* deep = AND(NOT(V("a")), OR(ONE(), XOR(V("b"), ZERO())));
  ExprNode* copy = copy_tree(deep);
  EXPECT_NE(deep, copy);
  EXPECT_EQ(1, trees_equal(deep, copy));
  EXPECT_EQ(tree_text(deep), tree_text(copy));
  EXPECT_EQ(0, trees_equal(V("a"), V("A")));   // case counts
  EXPECT_EQ(0, trees_equal(V("a"), NOT(V("a"))));  // a leaf never equals an operator node
  EXPECT_EQ(0, trees_equal(ONE(), ZERO()));
}

TEST_F(SynthTest, FailedCopyFreesItsPartialCopy) {
  ASSERT_EQ(1, pool_reserve_sized(8, 0));
  ExprNode* t = AND(V("a"), V("b"));  // 3 slots
  int32_t before = pool_in_use();
  ExprNode* big = OR(t, V("c"));      // 5 slots in use
  ASSERT_NE(nullptr, copy_tree(t));   // 8 in use
  EXPECT_EQ(nullptr, copy_tree(big));
  // Of the 8 slots, t holds 3, its parent and leaf c hold 2 and the good copy holds 3; the refused
  // copy must add nothing.
  EXPECT_EQ(before + 2 + 3, pool_in_use());
}

TEST_F(SynthTest, EvalTreeOnRows) {
  bits({"x", "y"});
  // In a row, 1 marks a variable as set and 3 as clear, in column order: here x is set and y is
  // clear.
  uint8_t row_x_set[2] = {1, 3};
  uint8_t row_x_clear[2] = {3, 1};
  for (uint8_t* row : {row_x_set, row_x_clear}) {
    EXPECT_EQ(0, eval_tree(NOT(ONE()), row, 2));
    EXPECT_EQ(0, eval_tree(XOR(V("x"), V("x")), row, 2));
  }
  ExprNode* t = AND(V("x"), NOT(V("y")));
  EXPECT_EQ(1, eval_tree(t, row_x_set, 2));
  // Evaluation also leaves each operand's result in the operator node: x gives 1 and NOT y gives
  // 1.
  EXPECT_EQ(1, t->body.op.left_value);
  EXPECT_EQ(1, t->body.op.right_value);
  EXPECT_EQ(0, eval_tree(t, row_x_clear, 2));
  EXPECT_EQ(0, t->body.op.left_value);
}

TEST_F(SynthTest, SumOfProductsShapesAndTermCounts) {
  struct Case {
    ExprNode* tree;
    int sop;
    int terms;  // count_terms(tree, 1)
  };
  // Terms are counted across OR nodes only: (a OR b) OR (c OR d & e) gives 4, while a & (b OR c)
  // counts as 1. NOT keeps the sum-of-products form over a leaf, but not over an AND.
  Case cases[] = {
      {OR(AND(V("a"), NOT(V("b"))), V("c")), 1, 2},
      {AND(V("a"), OR(V("b"), V("c"))), 0, 1},
      {XOR(V("a"), V("b")), 0, 1},
      {NOT(AND(V("a"), V("b"))), 0, 1},
      {OR(OR(V("a"), V("b")), OR(V("c"), AND(V("d"), V("e")))), 1, 4},
      {AND(AND(V("a"), OR(V("b"), V("c"))), V("d")), 0, 1},
      {NOT(ONE()), 1, 1},
      {V("a"), 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sop, is_sum_of_products(c.tree)) << tree_text(c.tree);
    EXPECT_EQ(c.terms, count_terms(c.tree, 1)) << tree_text(c.tree);
  }
}

TEST_F(SynthTest, LongChainsNeedNoStack) {
  bits({"a"});
  ExprNode* t = V("a");
  // Each pass nests the chain one level deeper on the right, so a walk that recursed per level
  // would go 15,000 calls deep. The result has 15,001 leaves, hence the term count below.
  for (int i = 0; i < 15000; ++i) t = OR(V("a"), t);
  ExprNode* copy = copy_tree(t);
  EXPECT_EQ(1, trees_equal(t, copy));
  EXPECT_EQ(1, is_sum_of_products(t));
  EXPECT_EQ(15001, count_terms(t, 1));
  // With a clear, no leaf can decide the OR early, so the result depends on the whole chain.
  uint8_t row[1] = {3};
  EXPECT_EQ(0, eval_tree(t, row, 1));
  free_tree(copy);
  free_tree(t);
  EXPECT_EQ(0, pool_in_use());
}
