// The default stimulus: `stimulate( time )` gives every one-bit input the same test pattern.
// The user may edit the file; it is written again only while it is missing or still a stimulus
// exactly as the compiler writes one, so that no edit is lost.
#include <cstdio>
#include <cstring>

#include "core/limits.h"
#include "core/log.h"
#include "core/message_codes.h"
#include "core/symbols.h"
#include "outputs/out_text.h"
#include "outputs/lua.h"
#include "outputs/names.h"

namespace lumo {

void write_lua_header(OutText& f, int model, const char* kind);

namespace {


void write_body(OutText& f, const LuaInput& in) {
  const SymbolTable& t = *in.table;
  log_step("Generation: Stimulate-function");
  out_line(f, "function stimulate( time )");
  log_step("Generation: Input variables for stimulus");
  out_char(f, '\n');
  out_line(f, "   -- Input variables for stimulus:");
  out_char(f, '\n');
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = t.records[i];
    if (s.cls != kClsInput || type_code(s) != kTypeBit) continue;
    const char* x = g_lua.names[i];
    out_line(f, "   if time >= 10 * us then");
    out_format(f, "      %s = bit(1)\n", x);
    out_line(f, "   elseif time >= 5 * us then");
    out_format(f, "      %s = bit(0)\n", x);
    out_line(f, "   else");
    out_format(f, "      %s = bit(1)\n", x);
    out_line(f, "   end");
    out_char(f, '\n');
  }
  out_line(f, "end");
  out_char(f, '\n');
}

bool is_kq3_family(int model) { return std::strcmp(model_name(model), "KQ3") == 0; }

void write_text(OutText& f, const LuaInput& in) {
  write_lua_header(f, in.effective_model, "generated LUA-Stimulus");
  if (is_kq3_family(in.effective_model)) write_body(f, in);
}

// Reads one line (without its line end) from `*p`; false at the end of the text.
bool next_line(const char** p, const char* end, const char** line, size_t* length) {
  if (*p >= end) return false;
  const char* nl = static_cast<const char*>(std::memchr(*p, '\n', static_cast<size_t>(end - *p)));
  *line = *p;
  *length = nl ? static_cast<size_t>(nl - *p) : static_cast<size_t>(end - *p);
  *p = nl ? nl + 1 : end;
  return true;
}

bool line_is(const char* line, size_t length, const char* text) {
  return length == std::strlen(text) && std::memcmp(line, text, length) == 0;
}

bool line_starts(const char* line, size_t length, const char* text) {
  const size_t n = std::strlen(text);
  return length >= n && std::memcmp(line, text, n) == 0;
}

// "<prefix>X<suffix>" with a name X; `name` gets X.
bool line_with_name(const char* line, size_t length, const char* prefix, const char* suffix,
                    char* name) {
  const size_t a = std::strlen(prefix);
  const size_t b = std::strlen(suffix);
  if (length <= a + b || length - a - b >= kSafeNameSize) return false;
  if (std::memcmp(line, prefix, a) != 0 || std::memcmp(line + length - b, suffix, b) != 0) {
    return false;
  }
  std::memcpy(name, line + a, length - a - b);
  name[length - a - b] = '\0';
  return true;
}

// One input's pattern (eight lines); false when the text is anything else.
bool generated_block(const char** p, const char* end) {
  static const char* const kFixed[] = {"   if time >= 10 * us then", nullptr,
                                       "   elseif time >= 5 * us then", nullptr, "   else",
                                       nullptr, "   end", ""};
  static const char* const kValue[] = {nullptr, "bit(1)", nullptr, "bit(0)", nullptr, "bit(1)"};
  char first[kSafeNameSize] = {};
  for (int k = 0; k < 8; ++k) {
    const char* line;
    size_t length;
    if (!next_line(p, end, &line, &length)) return false;
    if (kFixed[k] != nullptr) {
      if (!line_is(line, length, kFixed[k])) return false;
      continue;
    }
    char name[kSafeNameSize];
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " = %s", kValue[k]);
    if (!line_with_name(line, length, "      ", suffix, name)) return false;
    if (k == 1) std::memcpy(first, name, sizeof first);
    else if (std::strcmp(first, name) != 0) return false;
  }
  return true;
}

// True when the text is a stimulus as the compiler writes it: the four header lines and an empty
// line, then nothing or the generated `stimulate` with any inputs.
bool is_generated_stimulus(const char* text, const char* end) {
  const char* p = text;
  const char* line;
  size_t length;
  if (!next_line(&p, end, &line, &length) || !line_starts(line, length, "-- ")) return false;
  if (!next_line(&p, end, &line, &length) ||
      !line_is(line, length, "-- **********************************************************")) {
    return false;
  }
  static const char kThird[] = " generated LUA-Stimulus";
  if (!next_line(&p, end, &line, &length) || !line_starts(line, length, "-- ") ||
      length < sizeof kThird - 1 ||
      std::memcmp(line + length - (sizeof kThird - 1), kThird, sizeof kThird - 1) != 0) {
    return false;
  }
  if (!next_line(&p, end, &line, &length) || !line_starts(line, length, "-- Destination PLC: ")) {
    return false;
  }
  if (!next_line(&p, end, &line, &length) || length != 0) return false;
  if (p == end) return true;
  static const char* const kStart[] = {"function stimulate( time )", "",
                                       "   -- Input variables for stimulus:", ""};
  for (const char* want : kStart) {
    if (!next_line(&p, end, &line, &length) || !line_is(line, length, want)) return false;
  }
  for (;;) {
    const char* here = p;
    if (!next_line(&p, end, &line, &length)) return false;
    if (line_is(line, length, "end")) break;
    p = here;
    if (!generated_block(&p, end)) return false;
  }
  return next_line(&p, end, &line, &length) && length == 0 && p == end;
}

// True when the file at `path` may be written: it does not exist, or it still holds a stimulus
// as the compiler writes it (for this program or an earlier version of it).
bool may_write(const char* path) {
  FILE* old = std::fopen(path, "rb");
  if (old == nullptr) return true;
  static char text[kStimulusSizeMax];
  const size_t n = std::fread(text, 1, sizeof text, old);
  const bool whole = !std::ferror(old) && std::fgetc(old) == EOF;
  std::fclose(old);
  return whole && is_generated_stimulus(text, text + n);
}

}  // namespace

int write_stimulus_file(const LuaInput& in) {
  if (!may_write(in.stimulus_path)) {
    std::printf("Warning: %s was edited and is kept as it is\n", in.stimulus_path);
    return 0;
  }
  static OutText f;
  if (!out_open(f, in.stimulus_path)) {
    g_lua.reported_path = 2;
    return kE806;
  }
  write_text(f, in);
  if (out_close(f) != 0) {
    g_lua.reported_path = 2;
    return kE806;
  }
  return 0;
}

}  // namespace lumo
