// The name of every message code, generated from the catalogue rows: each module's
// <module>/messages.inc holds its rows as LUMO_MSG(name, code, ...), and this header expands
// them into `constexpr int name = code;`. Search for a name to find both its row and its users.
#pragma once

#include "codes.h"

namespace lumo {

#define LUMO_MSG(name, code, kind, path_flag, without_line, german, english) \
  constexpr int name = code;
#include "core/messages.inc"
#include "declarations/messages.inc"
#include "driver/messages.inc"
#include "legacy/messages.inc"
#include "reader/messages.inc"
#include "statements/messages.inc"
#include "synthesis/messages.inc"
#include "units/messages.inc"
#undef LUMO_MSG

}  // namespace lumo
