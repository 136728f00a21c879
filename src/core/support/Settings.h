// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's settings of the animation and the exports, one place for the
// window's spin edits and menus and for the tool's options: the range, step
// and default of each number, and the words and values of each choice.

#include <span>
#include <string_view>

namespace vantel {

struct NumberSetting {
  int Min;
  int Max;
  // One arrow click or key press in the window.
  int Step;
  int Default;
};

struct NamedValue {
  // The tool's word for the value.
  std::string_view Word;
  int Value;
};

struct ChoiceSetting {
  // In the order the window lists them.
  std::span<const NamedValue> Values;
  int Default;
};

inline constexpr NumberSetting kFrameCountSetting{2, 30, 1, 5};
// The reflection's height in % of the picture's height.
inline constexpr NumberSetting kHeightPercentSetting{30, 100, 5, 90};
// How many times the AVI holds the animation.
inline constexpr NumberSetting kRepeatCountSetting{1, 100, 1, 1};

// The colours of the GIF.
inline constexpr NamedValue kColorCounts[] = {{"16", 16}, {"32", 32}, {"64", 64}, {"256", 256}};
inline constexpr ChoiceSetting kColorCountSetting{kColorCounts, 256};

// The playback speeds, in milliseconds a frame.
inline constexpr NamedValue kSpeeds[] = {{"slow", 200}, {"medium", 120}, {"fast", 50}};
inline constexpr ChoiceSetting kSpeedSetting{kSpeeds, 120};

// The ripple lengths of the regular mode.
inline constexpr NamedValue kRippleLengths[] = {{"short", 1}, {"medium", 2}, {"long", 3}};
inline constexpr ChoiceSetting kRippleLengthSetting{kRippleLengths, 2};

// The GIF's palette: the octree's of the first frame as designed, or
// libimagequant's of every frame.
inline constexpr NamedValue kGifPalettes[] = {{"design", 0}, {"best", 1}};
inline constexpr ChoiceSetting kGifPaletteSetting{kGifPalettes, 0};

// How the GIF's frames are mapped onto the palette: error diffusion as
// designed, the nearest colour, or an ordered pattern.
inline constexpr NamedValue kGifDithers[] = {{"fs", 0}, {"none", 1}, {"ordered", 2}};
inline constexpr ChoiceSetting kGifDitherSetting{kGifDithers, 0};

}  // namespace vantel
