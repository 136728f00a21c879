// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LibLang.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vantel {
namespace {

using Entry = std::pair<const std::string*, const char*>;

const std::vector<Entry>& DefaultTable() {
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
  };
  return table;
}

TEST(LibLang, DefaultsAreInPlaceBeforeAnyCodeRuns) {
  ASSERT_EQ(DefaultTable().size(), 35u);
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

TEST(LibLang, FormatWithTextFillsTheFirstPlaceholderOnly) {
  EXPECT_EQ(FormatWithText(LangLoadError, "/tmp/a %s.png"),
            "Impossible d'ouvrir l'image dans le fichier \"/tmp/a %s.png\"");
  EXPECT_EQ(FormatWithText("100% done", "x"), "100% done");
}

}  // namespace
}  // namespace vantel
