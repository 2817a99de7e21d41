// The symbol table with its case-insensitive hash index, the type-slot table and the
// qualified-name alias list.
#include "symbols.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "messages.h"

namespace lumo {

// Keeps the symbols of a compile in fixed record arrays, found by name without regard to case
// through an open-addressing hash index. Most functions work on the table last passed to
// symtab_make_current. symbols_reset prepares the program table, then enter_keywords fills its
// first records, and add_symbol appends user records behind them. Records own their texts, while
// their assignment arrays are either allocated singly or lie in one block owned by the table. The
// type slots and the alias list are shared by all tables.
SymbolState g_sym;

// The position of a name is both its record index and the offset of its class, so VAR_INPUT at
// index 2 gets kKeywordClassBase + 2. Inserting a name in the middle shifts every later class.
const char* const kKeywordNames[kKeywordCount] = {
    "PROGRAM", "END_PROGRAM", "VAR_INPUT", "VAR_OUTPUT", "VAR_IN_OUT", "VAR_INTERN",
    "VAR_ALIAS", "END_VAR", "AT", "AND", "&", "OR", "NOT", "-", "XOR", "IF", "THEN", "ELSE",
    "ELSIF", "END_IF", "CASE", "OF", "END_CASE", "#NOMIN", "#END_NOMIN", "EXTERN",
    "VAR_MESSAGE", "VAR_TIMER", "VAR_COUNTER", "VAR_ADC", "VAR_DAC", "VAR_GLOBAL",
    "VAR_EXTERNAL", "FUNCTION", "END_FUNCTION", "FUNCTION_BLOCK", "END_FUNCTION_BLOCK",
    "USELIB", "USES", "#DEFINE", "TYPE", "END_TYPE", "STRUCT", "END_STRUCT", "NO_SEVERE_WARN",
    "PLC_NAME", "PLC_TYPE", "VAR_COMM", "FAST_BOOT", "TN_ADR", "IP_ADR", "IP_MASK", "IP_GATE",
    "NTP_ADR", "IP_ACTIVE", "DHCP_ACTIVE", "NTP_ACTIVE", "VAR_COMM_CYCLE", "NETWORK_TYPE",
    "BITRATE", "SERIAL_FORMAT", "MB_ADR",
};

// ---- hash index ------------------------------------------------------------------------------

// Open addressing over record indices; a slot holds -1 (never used), -2 (removed) or an index.
struct SymbolIndex {
  int size;  // power of two, at least twice the table capacity
  int* slots;
};

namespace {

constexpr int kSlotEmpty = -1;
constexpr int kSlotRemoved = -2;
constexpr int kNoSevereWarnClass = 44;
constexpr int kInstanceUsage = 100;
constexpr int kSystemClockPin = 65;
constexpr int kAdcPinOffset = 256;
constexpr int kWidth16 = 16;

// While this is null, add_symbol refuses no name as reserved.
ReservedCheck g_reserved_check = nullptr;

// Names that same_name finds equal must start at the same slot, so letters are folded before they
// enter the FNV-1a hash: "Ab" and "AB" give one value.
unsigned hash_name(const char* name) {
  unsigned h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    const unsigned folded = (*p >= 'A' && *p <= 'Z') ? *p + ('a' - 'A') : *p;  // ASCII names
    h = (h ^ folded) * 16777619u;
  }
  return h;
}

bool same_name(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Takes the first empty or removed slot from the hash position on. Duplicates are not checked, so
// two records may carry one name after a rename; index_lowest settles which one is found.
void index_insert(SymbolTable* t, int record) {
  if (!t->index) return;
  SymbolIndex* ix = t->index;
  unsigned mask = static_cast<unsigned>(ix->size - 1);
  for (unsigned i = hash_name(t->records[record].name) & mask;; i = (i + 1) & mask) {
    if (ix->slots[i] < 0) {
      ix->slots[i] = record;
      return;
    }
  }
}

// The record must still carry the name it was inserted under, because the search starts from that
// name's hash.
void index_remove(SymbolTable* t, int record) {
  if (!t->index) return;
  SymbolIndex* ix = t->index;
  unsigned mask = static_cast<unsigned>(ix->size - 1);
  for (unsigned i = hash_name(t->records[record].name) & mask; ix->slots[i] != kSlotEmpty;
       i = (i + 1) & mask) {
    if (ix->slots[i] == record) {
      // Marking the slot empty would cut the probe chain: a record that had moved on past this
      // slot could no longer be found.
      ix->slots[i] = kSlotRemoved;
      return;
    }
  }
}

// The lowest index in [lo, hi) whose name equals `name`, or -1.
int index_lowest(const SymbolTable* t, const char* name, int lo, int hi) {
  int best = -1;
  // Without an index the records are scanned in order up to the first empty name, so the first
  // match is already the lowest.
  if (!t->index) {
    for (int i = lo; i < hi && t->records[i].name[0]; ++i) {
      if (same_name(t->records[i].name, name)) return i;
    }
    return -1;
  }
  const SymbolIndex* ix = t->index;
  unsigned mask = static_cast<unsigned>(ix->size - 1);
  for (unsigned i = hash_name(name) & mask; ix->slots[i] != kSlotEmpty; i = (i + 1) & mask) {
    int r = ix->slots[i];
    // The walk goes on after a match, since slot order says nothing about record order. Empty and
    // removed markers are negative and fail the test against `lo`.
    if (r >= lo && r < hi && (best < 0 || r < best) && same_name(t->records[r].name, name)) {
      best = r;
    }
  }
  return best;
}

bool in_assign_block(const SymbolTable* t, const uint32_t* p) {
  return t && t->assign_block && p >= t->assign_block &&
         p < t->assign_block + t->assign_block_words;
}

// Frees a table's block of assignment arrays; the records that pointed into it lose theirs.
void release_assign_block(SymbolTable* t) {
  if (!t->assign_block) return;
  for (int i = 0; t->records && i < t->capacity; ++i) {
    // Pointers into the block must be cleared before it goes; free_record_texts would later take
    // them for single allocations and free them.
    if (in_assign_block(t, t->records[i].assign_array)) t->records[i].assign_array = nullptr;
  }
  std::free(t->assign_block);
  t->assign_block = nullptr;
  t->assign_block_words = 0;
  t->assign_words = 0;
}

void free_record_texts(Symbol& s) {
  std::free(s.member_list);
  std::free(s.message_text);
  // An array inside a table's block is released with the block (symbols_release).
  if (!in_assign_block(&g_sym.program, s.assign_array)) std::free(s.assign_array);
  s.member_list = nullptr;
  s.message_text = nullptr;
  s.assign_array = nullptr;
}

char* copy_text(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* p = static_cast<char*>(std::malloc(n));
  if (p) std::memcpy(p, text, n);
  return p;
}

// E802 for an owned text or array that cannot be allocated; the run ends as out of memory.
int no_memory() {
  report_code(kE802, -1);
  return kFatal;
}

// Copies at most size - 1 characters and always ends the name.
void copy_name(char* dst, size_t size, const char* src) {
  size_t n = src ? std::strlen(src) : 0;
  if (n >= size) n = size - 1;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

// Zeroes the records without freeing what they own, so a table in use must go through
// symbols_release first. When false is returned the records are ready and the index is null, and
// lookups fall back to the linear scan.
bool symtab_init(SymbolTable* t, Symbol* records, int capacity, int first_user) {
  symtab_free_index(t);
  std::free(t->assign_block);
  t->assign_block = nullptr;
  t->assign_block_words = 0;
  t->records = records;
  t->capacity = capacity;
  t->first_user = first_user;
  t->count = first_user;
  std::memset(records, 0, sizeof(Symbol) * static_cast<size_t>(capacity));
  // A power of two lets `hash & (size - 1)` pick the slot. A capacity of 5 gives 16 slots, the
  // first power not below 10.
  int size = 1;
  while (size < 2 * capacity) size <<= 1;
  t->index = static_cast<SymbolIndex*>(std::malloc(sizeof(SymbolIndex)));
  if (!t->index) return false;
  t->index->size = size;
  t->index->slots = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(size)));
  if (!t->index->slots) {
    std::free(t->index);
    t->index = nullptr;
    return false;
  }
  for (int i = 0; i < size; ++i) t->index->slots[i] = kSlotEmpty;
  return true;
}

void symtab_free_index(SymbolTable* t) {
  if (t->index) {
    std::free(t->index->slots);
    std::free(t->index);
    t->index = nullptr;
  }
}

void symtab_make_current(SymbolTable* t) { g_sym.current.table = t; }
SymbolTable* symtab_current() { return g_sym.current.table; }

// The block goes first, which leaves only singly allocated arrays for the loop to free. Names,
// count and index stay as they are.
void symbols_release(SymbolTable* t) {
  if (!t || !t->records) return;
  release_assign_block(t);
  for (int i = 0; i < t->capacity; ++i) free_record_texts(t->records[i]);
}

// Release comes before symtab_init, which would otherwise wipe the only pointers to the owned
// texts. Afterwards the table counts no records until enter_keywords has run.
void symbols_reset() {
  symbols_release(&g_sym.program);
  QualifiedAlias* node = g_sym.alias_head;
  while (node) {
    QualifiedAlias* next = node->next;
    std::free(node);
    node = next;
  }
  g_sym.alias_head = nullptr;
  g_sym.current = SymbolContext{};
  symtab_init(&g_sym.program, g_sym.program_records, kSymbolCapacity, kFirstUserIndex);
  g_sym.program.count = 0;  // keyword records are entered by enter_keywords()
  for (int16_t& slot : g_sym.type_slots) slot = -1;
  symtab_make_current(&g_sym.program);
  // The alias list always ends in one blank node, which add_qualified_alias fills next. If this
  // allocation fails, the head is null and adding an alias returns kFatal.
  g_sym.alias_head = static_cast<QualifiedAlias*>(std::calloc(1, sizeof(QualifiedAlias)));
}

int enter_keywords() {
  SymbolTable* t = symtab_current();
  for (int i = 0; i < kKeywordCount; ++i) {
    Symbol& s = t->records[i];
    // A repeated call finds the old keyword here; its index entry must go while the name is still
    // in place, or it would be entered twice.
    if (s.name[0]) index_remove(t, i);
    free_record_texts(s);
    std::memset(&s, 0, sizeof s);
    copy_name(s.name, sizeof s.name, kKeywordNames[i]);
    s.cls = i == kKwNoSevereWarn ? kNoSevereWarnClass : kKeywordClassBase + i;
    s.marker = 1;
    s.polarity = -1;
    s.value_slot = -1;
    s.vardef1 = -1;
    index_insert(t, i);
  }
  // The count is only raised, so user records already behind the keywords are kept.
  if (t->count < kKeywordCount) t->count = kKeywordCount;
  return 1;
}

void set_reserved_check(ReservedCheck check) { g_reserved_check = check; }

// Returns the lowest free slot, or a negative code that add_symbol passes on. The slot records the
// index of the symbol that owns the type.
int take_type_slot(int symbol_index) {
  for (int slot = 0; slot < kTypeSlotCount; ++slot) {
    if (g_sym.type_slots[slot] == -1) {
      g_sym.type_slots[slot] = static_cast<int16_t>(symbol_index);
      return slot;
    }
  }
  return kE998;  // no free type slot
}

// Appends one record to the current table and returns 1 or a message code, which the caller has to
// report. The checks come first, so a refused name leaves the table unchanged.
int add_symbol(const AddSymbolArgs& a) {
  SymbolTable* t = symtab_current();
  const int index = t->count;
  // The last record is never filled here, so a blank name remains behind the used ones.
  if (index >= t->capacity - 1) return kE803;  // the caller checks first; never overrun
  int same = index_lowest(t, a.name, 0, index);
  if (same >= 0) {
    // Declaring a type again counts as success and adds nothing; any other repeated name is
    // refused.
    if (a.cls == kClsType && t->records[same].cls == kClsType) return 1;
    return kE002;
  }
  if (g_reserved_check && g_reserved_check(a.name, a.system_declaration)) {
    // Only the pointer is stored, so the name must stay valid until the caller has reported the
    // code.
    msg_arg(a.name);
    return kE001;
  }
  int cls = a.cls;
  int type = static_cast<int>(a.type_word & 0xff);
  int slot = -1;
  if (cls == kClsFunctionBlock || cls == kClsLibFunctionBlock || cls == kClsType) {
    // The slot is taken before the record is touched, and it refers to the index the record is
    // about to get.
    slot = take_type_slot(index);
    if (slot < 0) return slot;
  }

  Symbol& s = t->records[index];
  // An earlier use of this record may have left texts behind, and the memset would lose their
  // pointers.
  free_record_texts(s);
  std::memset(&s, 0, sizeof s);
  copy_name(s.name, sizeof s.name, a.name);
  s.type_word = a.type_word;
  if (type == kTypeBit) {
    s.width = 1;
  } else if (type == kTypeFbInstance || type == kTypeUserType || type == kTypeBitArray) {
    s.width = static_cast<uint16_t>(a.width);  // a type index, or a width up to 16384
  } else {
    // Only the low byte is kept: 300 would become 44. That is why the types above, which need
    // larger values, are stored with 16 bits.
    s.width = static_cast<uint16_t>(a.width & 0xff);
  }
  s.cls = cls;
  s.modifiers = a.modifiers;
  s.decl_line = a.decl_line;
  s.polarity = -1;
  s.value_slot = -1;
  s.vardef1 = -1;
  ++t->count;
  index_insert(t, index);

  int pin = a.pin;
  if (type == kTypeFbInstance) {
    copy_name(s.type_name_area + kTypeNameOffset, kTypeNameAreaSize - kTypeNameOffset,
              a.fb_name);
    s.usage = kInstanceUsage;
  }
  if (cls == kClsSystemInput && pin == kSystemClockPin) s.flags |= kFlagClock;
  // Either the class or the type marks an analog input; both are then brought to one form, class
  // kClsAdc with a 16-bit integer type. Pin 3 is stored as 259, while pin 0 stays 0. The two
  // branches below do the same for their classes, without moving the pin.
  if (cls == kClsAdc || type == kTypeAdcValue) {
    s.cls = kClsAdc;
    s.type_word = (s.type_word & ~0xffu) | kTypeInt;
    s.width = kWidth16;
    if (pin > 0) pin += kAdcPinOffset;
  } else if (cls == kClsInputInt || type == kTypeInputInt) {
    s.cls = kClsInputInt;
    s.type_word = (s.type_word & ~0xffu) | kTypeInt;
    s.width = kWidth16;
  } else if (cls == kClsDac || type == kTypeDacValue) {
    s.cls = kClsDac;
    s.type_word = (s.type_word & ~0xffu) | kTypeInt;
    s.width = kWidth16;
  }
  // Tests the class as rewritten above, not the one passed in. For classes not listed the initial
  // value stays 0 and the argument is dropped.
  switch (s.cls) {
    case kClsOutput: case kClsGlobal: case kClsIntern: case kClsFuncIntern:
    case kClsFbIntern: case kClsFbOutput: case kClsAuxiliary:
      s.initial_value = a.initial_value;
      break;
    default:
      break;
  }
  if (s.cls == kClsTimer) s.flags |= kFlagClock;
  // The top byte of the type word carries the type slot: slot 3 gives 0x03 there, and the lower 24
  // bits are kept.
  if (slot >= 0) s.type_word = (s.type_word & 0x00ffffffu) | (static_cast<uint32_t>(slot) << 24);
  if (type == kTypeBitAlias) {
    // Replaces the whole type word, so it has to follow every change made above.
    s.type_word = kBitAliasTypeWord;
    s.alias_link = kBitAliasLink;
  }
  s.pin = pin;
  // A record keeps one text only: when a member list is given, the message text is ignored.
  const char* owned = a.member_list ? a.member_list : nullptr;
  if (owned) {
    s.member_list = copy_text(owned);
    if (!s.member_list) return no_memory();
  } else if (a.message_text && a.message_text[0]) {
    s.message_text = copy_text(a.message_text);
    if (!s.message_text) return no_memory();
  }
  return 1;
}

int find_symbol(const char* name) {
  if (!name || !name[0]) return 0;
  const SymbolTable* t = symtab_current();
  // The search starts at 1 because 0 means "not found"; record 0, the keyword PROGRAM, can
  // therefore never be returned.
  int r = index_lowest(t, name, 1, t->count);
  return r < 0 ? 0 : r;
}

int find_symbol_in_range(const char* name, int first, int* last) {
  const SymbolTable* t = symtab_current();
  // A negative `*last` asks for the end of the run of named records. With records 70 to 74 in use
  // and `first` 70 it becomes 74, and the caller can pass it again to save the scan. An empty
  // record at `first` gives `first - 1`, so nothing is searched.
  if (*last < 0) {
    int i = first;
    while (i < t->capacity && t->records[i].name[0]) ++i;
    *last = i - 1;
  }
  for (int i = first; i <= *last && i < t->capacity; ++i) {
    if (t->records[i].name[0] && same_name(t->records[i].name, name)) return i;
  }
  return -1;
}

// Returns 0 for equal names, as strcmp does, and 1 when either pointer is null.
int names_equal(const char* a, const char* b) {
  if (!a || !b) return 1;
  return same_name(a, b) ? 0 : 1;
}

void rename_symbol(int index, const char* name) {
  SymbolTable* t = symtab_current();
  // Must come before the new name is copied, since the slot is looked up by the old one. A record
  // renamed to an empty text stays out of the index.
  index_remove(t, index);
  copy_name(t->records[index].name, kSymbolNameSize, name);
  if (name && name[0]) index_insert(t, index);
}

void reset_synthesis_fields(int index, bool full) {
  SymbolTable* t = symtab_current();
  // Keyword records and unused records are left alone.
  if (index < t->first_user || index >= t->count) return;
  Symbol& s = t->records[index];
  s.clock_link = 0;
  s.reset_link = 0;
  s.debounce = 0;
  s.value_slot = -1;
  s.mode_defined = 0;
  s.vardef1 = -1;
  s.vardef2 = 0;
  s.polarity = -1;
  s.clock_text[0] = '\0';
  s.reset_text[0] = '\0';
  s.type_name_area[0] = '\0';
  // Library function blocks and types keep their timer flags and usage through this reset.
  if (s.cls != kClsLibFunctionBlock && s.cls != kClsType) {
    s.timer_flags = 0;
    s.usage = 0;
  }
  if (full) {
    s.initial_value = 0;
    s.flags = 0;
  }
}

// Gives each record from `first` to `last` a zeroed row in one shared block. Every call drops the
// block of the call before, even when the new range turns out empty.
int allocate_assignment_arrays(int first, int last) {
  SymbolTable* t = symtab_current();
  release_assign_block(t);
  // Two bits for every record the table can hold (record v in word v / 16): enough for any
  // record, also one added later, and a fraction of a word per record and record.
  const size_t words = static_cast<size_t>(t->capacity) / kRecordsPerAssignWord + 1;
  if (first < 0) first = 0;
  if (last >= t->capacity) last = t->capacity - 1;
  if (last < first) return 1;
  for (int i = first; i <= last; ++i) {
    // Only arrays from allocate_assignment_array are left here, as the release above has cleared
    // the pointers into the old block.
    std::free(t->records[i].assign_array);
    t->records[i].assign_array = nullptr;
  }
  // With 16 records per word, a capacity of 1000 needs 63 words a row; records 70 to 79 then take
  // 630 words, and the row of record 72 starts at word 126.
  const size_t total = words * static_cast<size_t>(last - first + 1);
  t->assign_block = static_cast<uint32_t*>(std::calloc(total, sizeof(uint32_t)));
  if (!t->assign_block) return no_memory();
  t->assign_block_words = total;
  t->assign_words = static_cast<int>(words);
  for (int i = first; i <= last; ++i) {
    t->records[i].assign_array = t->assign_block + words * static_cast<size_t>(i - first);
  }
  return 1;
}

int add_qualified_alias(const char* qualified, const char* alias) {
  QualifiedAlias* tail = g_sym.alias_head;
  if (!tail) return kFatal;
  while (tail->next) tail = tail->next;
  // The new end node is allocated before the old one is filled, so a failure leaves the list as it
  // was.
  QualifiedAlias* fresh = static_cast<QualifiedAlias*>(std::calloc(1, sizeof(QualifiedAlias)));
  if (!fresh) return kFatal;
  copy_name(tail->qualified, sizeof tail->qualified, qualified);
  copy_name(tail->alias, sizeof tail->alias, alias);
  tail->next = fresh;
  return 1;
}

// Works for timers only and returns 0 for other classes without a message. The name is noted in
// the alias list but not entered in the table; until the caller adds it, a second call for the
// same timer yields the same name. `out` must hold kIdentifierMax + 1 bytes.
int make_unique_member_name(int index, const char* suffix, char* out) {
  SymbolTable* t = symtab_current();
  const Symbol& s = t->records[index];
  if (s.cls != kClsTimer) return 0;
  char base[kUniqueMemberBase + 1];
  copy_name(base, sizeof base, s.name);
  char candidate[kSymbolNameSize];
  for (int n = 0; n < kUniqueMemberTries; ++n) {
    // A timer "Delay" tries Delay_000, then Delay_001 and so on. The base was cut beforehand to
    // leave room for the number.
    std::snprintf(candidate, sizeof candidate, "%s_%03d", base, n);
    if (index_lowest(t, candidate, t->first_user, t->count) >= 0) continue;
    char qualified[kQualifiedNameSize + kSymbolNameSize];
    std::snprintf(qualified, sizeof qualified, "%s%s", s.name, suffix);
    qualified[kQualifiedNameSize - 1] = '\0';
    if (add_qualified_alias(qualified, candidate) != 1) {
      out_of_memory_line();
      return 0;
    }
    copy_name(out, kIdentifierMax + 1, candidate);
    return 1;
  }
  report_code(kE811, current_line());
  return 0;
}

namespace {

// Qualified names are equal when their name parts are equal without regard to case and their
// member parts are equal exactly.
bool same_qualified(const char* a, const char* b) {
  const char* dot_a = std::strchr(a, '.');
  const char* dot_b = std::strchr(b, '.');
  // Without a dot in both texts the comparison is exact. With dots, "Tim1.Q" equals "TIM1.Q" but
  // not "Tim1.q".
  if (!dot_a || !dot_b) return std::strcmp(a, b) == 0;
  const size_t name_a = static_cast<size_t>(dot_a - a);
  if (name_a != static_cast<size_t>(dot_b - b)) return false;
  return strncasecmp(a, b, name_a) == 0 && std::strcmp(dot_a, dot_b) == 0;
}

}  // namespace

// Gives one record its own zeroed array, replacing the one it had. An index outside the table is
// ignored and still returns 1.
int allocate_assignment_array(int index) {
  SymbolTable* t = symtab_current();
  if (index < 0 || index >= t->capacity) return 1;
  Symbol& s = t->records[index];
  // A row inside the block is merely dropped here, because the block can only be freed as a whole.
  if (!in_assign_block(t, s.assign_array)) std::free(s.assign_array);
  const size_t words = static_cast<size_t>(t->count + 1) + 1;
  s.assign_array = static_cast<uint32_t*>(std::calloc(words, sizeof(uint32_t)));
  if (!s.assign_array) return no_memory();
  return 1;
}

int alias_of(const char* qualified, char* out) {
  // Stopping at the node without a successor leaves out the blank end node. `out` is unchanged
  // when 0 is returned.
  for (QualifiedAlias* n = g_sym.alias_head; n && n->next; n = n->next) {
    if (same_qualified(n->qualified, qualified)) {
      std::snprintf(out, kAliasNameSize, "%s", n->alias);
      return 1;
    }
  }
  return 0;
}

// Swaps a generated alias for the qualified name it stands for, so that the message shows the
// latter. report_code calls it for two warnings before the text is formatted.
void qualify_current_message_argument() {
  const char* arg = g_msg.args.current;
  if (!arg) return;
  for (QualifiedAlias* n = g_sym.alias_head; n && n->next; n = n->next) {
    if (std::strcmp(n->alias, arg) == 0) {
      // The argument now points into the list node, which lives until symbols_reset.
      g_msg.args.current = n->qualified;
      return;
    }
  }
}

}  // namespace lumo
