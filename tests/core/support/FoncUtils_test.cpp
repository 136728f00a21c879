// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FoncUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// Tables of input and expected output pin down how captions become hints, how files are measured
// and how byte counts are worded. The size tests lean on process-wide state: the unit words in the
// Lang strings and the global locale. A test that changes either one puts it back at its end, so
// the tests after it still find the French defaults.
TEST(CaptionToHint, AppliesItsFiveStepsInOrder) {
  struct Case {
    const char* Caption;
    const char* Hint;
  };
  // The order of the steps shows in the results: "Options:..." loses its dots first and then the
  // colon they were hiding, while "Name: " keeps its colon because a space still follows it when
  // the colon is looked for.
  const Case cases[] = {
      {"", ""},
      {"\xE6\x89\x93\xE5\xBC\x80...", "\xE6\x89\x93\xE5\xBC\x80"},                 // 打开...
      {"\xE8\xBE\x93\xE5\x87\xBA...", "\xE8\xBE\x93\xE5\x87\xBA"},                 // 输出...
      {"\xE6\x96\x87\xE4\xBB\xB6(&F)", "\xE6\x96\x87\xE4\xBB\xB6(F)"},             // 文件(&F)
      {"&&Save", "&Save"},
      {"Name :", "Name"},
      {"Name: ", "Name:"},
      {"  &Open...:  ", "Open...:"},
      {"Options:...", "Options"},
      {"\t\r\nText\x01", "Text"},
      {"&", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CaptionToHint(c.Caption), c.Hint) << '"' << c.Caption << '"';
}

TEST(FileSizeOf, MeasuresFilesAndFailsOnEverythingElse) {
  const test::TempFolder folder;
  const auto file = folder / "five.bin";
  test::WriteText(file, "12345");
  EXPECT_EQ(FileSizeOf(file), 5);
  EXPECT_EQ(FileSizeOf(folder / "missing.bin"), -1);
  EXPECT_EQ(FileSizeOf(folder.Path()), -1);
}

struct CommaSeparator : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SizeToText, ThresholdsUnitsAndSeparators) {
  const std::locale point = std::locale::classic();
  // The locale takes ownership of the facet and deletes it with the last locale that uses it.
  const std::locale comma(std::locale::classic(), new CommaSeparator);
  struct Case {
    std::int64_t Size;
    const char* WithPoint;
    const char* WithComma;
  };
  // The unit is chosen before rounding: 1048575 / 1024 = 1023.999 stays in Ko and prints as
  // 1024.00.
  const Case cases[] = {
      {-1, "-1 octet", "-1 octet"},
      {0, "0 octet", "0 octet"},
      {1, "1 octet", "1 octet"},
      {2, "2 octets", "2 octets"},
      {1023, "1023 octets", "1023 octets"},
      {1024, "1.00 Ko", "1,00 Ko"},
      {1536, "1.50 Ko", "1,50 Ko"},
      {1048575, "1024.00 Ko", "1024,00 Ko"},
      {1048576, "1.00 Mo", "1,00 Mo"},
      {1073741823, "1024.00 Mo", "1024,00 Mo"},
      {1073741824, "1.00 Go", "1,00 Go"},
      {5'000'000'000, "4.66 Go", "4,66 Go"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeToText(c.Size, point), c.WithPoint) << c.Size;
    EXPECT_EQ(SizeToText(c.Size, comma), c.WithComma) << c.Size;
  }
}

TEST(SizeToText, ReadsTheUnitWordsAtTheMomentOfTheCall) {
  LangKB = "KB";
  EXPECT_EQ(SizeToText(2048, std::locale::classic()), "2.00 KB");
  RestoreDefaultTexts();
  EXPECT_EQ(SizeToText(2048, std::locale::classic()), "2.00 Ko");
}

TEST(SizeToText, EachLanguageHasItsOwnDecimalSeparatorAndUnits) {
  // A default-constructed locale copies the current global one, kept here to be reinstated after
  // the loop.
  const std::locale saved;
  const struct {
    TextLanguage Language;
    const char* Text;
  } cases[] = {
      {TextLanguage::Chinese, "1.50 KB"},
      {TextLanguage::English, "1.50 KB"},
      {TextLanguage::French, "1,50 Ko"},
  };
  for (const auto& c : cases) {
    SetTestPageTexts(c.Language);
    UseNumberFormatOf(c.Language);
    EXPECT_EQ(SizeToText(1536), c.Text) << NameOf(c.Language);
  }
  std::locale::global(saved);
  RestoreDefaultTexts();
}

}  // namespace
}  // namespace vantel
