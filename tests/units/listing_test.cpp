// The content listing of option -b: exact texts in both languages, entry boundaries, the
// validity texts, version handling, and a file that cannot be opened.
#include <filesystem>

#include "core/codes.h"
#include "units/listing.h"
#include "units_fixture.h"

namespace lumo {
namespace {

// Runs the listing on a file and hands back what it wrote to standard error. Every call sets the
// language anew, so one test can compare both languages.
class ListingTest : public UnitsTest {
 protected:
  // Lists `text` written as a library file; answers standard error.
  std::string list(const std::string& text, int language, int* result = nullptr) {
    // The same file is overwritten each time, so only the latest text is listed.
    write("l.lib", text);
    return list_file(dir_ + "/l.lib", language, result);
  }
  std::string list_file(const std::string& path, int language, int* result = nullptr) {
    // The run settings and the messages each keep a language. Setting both stops either from
    // keeping the one of an earlier call.
    g_run.language = language;
    g_msg.language = language;
    // Only one capture may be active at a time, so it must be ended by fetching the text before
    // the next call.
    testing::internal::CaptureStderr();
    int r = library_listing(path.c_str());
    if (result) *result = r;
    return testing::internal::GetCapturedStderr();
  }
};

// One block and one function that together use every section of the listing. PRESET has a range
// with a default, MODE a list of values and PLAIN neither, and both descriptions exist in two
// languages.
const char* const kSmallLib =
    "@V: 1.2 test\n"
    "@1: FUNCTION_BLOCK CNT;\n"
    "@1.1: KQ7ADE\n"
    "@1.2: %1%: COUNTER_X\n"
    "@2.0: UP BIT\n"
    "@2.1: STEP INT\n"
    "@3.1: Q BIT\n"
    "@4.1: PRESET UINT, 10, 1000 D:50\n"
    "@4.2: MODE USINT: 1 2 4\n"
    "@4.3: PLAIN INT\n"
    "@5de: Zaehlt.\n"
    "@5en: Counts.\n"
    "@6:\ninit\n@7:\ncycle\n@9:\n"
    "@1: FUNCTION F\n"
    "@1.1: KQ3_Fam\n"
    "@2.0: INT\n"
    "@2.1: BIT\n"
    "@2.2: DINT\n"
    "@3de: Deutsch.\n"
    "@3en: English.\n"
    "@4:\ncode\n";

TEST_F(ListingTest, ExactTextsInBothLanguages) {
  int result = 0;
  // Parameters keep the numbers of their tags, so inputs start at 0 and outputs at 1. PLAIN has no
  // values and its line ends after the name. The semicolon after CNT is not shown.
  EXPECT_EQ(list(kSmallLib, kEnglish, &result),
            "1.2 test\n"
            "FUNCTION_BLOCK   CNT\n"
            "Valid for PLC: KQ7A, KQ7D and KQ7E\n\n"
            "Inputs:\n"
            "0. Parameter: BIT\tName: UP\n"
            "1. Parameter: INT\tName: STEP\n"
            "\nOutputs:\n"
            "1. Parameter: BIT\tName: Q\n"
            "\nConfiguration:\n"
            "1. Parameter: UINT\tName: PRESET\tValues: 10 - 1000 D:50\n"
            "2. Parameter: USINT\tName: MODE\tValues: 1 2 4\n"
            "3. Parameter: INT\tName: PLAIN\n"
            "\nDescription:\nCounts.\n\n\n"
            "FUNCTION   F\n"
            "Valid for PLC: KQ3, KQ3C, KQ3P, KQ3M\n\n"
            "Returnvalue: INT\n"
            "1. Parameter: BIT\n"
            "2. Parameter: DINT\n"
            "Description:\nEnglish.\n\n\n");
  EXPECT_EQ(result, kStop);
  // Only the fixed words and the chosen description change with the language; types, names and
  // value texts are copied as they stand.
  EXPECT_EQ(list(kSmallLib, kGerman),
            "1.2 test\n"
            "FUNCTION_BLOCK   CNT\n"
            "Geeignet fuer SPS: KQ7A, KQ7D und KQ7E\n\n"
            "Eingaenge:\n"
            "0. Parameter: BIT\tName: UP\n"
            "1. Parameter: INT\tName: STEP\n"
            "\nAusgaenge:\n"
            "1. Parameter: BIT\tName: Q\n"
            "\nKonfiguration:\n"
            "1. Parameter: UINT\tName: PRESET\tWerte: 10 - 1000 D:50\n"
            "2. Parameter: USINT\tName: MODE\tWerte: 1 2 4\n"
            "3. Parameter: INT\tName: PLAIN\n"
            "\nBeschreibung:\nZaehlt.\n\n\n"
            "FUNCTION   F\n"
            "Geeignet fuer SPS: KQ3, KQ3C, KQ3P, KQ3M\n\n"
            "Rueckgabewert: INT\n"
            "1. Parameter: BIT\n"
            "2. Parameter: DINT\n"
            "Beschreibung:\nDeutsch.\n\n\n");
}

TEST_F(ListingTest, BlockWithoutSeventhTagEndsAtTheNextEntry) {
  // Block B has neither @7 nor @9, so the @1 of G must end it. Otherwise the search for a closing
  // tag would run over G and lose it.
  std::string out = list(
      "@V: 1.2\n@1: FUNCTION_BLOCK B\n@2.0: X BIT\n@5en: b\n@6:\ncode\n"
      "@1: FUNCTION G\n@2.0: BIT\n@3: g\n@4:\nc\n",
      kEnglish);
  EXPECT_NE(out.find("FUNCTION_BLOCK   B\n"), std::string::npos) << out;
  EXPECT_NE(out.find("FUNCTION   G\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Description:\ng\n"), std::string::npos) << out;
}

TEST_F(ListingTest, GermanOnlyDescriptionDoesNotSwallowEntries) {
  std::string out = list(
      "@V: 1.2\n@1: FUNCTION A\n@2.0: BIT\n@3de: nur deutsch\n@4:\nc\n"
      "@1: FUNCTION B\n@2.0: BIT\n@3de: d\n@3en: e\n@4:\nc\n",
      kEnglish);
  // With no English text, the description of A stays empty. The search for one must stop at the
  // next entry, or A would show the text of B and B would vanish.
  EXPECT_EQ(out,
            "1.2\n"
            "FUNCTION   A\n\nReturnvalue: BIT\nDescription:\n\n\n"
            "FUNCTION   B\n\nReturnvalue: BIT\nDescription:\ne\n\n\n");
}

TEST_F(ListingTest, ValidityTexts) {
  struct Case { const char* group; const char* text; } cases[] = {
      {"KQ_ALL", "Valid for PLC: KQ7, KQ7A, KQ7B, KQ7C, KQ3, KQ3C, KQ3P, KQ3M\n"},
      {"KQ7A", "Valid for PLC: KQ7A\n"},
      {"KQ7", "Valid for PLC: KQ7\n"},
      {"KQ7ADE", "Valid for PLC: KQ7A, KQ7D and KQ7E\n"},
      {"KQ3_Fam", "Valid for PLC: KQ3, KQ3C, KQ3P, KQ3M\n"},
  };
  for (const Case& c : cases) {
    // The version line is needed here: validity is shown at 1.2 but not at 1.1 or without a
    // version.
    std::string out = list(std::string("@V: 1.2\n@1: FUNCTION F\n@1.1: ") + c.group +
                               "\n@2.0: BIT\n@3: d\n@4:\nc\n",
                           kEnglish);
    EXPECT_EQ(out, std::string("1.2\nFUNCTION   F\n") + c.text +
                       "\nReturnvalue: BIT\nDescription:\nd\n\n\n")
        << c.group;
  }
}

TEST_F(ListingTest, ErroneousEntries) {
  // An unknown group and an unknown kind each replace their whole entry by one error line. The
  // listing then resumes at the next @1 tag, so G is shown in full.
  EXPECT_EQ(list("@V: 1.2\n@1: FUNCTION F\n@1.1: NOGROUP\n@2.0: BIT\n@3: d\n@4:\nc\n"
                 "@1: PROCEDURE P\n@2.0: BIT\n"
                 "@1: FUNCTION G\n@2.0: BIT\n@3: g\n@4:\nc\n",
                 kEnglish),
            "1.2\nErraneous entry in lib found\nErraneous entry in lib found\n"
            "FUNCTION   G\n\nReturnvalue: BIT\nDescription:\ng\n\n\n");
  // The bad entry is the last thing in the file, and the listing ends after a single error line.
  EXPECT_EQ(list("@V: 1.2\n@1: PROCEDURE P\n", kGerman), "1.2\nFehlerhafter Eintrag\n");
}

TEST_F(ListingTest, VersionHandling) {
  // Without version line: version 10, so a validity line is not shown.
  EXPECT_EQ(list("@1: FUNCTION F\n@1.1: KQ7\n@2.0: BIT\n@3: d\n@4:\nc\n", kEnglish),
            "FUNCTION   F\n\nReturnvalue: BIT\nDescription:\nd\n\n\n");
  EXPECT_EQ(list("@V: 1.1 old\n@1: FUNCTION F\n@1.1: KQ7\n@2.0: BIT\n@3: d\n@4:\nc\n",
                 kEnglish),
            "1.1 old\nFUNCTION   F\n\nReturnvalue: BIT\nDescription:\nd\n\n\n");
  // An '@' inside the first line does not begin a version line.
  EXPECT_EQ(list("Title @V: 1.2\n@1: FUNCTION F\n@1.1: KQ7\n@2.0: BIT\n@3: d\n@4:\nc\n", kEnglish),
            "FUNCTION   F\n\nReturnvalue: BIT\nDescription:\nd\n\n\n");
  // A version below 1.0 is reported ahead of everything else, but the listing still goes on.
  EXPECT_EQ(list("@V: 0.9\n@1: FUNCTION F\n@2.0: BIT\n@3: d\n@4:\nc\n", kEnglish),
            "E999  Unknown error\n0.9\nFUNCTION   F\n\nReturnvalue: BIT\nDescription:\nd\n\n\n");
}

TEST_F(ListingTest, TagNumbersTooLongForANumberAreNoParameters) {
  // The listing is more lenient than an import, which refuses such entries with W411: here the
  // lines are skipped and the rest is shown. Outputs and Configuration keep their headings
  // although nothing stands below them.
  EXPECT_EQ(list("@V: 1.2\n@1: FUNCTION_BLOCK B\n@2.0: X BIT\n@99999999999.1: Y BIT\n"
                 "@2.99999999999: Z BIT\n@5en: d\n@6:\nc\n@9:\n"
                 "@1: FUNCTION F\n@2.0: BIT\n@2.1: INT\n@2.99999999999: INT\n@3: f\n@4:\nc\n",
                 kEnglish),
            "1.2\nFUNCTION_BLOCK   B\n\nInputs:\n0. Parameter: BIT\tName: X\n\nOutputs:\n\n"
            "Configuration:\n\nDescription:\nd\n\n\n"
            "FUNCTION   F\n\nReturnvalue: BIT\n1. Parameter: INT\nDescription:\nf\n\n\n");
}

TEST_F(ListingTest, LongTextsAreCut) {
  std::string values(300, '7');
  std::string description(2000, 'd');
  std::string out = list("@V: 1.2\n@1: FUNCTION_BLOCK B\n@2.0: X BIT\n@4.1: C DINT: " + values +
                             "\n@5en: " + description + "\n@6:\nc\n@9:\n",
                         kEnglish);
  // Values are shown as text and not as numbers, so 300 digits are simply cut to 127 characters.
  // The description is cut to 1024, and the line ends that follow it are still written.
  EXPECT_NE(out.find("Values: " + std::string(127, '7') + "\n"), std::string::npos);
  EXPECT_NE(out.find("Description:\n" + std::string(1024, 'd') + "\n\n"), std::string::npos);
}

TEST_F(ListingTest, FileThatCannotBeOpenedIsAFailure) {
  int result = 0;
  EXPECT_EQ(list_file(dir_ + "/nothere.lib", kEnglish, &result),
            "E806  Error while opening file " + dir_ + "/nothere.lib.\n");
  EXPECT_EQ(result, kUnknownValue);
  // A folder is a case of its own, because on some systems fopen can open one for reading. It must
  // give the same error as a missing file, here in German.
  EXPECT_EQ(list_file(dir_, kGerman, &result), "E806  Fehler beim Oeffnen der Datei " + dir_ + ".\n");
  EXPECT_EQ(result, kUnknownValue);
}

}  // namespace
}  // namespace lumo
