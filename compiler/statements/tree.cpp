// The statement tree: the area its nodes and sequences live in, the variable chain, and the
// assignment-array recording.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "statements/statements_internal.h"

namespace lumo {

namespace {

constexpr long kAlignment = 8;
constexpr int kVariablesPerWord = kRecordsPerAssignWord;
constexpr uint32_t kReadCode = 1;

AreaChunk* new_chunk(long bytes) {
  const long size = bytes > kStatementChunkBytes ? bytes : kStatementChunkBytes;
  if (g_stmt.area_bytes + size > kStatementArenaBytes) return nullptr;
  void* block = std::malloc(sizeof(AreaChunk) + static_cast<size_t>(size));
  if (block == nullptr) return nullptr;
  AreaChunk* chunk = static_cast<AreaChunk*>(block);
  chunk->next = g_stmt.area;
  chunk->used = 0;
  chunk->size = size;
  g_stmt.area = chunk;
  g_stmt.area_bytes += size;
  return chunk;
}

void mark_read(uint32_t* array, int words, int variable) {
  if (array == nullptr || variable < 0) return;
  const int word = variable / kVariablesPerWord;
  if (word >= words) return;
  array[word] |= kReadCode << (2 * (variable % kVariablesPerWord));
}

}  // namespace

void* area_alloc(long bytes) {
  bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  AreaChunk* chunk = g_stmt.area;
  if (chunk == nullptr || chunk->used + bytes > chunk->size) chunk = new_chunk(bytes);
  if (chunk == nullptr) {
    report_code(kE802, current_line());
    return nullptr;
  }
  char* base = reinterpret_cast<char*>(chunk + 1);
  void* p = base + chunk->used;
  chunk->used += bytes;
  return p;
}

namespace {

template <typename Node>
Node* make_node(int kind, int line) {
  if (g_stmt.node_count >= kStatementNodesMax) {
    report_code(kE802, line);
    return nullptr;
  }
  void* p = area_alloc(static_cast<long>(sizeof(Node)));
  if (p == nullptr) return nullptr;
  Node* n = new (p) Node{};
  n->variable = -1;
  n->kind = kind;
  n->line = line;
  n->sequence_number = -1;
  g_stmt.node_count++;
  return n;
}

}  // namespace

StmtNode* new_node(int kind, int line) { return make_node<StmtNode>(kind, line); }
VarNode* new_chain_node(int line) { return make_node<VarNode>(kNodePlain, line); }

const SeqEntry* keep_sequence(const SeqEntry* entries, int count) {
  void* p = area_alloc(static_cast<long>(sizeof(SeqEntry)) * count);
  if (p == nullptr) return nullptr;
  std::memcpy(p, entries, sizeof(SeqEntry) * static_cast<size_t>(count));
  return static_cast<const SeqEntry*>(p);
}

void append_node(Level* level, StmtNode* node) {
  StmtNode* tail = level->tail;
  node->previous = tail;
  if (tail != nullptr) {
    tail->next = node;
    node->parent = tail->parent;
  }
  node->selector_class = level->selector_class;
  level->tail = node;
}

int append_variable_node(int variable) {
  const Symbol& s = sym(variable);
  VarNode* v = new_chain_node(s.decl_line);
  if (v == nullptr) return kFatal;
  std::snprintf(v->name, sizeof v->name, "%.*s", kChainNameSize - 1, s.name);
  v->variable = variable;
  SymbolContext& context = g_sym.current;
  if (context.chain_tail != nullptr) {
    context.chain_tail->next = v;
    v->previous = context.chain_tail;
  } else {
    context.chain_head = v;
  }
  context.chain_tail = v;
  g_stmt.chain_of[variable] = v;
  return 1;
}

int build_variable_chain(int skip_class) {
  SymbolTable* t = symtab_current();
  for (int i = 0; i < kSymbolCapacity; ++i) g_stmt.chain_of[i] = nullptr;
  for (int i = t->first_user; i < t->count; ++i) {
    const Symbol& s = t->records[i];
    if (s.name[0] == '\0' || s.cls == kClsFunction || s.cls == kClsLibFunction) continue;
    if (skip_class >= 0 && s.cls == skip_class) continue;
    if (append_variable_node(i) == kFatal) return kFatal;
  }
  return 1;
}

StmtNode* chain_node_of(int variable) {
  if (variable < 0 || variable >= kSymbolCapacity) return nullptr;
  return g_stmt.chain_of[variable];
}

void record_assignment(const SeqEntry* sequence, int variable) {
  if (sequence == nullptr || variable < 0) return;
  SymbolTable* t = symtab_current();
  if (variable >= t->count) return;
  uint32_t* own = t->records[variable].assign_array;
  const int own_words = own != nullptr ? t->assign_words : 0;
  const int run_words = static_cast<int>(sizeof g_stmt.run_assignments / sizeof(uint32_t));
  for (const SeqEntry* e = sequence; e->code != 0 || e->flags != 0; ++e) {
    if ((e->flags & kEntryVariable) == 0) continue;
    mark_read(own, own_words, e->code);
    mark_read(g_stmt.run_assignments, run_words, e->code);
  }
}

void gather_operands(const SeqEntry* sequence) {
  if (sequence == nullptr) return;
  if (g_stmt.gather_serial == 0) g_stmt.gather_serial = 1;
  for (const SeqEntry* e = sequence; e->code != 0 || e->flags != 0; ++e) {
    if ((e->flags & kEntryVariable) == 0) continue;
    const int v = e->code;
    if (v < 0 || v >= kSymbolCapacity || g_stmt.gather_mark[v] == g_stmt.gather_serial) continue;
    g_stmt.gather_mark[v] = g_stmt.gather_serial;
    g_stmt.gathered[g_stmt.gathered_count++] = v;
  }
}

void record_gathered(int variable) {
  SymbolTable* t = symtab_current();
  if (variable < 0 || variable >= t->count) return;
  uint32_t* own = t->records[variable].assign_array;
  const int own_words = own != nullptr ? t->assign_words : 0;
  const int run_words = static_cast<int>(sizeof g_stmt.run_assignments / sizeof(uint32_t));
  for (int i = 0; i < g_stmt.gathered_count; ++i) {
    mark_read(own, own_words, g_stmt.gathered[i]);
    mark_read(g_stmt.run_assignments, run_words, g_stmt.gathered[i]);
  }
}

void clear_gathered() {
  g_stmt.gathered_count = 0;
  g_stmt.gather_serial++;
}

int structure_counter() {
  return g_stmt.structure_number;
}
int statement_node_count() {
  return g_stmt.node_count;
}

void statements_free_area() {
  AreaChunk* c = g_stmt.area;
  while (c != nullptr) {
    AreaChunk* next = c->next;
    std::free(c);
    c = next;
  }
  g_stmt.area = nullptr;
  g_stmt.area_bytes = 0;
  g_stmt.node_count = 0;
}

}  // namespace lumo
