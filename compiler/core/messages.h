// The message catalogue and the writer of the error listing. Every diagnostic of every pass goes
// through report_code() (by catalogue code) or report_record() (a record of its own).
#pragma once

#include <cstdio>

#include "limits.h"

namespace lumo {

enum MessageKind : int { kKindWarning = 0, kKindError = 1, kKindSevere = 2 };
enum Counter : int { kCntWarnings = 0, kCntErrors = 1, kCntSevere = 2, kCntLine = 3 };

struct MessageRecord {
  const char* de;
  const char* en;
  int kind;
  int path_flag;  // 1: a message without line number is prefixed with the source path
};

// One row of the catalogue. Several codes may share a text (one row each).
struct CatalogueRow {
  int code;
  MessageRecord record;
  bool without_line;  // always written without line number (the I codes, the driver's E901, W041)
};

// Argument slots that fill the %s and %d of a message, set by the reporter before reporting.
struct MessageArgs {
  const char* current;                 // name text for the first %s
  char text1[kMessageArgSize];
  char text2[kMessageArg2Size];
  int number;                          // %d
  char port[kMessagePortSize];         // port text of E651
};

struct MessageState {
  int counters[4];          // warnings, errors, severe warnings, current line
  bool header_written;      // the first message of the run carried the source path header
  bool no_severe_warn;      // NO_SEVERE_WARN in force
  int language;             // copy of the run language, set by the start-up
  FILE* listing;            // the error listing, or null
  const char* source_path;  // path for the header and the path prefix
  MessageArgs args;
};

extern MessageState g_msg;

void messages_reset();
inline int& current_line() { return g_msg.counters[kCntLine]; }
inline int error_count() { return g_msg.counters[kCntErrors]; }

// Argument helpers: the first %s takes `current`; text1/text2 follow.
void msg_arg(const char* current);
void msg_args(const char* current, const char* text1, const char* text2 = nullptr);
void msg_number(int n);

// Reports a catalogue code at `line` (-1: the line number is left out, the first message of the
// run still gets the path header). Codes >= 0 and the silent codes report nothing; kFatal writes
// the out-of-memory line. Returns `code` unchanged.
int report_code(int code, int line);
// Reports a code without line number (line -1).
inline int report_code_no_line(int code) { return report_code(code, -1); }
// Writes one message record. `with_line` false: no line number (path prefix by the record).
void report_record(bool with_line, int line, const MessageRecord& record);

// Catalogue lookup: the row of `code`, or null (the writer then uses E999).
const CatalogueRow* catalogue_find(int code);
// All rows, for tests.
const CatalogueRow* catalogue_rows(int* count);

// "LUMOC: " lines written by the driver on standard error.
void lumoc_line(const char* text);
void out_of_memory_line();  // "Not enough memory for compilation" in the run language

// Opens the error listing (replacing an old file); false when it cannot be created.
bool listing_open(const char* path);
void listing_close();

}  // namespace lumo
