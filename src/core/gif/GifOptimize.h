// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gif/GifImage.h"
#include "support/Bitmap.h"

namespace vantel {

// A later frame of an animation, cut down to what it changes.
struct OptimizedGifFrame {
  // Packed as PackGifItem packs, with the frame's table bits.
  TGIFItem Item;
  GifPoint Origin;
  // The index that shows the pixel under the frame, or -1 for none.
  int Transparent = -1;
};

// Makes frame, to be placed at origin over the pixels shown (a palette
// bitmap of the same size, pixel format and colour table), as small as it
// can be without changing what a viewer shows once it is drawn (with no
// disposal): cropped to the rectangle of pixels whose colour changes, a
// frame that changes nothing to one pixel. Inside the rectangle, runs of
// pixels that keep their colour may be written as a transparent index
// where that makes longer strings, unless the frame packs smaller without
// it. That index is the lowest table index that no changed pixel uses; when
// the changed pixels use every entry of the table, the frame is only
// cropped, so no colour of the palette is ever given up for transparency. Throws std::invalid_argument when the two bitmaps
// differ in size, format or table, and GIFException as PackGifItem does.
OptimizedGifFrame OptimizeGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin);

}  // namespace vantel
