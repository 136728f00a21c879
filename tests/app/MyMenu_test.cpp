// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QKeySequence>
#include <QList>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/LibLang.h"

namespace vantel {
namespace {

struct ShortCutCase {
  std::uint16_t shortCut;
  std::string text;
};

void ExpectTexts(const std::vector<ShortCutCase>& cases) {
  for (const ShortCutCase& c : cases) EXPECT_EQ(KeyShortCutToText(c.shortCut), c.text) << c.shortCut;
}

TEST(KeyShortCutToText, NamesKeysWithTheTextTableAndItsPrefixes) {
  RestoreDefaultTexts();
  ExpectTexts({
      {16463, "Ctrl+O"},
      {16467, "Ctrl+S"},
      {16465, "Ctrl+Q"},
      {13, "Entrée"},
      {0x2000 | 0x4000 | 116, "Maj+Ctrl+F5"},
      {0x8000 | 8, "Alt+RetArr"},
      {0xE000 | 'Z', "Maj+Ctrl+Alt+Z"},
      {0x1F00 | 'A', "A"},  // bits 8 to 12 are no modifiers
      {103, "7"},           // keypad 7 reads like the main 7
      {96, "0"},
      {'0', "0"},
      {112, "F1"},
      {124, "F13"},
      {135, "F24"},
      {9, "Tab"},
      {27, "Echap"},
      {32, "Espace"},
      {33, "PagePréc"},
      {40, "Bas"},
      {46, "Suppr"},
      {0x4000 | 0xBA, "Ctrl+;"},
      {0x13, "Pause"},
      {0x90, "Num Lock"},
      {0x6B, "Num +"},
  });
}

TEST(KeyShortCutToText, KeysWithoutANameGiveNoTextAtAll) {
  RestoreDefaultTexts();
  // Shortcut 0, keys Windows leaves undefined or reserved, the keypad
  // separator that no keyboard has, and F25.
  ExpectTexts({{0, ""}, {0x4000, ""}, {0xE000 | 0x07, ""}, {0x2000 | 0x6C, ""}, {0x4000 | 0xFF, ""}, {136, ""}});
  for (int key : {0x00, 0x07, 0x0A, 0x3A, 0x40, 0x5E, 0x88, 0xE0, 0xFF}) {
    EXPECT_EQ(KeyNameFromLayout(static_cast<std::uint8_t>(key)), "") << key;
  }
}

TEST(KeyShortCutToText, ReadsTheTableAtEveryCall) {
  RestoreDefaultTexts();
  SetEnglishTexts();
  EXPECT_EQ(KeyShortCutToText(13), "Enter");
  LangCtrl = "Strg+";
  EXPECT_EQ(KeyShortCutToText(16463), "Strg+O");
  RestoreDefaultTexts();
}

TEST(KeySequencesOf, BindsTheKeysThatTheShortCutTextNames) {
  struct Case {
    std::uint16_t shortCut;
    QList<QKeySequence> keys;
  };
  const std::vector<Case> cases = {
      {kShortCutCtrl | 'O', {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {kShortCutShift | kShortCutAlt | '7', {QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_7)}},
      // Both Enter keys, the keypad's without its modifier.
      {kKeyEnter, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
      {kShortCutCtrl | kKeyEnter, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
      // Keys that the menus have no binding for.
      {kShortCutCtrl | 112, {}},
      {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeySequencesOf(c.shortCut), c.keys) << c.shortCut;
}

}  // namespace
}  // namespace vantel
