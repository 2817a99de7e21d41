// The symbol table: keyword records, every declared name, the type-slot table and the
// qualified-name alias list. All operations work on the current table (see SymbolContext).
#pragma once

#include <cstddef>
#include <cstdint>

#include "limits.h"

namespace lumo {

// Variable classes (class field of user symbols).
enum SymClass : int {
  kClsInput = 0, kClsOutput = 1, kClsExternal = 2, kClsGlobal = 3, kClsInOut = 4,
  kClsIntern = 5, kClsAlias = 6, kClsAliasExternal = 7, kClsSystemInput = 8, kClsLegacy = 9,
  kClsMessage = 10, kClsTimer = 11, kClsCounter = 12, kClsAdc = 13, kClsDac = 14,
  kClsInputInt = 15, kClsFunction = 16, kClsFuncIntern = 17, kClsFuncInput = 18,
  kClsFuncResult = 19, kClsLibFunction = 20, kClsFunctionBlock = 21, kClsLibFunctionBlock = 22,
  kClsType = 23, kClsFbIntern = 24, kClsFbInput = 25, kClsFbOutput = 26, kClsFbConfig = 27,
  kClsAuxiliary = 28, kClsSyncMessage = 30,
};
constexpr int kKeywordClassBase = 0x1000;
constexpr int kAlternativeSpelling = 512;

// Data type codes (low byte of the type word).
enum DataType : int {
  kTypeBit = 1, kTypeBitArray = 2, kTypeBitAlias = 3, kTypeInt = 4, kTypeSint = 5,
  kTypeUint = 6, kTypeUsint = 7, kTypeBool = 8, kTypeByte = 9, kTypeWord = 10, kTypeDint = 11,
  kTypeSfint = 12, kTypeAdcValue = 13, kTypeDacValue = 14, kTypeTimerValue = 16,
  kTypeFbInstance = 17, kTypeUserType = 18, kTypeInputInt = 19,
};
// kTypeTimerValue: the 32-bit run-time value of a timer (its generated VAL, VAL_PULSE and
// VAL_PAUSE variables); the type checks treat it like DINT.
constexpr int kTimerValueWidth = 32;
constexpr uint32_t kBitAliasTypeWord = 0x30403;
constexpr uint32_t kBitAliasLink = 0x80000000u;

// Modifier bits.
enum Modifier : uint8_t { kModConstant = 1, kModRetain = 2, kModREdge = 4, kModFEdge = 8 };

// Flag bits of a record.
enum SymFlag : uint32_t { kFlagCrit = 0x1, kFlagClock = 0x10, kFlagAuxiliary = 0x20 };

// Timer and counter settings, kept in fields of the record that other variables use for
// something else (the configuration statements set them, the post-check and the generators
// read them):
//   usage        bits 0..1 the mode (kMode*), kUsageRuntimeValue a run-time value is used
//   mode_defined 1 once MODE was given
//   polarity     -1 unset, kPolarityHigh, kPolarityLow
//   timer_flags  kTimerEnableDefined, kTimerRestartDefined
//   vardef1      the value (micro-seconds for a timer, the count for a counter), -1 unset
//   vardef2      1 once a value, pulse, pause or limit was given, 0 unset
//   value_slot   the second value (pause), kSecondValueFixed after a plain value, -1 unset
//   debounce     the upper limit, 0 unset (the largest 32-bit value once a plain value is given)
//   pin          the lower limit, 0 unset
//   state        kStatePulseMode once PULSE or PAUSE was given
//   type_name_area (first 20 bytes) the enable signal's name
// Inputs: debounce holds the debounce time and value_slot the delay time (-1 unset), both in
// micro-seconds. Outputs: value_slot 1 and the type name area hold the output enable.
enum TimerMode : int { kModeSingleShot = 0, kModeCont = 1, kModeSingleShotSe = 2, kModeContSe = 3 };
constexpr int kUsageModeMask = 3;
constexpr int kUsageRuntimeValue = 4;
constexpr int kPolarityHigh = 1;
constexpr int kPolarityLow = 3;
constexpr int kTimerEnableDefined = 1;
constexpr int kTimerRestartDefined = 2;
constexpr int kSecondValueFixed = -2;
constexpr int32_t kUpperLimitNone = 0x7fffffff;  // the largest 32-bit value: no upper limit
constexpr uint32_t kStatePulseMode = 2048;
constexpr uint32_t kStateClockBlocked = 256;      // a clock may not be given (E116)
// Marks of the generated run-time value variables in bits 8..11 of their state word.
constexpr int kRuntimeMarkShift = 8;
constexpr uint32_t kRuntimeMarkMask = 0xfu << kRuntimeMarkShift;
constexpr uint32_t kRuntimeMarkValue = 7;     // name.VAL
constexpr uint32_t kRuntimeMarkPulse = 15;    // name.VAL_PULSE, name.VAL_PAUSE
constexpr int kSignalNameSize = 20;           // clock, reset, enable, output-enable signal names
// clock_link / reset_link: 1 given on the variable itself, 2 spread from its alias group.
constexpr int kConditionOwn = 1;
constexpr int kConditionFromGroup = 2;

// Keyword indices (records 0..61).
enum Keyword : int {
  kKwProgram = 0, kKwEndProgram, kKwVarInput, kKwVarOutput, kKwVarInOut, kKwVarIntern,
  kKwVarAlias, kKwEndVar, kKwAt, kKwAnd, kKwAmp, kKwOr, kKwNot, kKwMinus, kKwXor, kKwIf,
  kKwThen, kKwElse, kKwElsif, kKwEndIf, kKwCase, kKwOf, kKwEndCase, kKwNomin, kKwEndNomin,
  kKwExtern, kKwVarMessage, kKwVarTimer, kKwVarCounter, kKwVarAdc, kKwVarDac, kKwVarGlobal,
  kKwVarExternal, kKwFunction, kKwEndFunction, kKwFunctionBlock, kKwEndFunctionBlock,
  kKwUselib, kKwUses, kKwDefine, kKwType, kKwEndType, kKwStruct, kKwEndStruct,
  kKwNoSevereWarn, kKwPlcName, kKwPlcType, kKwVarComm, kKwFastBoot, kKwTnAdr, kKwIpAdr,
  kKwIpMask, kKwIpGate, kKwNtpAdr, kKwIpActive, kKwDhcpActive, kKwNtpActive, kKwVarCommCycle,
  kKwNetworkType, kKwBitrate, kKwSerialFormat, kKwMbAdr,
};
extern const char* const kKeywordNames[kKeywordCount];

struct Symbol {
  char name[kSymbolNameSize];
  uint32_t state;           // low 4 bits: synthesis state
  uint32_t alias_link;      // (member position << 16) | group index; 0x80000000 on a group
  uint16_t width;           // bits; FB instance / user-type variable: index of its type
  uint32_t type_word;       // bits 0..7 type code, bits 24..31 type slot
  uint8_t modifiers;
  int32_t cls;              // variable class, keyword records 0x1000 + index
  int32_t pin;
  int32_t clock_link;
  char clock_text[kSynthTextSize];
  int32_t reset_link;
  char reset_text[kSynthTextSize];
  int32_t debounce;
  int32_t value_slot;       // -1 unset
  int32_t library_pos;
  char type_name_area[kTypeNameAreaSize];
  int32_t marker;           // 1 in keyword records
  int32_t polarity;         // 1 ON-set, 3 OFF-set, -1 unset
  int32_t vardef1;          // -1 unset
  int32_t vardef2;          // 0 unset
  uint32_t flags;
  char* member_list;        // owned
  int32_t timer_flags;
  int32_t mode_defined;
  int32_t usage;
  int32_t decl_line;
  char* message_text;       // owned
  uint32_t* assign_array;   // owned
  uint8_t unit_state;
  int64_t initial_value;
};

inline int type_code(const Symbol& s) { return static_cast<int>(s.type_word & 0xff); }
inline int type_slot(const Symbol& s) { return static_cast<int>((s.type_word >> 24) & 0xff); }

constexpr int kRecordsPerAssignWord = 16;  // two bits per record in an assignment array

struct VarNode;  // node of the variable chain that the output generators walk

// A symbol table: the program's (first user index 62) or a unit's local one (first user 0).
struct SymbolTable {
  Symbol* records;
  int capacity;
  int first_user;
  int count;                // records in use = index of the next free record
  struct SymbolIndex* index;  // case-insensitive hash index, owned
  uint32_t* assign_block;     // one zeroed block holding the records' assignment arrays, owned
  size_t assign_block_words;
  int assign_words;           // words of each record's assignment array
};

// The current-table context: every operation below works on this table.
struct SymbolContext {
  SymbolTable* table;
  VarNode* chain_head;
  VarNode* chain_tail;
};

struct QualifiedAlias {
  char qualified[kQualifiedNameSize];
  char alias[kAliasNameSize];
  QualifiedAlias* next;
};

struct SymbolState {
  SymbolTable program;          // the program's table
  Symbol program_records[kSymbolCapacity];
  SymbolContext current;
  int16_t type_slots[kTypeSlotCount];
  QualifiedAlias* alias_head;   // ends with an empty node
};

extern SymbolState g_sym;

// Clears every table, releases owned texts, makes the program's table current.
void symbols_reset();
// Releases the texts and arrays owned by the records of a table (end of the compile).
void symbols_release(SymbolTable* table);

// Creates / destroys a table with its own index (unit-local tables).
bool symtab_init(SymbolTable* table, Symbol* records, int capacity, int first_user);
void symtab_free_index(SymbolTable* table);
void symtab_make_current(SymbolTable* table);
SymbolTable* symtab_current();
inline Symbol& sym(int index) { return symtab_current()->records[index]; }

// Copies the 62 keyword records into records 0..61 of the current table.
int enter_keywords();

// Hook for the names reserved at declaration: returns true when `name` may not be declared.
// `system_declaration` is set for the compiler's own declarations (exempt from the
// hardware-description words). Installed by the module that owns the reserved lists.
using ReservedCheck = bool (*)(const char* name, bool system_declaration);
void set_reserved_check(ReservedCheck check);

struct AddSymbolArgs {
  const char* name;
  int cls;
  int pin;
  uint32_t type_word;       // type code, with the type slot already in bits 24..31 if any
  int width;
  const char* member_list;  // may be null
  const char* message_text; // may be null
  int decl_line;
  uint8_t modifiers;
  int64_t initial_value;
  bool system_declaration;
  const char* fb_name;      // FUNCTION_BLOCK name of an instance (type 17)
};
// Adds a symbol at the record count of the current table. Returns 1, -1002 (E002), -1001 (E001),
// -1998 (no free type slot) or kFatal (no memory, E802 reported).
int add_symbol(const AddSymbolArgs& args);

int find_symbol(const char* name);                         // 0 when none
int find_symbol_in_range(const char* name, int first, int* last);  // -1 when none
int names_equal(const char* a, const char* b);             // 0 equal, 1 otherwise
void rename_symbol(int index, const char* name);           // keeps the index in step

void reset_synthesis_fields(int index, bool full);
// One zeroed block for all arrays of the range (replacing those of an earlier call on the
// table). Each array holds two bits for every record of the table, record v in word v / 16.
int allocate_assignment_arrays(int first, int last);       // 1 or kFatal
// The assignment array of one record created after the block (a generated variable): (record
// count + 1) + 1 zeroed words of its own. 1 or kFatal (E802 reported).
int allocate_assignment_array(int index);
int make_unique_member_name(int index, const char* suffix, char* out);  // 1 or 0
// The name part of `qualified` (before its '.') is compared without regard to case, the member
// exactly, as member words are.
int alias_of(const char* qualified, char* out);            // 1 or 0
int add_qualified_alias(const char* qualified, const char* alias);  // 1 or kFatal
void qualify_current_message_argument();

int take_type_slot(int symbol_index);                      // slot or -1998

}  // namespace lumo
