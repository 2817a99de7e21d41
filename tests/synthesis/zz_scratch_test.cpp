/*
 * Checks the node pool against a simple model through two million random steps, slightly more
 * allocations than frees. Each new node must take the lowest free slot, and the high-water mark
 * must rise with the model's and stay put when nodes are freed. The fixed seed makes a failing
 * step repeatable.
 */
#include <random>
#include <vector>
#include "synth_fixture.h"
using namespace lumo;
TEST_F(SynthTest, ScratchFirstFitModel) {
  const int kSlots = 300000;
  ASSERT_EQ(1, pool_reserve_sized(kSlots, 0));
  std::vector<char> used(kSlots, 0);
  std::vector<ExprNode*> live;
  std::mt19937 rng(5);
  int hw = 0;
  for (int step = 0; step < 2000000; ++step) {
    bool alloc = live.empty() || rng() % 100 < 55;
    if (alloc) {
      int expect = -1;
      for (int i = 0; i < kSlots; ++i) if (!used[i]) { expect = i; break; }
      if (expect > hw) expect = hw;  // never beyond the high-water mark
      ExprNode* n = new_node();
      if (expect < 0) { ASSERT_EQ(nullptr, n); continue; }
      ASSERT_NE(nullptr, n);
      ASSERT_EQ(expect, pool_slot_index(n)) << step;
      used[expect] = 1;
      if (expect + 1 > hw) hw = expect + 1;
      ASSERT_EQ(hw, pool_high_water());
      // Marks the node as a leaf, so that it holds no child pointers when it is later passed to
      // free_tree.
      n->leaf = 1;
      live.push_back(n);
    } else {
      size_t k = rng() % live.size();
      ExprNode* n = live[k];
      live[k] = live.back();
      live.pop_back();
      used[pool_slot_index(n)] = 0;
      free_tree(n);
    }
    if (step % 1000 == 0) { while (live.size() > 200000) { ExprNode* n = live.back(); live.pop_back(); used[pool_slot_index(n)] = 0; free_tree(n);} }
  }
}
