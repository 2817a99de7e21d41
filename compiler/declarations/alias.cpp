// Alias groups (VAR_ALIAS): a name for an ordered group of single-bit variables of one class.
#include <cstdio>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "declarations/decl_internal.h"
#include "declarations/sections_internal.h"
#include "reader/reader.h"

namespace lumo {

using namespace decl_detail;

namespace {

constexpr int kReadOnlyState = 3;    // assignment state of a group of inputs
constexpr uint32_t kStateMask = 0xf;
constexpr int kMemberPositionShift = 16;
constexpr int kMemberListSize = kAliasMembersMax * (kIdentifierMax + 1) + 1;

struct AliasGroup {
  int members[kAliasMembersMax];
  int count;
  int cls;
  char list[kMemberListSize];  // member names, each followed by a comma
};

// Checks one member (E111, E114, E113, E112); answers its index or the reported code.
int check_member(const AliasGroup& g, const char* name, int line) {
  const int index = find_symbol(name);
  if (index < symtab_current()->first_user || index == 0) {
    return report_with(kE111, line, name);
  }
  const Symbol& s = sym(index);
  if (g.count == 0) {
    if (type_code(s) != kTypeBit || s.cls == kClsFunction || s.cls == kClsLibFunction) {
      return report_code(kE114, line);
    }
    return index;
  }
  if (type_code(s) != kTypeBit) return report_code(kE114, line);
  if (s.cls != g.cls) return report_code(kE113, line);
  if (s.cls == kClsTimer || s.cls == kClsCounter) return report_code(kE112, line);
  return index;
}

// The member list between '[' and ']'. Answers 1, or a reported error code.
int read_members(AliasGroup* g, int line) {
  for (;;) {
    char name[kIdentifierMax + 1];
    int r = read_word(name, sizeof name, kIdentifierMax, kWordNames);
    if (r == kWordEof) return kE911;
    if (r == kWordError) return kE000;
    if (std::strcmp(name, ",") == 0) name[0] = '\0';
    if (g->count >= kAliasMembersMax) return report_code(kE151, line);
    int index = check_member(*g, name, line);
    if (index < 0) return index;
    if (g->count == 0) g->cls = sym(index).cls;
    g->members[g->count++] = index;
    const size_t used = std::strlen(g->list);
    std::snprintf(g->list + used, sizeof g->list - used, "%s,", name);
    int c = skip_white_space();
    if (c == ',') continue;
    if (c == ']') return 1;
    if (c == kEof) return kE911;
    unread_char();
    return report_code(c == ';' ? kE021 : kE063, line);
  }
}

void link_members(const AliasGroup& g, int group_index) {
  for (int i = 0; i < g.count; ++i) {
    const uint32_t position = static_cast<uint32_t>(g.count - 1 - i);
    sym(g.members[i]).alias_link =
        (position << kMemberPositionShift) | static_cast<uint32_t>(group_index);
  }
  if (g.cls == kClsInput || g.cls == kClsExternal) {
    Symbol& s = sym(group_index);
    s.state = (s.state & ~kStateMask) | kReadOnlyState;
  }
}

}  // namespace

namespace decl_detail {

int read_alias_group(const char* name, int line) {
  AliasGroup g{};
  int c = skip_white_space();
  if (c != '[') {
    if (c == kEof) return kE911;
    unread_char();
    report_code(kE063, line);
    skip_declaration();
    return 1;
  }
  c = skip_white_space();
  if (c != kEof) unread_char();
  if (c == ']' || c == ';') {
    report_with(kE111, line, "");
    skip_declaration();
    return 1;
  }
  int r = read_members(&g, line);
  if (r == kE911) return r;
  if (r < 0) {
    skip_declaration();
    return 1;
  }
  if (require_semicolon() < 0) return kE911;
  if (table_is_full()) return kE803;
  NewVariable v{};
  v.name = name;
  v.line = line;
  v.cls = g.cls;
  v.type_word = make_type_word(kTypeBitAlias, g.count);
  v.pin = g.count;
  v.member_list = g.list;
  int index = add_variable(v);
  if (index == kFatal) return kFatal;
  if (index >= 0) link_members(g, index);
  return 1;
}

}  // namespace decl_detail

}  // namespace lumo
