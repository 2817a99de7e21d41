// The message catalogue: one table of every message by code. The rows live in one messages.inc
// per module, each holding the messages its module raises; the same rows give the code names
// (message_codes.h).
#include "core/message_codes.h"
#include "core/messages.h"

namespace lumo {

namespace {

#define LUMO_MSG(name, code, kind, path_flag, without_line, german, english) \
  {code, {german, english, kind, path_flag}, without_line},
const CatalogueRow kCatalogue[] = {
#include "core/messages.inc"
#include "declarations/messages.inc"
#include "driver/messages.inc"
#include "legacy/messages.inc"
#include "reader/messages.inc"
#include "statements/messages.inc"
#include "synthesis/messages.inc"
#include "units/messages.inc"
};
#undef LUMO_MSG

constexpr int kCatalogueSize = static_cast<int>(sizeof kCatalogue / sizeof kCatalogue[0]);

}  // namespace

const CatalogueRow* catalogue_find(int code) {
  for (const CatalogueRow& row : kCatalogue) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const CatalogueRow* catalogue_rows(int* count) {
  *count = kCatalogueSize;
  return kCatalogue;
}

}  // namespace lumo
