// Every fixed capacity of the compiler, in one place. Each limit that a source can reach has its
// own message; the comment beside a limit names it.
#pragma once

#include <cstddef>

namespace lumo {

// ---- compiler core -------------------------------------------------------------------------
constexpr int kModelCount = 22;            // rows of the model table
constexpr int kFileNameMax = 255;          // longest formed file name (-f gives -1 beyond)
constexpr int kPathBufferSize = kFileNameMax + 1;
constexpr int kProgramPathMax = 255;       // program path for the install root (-1998 beyond)
constexpr int kLogDirMax = 260;            // log directory from VANTIX_5 (no log beyond)
constexpr int kPinMapWords = 106;          // pin occupancy map, one word per pin 1..106

constexpr int kSymbolCapacity = 2400;      // records of the program's symbol table
constexpr int kSymbolsInUseMax = 2399;     // E803 when a declaration would need more
constexpr int kKeywordCount = 62;          // keyword records 0..61
constexpr int kFirstUserIndex = 62;        // first record of a user symbol
constexpr int kUnitSymbolCapacity = 200;   // records of a FUNCTION/FUNCTION_BLOCK local table
constexpr int kSymbolNameSize = 24;        // name field, NUL included
constexpr int kIdentifierMax = 16;         // characters of an identifier
constexpr int kSynthTextSize = 20;         // clock and reset text fields
constexpr int kTypeNameAreaSize = 40;      // type name area of a record
constexpr int kTypeNameOffset = 20;        // FB name of an instance inside the type name area
constexpr int kTypeSlotCount = 256;        // type-slot table (-1998 when full)
constexpr int kQualifiedNameSize = 33;     // qualified-name alias list: name.member, cut to 32
constexpr int kAliasNameSize = 17;         // alias name of the list, at most 16 characters
constexpr int kUniqueMemberTries = 1000;   // base_000 .. base_999 (E811 when all are taken)
constexpr int kUniqueMemberBase = 12;      // characters of the timer name kept for the base

constexpr int kMessageTextSize = 256;      // one formatted message text per language
constexpr int kMessageLineSize = kMessageTextSize + 2 * kPathBufferSize + 64;  // path + header
constexpr int kMessageArgSize = 256;       // first argument text buffer
constexpr int kMessageArg2Size = 32;       // second argument text buffer
constexpr int kMessagePortSize = 32;       // port text of E651
constexpr int kErrorListLimit = 10;        // "Too many errors" at the tenth error
constexpr int kLogKeySize = 15;            // scramble key of the compile log

// ---- source reader -------------------------------------------------------------------------
constexpr int kReaderBufferSize = 4096;     // block buffer of a source stream
constexpr int kReaderArgSize = 256;         // message argument text of the reader's messages
constexpr int kWordLimitStatement = 20;     // first word of a statement, unit names
constexpr int kWordLimitMember = 32;        // member names, type names
constexpr int kWordLimitIdentifier = 16;    // identifiers in declarations
constexpr int kTypeNameLimit = 32;          // type name of a type clause (E117 beyond)
constexpr int kTypeNameMessageMax = 127;    // type name in E117
constexpr int kWidthDigitsMax = 31;         // digits of a width suffix (E118 beyond)
constexpr int kInitialValueLimit = 1024;    // initial value word of a type clause (E142 beyond)
constexpr int kLabelItemLimit = 64;         // one item of a CASE label list (E999 beyond)
constexpr int kCaseLabelEntryValues = 10;   // values of one CASE label entry (W081 beyond)
constexpr int kCaseValuesMax = 2048;        // label values of one CASE structure (E998 beyond)
constexpr int kDataTypeCount = 14;          // built-in data types
constexpr int kConstantDigitsMax = 255;     // digits of a constant (E142 beyond)
constexpr int kConstantBitsMax = 4 * kConstantDigitsMax;  // binary digits of a constant
constexpr int kTimerDigitsMax = 10;         // digits of a timer/counter value (E621 beyond)
constexpr int kUnitWordMax = 3;             // longest time unit word ("min")
constexpr long long kTimerMicrosBound = 1LL << 30;       // timer values stay below (E621)
constexpr long long kCounterValueMax = (1LL << 30) - 1;  // counter values, as times (E621 beyond)

// ---- program units and libraries -----------------------------------------------------------
constexpr int kUnitNameSize = 21;          // unit name of a unit node (20 characters)
constexpr int kUnitNameMax = 20;           // characters of a FUNCTION_BLOCK name in a header
constexpr int kUnitWorkAreaSize = 800;     // work area of a unit node (statement compiler)
constexpr int kUnitLocalsMax = 199;        // local records of a unit (E803 beyond)
constexpr int kUnitCapacity = 256;         // FUNCTION + FUNCTION_BLOCK units of one compile (E803)
constexpr int kUnitWordSize = 21;          // unit keywords and names read by the unit pass
constexpr int kCompileModeFunction = 2;    // compile mode low byte in a FUNCTION body
constexpr int kCompileModeBlock = 4;       // compile mode low byte in a FUNCTION_BLOCK body
constexpr int kLibrarySlotCount = 20;      // open libraries (W401 beyond)
constexpr int kLibraryNameMax = 15;        // characters of a library name in a slot (W402)
constexpr int kLibraryNameSize = kLibraryNameMax + 1;
constexpr int kUselibWordSize = 32;        // USELIB name word (31 characters)
constexpr int kUsesWordSize = 256;         // USES word entry.library (255 characters)
constexpr int kUsesPartMax = 31;           // entry name and library name of a USES word
constexpr int kLibVersionDigitsMax = 9;    // digits of a version number (E999 beyond)
constexpr int kLibVersionDefault = 10;     // version of a library without version line
constexpr int kLibVersionMin = 10;         // lower versions are refused with E999
constexpr int kLibVersionValidity = 12;    // the listing shows validity lines from this version
constexpr int kLibraryCodeLineSize = 512;  // read buffer for a library FUNCTION's code (longer
                                           // lines are copied in pieces)
constexpr int kLibWordSize = 33;           // kind words, entry and type names of an entry
constexpr int kLibBlockHeaderMax = 16383;  // header part of a FUNCTION_BLOCK entry (W411 beyond)
constexpr int kLibParamLineMax = 255;      // rest of a configuration parameter line (W411)
constexpr int kLibUnitWordMax = 20;        // the word after "@1.2: %1%:" (W411 beyond)
constexpr int kLibParamNameMax = 16;       // parameter names of a FUNCTION_BLOCK entry
constexpr int kLibParamsMax = 199;         // parameters of one entry (W411 beyond)
constexpr int kLibTagDigitsMax = 4;        // digits of each number of a tag "@2.n:" (no tag beyond)
constexpr int kLibListValuesMax = 16;      // listed values of a configuration parameter
constexpr int kListingParamsMax = 200;     // parameters shown by the listing
constexpr int kListingTextMax = 1024;      // description shown by the listing (cut beyond)
constexpr int kListingValuesMax = 127;     // value list of a configuration line (cut beyond)
constexpr int kListingLineMax = 255;       // version line text shown by the listing (cut beyond)

// ---- declarations --------------------------------------------------------------------------
constexpr int kProgramNameMax = 20;        // characters of the program name (E013 beyond)
constexpr int kPlcNameMax = 32;            // characters of the PLC_NAME text (E013 beyond)
constexpr int kDeclWordMax = 24;           // section keywords and their alternative spellings
constexpr int kUserSymbolMargin = 2;       // E803 when the record count exceeds capacity - 2
constexpr int kMessageTextMax = 508;       // characters of a VAR_MESSAGE text (E607 beyond)
constexpr int kAliasMembersMax = 16;       // members of one alias group (E151 beyond)
constexpr int kPinWordMax = 20;            // characters after the first one of a pin word
constexpr int kPinNumberDigitsMax = 5;     // digits of a pin number that are looked at (E206)
constexpr int kPinRows = 4;                // pin-slot rows: inputs, outputs, analog, encoder
constexpr int kPinSlotsPerRow = 20;        // slots of one pin-slot row
constexpr int kExpansionPins = 20;         // expansion pin names of the KQ3 family
constexpr int kObrixGroups = 4;            // OBRIX I/O groups
constexpr int kObrixGroupPins = 16;        // pins of one OBRIX group
constexpr int kCommNumberDigitsMax = 10;   // digits of a number of a communication key (E146)
constexpr int kCommWordMax = 20;           // network, bit-rate and format names

// ---- statements ----------------------------------------------------------------------------
constexpr int kNestingLevels = 20;         // IF / CASE levels, level 0 the body (E003 beyond)
constexpr int kStructureNumberMax = 32767; // top-level IF / CASE structures of one body (E003)
constexpr int kStatementTextMax = 16384;   // tokens of one statement as text (E003 beyond)
constexpr int kSequenceEntriesMax = 4096;  // entries of one expression sequence (E003 beyond)
constexpr int kExprNodesMax = 4096;        // parse nodes of one expression (E003 beyond)
constexpr int kExprDepthMax = 256;         // parenthesis and prefix nesting (E003 beyond)
constexpr int kChainNameSize = 21;         // name of a statement-tree node, 20 characters
constexpr int kStatementNodesMax = 1 << 20;     // statement-tree nodes of one run (E802)
constexpr long kStatementArenaBytes = 256L << 20;  // nodes, sequences and lists (E802 beyond)
constexpr long kStatementChunkBytes = 1L << 20;    // one allocation of that area
constexpr int kBranchListMax = 2 * kSymbolCapacity * kNestingLevels;  // open-branch entries
constexpr int kStatementTokenMax = kConstantDigitsMax + 8;  // one token of a statement (E013)
constexpr int kLabelListMax = 1024;        // a CASE label list as read (E999 beyond)
constexpr int kConfigTextShown = 64;       // characters of that text shown in E103
constexpr int kAuxDigitsTried = 10;        // name, then name0 .. name9 for an auxiliary (E811)
constexpr long long kDebounceWarnMicros = 1000;  // TDB / DELAY above this: W621 / W622

// ---- logic synthesis -----------------------------------------------------------------------
constexpr int kNodePoolSlots = 2097152;     // expression nodes of the legacy path (E802 beyond)
constexpr int kNodePoolFallbackSlots = 1048576;  // pool size when the full one cannot be had
constexpr int kComparisonMembersMax = 16384;  // members of a group or bit array in a comparison
constexpr int kLeafTextSize = 24;          // leaf name field of an expression node, NUL included
constexpr int kExprIdentifierMax = 20;     // identifier characters read by the Boolean parser
constexpr int kExprNestingMax = 256;       // parenthesis / NOT nesting of one expression (E003)
constexpr int kExprChainMax = 65536;       // operands chained at one level of one expression (E003)
constexpr int kComparisonWidthMax = 16;    // field width of an ordering comparison (E003 beyond)
constexpr long kComparisonNodesMax = 262144;  // nodes one ordering comparison may expand to (E003)
constexpr int kInputLimitLegacy = 18;      // inputs of one equation on the legacy models (E161)
constexpr int kInputLimitOther = 64;       // inputs of one equation on every other model (E161)
constexpr int kCubeColumnsMax = 64;        // used columns a cube table can hold (= kInputLimitOther)
constexpr int kTruthTableInputsMax = 26;   // inputs of an enumerated truth table (E802 beyond)
constexpr long long kEspressoTableBytesMax = 2LL << 30;  // level-1 working tables (E802 beyond)
constexpr long long kCompleteTableBytesMax = 2LL << 30;  // level-2 working tables (E802 beyond)
constexpr int kReduceInputsMax = 20;       // inputs of a cover the reduction stage improves

// ---- output generators ---------------------------------------------------------------------
constexpr int kSafeNameMax = 31;           // characters of a name made by hdl_safe / lua_safe
constexpr int kSafeNameSize = kSafeNameMax + 1;
constexpr int kSafeSuffixLimit = 16;       // below this length the reserved-name '0' is appended
constexpr long kStimulusSizeMax = 1L << 20;  // bytes of a stimulus file the compiler may renew
                                             // (a larger one is the user's: kept, with the
                                             // "was edited and is kept" warning line)
constexpr int kScreenRecords = 32;         // screen records: 8 LCD screens, 32 OBRIX messages
constexpr int kLcdScreens = 8;             // LCD screens of the KQ3 family, KQ7 and KQ7A
constexpr int kScreenLines = 3;            // text lines of one screen record
constexpr int kScreenLineMax = 20;         // characters of one display line (longer texts are cut)
constexpr int kPinNameInputsMax = 20;      // input entries of the pin-name table (KQ3 family)
// Retentive memory (E821 beyond): bits of the retentive area per model family; one table entry
// per variable at most one bit wide, so the largest area bounds the entries too.
constexpr int kRetainBitsKq3 = 256;
constexpr int kRetainBitsKq7 = 384;
constexpr int kRetainEntryMax = kRetainBitsKq7;
constexpr int kPinNameOutputsMax = 16;     // output entries (KQ3 family)
constexpr int kPinNameAnalogsMax = 6;      // analog-input entries (KQ7B .. KQ7E)
constexpr int kPinNameSize = kIdentifierMax + 1;  // one entry: a variable name and its end

// ---- legacy path ---------------------------------------------------------------------------
constexpr int kLegacyPinMax = 44;          // CPLD pin numbers 1..44 (E202 beyond)
constexpr int kLegacyPinDigitsMax = 2;     // digits of a numeric pin
constexpr int kLegacyPinWordMax = 20;      // characters of a pin word (E013 beyond, E221 unknown)
constexpr int kLegacyProgramNameMax = 21;  // characters of the program name (E012 beyond)
constexpr int kLegacyStatementWordMax = 20;  // first word of a statement
constexpr int kLegacyExtensionMax = 15;    // extension word after the dot (E115 beyond)
constexpr int kLegacyHeaderTextMax = 63;   // PLC_NAME / PLC_TYPE text between the quotes
constexpr int kLegacyConstantWordMax = 280;  // one constant word (E142 beyond)
constexpr int kLegacyGroupMembersMax = 16; // members of an alias group (E151 beyond)
constexpr int kLegacyMemberListSize = kLegacyGroupMembersMax * (kIdentifierMax + 1) + 1;
constexpr int kLegacyInternalsMax = 64;    // internal variables of every family (E301 beyond)
constexpr int kLegacyConditionsMax = 256;  // conditions of one IF structure (E003 beyond)
constexpr int kLegacyLabelsMax = 1024;     // label conditions of one CASE structure (E003)
constexpr int kLegacyNestingMax = 32;      // IF / CASE structures nested in branches (E003)
constexpr int kLegacyConditionStackMax = 4096;  // conditions of all open IF / CASE structures (E003)
constexpr long kLegacyWorkAreaBytes = 32L * 1024 * 1024;  // work area of a legacy compile (E802)
constexpr int kVardefTextMax = 1024;       // value text of a VARDEF extension (E912 beyond)
constexpr int kAssignmentMemberMax = 32;   // member word of an assignment head (E000 beyond)

}  // namespace lumo
