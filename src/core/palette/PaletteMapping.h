// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "palette/NearestColor.h"
#include "support/Bitmap.h"

namespace vantel {

// How the pixels of a picture are mapped onto a palette; the values are
// those of kGifDitherSetting.
enum class DitherKind {
  // Floyd-Steinberg error diffusion in serpentine order. (The designed
  // palette reduction has its own; this one passes on less of the error
  // where the picture is busy.)
  FloydSteinberg = 0,
  // Each pixel takes its nearest palette colour.
  None = 1,
  // An 8 x 8 Bayer threshold pattern added before the nearest colour: each
  // pixel's index depends only on its colour and its place, so a pixel that
  // stays the same between frames keeps its index.
  Ordered = 2,
};

// Maps a 24-bit picture of width x height given by its rows (rowAt(y): width
// pixels of blue, green, red, which need last only until the next call; no
// copy of the whole picture is made) onto
// nearest's palette, by nearest squared distance. The result is an 8-bit
// picture of palette indices whose colour table is the palette, black after
// it up to 256 entries. patternTop is the row of the whole frame at which
// the picture starts, so that the ordered pattern of a part of the frame
// lines up with that of the whole. Empty for an empty picture; throws
// std::bad_alloc when the result does not fit in memory.
Bitmap MapRowsToNearest(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                        const NearestColor& nearest, DitherKind dither, int patternTop = 0);

// The 1-bit (colorCount <= 2) or 4-bit (<= 16) picture of an 8-bit one
// whose indices are all below 2 or 16, with the first 2 or 16 entries of its
// colour table; an 8-bit picture for larger counts is returned as it is.
Bitmap NarrowIndices(Bitmap indices, int colorCount);

}  // namespace vantel
