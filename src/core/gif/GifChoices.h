// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "palette/PaletteMapping.h"
#include "support/Settings.h"

namespace vantel {

// Where the GIF's one palette comes from; the values are those of
// kGifPaletteSetting.
enum class GifPaletteKind {
  // The octree's palette of the first frame, picture and reflection.
  Design = 0,
  // libimagequant's palette of the picture and of every frame's reflection,
  // each colour counted as often as the animation shows it.
  Best = 1,
};

// The choices of a GIF export beyond the colour count. The defaults are the
// designed file, byte for byte.
struct GifChoices {
  GifPaletteKind Palette = static_cast<GifPaletteKind>(kGifPaletteSetting.Default);
  DitherKind Dither = static_cast<DitherKind>(kGifDitherSetting.Default);
  // Frames 2 to n keep only the rectangle that changes, with runs of the
  // pixels that stay as they were transparent where that packs smaller,
  // and use the global colour table: the animation shows exactly the same
  // frames (see CutGifFrame for the transparent index).
  bool Optimize = false;

  friend bool operator==(const GifChoices&, const GifChoices&) = default;

  bool Designed() const {
    return Palette == GifPaletteKind::Design && Dither == DitherKind::FloydSteinberg && !Optimize;
  }
};

static_assert(static_cast<GifPaletteKind>(kGifPaletteSetting.Default) == GifPaletteKind::Design &&
              static_cast<DitherKind>(kGifDitherSetting.Default) == DitherKind::FloydSteinberg,
              "the designed GIF is the default");

}  // namespace vantel
