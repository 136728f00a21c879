#pragma once

#include <cstdint>
#include <string>

// The shortcut texts of the menus. Key names come from the text table at the
// moment of the call, so texts changed at start-up show in every later one.
namespace vantel {

// A shortcut word: the low byte is the Windows virtual-key code, 0x2000 adds
// Shift, 0x4000 Ctrl and 0x8000 Alt; bits 8 to 12 are ignored.
inline constexpr std::uint16_t kShortCutShift = 0x2000;
inline constexpr std::uint16_t kShortCutCtrl = 0x4000;
inline constexpr std::uint16_t kShortCutAlt = 0x8000;

// "Maj+Ctrl+F5", "Ctrl+O", "Enter": the modifier prefixes of the text table
// in the order Shift, Ctrl, Alt, then the key's name. Empty, without any
// prefix, when the key has no name (the shortcut 0 among them).
std::string KeyShortCutToText(std::uint16_t shortCut);

// The name of a key that the main table of KeyShortCutToText does not name:
// the punctuation keys of the US layout, the lock keys, Pause, Print Screen,
// the modifier keys and the keypad operators. Empty for every other key.
std::string KeyNameFromLayout(std::uint8_t key);

}  // namespace vantel
