// The content listing of a library file (option -b).
//
// For each entry header "@1:" the listing writes the entry's kind and name, its validity text,
// its parameters and its description in the run language. The listing reads the file on its own,
// independently of any compile and of the library slots.
#include "units/listing.h"

#include <cstdlib>
#include <cstring>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/platform.h"
#include "core/settings.h"
#include "units/libscan.h"

namespace lumo {

namespace {


// Texts of the listing, [German, English].
struct ListingTexts {
  const char* erroneous;
  const char* result;
  const char* description_fn;
  const char* inputs;
  const char* outputs;
  const char* configuration;
  const char* description_fb;
  const char* values_line;
};
const ListingTexts kTexts[2] = {
    {"Fehlerhafter Eintrag\n", "Rueckgabewert: %s\n", "Beschreibung:\n%s\n\n", "Eingaenge:\n",
     "\nAusgaenge:\n", "\nKonfiguration:\n", "\nBeschreibung:\n%s\n\n",
     "%d. Parameter: %s\tName: %s\tWerte: %s\n"},
    {"Erraneous entry in lib found\n", "Returnvalue: %s\n", "Description:\n%s\n\n", "Inputs:\n",
     "\nOutputs:\n", "\nConfiguration:\n", "\nDescription:\n%s\n\n",
     "%d. Parameter: %s\tName: %s\tValues: %s\n"},
};
constexpr const char* kParameterLine = "%d. Parameter: %s\tName: %s\n";
constexpr const char* kFunctionParameterLine = "%d. Parameter: %s\n";

struct ValidityText {
  uint64_t mask;
  const char* de;
  const char* en;
};
const ValidityText kValidityTexts[] = {
    {kMaskKqAll, "Geeignet fuer SPS: KQ7, KQ7A, KQ7B, KQ7C, KQ3, KQ3C, KQ3P, KQ3M\n",
     "Valid for PLC: KQ7, KQ7A, KQ7B, KQ7C, KQ3, KQ3C, KQ3P, KQ3M\n"},
    {kMaskKq7A, "Geeignet fuer SPS: KQ7A\n", "Valid for PLC: KQ7A\n"},
    {kMaskKq7ADE, "Geeignet fuer SPS: KQ7A, KQ7D und KQ7E\n",
     "Valid for PLC: KQ7A, KQ7D and KQ7E\n"},
    {kMaskKq3Family, "Geeignet fuer SPS: KQ3, KQ3C, KQ3P, KQ3M\n",
     "Valid for PLC: KQ3, KQ3C, KQ3P, KQ3M\n"},
    {kMaskKq7, "Geeignet fuer SPS: KQ7\n", "Valid for PLC: KQ7\n"},
};

struct ListedParam {
  int number;
  char type[kLibWordSize];
  char name[kLibWordSize];
  bool has_values;
  char values[kListingValuesMax * 2 + 1];  // each ',' may become " -"
};

// One entry being listed; large, so it lives on the heap.
struct ListedEntry {
  char name[kLibWordSize];
  const char* validity;
  char result[kLibWordSize];
  int counts[3];  // inputs (or function parameters), outputs, configuration parameters
  ListedParam params[3][kListingParamsMax];
  char description[kListingTextMax + 1];
};

struct Listing {
  FILE* file;
  int lang;
  int version;
  ListedEntry* entry;
};

void out(const char* text) { std::fputs(text, stderr); }

// Reads the entry name after the kind word; a ';' right after the name is dropped.
void read_entry_name(FILE* f, char* name) {
  lib_read_word(f, name, kLibWordSize);
  size_t n = std::strlen(name);
  if (n > 0 && name[n - 1] == ';') name[n - 1] = '\0';
}

// Validity text of the entry: from "@1.1:" directly after the header, in libraries of version
// 12 and above. Answers false for a group without text (the entry is listed as erroneous).
bool read_validity(Listing* l) {
  l->entry->validity = "";
  if (l->version < kLibVersionValidity) return true;
  long at = std::ftell(l->file);
  char word[kLibWordSize];
  if (lib_read_word(l->file, word, sizeof word) != kLibWord || std::strcmp(word, "@1.1:") != 0) {
    std::fseek(l->file, at, SEEK_SET);
    return true;
  }
  lib_read_word(l->file, word, sizeof word);
  uint64_t mask = validity_mask(word);
  for (const ValidityText& v : kValidityTexts) {
    if (v.mask == mask) {
      l->entry->validity = l->lang ? v.en : v.de;
      return true;
    }
  }
  return false;
}

// Description: leading blanks and line ends skipped, text up to the next '@'.
void read_description(Listing* l) {
  lib_skip_white(l->file);
  lib_read_to_at(l->file, l->entry->description, sizeof l->entry->description);
}

// Goes back to the start of a tag just read, so that the entry scan sees it again.
void unread(FILE* f, long tag_start) { std::fseek(f, tag_start, SEEK_SET); }

// Skips a description in the other language: up to the next "@3en:" of the same entry. Answers
// true when "@3en:" was found; stops before "@4:" or the next "@1:".
bool skip_to_english_description(FILE* f) {
  char word[kLibWordSize];
  for (;;) {
    lib_skip_white(f);
    long at = std::ftell(f);
    if (lib_read_word(f, word, sizeof word) == kLibEnd) return false;
    if (std::strcmp(word, "@3en:") == 0) return true;
    if (std::strcmp(word, "@4:") == 0 || std::strcmp(word, "@1:") == 0) {
      unread(f, at);
      return false;
    }
  }
}

void list_function(Listing* l) {
  ListedEntry* e = l->entry;
  FILE* f = l->file;
  char word[kLibWordSize];
  e->result[0] = '\0';
  e->description[0] = '\0';
  e->counts[0] = 0;
  int next = 1;
  for (;;) {
    lib_skip_white(f);
    long at = std::ftell(f);
    if (lib_read_word(f, word, sizeof word) == kLibEnd) break;
    if (std::strcmp(word, "@2.0:") == 0) {
      lib_read_word(f, e->result, sizeof e->result);
      continue;
    }
    if (numbered_tag(word, 2) == next && next > 0) {
      if (e->counts[0] < kListingParamsMax) {
        ListedParam& p = e->params[0][e->counts[0]++];
        p.number = next;
        lib_read_word(f, p.type, sizeof p.type);
      }
      ++next;
      continue;
    }
    bool german = (l->lang == kGerman);
    if (std::strcmp(word, "@3:") == 0 || std::strcmp(word, "@3en:") == 0 ||
        (german && std::strcmp(word, "@3de:") == 0)) {
      read_description(l);
      break;
    }
    if (std::strcmp(word, "@3de:") == 0) {
      if (skip_to_english_description(f)) read_description(l);
      break;
    }
    if (std::strcmp(word, "@4:") == 0 || std::strcmp(word, "@1:") == 0) {
      unread(f, at);
      break;
    }
  }
  char line[kLibWordSize + 32];
  std::snprintf(line, sizeof line, "FUNCTION   %s\n", e->name);
  out(line);
  std::fprintf(stderr, "%s\n", e->validity);
  std::fprintf(stderr, kTexts[l->lang].result, e->result);
  for (int i = 0; i < e->counts[0]; ++i) {
    std::fprintf(stderr, kFunctionParameterLine, e->params[0][i].number, e->params[0][i].type);
  }
  std::fprintf(stderr, kTexts[l->lang].description_fn, e->description);
}

// The value list of a configuration parameter whose word ended with ',' (range, shown with " -")
// or ':' (list of values).
void read_value_list(FILE* f, char separator, ListedParam* p) {
  char rest[kLibParamLineMax + 1];
  lib_skip_blanks(f);
  lib_read_line(f, rest, sizeof rest);
  rest[kListingValuesMax] = '\0';
  size_t n = 0;
  for (const char* c = rest; *c; ++c) {
    if (*c == ',' && separator == ',') {
      p->values[n++] = ' ';
      p->values[n++] = '-';
    } else {
      p->values[n++] = *c;
    }
  }
  while (n > 0 && (p->values[n - 1] == ' ' || p->values[n - 1] == '\t')) --n;
  p->values[n] = '\0';
  p->has_values = true;
}

void read_block_param(Listing* l, int list, int number) {
  ListedEntry* e = l->entry;
  ListedParam scratch;
  ListedParam* p = e->counts[list] < kListingParamsMax ? &e->params[list][e->counts[list]++]
                                                       : &scratch;
  p->number = number;
  p->has_values = false;
  p->values[0] = '\0';
  lib_read_word(l->file, p->name, sizeof p->name);
  lib_read_word(l->file, p->type, sizeof p->type);
  size_t n = std::strlen(p->type);
  if (list == 2 && n > 0 && (p->type[n - 1] == ',' || p->type[n - 1] == ':')) {
    char separator = p->type[n - 1];
    p->type[n - 1] = '\0';
    read_value_list(l->file, separator, p);
  }
}

void list_block(Listing* l) {
  ListedEntry* e = l->entry;
  FILE* f = l->file;
  char word[kLibWordSize];
  e->description[0] = '\0';
  e->counts[0] = e->counts[1] = e->counts[2] = 0;
  const char* own_description = l->lang ? "@5en:" : "@5de:";
  bool in_code = false;
  for (;;) {
    lib_skip_white(f);
    long at = std::ftell(f);
    if (lib_read_word(f, word, sizeof word) == kLibEnd) break;
    if (std::strcmp(word, "@1:") == 0) {
      unread(f, at);
      break;
    }
    if (std::strcmp(word, "@7:") == 0 || std::strcmp(word, "@9:") == 0) break;
    if (in_code) continue;
    if (std::strcmp(word, "@6:") == 0) {
      in_code = true;
      continue;
    }
    if (std::strcmp(word, own_description) == 0) {
      read_description(l);
      continue;
    }
    for (int list = 0; list < 3; ++list) {
      int number = numbered_tag(word, list + 2);
      if (number >= 0) {
        read_block_param(l, list, number);
        break;
      }
    }
  }
  const ListingTexts& t = kTexts[l->lang];
  std::fprintf(stderr, "FUNCTION_BLOCK   %s\n", e->name);
  std::fprintf(stderr, "%s\n", e->validity);
  out(t.inputs);
  for (int i = 0; i < e->counts[0]; ++i) {
    const ListedParam& p = e->params[0][i];
    std::fprintf(stderr, kParameterLine, p.number, p.type, p.name);
  }
  out(t.outputs);
  for (int i = 0; i < e->counts[1]; ++i) {
    const ListedParam& p = e->params[1][i];
    std::fprintf(stderr, kParameterLine, p.number, p.type, p.name);
  }
  out(t.configuration);
  for (int i = 0; i < e->counts[2]; ++i) {
    const ListedParam& p = e->params[2][i];
    if (p.has_values) {
      std::fprintf(stderr, t.values_line, p.number, p.type, p.name, p.values);
    } else {
      std::fprintf(stderr, kParameterLine, p.number, p.type, p.name);
    }
  }
  std::fprintf(stderr, t.description_fb, e->description);
}

void list_entry(Listing* l) {
  char kind[kLibWordSize];
  lib_read_word(l->file, kind, sizeof kind);
  read_entry_name(l->file, l->entry->name);
  bool function = std::strcmp(kind, "FUNCTION") == 0;
  bool block = std::strcmp(kind, "FUNCTION_BLOCK") == 0;
  if ((!function && !block) || !read_validity(l)) {
    out(kTexts[l->lang].erroneous);
    return;
  }
  if (function) {
    list_function(l);
  } else {
    list_block(l);
  }
}

void write_open_failed(const char* file_name) {
  const CatalogueRow* row = catalogue_find(kE806);
  const char* format = "E806  Error while opening file %s.";
  if (row) format = g_run.language == kEnglish ? row->record.en : row->record.de;
  char text[kMessageLineSize];
  // The catalogue text has one %s, the file name.
  const char* at = std::strstr(format, "%s");
  if (at) {
    std::snprintf(text, sizeof text, "%.*s%s%s", static_cast<int>(at - format), format,
                  file_name, at + 2);
  } else {
    std::snprintf(text, sizeof text, "%s", format);
  }
  std::fprintf(stderr, "%s\n", text);
}

}  // namespace

int library_listing(const char* file_name) {
  FILE* f = open_for_reading(file_name);
  if (!f) {
    write_open_failed(file_name);
    return kUnknownValue;
  }
  auto* entry = static_cast<ListedEntry*>(std::calloc(1, sizeof(ListedEntry)));
  if (!entry) {
    std::fclose(f);
    out_of_memory_line();
    return kStop;
  }
  Listing l{f, g_run.language == kEnglish ? 1 : 0, kLibVersionDefault, entry};
  LibVersion version;
  lib_read_version(f, &version);
  l.version = version.number;
  if (version_refused(version)) report_code_no_line(kUnknownErrorCode);
  if (version.present) std::fprintf(stderr, "%s\n", version.text);
  char word[kLibWordSize];
  int r;
  while ((r = lib_read_word(f, word, sizeof word)) != kLibEnd) {
    if (r == kLibWord && std::strcmp(word, "@1:") == 0) list_entry(&l);
  }
  std::fflush(stderr);
  std::free(entry);
  std::fclose(f);
  return kStop;
}

}  // namespace lumo
