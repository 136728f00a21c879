// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionView.h"

#include <algorithm>
#include <new>

namespace vantel {

// Gives rectangles of the animation's current frame as 32-bit screen pixels, at full size or
// scaled down. SetPicture fixes the width and how columns are merged, SetHeights then scales the
// picture's rows once, and PictureRows and ReflectionRows copy from them. Plain water therefore
// costs only a choice of row per shown row, whichever frame is current; water with a fade or an
// overlay is scaled across from the preview at each call. The view keeps a pointer to the
// animation and reads its present state, so the animation must outlive that use, and SetHeights
// must follow a change of its layout.
bool ReflectionView::SetPicture(const ReflectionAnimation& animation, int width) {
  Clear();
  if (!animation.HasPicture() || width < 1 || width > animation.Picture().Width()) return false;
  const Color background = animation.BackgroundColor();
  try {
    Background_.assign(static_cast<std::size_t>(width),
                       ScreenPixel(ColorBlue(background), ColorGreen(background), ColorRed(background)));
    Columns_ = MakeBoxTaps(animation.Picture().Width(), width);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  // Set only once both allocations have succeeded, because the other methods take a null
  // Animation_ to mean that there is no picture.
  Animation_ = &animation;
  Width_ = width;
  return true;
}

bool ReflectionView::SetHeights(int pictureHeight, int previewHeight) {
  // Zeroed first, so that a refused size leaves no old heights behind.
  PictureHeight_ = 0;
  PreviewHeight_ = 0;
  if (Animation_ == nullptr) return false;
  // The water's height, without asking for its pixels.
  const int ownPreviewHeight = static_cast<int>(Animation_->ShownRows().size());
  // The view only scales down, so heights above the animation's own are refused. A water height of
  // 0 is allowed, a picture height of 0 is not.
  if (pictureHeight < 1 || pictureHeight > Animation_->WaterLine() || previewHeight < 0 ||
      previewHeight > ownPreviewHeight) {
    return false;
  }
  PictureHeight_ = pictureHeight;
  PreviewHeight_ = previewHeight;
  // At full size the rows are read straight from the animation. The scaled ones are freed and
  // their key reset, so that a later scaled size makes them anew.
  if (OneToOne()) {
    ScaledDry_.clear();
    ScaledSource_.clear();
    Scaled_ = {};
    return true;
  }
  const bool mirror = Animation_->Water().Kind == WaterKind::Mirror;
  // The key to what the scaled rows were made for. Mirrored water draws on rows scaled to the
  // picture's height, so its own height stays out of the key: with the picture at 200 rows, going
  // from 100 to 60 water rows scales nothing again.
  const ScaledFor wanted{Animation_->WaterLine(), Animation_->Water().Kind, Animation_->Water().Overlay,
                         pictureHeight, mirror ? pictureHeight : previewHeight};
  // A new height of mirrored water alone keeps the scaled rows.
  if (wanted == Scaled_ && !ScaledDry_.empty()) return true;
  // Reset before the work, so that after a failure no later call takes half-made rows for finished
  // ones.
  Scaled_ = {};
  if (!ScaleRows(wanted)) {
    ScaledDry_.clear();
    ScaledSource_.clear();
    PictureHeight_ = 0;
    PreviewHeight_ = 0;
    return false;
  }
  Scaled_ = wanted;
  return true;
}

// Leaves ScaledSource_ empty where the dry rows can serve the water too; ReflectionRows takes
// emptiness as the sign to use ScaledDry_.
bool ReflectionView::ScaleRows(const ScaledFor& wanted) {
  ScaledSource_.clear();
  const int line = wanted.WaterLine;
  if (!ScalePictureRows(0, line, wanted.DryHeight, true, ScaledDry_)) return false;
  // Mirrored water shows the rows above the line; under an overlay the dry
  // rows are no longer those.
  if (wanted.Kind == WaterKind::Mirror) {
    return !wanted.Overlay || ScalePictureRows(0, line, wanted.DryHeight, false, ScaledSource_);
  }
  const int waterRows = Animation_->Picture().Height() - line;
  // With no water rows to show there is nothing to scale, and that counts as success.
  return wanted.SourceHeight == 0 || ScalePictureRows(line, waterRows, wanted.SourceHeight, false, ScaledSource_);
}

// Scales count picture rows from first on to height rows. With dry set they come with the overlay
// over them, otherwise as the bare picture has them. Running out of memory empties out and returns
// false.
bool ReflectionView::ScalePictureRows(int first, int count, int height, bool dry,
                                      std::vector<std::uint32_t>& out) const {
  const ReflectionAnimation& animation = *Animation_;
  try {
    const auto rowAt = [&](int y) { return dry ? animation.DryRow(first + y) : animation.Picture().Row(first + y); };
    return ScaleDownRows(rowAt, animation.Picture().Width(), count, Columns_, MakeBoxTaps(count, height), out);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

void ReflectionView::Clear() {
  Animation_ = nullptr;
  Width_ = 0;
  PictureHeight_ = 0;
  PreviewHeight_ = 0;
  ScaledDry_.clear();
  ScaledSource_.clear();
  Scaled_ = {};
  Background_.clear();
  Columns_ = {};
}

// Reads through Animation_ without a test, so callers must have ruled out null.
bool ReflectionView::OneToOne() const {
  return Width_ == Animation_->Picture().Width() && PictureHeight_ == Animation_->WaterLine() &&
         PreviewHeight_ == static_cast<int>(Animation_->ShownRows().size());
}

// The scaled rows lie end to end, Width_ pixels each: at a width of 400, row 3 starts at element
// 1200.
const std::uint32_t* ReflectionView::ScaledRow(const std::vector<std::uint32_t>& rows, int row) const {
  return rows.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Width_);
}

// The water row under the middle of a shown row. With 100 rows shown as 40, shown row 0 gives 1 *
// 100 / 80 = 1 and shown row 39 gives 79 * 100 / 80 = 98. PreviewHeight_ must not be 0; the
// products are 64-bit so that they cannot overflow.
int ReflectionView::MiddleWaterRow(int shownRow) const {
  const auto rows = static_cast<std::int64_t>(Animation_->ShownRows().size());
  return static_cast<int>((2 * std::int64_t{shownRow} + 1) * rows / (2 * std::int64_t{PreviewHeight_}));
}

// Goes from the shown row to the water row at its middle, from there to the source row the ripple
// chose, and then to the scaled copy of that row; -1 means background.
int ReflectionView::ScaledWaterRow(int shownRow) const {
  const std::vector<int>& shown = Animation_->ShownRows();
  if (shown.empty() || PreviewHeight_ < 1) return -1;
  const int sourceRow = shown[static_cast<std::size_t>(MiddleWaterRow(shownRow))];
  if (sourceRow < 0) return -1;
  // The source row's place among the picture rows that were scaled: mirror
  // row m is picture row H - 1 - m, above the line; existing water shows
  // picture rows under it. Then the scaled row whose span holds the middle
  // of that row.
  const std::int64_t height = Animation_->Picture().Height();
  const std::int64_t line = Animation_->WaterLine();
  const bool mirror = Animation_->Water().Kind == WaterKind::Mirror;
  // Mirror rows count from the picture's bottom: of 100 rows with the line at 80, mirror row 20 is
  // picture row 79, the last one above the water.
  const std::int64_t row = mirror ? height - 1 - sourceRow : sourceRow - line;
  const std::int64_t rows = mirror ? line : height - line;
  const std::int64_t scaledRows = mirror ? PictureHeight_ : PreviewHeight_;
  // Picture row 79 of 80, scaled to 40 rows, gives 159 * 40 / 160 = 39. As 2 * row + 1 is below 2
  // * rows, the result stays below scaledRows.
  return static_cast<int>((2 * row + 1) * scaledRows / (2 * rows));
}

// The end row and column are not included, and stride is counted in pixels, not bytes. The ranges
// are not checked, so they must lie within the sizes set before.
void ReflectionView::PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                 std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  const bool oneToOne = OneToOne();
  for (int y = firstRow; y < endRow; ++y, out += stride) {
    if (oneToOne) {
      WidenRow(Animation_->DryRow(y), Width_, firstColumn, endColumn, out);
    } else {
      std::copy(ScaledRow(ScaledDry_, y) + firstColumn, ScaledRow(ScaledDry_, y) + endColumn, out);
    }
  }
}

void ReflectionView::ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                    std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  const bool oneToOne = OneToOne();
  // A fade or overlay depends on the water row's place, not only on the source row shown, so rows
  // scaled beforehand cannot serve. Preview() also draws a frame that is still pending.
  if (!Animation_->PlainWater()) {
    const Bitmap& water = Animation_->Preview();
    AcrossRow_.resize(static_cast<std::size_t>(Width_));
    for (int y = firstRow; y < endRow; ++y, out += stride) {
      if (oneToOne) {
        WidenRow(water.Row(y), Width_, firstColumn, endColumn, out);
        continue;
      }
      // Downwards one middle row stands for the whole span; only the columns are averaged. The
      // full width is scaled first, then the wanted columns are copied.
      ScaleRowAcross(water.Row(MiddleWaterRow(y)), Columns_, AcrossRow_.data());
      std::copy(AcrossRow_.begin() + firstColumn, AcrossRow_.begin() + endColumn, out);
    }
    return;
  }
  const std::vector<int>& shown = Animation_->ShownRows();
  const Bitmap& source = Animation_->WaterSource();
  const std::vector<std::uint32_t>& scaled = ScaledSource_.empty() ? ScaledDry_ : ScaledSource_;
  for (int y = firstRow; y < endRow; ++y, out += stride) {
    // At full size this is a row of WaterSource(), otherwise a row of the scaled copy, so each
    // must be read from its own store below.
    const int row = oneToOne ? shown[static_cast<std::size_t>(y)] : ScaledWaterRow(y);
    if (row < 0) {
      std::copy(Background_.begin() + firstColumn, Background_.begin() + endColumn, out);
    } else if (oneToOne) {
      WidenRow(source.Row(row), Width_, firstColumn, endColumn, out);
    } else {
      std::copy(ScaledRow(scaled, row) + firstColumn, ScaledRow(scaled, row) + endColumn, out);
    }
  }
}

}  // namespace vantel
