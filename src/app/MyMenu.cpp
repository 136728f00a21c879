// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QString>

#include <array>
#include <utility>

#include "support/LibLang.h"

namespace vantel {

namespace {

// The names an English keyboard layout gives these keys. The punctuation
// keys are named by the character they type unshifted on the US layout.
constexpr std::array<std::pair<std::uint8_t, const char*>, 28> kLayoutKeyNames = {{
    {0x10, "Shift"},      {0x11, "Ctrl"},        {0x12, "Alt"},        {0x13, "Pause"},
    {0x14, "Caps Lock"},  {0x2C, "Print Screen"}, {0x5D, "Application"}, {0x6A, "Num *"},
    {0x6B, "Num +"},      {0x6D, "Num -"},       {0x6E, "Num Del"},    {0x6F, "Num /"},
    {0x90, "Num Lock"},   {0x91, "Scroll Lock"}, {0xBA, ";"},          {0xBB, "="},
    {0xBC, ","},          {0xBD, "-"},           {0xBE, "."},          {0xBF, "/"},
    {0xC0, "`"},          {0xDB, "["},           {0xDC, "\\"},         {0xDD, "]"},
    {0xDE, "'"},          {0xE2, "\\"},          {0x5B, "Left Windows"}, {0x5C, "Right Windows"},
}};

std::string MainKeyName(std::uint8_t key) {
  switch (key) {
    case 8: return LangBackspace;
    case 9: return LangTab;
    case 13: return LangEnter;
    case 27: return LangEscape;
    case 32: return LangSpace;
    case 33: return LangPageUp;
    case 34: return LangPageDown;
    case 35: return LangEnd;
    case 36: return LangHome;
    case 37: return LangLeft;
    case 38: return LangUp;
    case 39: return LangRight;
    case 40: return LangDown;
    case 45: return LangInsert;
    case 46: return LangDelete;
    default: break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  // The keypad digits read like the main digit keys.
  if (key >= 96 && key <= 105) return std::string(1, static_cast<char>(key - 48));
  // Appended rather than "F" + string&&, whose insert GCC 12's -O3 takes for
  // one past the largest object (a false -Wstringop-overflow).
  if (key >= 112 && key <= 135) return std::string("F").append(std::to_string(key - 111));
  return KeyNameFromLayout(key);
}

}  // namespace

std::string KeyNameFromLayout(std::uint8_t key) {
  for (const auto& [code, name] : kLayoutKeyNames) {
    if (code == key) return name;
  }
  return {};
}

std::string KeyShortCutToText(std::uint16_t shortCut) {
  const std::string name = MainKeyName(static_cast<std::uint8_t>(shortCut & 0xFF));
  if (name.empty()) return {};
  std::string text;
  if ((shortCut & kShortCutShift) != 0) text += LangShift;
  if ((shortCut & kShortCutCtrl) != 0) text += LangCtrl;
  if ((shortCut & kShortCutAlt) != 0) text += LangAlt;
  return text + name;
}

QList<QKeySequence> KeySequencesOf(std::uint16_t shortCut) {
  const int key = shortCut & 0xFF;
  Qt::KeyboardModifiers modifiers;
  if ((shortCut & kShortCutShift) != 0) modifiers |= Qt::ShiftModifier;
  if ((shortCut & kShortCutCtrl) != 0) modifiers |= Qt::ControlModifier;
  if ((shortCut & kShortCutAlt) != 0) modifiers |= Qt::AltModifier;
  if (key == kKeyEnter) {
    // The keypad's Enter is bound without the keypad modifier: X11 does not
    // offer the modified key to the shortcuts, and Qt tries every keypad key
    // without it as well.
    return {QKeySequence(QKeyCombination(modifiers, Qt::Key_Return)),
            QKeySequence(QKeyCombination(modifiers, Qt::Key_Enter))};
  }
  if (key >= '0' && key <= '9') {
    return {QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_0 + (key - '0'))))};
  }
  if (key >= 'A' && key <= 'Z') {
    return {QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_A + (key - 'A'))))};
  }
  return {};
}

QString ItemCaption(const QString& itemText) { return itemText.section(u'\t', 0, 0); }

}  // namespace vantel
