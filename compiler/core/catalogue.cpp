// The message catalogue: one table of every message by code. The rows live in one .inc file per
// module; each module adds only to its own.
#include "codes.h"
#include "messages.h"

namespace lumo {

namespace {

const CatalogueRow kCatalogue[] = {
#include "catalogue_core.inc"
#include "catalogue_reader.inc"
#include "catalogue_units.inc"
#include "catalogue_declarations.inc"
#include "catalogue_statements.inc"
#include "catalogue_synthesis.inc"
#include "catalogue_outputs.inc"
#include "catalogue_legacy.inc"
};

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
