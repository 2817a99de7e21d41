// The screen file.
#include "outputs/screen.h"

#include "core/codes.h"
#include "core/settings.h"
#include "outputs/emit.h"
#include "outputs/outputs.h"

namespace lumo {

namespace {

constexpr const char* kScreenFrame = "+--------------------+";  // one '-' per display column

// The number of screens a model shows and the heading word of each, or 0.
int screens_of(int effective_model, const char** heading) {
  if (effective_model == kOBRIX) {
    *heading = "Message";
    return kScreenRecords;
  }
  if (is_kq3_group(effective_model) || effective_model == kKQ7 || effective_model == kKQ7A) {
    *heading = "LCD";
    return kLcdScreens;
  }
  return 0;
}

void write_screen(FILE* f, const char* heading, int n, const ScreenRecord& screen) {
  emit(f, "%s %d:", heading, n);
  emit(f, "%s", kScreenFrame);
  for (const char* line : screen.lines) emit(f, "|%.*s", kScreenLineMax, line);
  emit(f, "%s", kScreenFrame);
  emit(f, "%s", "");
}

}  // namespace

int write_screen_file(FILE* f, int effective_model) {
  if (!f) return kUnknownErrorCode;
  const char* heading = "";
  const int screens = screens_of(effective_model, &heading);
  for (int n = 0; n < screens; ++n) write_screen(f, heading, n, g_out.screens[n]);
  return emit_finish(f);
}

}  // namespace lumo
