// The device report after the equations: the end mark and the summary of the device, its pins,
// internal nodes, fixed pin assignments, timers, counters, message variables and critical paths.
#include <cstdio>

#include "core/symbols.h"
#include "legacy/legacy.h"
#include "synthesis/registers.h"

namespace lumo {

namespace {

using ClassTest = bool (*)(const Symbol& s);

bool is_pin_class(const Symbol& s) {
  return s.cls == kClsInput || s.cls == kClsOutput || s.cls == kClsInOut ||
         s.cls == kClsSystemInput || s.cls == kClsLegacy;
}
bool is_node_class(const Symbol& s) { return s.cls == kClsIntern || s.cls == kClsAuxiliary; }
bool has_pin(const Symbol& s) { return s.pin > 0; }
bool is_timer(const Symbol& s) { return s.cls == kClsTimer; }
bool is_counter(const Symbol& s) { return s.cls == kClsCounter; }
bool is_message(const Symbol& s) { return s.cls == kClsMessage; }
bool is_critical(const Symbol& s) { return (s.flags & kFlagCrit) != 0; }

// Writes one line per program variable that passes `test` (alias groups are no variables of
// their own); answers the number of lines.
template <typename WriteLine>
int list_variables(FILE* out, ClassTest test, WriteLine write_line) {
  const SymbolTable* t = symtab_current();
  int count = 0;
  for (int i = t->first_user; i < t->count; ++i) {
    const Symbol& s = t->records[i];
    if (is_alias_group(i) || !test(s)) continue;
    write_line(out, s);
    ++count;
  }
  return count;
}

void name_line(FILE* out, const Symbol& s) { std::fprintf(out, "\t\t%s\n", s.name); }

// A section whose entries are the names, one per line, closed by its count.
void counted_section(FILE* out, const char* heading, ClassTest test, const char* closing) {
  std::fputs(heading, out);
  const int count = list_variables(out, test, name_line);
  std::fprintf(out, closing, count);
}

}  // namespace

void write_end_mark(FILE* out) {
  if (out != nullptr) std::fputs("\n\n__END", out);
}

void write_device_summary(FILE* out) {
  if (out == nullptr) return;
  std::fputs("\n\nDEVICE:\n", out);
  std::fprintf(out, "\t\t%s\n\n", legacy_family_name(g_legacy.family));
  counted_section(out, "\n\nPINS:\n", is_pin_class, "Summe: %d Pins\n");
  counted_section(out, "\nNODES:\n", is_node_class, "Summe: %d Nodes\n");
  std::fputs("\nFest_zugeordnete_Pins:\n", out);
  list_variables(out, has_pin, [](FILE* f, const Symbol& s) {
    std::fprintf(f, "\t\t%s_AT_%d\n", s.name, s.pin);
  });
  counted_section(out, "\nTimer:\n", is_timer, "Summe: %d Timer\n");
  counted_section(out, "\nCounter:\n", is_counter, "Summe: %d Counter\n");
  std::fputs("\nMessageVars:\n", out);
  const int messages = list_variables(out, is_message, [](FILE* f, const Symbol& s) {
    std::fprintf(f, "\t\t%s\n%s", s.name, s.message_text != nullptr ? s.message_text : "");
  });
  std::fprintf(out, "Summe: %d MessageVars\n", messages);
  std::fputs("\nKritische_Pfade:\n", out);
  list_variables(out, is_critical, [](FILE* f, const Symbol& s) {
    std::fprintf(f, "\t\t%s", s.name);
  });
}

}  // namespace lumo
