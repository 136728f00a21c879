// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's settings of the animation and the exports, one place for the
// window's spin edits and menus and for the tool's options: the range, step
// and default of each number, and the words and values of each choice.

#include <memory>
#include <span>
#include <string_view>

#include "support/Color.h"
#include "support/OverlayPicture.h"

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

// The frame rate of the AVI and the videos for a speed: frames a second,
// rounded down (200 ms give 5, 120 ms give 8, 50 ms give 20); 1 for an
// interval outside 1 to 1000 ms.
constexpr int FramesPerSecond(int intervalMs) { return intervalMs <= 0 || intervalMs > 1000 ? 1 : 1000 / intervalMs; }

// The ripple lengths of the regular mode.
inline constexpr NamedValue kRippleLengths[] = {{"short", 1}, {"medium", 2}, {"long", 3}};
inline constexpr ChoiceSetting kRippleLengthSetting{kRippleLengths, 2};
// The ripple period in rows of a ripple length: 6, 12 or 18.
constexpr int RipplePeriodRows(int rippleLength) { return 6 * rippleLength; }

// The water. Each default is the designed look: the whole picture mirrored
// under itself, rippled as designed, neither faded nor covered.
//
// The water line: the rows of the picture above the water, 1 to the
// picture's height, or as a share of that height (the tool's N%).
inline constexpr NumberSetting kWaterLinePercentSetting{1, 100, 1, 100};
enum class WaterKind { Mirror, Existing };
// mirror: the rows above the line, mirrored under it; existing: the picture
// stays whole and its own rows under the line ripple in place.
inline constexpr NamedValue kWaterKinds[] = {{"mirror", static_cast<int>(WaterKind::Mirror)},
                                             {"existing", static_cast<int>(WaterKind::Existing)}};
inline constexpr ChoiceSetting kWaterKindSetting{kWaterKinds, static_cast<int>(WaterKind::Mirror)};
// The ripple's shift in % of the designed one; 0 is a still reflection.
inline constexpr NumberSetting kStrengthSetting{0, 400, 5, 100};
// The regular mode's ripple period in rows; the ripple lengths are three of
// its values.
inline constexpr NumberSetting kWavelengthSetting{4, 400, 1, RipplePeriodRows(kRippleLengthSetting.Default)};
// How far the water's last row is blended toward the tint, in %; the rows
// between blend in proportion to their distance from the line.
inline constexpr NumberSetting kFadeSetting{0, 100, 5, 0};
// Deep water.
inline constexpr Color kDefaultTint = MakeColor(0x1E, 0x32, 0x46);

enum class WaterLineUnit { Rows, Percent };
struct WaterLine {
  WaterLineUnit Unit = WaterLineUnit::Percent;
  int Value = kWaterLinePercentSetting.Default;

  bool operator==(const WaterLine&) const = default;
};

// Every setting of the water, as one value that a request or a window holds.
struct WaterSettings {
  WaterLine Line;
  WaterKind Kind = static_cast<WaterKind>(kWaterKindSetting.Default);
  int StrengthPercent = kStrengthSetting.Default;
  int WavelengthRows = kWavelengthSetting.Default;
  int FadePercent = kFadeSetting.Default;
  Color Tint = kDefaultTint;
  // Drawn over every frame with its top-left corner on the frame's; the
  // part outside the frame is left out. None by default.
  std::shared_ptr<const OverlayPicture> Overlay;

  // The same overlay is the same picture object.
  bool operator==(const WaterSettings&) const = default;
};

// The GIF's palette: the octree's of the first frame as designed, or
// libimagequant's of every frame.
inline constexpr NamedValue kGifPalettes[] = {{"design", 0}, {"best", 1}};
inline constexpr ChoiceSetting kGifPaletteSetting{kGifPalettes, 0};

// How the GIF's frames are mapped onto the palette: error diffusion as
// designed, the nearest colour, or an ordered pattern.
inline constexpr NamedValue kGifDithers[] = {{"fs", 0}, {"none", 1}, {"ordered", 2}};
inline constexpr ChoiceSetting kGifDitherSetting{kGifDithers, 0};

}  // namespace vantel
