// The message writer: both languages, the first-message header, the path prefix, the ten-error
// rule, NO_SEVERE_WARN, the special codes and the catalogue itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/codes.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "driver/startup.h"
#include "temp_files.h"

namespace lumo {
namespace {

// Checks what the message writer puts in the listing and how it counts. Each test starts from
// reset modules with a fresh listing file and a source path, sets language or flags in the global
// g_msg, queues arguments with msg_arg or msg_number, and then calls report_code or report_record.
// Calling listing() closes the file and returns its text, so it comes after the last report, while
// the counters in g_msg can still be read afterwards. The Catalogue tests need no listing and read
// the message table directly.
class WriterTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    dir_ = lumo_test::scratch_dir("writer");
    listing_ = dir_ + "/prog.err";
    ASSERT_TRUE(listing_open(listing_.c_str()));
    // Set after the reset, because the path header and the path prefix are both built from this
    // pointer.
    g_msg.source_path = "/plc/projects/prog.lqs";
  }
  std::string listing() {
    // Closing first brings buffered text to disk; reading an open file could miss the last
    // messages.
    listing_close();
    return lumo_test::read_file(listing_);
  }
  std::string dir_, listing_;
};

TEST_F(WriterTest, FirstMessageWithLineCarriesThePathHeader) {
  g_msg.language = 1;
  report_code(-1025, 12);
  report_code(-1025, 13);
  // The header belongs to the first message alone. The text number follows from the code: -1025 is
  // an error with number 025, hence E025.
  EXPECT_EQ(listing(), "/plc/projects/prog.lqs:\nLine 12: E025  ';' missing\nLine 13: E025  ';' missing\n");
  EXPECT_EQ(g_msg.counters[kCntErrors], 2);
}

TEST_F(WriterTest, GermanIsTheDefaultLanguage) {
  report_code(-1025, 3);
  EXPECT_EQ(listing(), "/plc/projects/prog.lqs:\nZeile 3: E025  ';' fehlt\n");
}

TEST_F(WriterTest, FirstMessageWithoutLineDropsTheHeader) {
  g_msg.language = 1;
  report_code(-48001, 3);  // an I code is always written without line number
  report_code(-1025, 4);
  EXPECT_EQ(listing(), "I2001  Info: Netlist file is no generated\nLine 4: E025  ';' missing\n");
}

TEST_F(WriterTest, RecordWithoutLineDropsTheHeader) {
  const MessageRecord record = {"X001  Text", "X001  Text", kKindWarning, 0};
  // The false argument suppresses the line number, so the 7 never shows up, and as the first
  // message this one also uses up the header.
  report_record(false, 7, record);
  report_code(-1025, 4);
  EXPECT_EQ(listing(), "X001  Text\nZeile 4: E025  ';' fehlt\n");
}

// A catalogue code reported with line -1 keeps the form with line number, only without the
// number: the first message of the run still carries the path header.
TEST_F(WriterTest, CodeWithoutLineNumberKeepsThePathHeader) {
  g_msg.language = 1;
  report_code(-1805, -1);
  report_code(-1805, -1);
  report_code(-1025, 4);
  EXPECT_EQ(listing(), "/plc/projects/prog.lqs:\nE805  Error while opening file.\n"
                       "E805  Error while opening file.\nLine 4: E025  ';' missing\n");
}

TEST_F(WriterTest, UnknownCodeWithoutLineNumberKeepsThePathHeader) {
  g_msg.language = 1;
  // No catalogue row exists for -1999, so the writer falls back to E999, which obeys the same
  // header rule as a catalogue code.
  report_code(-1999, -1);
  EXPECT_EQ(listing(), "/plc/projects/prog.lqs:\nE999  Unknown error\n");
}

TEST_F(WriterTest, NoHeaderWhenNoSourceIsNamed) {
  g_msg.source_path = nullptr;
  g_msg.language = 1;
  // Arguments are queued before the report that consumes them; here the name replaces the
  // placeholder in E806.
  msg_arg("x.lib");
  report_code(-1806, -1);
  EXPECT_EQ(listing(), "E806  Error while opening file x.lib.\n");
}

TEST_F(WriterTest, PathFlagPrefixesMessagesWithoutLine) {
  g_msg.language = 1;
  report_code(kE901, -1);
  EXPECT_EQ(listing(),
            "/plc/projects/prog.lqs, E901  Too many or severe errors in declaration part\n"
            "Syntaxanalysis will not continue\n");
}

// The driver's own records written without line number: no header, E901 with the path.
TEST_F(WriterTest, DriverRecordsAreWrittenWithoutLineNumber) {
  g_msg.language = 1;
  // Line -1 alone does not decide about the header: -1805 with -1 gets one, this code does not.
  report_code(-32041, -1);
  report_code(kE901, 12);
  EXPECT_EQ(listing(),
            "W041  No PROGRAM Statement found\n"
            "/plc/projects/prog.lqs, E901  Too many or severe errors in declaration part\n"
            "Syntaxanalysis will not continue\n");
}

TEST_F(WriterTest, ArgumentsFillThePlaceholders) {
  g_msg.language = 1;
  msg_arg("Motor");
  report_code(-1015, 2);
  msg_number(7);
  report_code(-1041, 3);
  std::snprintf(g_msg.args.port, sizeof g_msg.args.port, "%s", "AD2");
  // A filled port argument wins over the current one, so AD2 appears in E651 and this text does
  // not.
  msg_arg("ignored");
  report_code(-1651, 4);
  EXPECT_EQ(listing(),
            "/plc/projects/prog.lqs:\n"
            "Line 2: E015  Identifier 'Motor' unknown or reserved keyword\n"
            "Line 3: E041  Label 7 for CASE is already used\n"
            "Line 4: E651  AD converter at port AD2 is already defined.\n");
}

