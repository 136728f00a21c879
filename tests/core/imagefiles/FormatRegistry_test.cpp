// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/FormatRegistry.h"

#include <gtest/gtest.h>

#include "support/LowerCase.h"

namespace vantel {
namespace {

// Checks extension lookup, the file-dialog filter pairs and the extraction of a lower-case
// extension from a name. Each call here makes a separate plain reader, so the tests can tell by
// pointer alone which registration a lookup found.
std::shared_ptr<const ImageReader> Reader() { return std::make_shared<const ImageReader>(); }

TEST(FormatRegistry, ExtensionsMatchInAnyCaseAndTheLatestRegistrationWins) {
  FormatRegistry registry;
  const auto first = Reader();
  const auto second = Reader();
  registry.Register("JPG", "JPEG", first);
  registry.Register("png", "PNG", second);
  EXPECT_EQ(registry.ReaderFor("jpg"), first.get());
  EXPECT_EQ(registry.ReaderFor("PnG"), second.get());
  // Differs from the first registration only in case, so it must replace that entry, not add a
  // second one.
  registry.Register("jpg", "Other", second);
  EXPECT_EQ(registry.ReaderFor("JPG"), second.get());
  EXPECT_EQ(registry.ReaderFor("gif"), nullptr);
  EXPECT_EQ(registry.ReaderFor(""), nullptr);
}

TEST(FormatRegistry, FilterHasOnePairPerReaderSortedWithoutRegardToCase) {
  FormatRegistry registry;
  const auto targa = Reader();
  const auto bitmap = Reader();
  const auto nameless = Reader();
  registry.Register("tga", "Targa", targa);
  registry.Register("BMP", "bmp files", bitmap);
  registry.Register("ICB", "", targa);  // an empty description keeps the last one
  // Same reader and extension again: the label changes from Targa to Truevision, yet tga must
  // appear once in the pattern.
  registry.Register("tga", "Truevision", targa);
  registry.Register("dib", "", bitmap);
  registry.Register("", "Nothing", nameless);  // a reader without extension is left out

  // In byte order 'T' (0x54) comes before 'b' (0x62), so bmp files leads only if case is ignored.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"bmp files (*.bmp;*.dib)", "*.bmp;*.dib"},
      {"Truevision (*.icb;*.tga)", "*.icb;*.tga"},
  };
  EXPECT_EQ(registry.FilterPairs(), expected);
}

TEST(FormatRegistry, ExtensionIsTheLastDotOfTheFileNameInLowerCase) {
  // The dot in /a.b/c belongs to a directory and doesn't count, while .png is all extension,
  // unlike in std::filesystem.
  const std::pair<const char*, const char*> cases[] = {
      {"photo.JPG", ".jpg"},       {"/a.b/c", ""},          {"dir/archive.tar.GZ", ".gz"},
      {".png", ".png"},            {"name.", "."},          {"Ic\xC3\xB4ne.ICO", ".ico"},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(LowerCaseExtension(name), extension) << name;
}

}  // namespace
}  // namespace vantel
