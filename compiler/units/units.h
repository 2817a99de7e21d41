// Program units: the FUNCTION and FUNCTION_BLOCK units of the source and of the libraries, the
// pass that registers their names, the dispatch that reads their bodies, the TYPE section, and
// the program's declaration of the units it uses.
//
// Source layout: [USELIB/USES ...] {FUNCTION | FUNCTION_BLOCK | TYPE} PROGRAM ...
// Every unit has a node with its own symbol table of kUnitSymbolCapacity records (first user
// index 0). A FUNCTION's record 0 is its result variable (class 19).
#pragma once

#include <cstdint>

#include "core/limits.h"
#include "core/symbols.h"

namespace lumo {

enum UnitKind : int { kUnitFunction = 1, kUnitBlock = 2 };

// Compile mode, read by the statement and expression compilers: the low byte is the kind of body
// being compiled, the bits above record the kind of the unit entered last.
constexpr int kModeProgram = 1;
constexpr int kModeFunction = kCompileModeFunction;  // 2
constexpr int kModeBlock = kCompileModeBlock;        // 4
constexpr int kModeByteMask = 0xff;
constexpr int kModeLastProgram = 0x100;
constexpr int kModeLastFunction = 0x200;
constexpr int kModeLastBlock = 0x400;
constexpr int kModeKeepAfterUnit = 0x1ff;  // entering or leaving after a FUNCTION/BLOCK mode
constexpr int kModeKeepOtherwise = 0x6ff;

// A configuration parameter of a library FUNCTION_BLOCK (class 27 record of its local table).
struct LibConfigParam {
  int local_index;      // record in the unit's table
  int type_code;
  int64_t lower;
  int64_t upper;
  bool has_default;
  int64_t default_value;
  int value_count;      // 0: the range lower..upper applies
  int64_t values[kLibListValuesMax];
};

struct UnitNode {
  char name[kUnitNameSize];
  int kind;                 // UnitKind
  int symbol_index;         // the unit's name in the program's table
  int decl_line;
  long header_offset;       // the FUNCTION / FUNCTION_BLOCK keyword in the source; -1 none
  int local_count;          // FUNCTION_BLOCK: records of its local table after the declarations
  bool body_read;           // the body pass ran for this unit
  uint8_t work_area[kUnitWorkAreaSize];  // for the statement compiler
  SymbolTable table;        // local table over `records`
  Symbol records[kUnitSymbolCapacity];
  VarNode* chain_head;      // the unit's own variable chain
  VarNode* chain_tail;
  // Library entries (class 20 and 22): where the entry came from.
  bool from_library;
  int library_slot;
  long entry_pos;           // the entry header in the library file
  long code_pos;            // first code section; -1 none
  long code7_pos;           // "@7:" section; -1 none
  long code8_pos;           // "@8:" section; -1 none
  bool valid_for_model;     // false: the validity group does not admit the model (E753 on use)
  char unit_word[kLibUnitWordMax + 1];  // the word after "@1.2: %1%:"
  int config_count;
  LibConfigParam* config;   // kLibParamsMax records, library FUNCTION_BLOCKs only
};

struct UnitsState {
  UnitNode* functions[kUnitCapacity];  // in source order (library imports where they occur)
  int function_count;
  UnitNode* blocks[kUnitCapacity];
  int block_count;
  int compile_mode;
  UnitNode* current;        // the unit whose body is being read, or null
  bool units_seen;          // the dispatch read a FUNCTION, FUNCTION_BLOCK or TYPE unit
  bool program_seen;        // the dispatch reached PROGRAM
  char message_arg[kUnitWordSize + kIdentifierMax];  // text of the %s of the pass's messages
};

extern UnitsState g_units;

// Frees every unit node and clears the state (compile mode: program).
void units_reset();

// ---- the passes -----------------------------------------------------------------------------

// First pass over the source: registers every FUNCTION (class 16) and FUNCTION_BLOCK (class 21)
// name with its unit node. Fills the type-slot table with -1 first. Leaves the read position and
// the line as they were. Answers 1, 0 after a reported error, kFatal, or -1998.
int unit_pass();

// Results of the dispatch.
constexpr int kDispatchProgram = 2;       // stopped after the keyword PROGRAM
constexpr int kDispatchUnitsOnly = 1;     // units were read, but no PROGRAM followed
constexpr int kDispatchNothing = 0;       // neither units nor PROGRAM
// Reads up to PROGRAM: USELIB, USES, FUNCTION and FUNCTION_BLOCK bodies, TYPE sections (other
// words are skipped). Answers kDispatchProgram, kDispatchUnitsOnly, kDispatchNothing, -2500 after
// E016 (USELIB/USES after a unit), a negative code of a unit, or kFatal. Called at the start of
// the declaration pass.
int unit_dispatch();

// What the driver asks after the front end: W041 when units were read without PROGRAM.
bool units_seen();
bool program_header_seen();
inline bool units_without_program() { return units_seen() && !program_header_seen(); }

// The program's declaration of used units, read after the keyword FUNCTION or FUNCTION_BLOCK
// (and its modifier word) in the program's declaration part: names separated by ',' up to ';'.
// Each named unit gets unit state 2. Answers 1 when the list was read (also after E015/E001,
// which skip to the statement end), 0 when a name is followed by neither ',' nor ';' (position
// restored).
int read_used_units();

// ---- the units ------------------------------------------------------------------------------

int compile_mode();
UnitNode* current_unit();

UnitNode* find_function_unit(const char* name);  // case-insensitive; null when none
UnitNode* find_block_unit(const char* name);
UnitNode* unit_of_symbol(int program_index);     // by the unit's symbol index; null when none
int function_unit_count();
UnitNode* function_unit(int i);
int block_unit_count();
UnitNode* block_unit(int i);
// The configuration parameter record of a library FUNCTION_BLOCK's local record, or null.
const LibConfigParam* unit_config_param(const UnitNode* unit, int local_index);

// Creates a unit node for `name` with its local table and appends it to its list. Answers the
// node, or null after E802 (no memory) or E803 (too many units), reported at `line`.
UnitNode* append_unit(int kind, const char* name, int symbol_index, int line);

}  // namespace lumo