TEST_F(WriterTest, TenthErrorWritesTooManyErrorsThenNothing) {
  g_msg.language = 1;
  for (int i = 1; i <= 9; ++i) report_code(-1025, i);
  // Nine errors are listed in full. The tenth raises the counter to 10 and its own text, E014, is
  // replaced by the closing line.
  report_code(-1014, 10);   // tenth error
  report_code(-1025, 11);   // eleventh: nothing
  report_code(-32111, 12);  // a warning at more than ten errors: nothing
  std::string text = listing();
  EXPECT_EQ(text.find("E014"), std::string::npos);
  EXPECT_EQ(text.find("Line 11"), std::string::npos);
  // The closing line has 15 characters plus the line break, so the last 16 characters must be
  // exactly this.
  EXPECT_EQ(text.substr(text.size() - 16), "Too many errors\n");
  // Counting goes on after the listing falls silent: 9 + 1 + 1 errors, and the suppressed warning
  // still counts.
  EXPECT_EQ(g_msg.counters[kCntErrors], 11);
  EXPECT_EQ(g_msg.counters[kCntWarnings], 1);
}

TEST_F(WriterTest, WarningAtExactlyTenErrorsRepeatsTooManyErrors) {
  // Presetting the counter avoids ten reports. The limit compares the error count even for a
  // warning, and equality with 10 writes the closing line, whereas 11 writes nothing.
  g_msg.counters[kCntErrors] = 10;
  g_msg.header_written = true;
  report_code(-32111, 5);
  EXPECT_EQ(listing(), "Zu viele Fehler\n");
}

TEST_F(WriterTest, NoSevereWarnCountsSevereAsWarning) {
  g_msg.no_severe_warn = true;
  report_code(-16001, 3);
  EXPECT_EQ(g_msg.counters[kCntSevere], 0);
  EXPECT_EQ(g_msg.counters[kCntWarnings], 1);
  // The flag is looked at on each report, so clearing it makes the same code count as severe
  // again.
  g_msg.no_severe_warn = false;
  report_code(-16001, 4);
  EXPECT_EQ(g_msg.counters[kCntSevere], 1);
}

TEST_F(WriterTest, SpecialCodes) {
  report_code(0, 1);
  report_code(5, 1);
  for (int silent : {-104, -106, -108, -126}) report_code(silent, 1);
  report_code(kFatal, 1);  // the "LUMOC:" line on standard error only
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(g_msg.counters[kCntErrors] + g_msg.counters[kCntWarnings], 0);
}

TEST_F(WriterTest, UnknownCodeAndInfoCodes) {
  g_msg.language = 1;
  report_code(-1999, 3);
  report_code(-48002, 4);  // I codes: always without line, counted as warnings
  EXPECT_EQ(listing(), "/plc/projects/prog.lqs:\nLine 3: E999  Unknown error\n"
                       "I2002  Info: RETAIN is no supported\n");
  EXPECT_EQ(g_msg.counters[kCntWarnings], 1);
}

TEST_F(WriterTest, PinSymbolCodesCountAsErrors) {
  g_msg.language = 1;
  report_code(-1201, 2);
  // A code this small has no number to derive; it still maps to an E text, E207, and raises the
  // error counter.
  report_code(-103, 3);
  EXPECT_EQ(g_msg.counters[kCntErrors], 2);
  EXPECT_NE(listing().find("Line 3: E207  Wrong symbol for pin"), std::string::npos);
}

TEST_F(WriterTest, LongPathArgumentStillFits) {
  std::string path(250, 'p');
  g_msg.language = 1;
  g_msg.source_path = "/a/very/long/source/path/that/is/also/long.lqs";
  msg_arg(path.c_str());
  // The 250-character argument has to arrive whole, with the text around it, even though the
  // source path is long too.
  report_code(-1806, 1);
  EXPECT_NE(listing().find("E806  Error while opening file " + path + "."), std::string::npos);
}

TEST(Catalogue, CodesAreUniqueAndTextsStartWithTheirCode) {
  int count = 0;
  const CatalogueRow* rows = catalogue_rows(&count);
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(seen.insert(rows[i].code).second) << "code " << rows[i].code << " twice";
    const std::string de = rows[i].record.de, en = rows[i].record.en;
    // Stops the test before the substr and index accesses below could run on a text that is too
    // short.
    ASSERT_GE(de.size(), 5u);
    EXPECT_EQ(de.substr(0, 4), en.substr(0, 4)) << rows[i].code;
    EXPECT_TRUE(de[0] == 'E' || de[0] == 'W' || de[0] == 'S' || de[0] == 'I') << de;
  }
}

TEST(Catalogue, RowsSharingATextAndNumbersOffTheRule) {
  // Checked first because the next lines dereference the result. By the usual rule -32201 would
  // read W201, but its row says W421, so numbers must come from the row and not from arithmetic.
  ASSERT_NE(catalogue_find(-32201), nullptr);
  EXPECT_STREQ(catalogue_find(-32201)->record.en, "W421  Function %s was not found");
  EXPECT_STREQ(catalogue_find(-1982)->record.en, "E981  Installation of standard libraries erraneous");
  EXPECT_STREQ(catalogue_find(-1115)->record.en, "E117  '%s': Unknown data type");
  EXPECT_STREQ(catalogue_find(-113)->record.en, "E206 Wrong pintype is chosen");
  EXPECT_STREQ(catalogue_find(-1901)->record.en,
               "E902  Neither inputs nor outputs are declared\nSyntaxanalysis will not continue");
  EXPECT_EQ(catalogue_find(-1999), nullptr);
}

}  // namespace
}  // namespace lumo
