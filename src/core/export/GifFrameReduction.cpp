// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/GifFrameReduction.h"

#include <algorithm>
#include <vector>

#include "gif/GifBlocks.h"
#include "palette/BestPalette.h"
#include "palette/PaletteMapping.h"

namespace vantel {

namespace {

// libimagequant's palette for everything the animation shows: the rows
// above the water once a frame when they are shown, and each water row of
// every frame. Where the water shows the rows of WaterSource() or the
// background as they are, each of those is counted as often as the frames
// show it, without reading the frames.
Palette BestAnimationPalette(const ReflectionAnimation& animation, bool withPicture, int colorCount, bool forSize) {
  const int width = animation.Picture().Width();
  const int frameCount = animation.FrameCount();
  BestPaletteHistogram histogram(forSize);
  if (withPicture) {
    for (int y = 0; y < animation.WaterLine(); ++y) {
      // One read stands for all frames: with 40 frames a dry row is added once with weight 40.
      histogram.AddRow(animation.DryRow(y), width, static_cast<std::uint32_t>(frameCount));
    }
  }
  if (!animation.PlainWater()) {
    FrameRowScratch scratch;
    for (int index = 0; index < frameCount; ++index) {
      // FrameRow below composes from what this call puts into scratch, so it must run for each
      // index before that frame's first row.
      animation.BeginFrameRows(index, scratch);
      for (int y = animation.WaterLine(); y < animation.FrameHeight(); ++y) {
        histogram.AddRow(animation.FrameRow(y, scratch), width, 1);
      }
    }
    return histogram.MakePalette(colorCount);
  }
  const Bitmap& source = animation.WaterSource();
  std::vector<std::uint32_t> weight(static_cast<std::size_t>(source.Height()), 0);
  std::uint32_t background = 0;
  std::vector<int> rows;
  for (int index = 0; index < frameCount; ++index) {
    // One entry per water row: a source row number, or a negative value for background. A frame
    // giving 5, 5, -1 adds 2 to weight[5] and 1 to background.
    animation.FrameRows(index, rows);
    for (const int shown : rows) {
      if (shown < 0) {
        ++background;
      } else {
        ++weight[static_cast<std::size_t>(shown)];
      }
    }
  }
  // Each source row is read once however many frames show it; a row that none shows goes in with
  // weight 0.
  for (int y = 0; y < source.Height(); ++y) histogram.AddRow(source.Row(y), width, weight[static_cast<std::size_t>(y)]);
  if (background > 0) {
    BackgroundRow row;
    FillBackgroundRow(row, animation.BackgroundColor(), width);
    histogram.AddRow(row.Bytes.data(), width, background);
  }
  return histogram.MakePalette(colorCount);
}

}  // namespace

GifFrameReduction::GifFrameReduction(const ReflectionAnimation& animation, Bitmap& firstFrame, bool withPicture,
                                     int colorCount, const GifChoices& choices, bool forSize)
    : ColorCount_(colorCount), Reduction_(ReductionFor(colorCount)), PaletteKind_(choices.Palette), ForSize_(forSize) {
  Made_ = choices.Palette == GifPaletteKind::Design ? MakeReductionPalette(firstFrame, Reduction_)
                                                     : BestAnimationPalette(animation, withPicture, colorCount, forSize);
  // Both palettes must be set before WithDither runs, since it copies this object and builds the
  // nearest-colour search from Made_.
  Shared_ = ReturnedPalette(Made_);
  *this = WithDither(choices.Dither);
}

TGIFItem GifFrameReduction::PackFirst(Bitmap& frame, RowsMapped mapped) const {
  // A first frame in another format, or an empty palette, takes the ReduceFirst path even when the
  // reduction is designed.
  if (Designed_ && frame.Format() == PixelFormat::Bits24 && !Made_.empty()) {
    // LimitBitmapColors with the given palette: mapped onto Made_, the table
    // is the returned palette.
    PaletteRowMapper mapper(frame.Width(), Reduction_, true, Made_);
    return PackGifRows(
        frame.Width(), frame.Height(), [&](int y) { return frame.Row(y); }, mapper, mapped);
  }
  ReduceFirst(frame);
  return PackGifItem(frame);
}

TGIFItem GifFrameReduction::Pack(int width, int height, const RowAt& rowAt, int patternTop) const {
  if (Designed_) {
    PaletteRowMapper mapper(width, Reduction_, true, Shared_);
    return PackGifRows(width, height, rowAt, mapper);
  }
  // PackGifItem fails an empty frame with "No GIF Data to write".
  return PackGifItem(Reduce(width, height, rowAt, patternTop));
}

// Works on a copy, so this object keeps its dither. Only the design palette with Floyd-Steinberg
// counts as designed; the same palette with another dither goes through the nearest-colour search.
// A search already built is kept, as it depends on the palette and ForSize_ but not on the dither.
GifFrameReduction GifFrameReduction::WithDither(DitherKind dither) const {
  GifFrameReduction reduction = *this;
  reduction.Dither_ = dither;
  reduction.Designed_ = PaletteKind_ == GifPaletteKind::Design && dither == DitherKind::FloydSteinberg;
  // With an empty palette Nearest_ stays null, which ReduceFirst and Reduce test for before using
  // it.
  if (!reduction.Designed_ && !reduction.Nearest_ && !Made_.empty()) {
    reduction.Nearest_ =
        ForSize_ ? std::make_shared<const NearestColor>(Made_, 2) : std::make_shared<const NearestColor>(Made_);
  }
  return reduction;
}

void GifFrameReduction::ReduceFirst(Bitmap& frame) const {
  if (Designed_) {
    LimitBitmapColors(frame, Reduction_, lfDither | lfApplyPalette | lfGivenPalette, Made_);
    return;
  }
  if (!Nearest_) return;
  // Reduce fills a separate bitmap while the callback still reads frame; the assignment replaces
  // frame only once every row is mapped. The first frame starts at the top, hence pattern row 0.
  frame = Reduce(
      frame.Width(), frame.Height(), [&](int y) { return frame.Row(y); }, 0);
}

Bitmap GifFrameReduction::Reduce(int width, int height, const RowAt& rowAt, int patternTop) const {
  // The designed mapping takes no patternTop; only the nearest-colour path below uses it.
  if (Designed_) return MapRowsOntoPalette(width, height, rowAt, Reduction_, true, Shared_);
  if (!Nearest_) return Bitmap();
  return NarrowIndices(MapRowsToNearest(width, height, rowAt, *Nearest_, Dither_, patternTop), ColorCount_);
}

// Expects top between 0 and the bitmap's height. With height 300 and top 200 the result has 100
// rows, its row 0 copied from row 200. Width and format are carried over, so the source's RowBytes
// fits the new rows too.
Bitmap RowsFrom(const Bitmap& bitmap, int top) {
  Bitmap rows(bitmap.Width(), bitmap.Height() - top, bitmap.Format());
  rows.SetColorTable(bitmap.ColorTable());
  for (int y = 0; y < rows.Height(); ++y) std::copy_n(bitmap.Row(top + y), bitmap.RowBytes(), rows.Row(y));
  return rows;
}

}  // namespace vantel
