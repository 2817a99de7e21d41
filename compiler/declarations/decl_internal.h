// Helpers shared by the files of the declarations module (not part of its interface).
#pragma once

#include <cstdint>

#include "core/codes.h"

namespace lumo::decl_detail {

// Message codes the declaration part reports.
constexpr int kSyntaxError = E(0);              // E000
constexpr int kKeywordName = E(1);              // E001
constexpr int kNameInUse = E(2);                // E002
constexpr int kNoProgramNorUnit = E(11);        // E011
constexpr int kProgramNameMissing = E(12);      // E012
constexpr int kIdentifierTooLong = E(13);       // E013
constexpr int kIdentifierWrong = E(14);         // E014
constexpr int kUnknownIdentifier = E(15);       // E015
constexpr int kLibraryHere = -2500;             // E016
constexpr int kNotForThisPlc = E(17);           // E017
constexpr int kBracketMissing = E(21);          // E021
constexpr int kSemicolonMissing = E(25);        // E025
constexpr int kMessageQuoteMissing = E(61);     // E061
constexpr int kAliasCharacter = E(63);          // E063
constexpr int kAssignMissing = E(71);           // E071
constexpr int kEqualsMissing = E(72);           // E072
constexpr int kAliasUnknown = E(111);           // E111
constexpr int kAliasTimer = E(112);             // E112
constexpr int kAliasClass = E(113);             // E113
constexpr int kAliasType = E(114);              // E114
constexpr int kParenMissing = -2300;            // E120
constexpr int kAssignedAlready = E(122);        // E122
constexpr int kConstantRange = E(146);          // E146
constexpr int kConstantInvalid = E(147);        // E147
constexpr int kAliasTooMany = E(151);           // E151
constexpr int kModifierRefused = E(173);        // E173
constexpr int kIpMaskWrong = E(181);            // E181
constexpr int kPinByNumber = kPrivateCodeBase - 201;  // E201 (-1201 is E207's code)
constexpr int kPinTaken = E(205);               // E205
constexpr int kPinRange = -1206;                // E206
constexpr int kPinSymbol = -1201;               // E207
constexpr int kNoNetworkInterface = E(216);     // E216
constexpr int kAtNotAllowed = E(231);           // E231
constexpr int kMessageTooLong = E(607);         // E607
constexpr int kAnalogTaken = E(651);            // E651
constexpr int kSymbolTableFull = E(803);        // E803
constexpr int kNoSerialNetwork = E(830);        // E830
constexpr int kUnknownBitrate = E(831);         // E831
constexpr int kUnknownFormat = E(832);          // E832
constexpr int kUnexpectedEof = E(911);          // E911
constexpr int kUnknownPlcType = E(921);         // E921
constexpr int kEndVarSpelling = W(11);          // W011
constexpr int kNoPlcType = W(101);              // W101
constexpr int kPlcTypeDiffers = W(102);         // W102
constexpr int kIpNotActive = kPrivateCodeBase - 32201;  // W201 (-32201 is a W421 row)
constexpr int kConfigNoEffect = W(202);         // W202
constexpr int kUnknownNetwork = W(810);         // W810
constexpr int kNotSerial = W(820);              // W820

inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }

// Reports `code` at `line` with `text` as the message's first argument (copied).
int report_with(int code, int line, const char* text);
// Skips the rest of a declaration or key: up to and including the next ';', or up to (not
// including) an END_VAR or ENDVAR word that comes first.
void skip_declaration();
// True when the next word is END_VAR or ENDVAR (nothing consumed, nothing reported).
bool next_word_is_end_var();
// After a declaration or key value: ';' is consumed and answers 1; anything else reports E025
// (the character stays unread) and answers 0; the end of the file reports E911, answers -1.
int require_semicolon();
// The line of the next word (white space and comments before it skipped).
int line_of_next_word();
// Reads the next word quietly (a plain word of at most `limit` characters, cut at a '.'), for
// looking at keywords. A '=' ends the word, and the position is left at the '='. Answers its
// length, 0 for none, kTooLong. `next` gets the following character (not consumed).
int read_quiet_word(char* buf, int limit, int* next);

}  // namespace lumo::decl_detail
