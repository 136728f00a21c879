// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "gif/GifImage.h"
#include "support/Bitmap.h"

namespace vantel {

// A later frame of an animation, cut down to what it changes.
struct OptimizedGifFrame {
  // Packed with the frame's table bits and table.
  TGIFItem Item;
  GifPoint Origin;
  // The index that shows the pixel under the frame, or -1 for none.
  int Transparent = -1;
};

// What a frame keeps once cut down, before it is packed.
struct GifFrameCut {
  GifPoint Origin;
  int Width = 0;
  int Height = 0;
  int Bits = 8;
  GifColorTable Table;
  // The rectangle's indices, one byte a pixel, top row first.
  std::vector<std::uint8_t> Pixels;
  // Not 0 where the pixel may show the one under it instead.
  std::vector<std::uint8_t> Free;
  // The index that lets it show, or -1 when none is left.
  int Transparent = -1;
};

// Cuts frame, to be placed at origin over the pixels shown (a palette
// bitmap of the same size, pixel format and colour table), down to the
// rectangle of pixels whose colour changes, a frame that changes nothing to
// one pixel. Inside the rectangle, runs of pixels that keep their colour
// may show through. The transparent index is the lowest table index that
// no changed pixel uses; when the changed pixels use every entry of the
// table, nothing shows through, so no colour of the palette is ever given
// up for transparency. Throws std::invalid_argument when the two bitmaps
// differ in size, format or table.
GifFrameCut CutGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin);

// Packs the cut frame as small as it goes without changing what a viewer
// shows once it is drawn (with no disposal): the pixels that may show
// through are written as the transparent index where that makes longer
// strings, unless the frame packs smaller with none of them. Throws
// GIFException as PackGifItem does.
OptimizedGifFrame PackGifFrameCut(const GifFrameCut& cut);

// Both in one.
OptimizedGifFrame OptimizeGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin);

}  // namespace vantel
