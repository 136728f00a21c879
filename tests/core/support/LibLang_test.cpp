// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LibLang.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace vantel {
namespace {

using Entry = std::pair<std::string*, const char*>;

// The interface texts are global strings that the language setters overwrite in place. These tests
// check which strings a setter touches as well as what it writes, using one table that pairs the
// address of each string with its French default. Entries are recognised by address, since
// different strings may hold equal text. The tests that change texts end by restoring the
// defaults, which the other tests rely on.
const std::vector<Entry>& DefaultTable() {
  // Two of the literals are split after \xA9 because a hex escape takes in every hex digit that
  // follows: the e or c of the next piece would otherwise become part of the escape.
  static const std::vector<Entry> table = {
      {&LangAllImages, "Toutes les images"},
      {&LangCommonImages, "Images les plus courantes"},
      {&LangYes, "&Oui"},
      {&LangNo, "&Non"},
      {&LangOk, "Ok"},
      {&LangCancel, "Annuler"},
      {&LangWarning, "Avertissement"},
      {&LangError, "Erreur"},
      {&LangInformation, "Information"},
      {&LangConfirm, "Confirmation"},
      {&LangBackspace, "RetArr"},
      {&LangTab, "Tab"},
      {&LangEscape, "Echap"},
      {&LangEnter, "Entr\xC3\xA9" "e"},
      {&LangSpace, "Espace"},
      {&LangPageUp, "PagePr\xC3\xA9" "c"},
      {&LangPageDown, "PageSuiv"},
      {&LangEnd, "Fin"},
      {&LangHome, "Origine"},
      {&LangLeft, "Gauche"},
      {&LangUp, "Haut"},
      {&LangRight, "Droite"},
      {&LangDown, "Bas"},
      {&LangInsert, "Ins"},
      {&LangDelete, "Suppr"},
      {&LangShift, "Maj+"},
      {&LangCtrl, "Ctrl+"},
      {&LangAlt, "Alt+"},
      {&LangByte, "octet"},
      {&LangBytes, "octets"},
      {&LangKB, "Ko"},
      {&LangMB, "Mo"},
      {&LangGB, "Go"},
      {&LangLoadError, "Impossible d'ouvrir l'image dans le fichier \"%s\""},
      {&LangSaveError, "Impossible d'enregistrer l'image dans le fichier \"%s\""},
      {&LangTestPageTitle, "Test de %s"},
      {&LangPixels, "pixels"},
  };
  return table;
}

TEST(LibLang, DefaultsAreInPlaceBeforeAnyCodeRuns) {
  // The loop below can only vouch for strings listed in the table, so the count guards against a
  // row being dropped. It has to change along with the table.
  ASSERT_EQ(DefaultTable().size(), 37u);
  for (const auto& [entry, text] : DefaultTable()) EXPECT_EQ(*entry, text);
}

TEST(LibLang, EnglishTextsReplaceExactlyNineEntries) {
  SetEnglishTexts();
  const std::vector<Entry> english = {
      {&LangYes, "&Yes"},
      {&LangNo, "&No"},
      {&LangConfirm, "Confirm"},
      {&LangInformation, "Information"},
      {&LangEnter, "Enter"},
      {&LangAllImages, "All images"},
      {&LangCommonImages, "Common images"},
      {&LangLoadError, "Unable to load image in file \"%s\" !"},
      {&LangSaveError, "Unable to save image in file \"%s\" !"},
  };
  // Walks the whole table, not just the nine replacements, so that a setter writing one string too
  // many fails as well. An entry keeps its French text as the expected value unless its address is
  // in the English list.
  for (const auto& [entry, text] : DefaultTable()) {
    const char* expected = text;
    for (const auto& [replaced, englishText] : english) {
      if (replaced == entry) expected = englishText;
    }
    EXPECT_EQ(*entry, expected);
  }
  RestoreDefaultTexts();
  EXPECT_EQ(LangYes, "&Oui");
}

// The entries SetTestPageTexts writes, and no other.
bool IsTestPageEntry(const std::string* entry) {
  // Compares addresses, not texts: the caller has filled the strings with the same "?", so their
  // contents cannot tell them apart.
  for (const std::string* pageEntry : {&LangTestPageTitle, &LangPixels, &LangByte, &LangBytes, &LangKB, &LangMB, &LangGB}) {
    if (pageEntry == entry) return true;
  }
  return false;
}

TEST(LibLang, EveryLanguageWritesEveryEntryAndTheTestPageOnlyItsOwn) {
  struct Case {
    TextLanguage Language;
    const char* Name;
    const char* Yes;
    const char* KB;
    const char* Title;
  };
  const Case cases[] = {
      {TextLanguage::Chinese, "zh", "是(&Y)", "KB", "测试 %s"},
      {TextLanguage::English, "en", "&Yes", "KB", "Test of %s"},
      {TextLanguage::French, "fr", "&Oui", "Ko", "Test de %s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextLanguageNamed(c.Name), c.Language);
    EXPECT_EQ(NameOf(c.Language), c.Name);
    // Every entry is written, from a table holding something else.
    for (const auto& [entry, text] : DefaultTable()) *entry = "?";
    SetLanguageTexts(c.Language);
    for (const auto& [entry, text] : DefaultTable()) {
      EXPECT_NE(*entry, "?") << c.Name << " " << text;
      // French equals the default table, so each of its texts can be checked in full. The other
      // languages are sampled through a few entries below.
      if (c.Language == TextLanguage::French) {
        EXPECT_EQ(*entry, text);
      }
    }
    EXPECT_EQ(LangYes, c.Yes) << c.Name;
    EXPECT_EQ(LangKB, c.KB) << c.Name;

    for (const auto& [entry, text] : DefaultTable()) *entry = "?";
    SetTestPageTexts(c.Language);
    // Checks both directions at once: a page entry left at "?" fails, and so does any other entry
    // that was written.
    for (const auto& [entry, text] : DefaultTable()) EXPECT_EQ(*entry != "?", IsTestPageEntry(entry)) << c.Name << " " << text;
    EXPECT_EQ(LangTestPageTitle, c.Title) << c.Name;
  }
  EXPECT_EQ(TextLanguageNamed("design"), TextLanguage::Design);
  EXPECT_EQ(TextLanguageNamed("de"), std::nullopt);
  // Names are matched by exact case, and an unknown name gives no language at all, not a fallback.
  EXPECT_EQ(TextLanguageNamed("ZH"), std::nullopt);

  // Design is start-up's step: the nine English texts over what is there.
  RestoreDefaultTexts();
  SetLanguageTexts(TextLanguage::Design);
  // LangYes turns English while LangCancel, which is not among the nine, keeps its French text.
  // This is why the defaults had to be restored first: the loop above left most strings at "?".
  EXPECT_EQ(LangYes, "&Yes");
  EXPECT_EQ(LangCancel, "Annuler");
  SetTestPageTexts(TextLanguage::Design);
  // For Design the test page setter leaves its strings alone, so the French unit and title are
  // still there.
  EXPECT_EQ(LangKB, "Ko");
  EXPECT_EQ(LangTestPageTitle, "Test de %s");
  RestoreDefaultTexts();
}

TEST(LibLang, FormatWithTextFillsTheFirstPlaceholderOnly) {
  // The inserted path itself contains %s, which must come through as plain text. Replacing in a
  // loop until no placeholder was left would never finish here.
  EXPECT_EQ(FormatWithText(LangLoadError, "/tmp/a %s.png"),
            "Impossible d'ouvrir l'image dans le fichier \"/tmp/a %s.png\"");
  // Without a %s the format comes back unchanged and the argument is dropped. A printf-style
  // function would take "% d" for a conversion.
  EXPECT_EQ(FormatWithText("100% done", "x"), "100% done");
}

}  // namespace
}  // namespace vantel
