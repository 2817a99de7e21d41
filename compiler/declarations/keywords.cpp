// Keyword lookup of the declaration part, with the two tables of alternative spellings, and the
// modifier word after a section keyword.
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"
#include "declarations/decl_internal.h"
#include "declarations/declarations.h"
#include "reader/reader.h"

namespace lumo {

using namespace decl_detail;

namespace {

// Pairs one accepted spelling with the keyword index it stands for; the match is exact, so case
// and underscores count.
struct Spelling {
  const char* text;
  int keyword;
};

// Spellings accepted with the keyword's warning (W001..W009).
const Spelling kWarnedSpellings[] = {
    {"VARINPUT", kKwVarInput},     {"VAROUTPUT", kKwVarOutput},   {"VARINOUT", kKwVarInOut},
    {"VAR_IN_OUT", kKwVarInOut},   {"VARIN_OUT", kKwVarInOut},    {"VARINTERN", kKwVarIntern},
    {"VARARRAY", kKwVarAlias},     {"VARMESSAGE", kKwVarMessage}, {"VARTIMER", kKwVarTimer},
    {"VARCOUNTER", kKwVarCounter}, {"VARADC", kKwVarAdc},         {"VARDAC", kKwVarDac},
};

// Spellings accepted silently.
const Spelling kSilentSpellings[] = {
    {"VAR", kKwVarIntern},
    {"VAR_EXTERN", kKwVarExternal},
};

struct SpellingWarning {
  int keyword;
  int code;
};
// VARDAC is a warned spelling without a row here, so its warning code is 0; the dispatch loop ends
// the part at that keyword before it would report one.
const SpellingWarning kSpellingWarnings[] = {
    {kKwVarInput, kW001},   {kKwVarOutput, kW002},  {kKwVarInOut, kW003},
    {kKwVarIntern, kW004},  {kKwVarAlias, kW005},   {kKwVarMessage, kW006},
    {kKwVarTimer, kW007},   {kKwVarCounter, kW008}, {kKwVarAdc, kW009},
};

// The modifier table: flag bit, allowed classes (bit n for class n), allowed contexts.
struct ModifierRow {
  const char* name;
  uint8_t flag;
  uint32_t classes;
  int contexts;
};
constexpr int kAllContexts = kContextProgram | kContextFunction | kContextBlock;
const ModifierRow kModifiers[] = {
    {"CONSTANT", kModConstant, 1u << kClsIntern, kAllContexts},
    {"RETAIN", kModRetain, (1u << kClsExternal) | (1u << kClsIntern), kContextProgram},
    {"R_EDGE", kModREdge, 1u << kClsInput, kAllContexts},
    {"F_EDGE", kModFEdge, 1u << kClsInput, kAllContexts},
};

}  // namespace

int keyword_lookup(const char* word, bool* alternative) {
  *alternative = false;
  if (word == nullptr || word[0] == '\0') return kNoKeyword;
  // The position in kKeywordNames is the result, so the order of that table must agree with the
  // kKw constants. Regular names are tried first and leave `alternative` false.
  for (int i = 0; i < kKeywordCount; ++i) {
    if (std::strcmp(word, kKeywordNames[i]) == 0) return i;
  }
  for (const Spelling& s : kSilentSpellings) {
    if (std::strcmp(word, s.text) == 0) return s.keyword;
  }
  for (const Spelling& s : kWarnedSpellings) {
    if (std::strcmp(word, s.text) == 0) {
      *alternative = true;
      return s.keyword;
    }
  }
  return kNoKeyword;
}

int alternative_spelling_warning(int keyword) {
  for (const SpellingWarning& w : kSpellingWarnings) {
    if (w.keyword == keyword) return w.code;
  }
  return 0;
}

// modifier := [ CONSTANT | RETAIN | R_EDGE | F_EDGE ]
int read_modifier(int cls, int context) {
  // Saved before line_of_next_word(), which already moves past white space and comments.
  SourcePos start = source_tell();
  const int line = line_of_next_word();
  char word[kDeclWordMax + 1];
  int next = kEof;
  int length = read_quiet_word(word, kDeclWordMax, &next);
  if (length > 0) {
    for (const ModifierRow& m : kModifiers) {
      if (std::strcmp(word, m.name) != 0) continue;
      // The range test comes before the shift, because shifting a 32-bit value by a negative count
      // or by 32 and more is undefined. R_EDGE after VAR_INPUT tests bit 0 and passes; after
      // VAR_OUTPUT it tests bit 1 and gives E173.
      bool class_ok = cls >= 0 && cls < 32 && (m.classes & (1u << cls)) != 0;
      if (class_ok && (m.contexts & context) != 0) return m.flag;
      // The misplaced modifier stays consumed, so the section reader starts at the word after it;
      // the section functions in dispatch.cpp turn -1 into empty flags.
      report_with(kE173, line, word);
      return -1;
    }
  }
  // The word may be the first declared name, so it is handed back unread to the section reader.
  source_seek(start);
  return 0;
}

}  // namespace lumo
