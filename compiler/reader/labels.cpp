// CASE labels: the label list at the start of a statement and the registration of label values.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "reader/reader.h"
#include "reader/reader_internal.h"

namespace lumo {

using namespace reader_detail;

namespace {

// Recognises a CASE label list by reading ahead and going back if the text turns out to be
// something else, and keeps the values of one CASE free of duplicates. read_case_label_list only
// joins the item texts; turning them into numbers is left to its caller, who passes each value to
// case_label_register. That needs a CaseLabelSet cleared once per CASE and a CaseLabelEntry
// cleared for each branch.
bool label_item_char(int c) {
  return c != kEof && c != '\n' && (c == '\0' || std::strchr(",:;()/", c) == nullptr);
}

// Appends `item` to the joined list ("%s" first, ",%s" after); false when it does not fit.
bool append_item(char* buf, int size, int* length, const char* item, bool first) {
  int needed = static_cast<int>(std::strlen(item)) + (first ? 0 : 1);
  // The >= keeps a byte for the terminator: with size 4, "12" fits, but a following ",3" would
  // need 5 bytes and is refused.
  if (*length + needed >= size) return false;
  std::snprintf(buf + *length, static_cast<size_t>(size - *length), first ? "%s" : ",%s", item);
  *length += needed;
  return true;
}

}  // namespace

// label list: item { ',' item } ':'   (the ':' not followed by '=')
int read_case_label_list(char* buf, int size) {
  if (buf == nullptr || size <= 0) return kE998;
  buf[0] = '\0';
  const SourcePos start = source_tell();
  auto not_a_list = [&]() {
    source_seek(start);
    buf[0] = '\0';
    return 0;
  };
  int length = 0;
  int items = 0;
  bool overflow = false;
  char item[kLabelItemLimit + 1];
  for (;;) {
    int c = skip_white_space();
    if (c == kEof) {
      if (items == 0) return not_a_list();
      report_code(kE911, current_line());
      return kEof;
    }
    int n = 0;
    while (label_item_char(c)) {
      // An item that is too long is still read to its end. Only the closing ':' proves that this
      // is a label list, so an overflow must not become an error before then.
      if (n < kLabelItemLimit) {
        item[n++] = c == '\0' ? ' ' : static_cast<char>(c);
      } else {
        overflow = true;
      }
      c = read_char();
    }
    while (n > 0 && is_blank(static_cast<unsigned char>(item[n - 1]))) --n;
    item[n] = '\0';
    if (n == 0) return not_a_list();
    // The item may have stopped at a line end or at the '/' or '(' of a comment. Pushing that
    // character back lets skip_white_space pass it as a whole and keeps the line count right.
    if (c != ',' && c != ':') {
      unread_char();
      c = skip_white_space();
    }
    if (c == kEof) {
      if (items == 0) return not_a_list();
      report_code(kE911, current_line());
      return kEof;
    }
    if (c != ',' && c != ':') return not_a_list();
    // "x := 5;" stops here: its ':' belongs to an assignment, so the position goes back to the
    // start.
    if (c == ':' && peek_char() == '=') return not_a_list();
    if (!overflow && !append_item(buf, size, &length, item, items == 0)) overflow = true;
    items++;
    if (c == ':') break;
  }
  if (overflow) {
    buf[0] = '\0';
    report_code(kUnknownErrorCode, current_line());
    return kE998;
  }
  return 1;
}

void case_labels_clear(CaseLabelSet* set) {
  set->count = 0;
}

void case_entry_clear(CaseLabelEntry* entry) {
  entry->count = 0;
}

int case_label_register(CaseLabelSet* set, CaseLabelEntry* entry, int64_t value) {
  // The duplicate check comes first, so a repeated value gives E041 even when the entry is full.
  // Both arrays are written only after every check, so a refused value changes neither.
  for (int i = 0; i < set->count; ++i) {
    if (set->values[i] == value) {
      msg_number(static_cast<int>(value));
      return report_code(kE041, current_line());
    }
  }
  if (entry->count >= kCaseLabelEntryValues) return kLabelEntryFull;
  if (set->count >= kCaseValuesMax) return report_code(kE998, current_line());
  set->values[set->count++] = value;
  entry->values[entry->count++] = value;
  return kLabelStored;
}

}  // namespace lumo
