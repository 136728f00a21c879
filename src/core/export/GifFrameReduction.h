// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gif/GifBlocks.h"
#include "gif/GifChoices.h"
#include "gif/GifImage.h"
#include "palette/ColorReduction.h"
#include "palette/NearestColor.h"
#include "render/ReflectionAnimation.h"

namespace vantel {

// Turns the frames of one GIF export into palette bitmaps of one shared
// palette, as the export's choices say. With the designed palette and
// dither each frame is reduced exactly as designed. The palette is made
// once; the reductions then run on any thread. Copies share the palette
// and its nearest-colour answers.
class GifFrameReduction {
 public:
  // Row y of a frame, 24-bit; it need last only until the next call.
  using RowAt = std::function<const std::uint8_t*(int y)>;

  // Makes the palette: the octree's of firstFrame (the 24-bit first frame,
  // picture and reflection, converted to 24 bits in place if it was not) or
  // libimagequant's of every frame the animation shows, withPicture telling
  // whether the frames hold the picture. Throws GIFException as the palette
  // reduction does and std::bad_alloc. forSize: for a size estimate alone,
  // not the export's pixels: libimagequant's palette made at its fastest,
  // and frames reduced other than as designed by the nearest-colour search
  // of 6 bits a channel (sizes within 1 % of the export's on photos, a
  // grainy photo's first estimate several times faster).
  GifFrameReduction(const ReflectionAnimation& animation, Bitmap& firstFrame, bool withPicture, int colorCount,
                    const GifChoices& choices, bool forSize = false);

  // The first frame, turned into its palette bitmap in place.
  void ReduceFirst(Bitmap& frame) const;
  // A later frame of width x height given by its rows, placed at row
  // patternTop of the whole frame. Empty when the palette is.
  Bitmap Reduce(int width, int height, const RowAt& rowAt, int patternTop) const;

  // What PackGifItem makes of the reduced first frame or of Reduce's
  // picture; as designed, each row is packed as soon as it is mapped,
  // without a palette picture of the whole frame (the first frame then
  // stays as it is; otherwise it is reduced in place). Throws GIFException
  // "No GIF Data to write" for an empty frame or palette.
  // mapped as PackGifRows takes it, where the designed reduction packs rows.
  TGIFItem PackFirst(Bitmap& frame, RowsMapped mapped = RowsMapped::BeforeEachRowIsPacked) const;
  TGIFItem Pack(int width, int height, const RowAt& rowAt, int patternTop) const;

  // Whether frames are reduced as designed (the designed palette and
  // dither).
  bool Designed() const { return Designed_; }
  // The same palette with another dither.
  GifFrameReduction WithDither(DitherKind dither) const;

 private:
  GifFrameReduction() = default;

  int ColorCount_ = 0;
  ReductionSettings Reduction_;
  GifPaletteKind PaletteKind_ = GifPaletteKind::Design;
  DitherKind Dither_ = DitherKind::FloydSteinberg;
  bool Designed_ = true;
  bool ForSize_ = false;
  Palette Made_;
  Palette Shared_;
  std::shared_ptr<const NearestColor> Nearest_;
};

// The rows of a palette bitmap from top on, as a bitmap of their own: the
// reflection rows of a reduced first frame, which the optimised second
// frame is cut down against.
Bitmap RowsFrom(const Bitmap& bitmap, int top);

}  // namespace vantel
