// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionView.h"

#include <algorithm>
#include <new>

#include "support/BoxFilter.h"

namespace vantel {

bool ReflectionView::SetPicture(const ReflectionAnimation& animation, int width) {
  Clear();
  if (!animation.HasPicture() || width < 1 || width > animation.Picture().Width()) return false;
  const Color background = animation.BackgroundColor();
  try {
    Background_.assign(static_cast<std::size_t>(width),
                       ScreenPixel(ColorBlue(background), ColorGreen(background), ColorRed(background)));
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  Animation_ = &animation;
  Width_ = width;
  return true;
}

bool ReflectionView::SetHeights(int pictureHeight, int previewHeight) {
  PictureHeight_ = 0;
  PreviewHeight_ = 0;
  if (Animation_ == nullptr) return false;
  const Bitmap& picture = Animation_->Picture();
  // The preview height, without asking for its pixels.
  const int ownPreviewHeight = static_cast<int>(Animation_->ShownRows().size());
  if (pictureHeight < 1 || pictureHeight > picture.Height() || previewHeight < 0 ||
      previewHeight > ownPreviewHeight) {
    return false;
  }
  PictureHeight_ = pictureHeight;
  PreviewHeight_ = previewHeight;
  if (OneToOne()) {
    Scaled_.clear();
    ScaledHeight_ = 0;
    return true;
  }
  // A new reflection height alone keeps the scaled picture.
  if (ScaledHeight_ == pictureHeight && !Scaled_.empty()) return true;
  ScaledHeight_ = 0;
  if (!ScaleDown(picture, MakeBoxTaps(picture.Width(), Width_), MakeBoxTaps(picture.Height(), pictureHeight),
                 Scaled_)) {
    PictureHeight_ = 0;
    PreviewHeight_ = 0;
    return false;
  }
  ScaledHeight_ = pictureHeight;
  return true;
}

void ReflectionView::Clear() {
  Animation_ = nullptr;
  Width_ = 0;
  PictureHeight_ = 0;
  PreviewHeight_ = 0;
  Scaled_.clear();
  ScaledHeight_ = 0;
  Background_.clear();
}

bool ReflectionView::OneToOne() const {
  return Width_ == Animation_->Picture().Width() && PictureHeight_ == Animation_->Picture().Height() &&
         PreviewHeight_ == static_cast<int>(Animation_->ShownRows().size());
}

const std::uint32_t* ReflectionView::ScaledRow(int row) const {
  return Scaled_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Width_);
}

int ReflectionView::ScaledReflectionRow(int shownRow) const {
  const std::vector<int>& shown = Animation_->ShownRows();
  if (shown.empty() || PreviewHeight_ < 1) return -1;
  // The frame's row in the middle of those the shown row covers, and the
  // mirror row it shows.
  const auto frameRow = (2 * std::int64_t{shownRow} + 1) * static_cast<std::int64_t>(shown.size()) /
                        (2 * std::int64_t{PreviewHeight_});
  const int mirrorRow = shown[static_cast<std::size_t>(frameRow)];
  if (mirrorRow < 0) return -1;
  // Mirror row m is picture row H - 1 - m; the scaled row whose span holds
  // the middle of that row.
  const std::int64_t height = Animation_->Picture().Height();
  const std::int64_t pictureRow = height - 1 - mirrorRow;
  return static_cast<int>((2 * pictureRow + 1) * PictureHeight_ / (2 * height));
}

void ReflectionView::PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                 std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  const bool oneToOne = OneToOne();
  for (int y = firstRow; y < endRow; ++y, out += stride) {
    if (oneToOne) {
      WidenRow(Animation_->Picture().Row(y), Width_, firstColumn, endColumn, out);
    } else {
      std::copy(ScaledRow(y) + firstColumn, ScaledRow(y) + endColumn, out);
    }
  }
}

void ReflectionView::ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                    std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  const bool oneToOne = OneToOne();
  const std::vector<int>& shown = Animation_->ShownRows();
  const Bitmap& mirror = Animation_->MirrorBmp();
  for (int y = firstRow; y < endRow; ++y, out += stride) {
    const int row = oneToOne ? shown[static_cast<std::size_t>(y)] : ScaledReflectionRow(y);
    if (row < 0) {
      std::copy(Background_.begin() + firstColumn, Background_.begin() + endColumn, out);
    } else if (oneToOne) {
      WidenRow(mirror.Row(row), Width_, firstColumn, endColumn, out);
    } else {
      std::copy(ScaledRow(row) + firstColumn, ScaledRow(row) + endColumn, out);
    }
  }
}

}  // namespace vantel
