// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/GifFrameReduction.h"

#include <vector>

#include "gif/GifBlocks.h"
#include "palette/BestPalette.h"
#include "palette/GIFException.h"
#include "palette/PaletteMapping.h"

namespace vantel {

namespace {

// libimagequant's palette for everything the animation shows: the picture
// rows once a frame when they are shown, each mirror row as often as the
// frames show it, and the background colour for the rows past the mirror.
Palette BestAnimationPalette(const ReflectionAnimation& animation, bool withPicture, int colorCount) {
  const Bitmap& picture = animation.Picture();
  const int frameCount = animation.FrameCount();
  // Row y of the mirror is row H - 1 - y of the picture, so every count
  // goes to a picture row.
  std::vector<std::uint32_t> weight(static_cast<std::size_t>(picture.Height()),
                                    withPicture ? static_cast<std::uint32_t>(frameCount) : 0);
  std::uint32_t background = 0;
  std::vector<int> rows;
  for (int index = 0; index < frameCount; ++index) {
    animation.FrameRows(index, rows);
    for (const int shown : rows) {
      if (shown < 0) {
        ++background;
      } else {
        ++weight[static_cast<std::size_t>(picture.Height() - 1 - shown)];
      }
    }
  }
  BestPaletteHistogram histogram;
  for (int y = 0; y < picture.Height(); ++y) histogram.AddRow(picture.Row(y), picture.Width(), weight[static_cast<std::size_t>(y)]);
  if (background > 0) {
    BackgroundRow row;
    FillBackgroundRow(row, animation.BackgroundColor(), picture.Width());
    histogram.AddRow(row.Bytes.data(), picture.Width(), background);
  }
  return histogram.MakePalette(colorCount);
}

}  // namespace

GifFrameReduction::GifFrameReduction(const ReflectionAnimation& animation, Bitmap& firstFrame, bool withPicture,
                                     int colorCount, const GifChoices& choices)
    : ColorCount_(colorCount), Reduction_(ReductionFor(colorCount)), PaletteKind_(choices.Palette) {
  Made_ = choices.Palette == GifPaletteKind::Design ? MakeReductionPalette(firstFrame, Reduction_)
                                                     : BestAnimationPalette(animation, withPicture, colorCount);
  Shared_ = ReturnedPalette(Made_);
  *this = WithDither(choices.Dither);
}

TGIFItem GifFrameReduction::PackFirst(Bitmap& frame) const {
  if (Designed_ && frame.Format() == PixelFormat::Bits24 && !Made_.empty()) {
    // LimitBitmapColors with the given palette: mapped onto Made_, the table
    // is the returned palette.
    PaletteRowMapper mapper(frame.Width(), Reduction_, true, Made_);
    return PackGifRows(frame.Width(), frame.Height(), [&](int y) { return frame.Row(y); }, mapper);
  }
  ReduceFirst(frame);
  return PackGifItem(frame);
}

TGIFItem GifFrameReduction::Pack(int width, int height, const RowAt& rowAt, int patternTop) const {
  if (Designed_) {
    PaletteRowMapper mapper(width, Reduction_, true, Shared_);
    return PackGifRows(width, height, rowAt, mapper);
  }
  const Bitmap reduced = Reduce(width, height, rowAt, patternTop);
  if (reduced.Empty()) throw GIFException("No GIF Data to write");
  return PackGifItem(reduced);
}

GifFrameReduction GifFrameReduction::WithDither(DitherKind dither) const {
  GifFrameReduction reduction = *this;
  reduction.Dither_ = dither;
  reduction.Designed_ = PaletteKind_ == GifPaletteKind::Design && dither == DitherKind::FloydSteinberg;
  if (!reduction.Designed_ && !reduction.Nearest_ && !Made_.empty()) {
    reduction.Nearest_ = std::make_shared<const NearestColor>(Made_);
  }
  return reduction;
}

void GifFrameReduction::ReduceFirst(Bitmap& frame) const {
  if (Designed_) {
    LimitBitmapColors(frame, Reduction_, lfDither | lfApplyPalette | lfGivenPalette, Made_);
    return;
  }
  if (!Nearest_) return;
  frame = Reduce(frame.Width(), frame.Height(), [&](int y) { return frame.Row(y); }, 0);
}

Bitmap GifFrameReduction::Reduce(int width, int height, const RowAt& rowAt, int patternTop) const {
  if (Designed_) return MapRowsOntoPalette(width, height, rowAt, Reduction_, true, Shared_);
  if (!Nearest_) return Bitmap();
  return NarrowIndices(MapRowsToNearest(width, height, rowAt, *Nearest_, Dither_, patternTop), ColorCount_);
}

}  // namespace vantel
