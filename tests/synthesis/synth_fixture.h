// A fixture for synthesis tests: a symbol table with keyword records and the test's variables,
// the node pool, the error listing in English captured in a scratch file, and small builders
// for trees and a text form of covers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "reader/reader.h"
#include "synthesis/equations.h"
#include "synthesis/expr.h"
#include "synthesis/minimise.h"
#include "synthesis/parser.h"
#include "synthesis/synthesis.h"
#include "temp_files.h"

class SynthTest : public ::testing::Test {
 public:
  static constexpr int kTestPoolSlots = 1 << 16;

  void SetUp() override {
    dir_ = lumo_test::scratch_dir("synthesis");
    restart_messages();
    lumo::symbols_reset();
    lumo::enter_keywords();
    lumo::reader_reset();
    lumo::synthesis_reset();
    lumo::g_run.effective_model = lumo::kRL1;
    lumo::g_run.min_level = lumo::kMinComplete;
    lumo::g_run.language = lumo::kEnglish;
    ASSERT_EQ(1, lumo::pool_reserve_sized(kTestPoolSlots, 0));
  }
  void TearDown() override {
    lumo::reader_reset();
    lumo::synthesis_reset();
    lumo::listing_close();
    lumo::symbols_reset();
  }

  // Counters cleared and an empty error listing in English.
  void restart_messages() {
    lumo::messages_reset();
    lumo::g_msg.language = lumo::kEnglish;
    lumo::g_msg.header_written = true;
    ASSERT_TRUE(lumo::listing_open((dir_ + "/t.err").c_str()));
  }

  // Declares one-bit variables.
  void bits(std::initializer_list<const char*> names) {
    for (const char* n : names) add(n, lumo::kClsIntern, lumo::kTypeBit, 1, nullptr);
  }
  // Declares the members (one-bit) and then the group `name` over them, most significant first.
  void group(const char* name, std::initializer_list<const char*> members) {
    std::string list;
    for (const char* m : members) {
      add(m, lumo::kClsIntern, lumo::kTypeBit, 1, nullptr);
      list += std::string(m) + ",";
    }
    add(name, lumo::kClsAlias, lumo::kTypeBitAlias, static_cast<int>(members.size()),
        list.c_str());
  }
  void add(const char* name, int cls, int type, int width, const char* members) {
    lumo::AddSymbolArgs a{};
    a.name = name;
    a.cls = cls;
    a.type_word = static_cast<uint32_t>(type);
    a.width = width;
    a.member_list = members;
    ASSERT_EQ(1, lumo::add_symbol(a)) << name;
  }

  // Tree builders.
  static lumo::ExprNode* V(const char* name) { return lumo::make_leaf(name); }
  static lumo::ExprNode* ONE() { return lumo::make_constant_leaf(lumo::kLeafOne, 0); }
  static lumo::ExprNode* ZERO() { return lumo::make_constant_leaf(lumo::kLeafZero, 0); }
  static lumo::ExprNode* NOT(lumo::ExprNode* a) { return lumo::make_node(a, nullptr, lumo::kExprNot); }
  static lumo::ExprNode* AND(lumo::ExprNode* a, lumo::ExprNode* b) { return lumo::make_node(a, b, lumo::kExprAnd); }
  static lumo::ExprNode* OR(lumo::ExprNode* a, lumo::ExprNode* b) { return lumo::make_node(a, b, lumo::kExprOr); }
  static lumo::ExprNode* XOR(lumo::ExprNode* a, lumo::ExprNode* b) { return lumo::make_node(a, b, lumo::kExprXor); }

  // Text form of a tree: OR(a,NOT(b)); constants 1 and 0.
  static std::string tree_text(const lumo::ExprNode* t) {
    if (t == nullptr) return "null";
    if (t->leaf) {
      int c = lumo::leaf_constant(t);
      if (c == lumo::kLeafOne) return "1";
      if (c == lumo::kLeafZero) return "0";
      return t->body.text;
    }
    static const char* kNames[] = {"OR", "XOR", "AND", "NOT"};
    std::string s = std::string(kNames[t->body.op.code]) + "(" + tree_text(t->body.op.lsohn);
    if (t->body.op.code != lumo::kExprNot) s += "," + tree_text(t->body.op.rsohn);
    return s + ")";
  }

  // Text form of a cover: "ON: a&!b | c", "OFF: ...", "TRUE", "FALSE" ("OFF TRUE" for the
  // inverted TRUE marker).
  static std::string cover_text(const lumo::MinimiseResult& r) {
    if (r.table == nullptr) return "null";
    std::string pol = r.polarity == lumo::kPolarityOn ? "" : "OFF ";
    if (r.table->constant == lumo::kConstantTrue) return pol + "TRUE";
    if (r.table->constant == lumo::kConstantFalse) return pol + "FALSE";
    std::string s = r.polarity == lumo::kPolarityOn ? "ON:" : "OFF:";
    bool first_term = true;
    for (int64_t row = 0; row <= r.last; ++row) {
      if (!lumo::cube_row_present(r.table, row)) continue;
      s += first_term ? " " : " | ";
      first_term = false;
      bool first = true;
      for (int j = 0; j < r.table->columns; ++j) {
        int f = lumo::cube_get_local(r.table->rows[row], j);
        if (f == lumo::kFieldAbsent) continue;
        if (!first) s += "&";
        first = false;
        if (f == lumo::kFieldNegated) s += "!";
        s += lumo::sym(lumo::first_variable_index() + r.table->column_index[j]).name;
      }
    }
    return s;
  }

  // Minimises at `level` and answers the cover text (the table is released).
  std::string minimised(lumo::ExprNode* tree, int level) {
    lumo::g_run.min_level = level;
    lumo::MinimiseResult r = lumo::minimise(tree);
    std::string s = cover_text(r);
    lumo::cube_table_free(r.table);
    return s;
  }

  // Source handling for the parser tests.
  void open(const std::string& text) {
    const std::string path = dir_ + "/t.lqs";
    lumo_test::write_file(path, text);
    ASSERT_EQ(1, lumo::source_open(path.c_str()));
  }
  std::string rest() {
    std::string s;
    for (int c = lumo::read_char(); c != lumo::kEof; c = lumo::read_char()) s += static_cast<char>(c);
    return s;
  }
  std::string listing() {
    if (lumo::g_msg.listing) std::fflush(lumo::g_msg.listing);
    return lumo_test::read_file(dir_ + "/t.err");
  }
  int errors() const { return lumo::g_msg.counters[lumo::kCntErrors]; }

  std::string dir_;
};
