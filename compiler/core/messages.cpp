// The message writer: formats a message in the run language, writes it to the error listing,
// standard error and the compile log, and counts it.
#include "messages.h"

#include <cstring>

#include "core/message_codes.h"
#include "log.h"
#include "symbols.h"

namespace lumo {

MessageState g_msg;

namespace {

const MessageRecord kUnknownError = {"E999  Unbekannter Fehler", "E999  Unknown error", kKindError,
                                     0};
const MessageRecord kE998 = {"E998  Interner Pufferueberlauf",
                                       "E998  Internal buffer overflow", kKindError, 0};

constexpr const char* kLinePrefix[] = {"Zeile ", "Line "};
constexpr const char* kTooManyErrors[] = {"Zu viele Fehler\n", "Too many errors\n"};
constexpr const char* kNoMemory[] = {"Nicht genuegend Speicher fuer Compilierung",
                                     "Not enough memory for compilation"};

constexpr int kSilentCodes[] = {-104, -106, -108, -126};

// Appends `src` to the buffer; false when it does not fit.
bool append(char* buf, size_t size, size_t* len, const char* src) {
  size_t n = std::strlen(src);
  if (*len + n >= size) return false;
  std::memcpy(buf + *len, src, n + 1);
  *len += n;
  return true;
}

// Fills the placeholders of `text`: the %s in turn take the current argument, the first and the
// second argument text (E651: the port text first); %d takes the integer argument.
bool format_message(const char* text, bool port_first, char* out, size_t size) {
  const MessageArgs& a = g_msg.args;
  const char* strings[3] = {a.current ? a.current : "", a.text1, a.text2};
  if (port_first) strings[0] = a.port;
  int next_string = 0;
  size_t len = 0;
  out[0] = '\0';
  char piece[2] = {0, 0};
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      const char* s = next_string < 3 ? strings[next_string] : "";
      ++next_string;
      if (!append(out, size, &len, s)) return false;
      ++p;
    } else if (p[0] == '%' && p[1] == 'd') {
      char num[16];
      std::snprintf(num, sizeof num, "%d", a.number);
      if (!append(out, size, &len, num)) return false;
      ++p;
    } else {
      piece[0] = *p;
      if (!append(out, size, &len, piece)) return false;
    }
  }
  return true;
}

void emit(const char* line) {
  if (g_msg.listing) {
    std::fputs(line, g_msg.listing);
    std::fflush(g_msg.listing);
  }
  std::fputs(line, stderr);
  std::fflush(stderr);
  log_write(line);
}

// Builds the line of one message; false on a formatting overflow.
bool build_line(bool with_line, int line, const MessageRecord& record, bool port_first,
                bool first_message, char* out, size_t size) {
  const int lang = g_msg.language == 1 ? 1 : 0;
  const char* text = lang ? record.en : record.de;
  char body[kMessageLineSize];
  if (!format_message(text, port_first, body, sizeof body)) return false;
  size_t len = 0;
  out[0] = '\0';
  const char* path = g_msg.source_path ? g_msg.source_path : "";
  if (with_line) {
    // No header before a source is named (a library listing of -b, say).
    if (first_message && path[0] != '\0') {
      if (!append(out, size, &len, path) || !append(out, size, &len, ":\n")) return false;
    }
    if (line != -1) {
      char num[32];
      std::snprintf(num, sizeof num, "%s%d: ", kLinePrefix[lang], line);
      if (!append(out, size, &len, num)) return false;
    }
  } else if (record.path_flag == 1) {
    if (!append(out, size, &len, path) || !append(out, size, &len, ", ")) return false;
  }
  if (!append(out, size, &len, body)) return false;
  return append(out, size, &len, "\n");
}

void write_message(bool with_line, int line, const MessageRecord& record, bool port_first) {
  int kind = record.kind;
  if (g_msg.no_severe_warn && kind == kKindSevere) kind = kKindWarning;
  const bool first_message = !g_msg.header_written;
  g_msg.header_written = true;

  char text[kMessageLineSize];
  if (!build_line(with_line, line, record, port_first, first_message, text, sizeof text)) {
    // A message that does not fit becomes E998, written without arguments or prefix, so that the
    // writer never re-enters itself.
    std::snprintf(text, sizeof text, "%s\n",
                  g_msg.language == 1 ? kE998.en : kE998.de);
    kind = kKindError;
  }

  ++g_msg.counters[kind];
  const int lang = g_msg.language == 1 ? 1 : 0;
  const int errors = g_msg.counters[kCntErrors];
  if (errors < kErrorListLimit) {
    emit(text);
  } else if (errors == kErrorListLimit) {
    emit(kTooManyErrors[lang]);
  }
}

bool is_silent(int code) {
  for (int c : kSilentCodes) {
    if (c == code) return true;
  }
  return false;
}

}  // namespace

void messages_reset() {
  FILE* keep = g_msg.listing;
  if (keep) std::fclose(keep);
  std::memset(&g_msg, 0, sizeof g_msg);
  g_msg.counters[kCntLine] = 1;
}

void msg_arg(const char* current) { g_msg.args.current = current; }

void msg_args(const char* current, const char* text1, const char* text2) {
  g_msg.args.current = current;
  std::snprintf(g_msg.args.text1, sizeof g_msg.args.text1, "%s", text1 ? text1 : "");
  std::snprintf(g_msg.args.text2, sizeof g_msg.args.text2, "%s", text2 ? text2 : "");
}

void msg_number(int n) { g_msg.args.number = n; }

int report_code(int code, int line) {
  if (code >= 0 || is_silent(code)) return code;
  if (code == kFatal) {
    out_of_memory_line();
    return code;
  }
  const CatalogueRow* row = catalogue_find(code);
  if (code == kW111 || code == kW113) qualify_current_message_argument();
  // A code is written in the form with line number; a line of -1 only leaves the number out
  // (the first message of the run keeps its path header). Rows marked without_line use the
  // other form.
  if (!row) {
    write_message(true, line, kUnknownError, false);
  } else if (row->without_line) {
    write_message(false, -1, row->record, false);
  } else {
    write_message(true, line, row->record, code == kE651);
  }
  return code;
}

void report_record(bool with_line, int line, const MessageRecord& record) {
  write_message(with_line, line, record, false);
}

void lumoc_line(const char* text) {
  std::fprintf(stderr, "%s %s\n", "LUMOC:", text);
  std::fflush(stderr);
}

void out_of_memory_line() { lumoc_line(kNoMemory[g_msg.language == 1 ? 1 : 0]); }

bool listing_open(const char* path) {
  listing_close();
  g_msg.listing = std::fopen(path, "w");
  return g_msg.listing != nullptr;
}

void listing_close() {
  if (g_msg.listing) std::fclose(g_msg.listing);
  g_msg.listing = nullptr;
}

}  // namespace lumo
