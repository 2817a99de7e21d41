// Writing the text reports line by line.
#include "outputs/emit.h"

#include <cstdarg>

#include "core/message_codes.h"

namespace lumo {

void emit(FILE* f, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
}

int emit_finish(FILE* f) {
  if (std::fflush(f) != 0 || std::ferror(f)) return kE806;
  return 0;
}

}  // namespace lumo
