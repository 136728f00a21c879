// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>

#include <cstdint>
#include <string>

#include "support/Color.h"

class QFontMetrics;
class QMenu;
class QMenuBar;
class QPainter;
class QPalette;
class QRect;
class QString;

// The menus' shortcut texts and their own look. Key names come from the text
// table at the moment of the call, so texts changed at start-up show in
// every later one.
namespace vantel {

// A shortcut word: the low byte is the Windows virtual-key code, 0x2000 adds
// Shift, 0x4000 Ctrl and 0x8000 Alt; bits 8 to 12 are ignored.
inline constexpr std::uint16_t kShortCutShift = 0x2000;
inline constexpr std::uint16_t kShortCutCtrl = 0x4000;
inline constexpr std::uint16_t kShortCutAlt = 0x8000;
// The virtual-key code of Enter, which Return and the keypad's Enter share.
inline constexpr std::uint8_t kKeyEnter = 13;

// "Maj+Ctrl+F5", "Ctrl+O", "Enter": the modifier prefixes of the text table
// in the order Shift, Ctrl, Alt, then the key's name. Empty, without any
// prefix, when the key has no name (the shortcut 0 among them).
std::string KeyShortCutToText(std::uint16_t shortCut);

// The keys that a shortcut word stands for: Shift, Ctrl and Alt with a
// letter or a digit, or with Enter, which is both Return and the keypad's
// Enter. No keys for any other shortcut.
QList<QKeySequence> KeySequencesOf(std::uint16_t shortCut);

// The caption in a menu item's text: the text before the tab that the
// shortcut text follows, or all of it when there is no tab.
QString ItemCaption(const QString& itemText);

// The name of a key that the main table of KeyShortCutToText does not name:
// the punctuation keys of the US layout, the lock keys, Pause, Print Screen,
// the modifier keys and the keypad operators. Empty for every other key.
std::string KeyNameFromLayout(std::uint8_t key);

// The owner-drawn look: a gradient side bar at the left of pop-up items, a
// framed gradient for the selected item, fading separator lines and maroon
// shortcut texts. The colours below are computed once by InitMenuColors;
// the others are read from the menu's palette as it is drawn.
extern Color SideBarColor;       // 12 % of the way from the menu colour toward dark red
extern Color SelectedFromColor;  // 77 % of the way from the menu colour toward the highlight
extern Color SelectedToColor;    // 33 % of the way
inline constexpr Color ShortCutColor = MakeColor(128, 0, 0);
inline constexpr int SideBarWidth = 77;
// The column at the left of pop-up items that holds the check mark.
inline constexpr int kCheckColumnWidth = 16;

// Per channel c1 + ((c2 - c1) * percent) / 100, truncating toward zero; c1
// itself when percent is 0 or below, or above 100.
Color MixColors(Color c1, Color c2, int percent);
// Takes the menu colours from palette: the menu colour is its Base, the
// highlight its Highlight. Start-up calls it once.
void InitMenuColors(const QPalette& palette);
// The colour of column a (0 to width - 1) of a gradient from one colour
// toward the other; the last column stops one step short of to.
Color GradientColor(Color from, Color to, int a, int width);
// Fills rect with one-pixel columns of GradientColor; nothing when the
// rectangle has no width.
void GradientFill(QPainter& painter, const QRect& rect, Color from, Color to);

// The width a pop-up item asks for: the width of its caption (marker "&"
// included) followed by "X", then, when it has one, its shortcut text and
// "XXX", plus 16.
int MenuItemWidth(const QFontMetrics& metrics, const QString& caption, const QString& shortCut);

// Switches a main menu to the owner-drawn look: its pop-up menus at every
// depth and, with attachToTopLevel, the menu bar's own items. The look stays
// for the life of the menus; menus added to them later take it too.
void OwnerDrawMainMenu(QMenuBar* menu, bool attachToTopLevel);
// Gives menu and every sub-menu under it, now and later, the owner-drawn look.
void AttachMenuHandlers(QMenu* menu);

}  // namespace vantel
