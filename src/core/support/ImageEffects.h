// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "support/Bitmap.h"
#include "support/Color.h"
#include "support/RectUtils.h"

// Small pixel effects on 24-bit bitmaps, behind the tool bar's disabled and
// shadowed images. Every effect clips its rectangle to the bitmap first and
// does nothing when nothing is left; rows run from Top to Bottom - 1 and
// columns from Left to Right - 1. Bitmaps that are not 24-bit are left alone.
namespace vantel {

// The colour work bitmaps are filled with before an image is drawn into
// them: every pixel still near it afterwards counts as background.
inline constexpr Color KeyColor = MakeColor(206, 237, 220);
// Clipped to any bitmap, this is the whole bitmap.
inline constexpr Rect WholeRect{-99999, -99999, 99999, 99999};
// How far a pixel may be from KeyColor on each channel and still count as
// background.
inline constexpr int kKeyTolerance = 7;

// The colour's bytes in pixel order: blue, green, red.
std::array<std::uint8_t, 3> SplitColor(Color colour);
// True when no channel of the two colours differs by more than tolerance.
bool ColorsClose(Color c1, Color c2, int tolerance);
// The rectangle with its corners ordered, intersected with the bitmap's
// area; the empty rectangle when they do not meet.
Rect ClipRectToBitmap(Rect rect, const Bitmap& bitmap);

// Moves every pixel of rect toward colour by percent (-100 to 100; away from
// it when negative, clamped to 0..255); 100 fills with the colour. 0 or a
// percent outside -100..100 does nothing.
void TintBitmap(Bitmap& bitmap, Color colour, int percent, Rect rect);
// Over the whole bitmap: pixels near key become colour; all others become
// grey and are then moved toward colour by percent (above 100 taken as 100,
// 0 or below does nothing).
void GrayTintBitmap(Bitmap& bitmap, Color key, Color colour, int percent);
// Gives destination the source's size (source and destination may be the
// same bitmap); over rect, destination := black where the source is not
// within tolerance of key, white where it is when setWhite is set, else left
// alone. A negative tolerance does nothing.
void MaskByColor(const Bitmap& source, Bitmap& destination, Color key, int tolerance, bool setWhite, Rect rect);
// 3 × 3 box blur in place over rect; the rect's outer rows and columns stand
// in for their missing neighbours. Any width.
void BlurBitmap(Bitmap& bitmap, Rect rect);
// Blends colour into destination with an opacity from the grey mask: black
// gives percent, white nothing. The mask's pixel (0, 0) lies on destination
// pixel (x, y); the area is the destination rect clipped to destination and
// to the clipped mask rect's size placed at (x, y). Percent above 100 is
// taken as 100; 0 or below does nothing.
void BlendThroughMask(const Bitmap& mask, Rect maskRect, Bitmap& destination, int x, int y, Rect destinationRect,
                      Color colour, int percent);

}  // namespace vantel
