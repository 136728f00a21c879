// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionView.h"

#include <algorithm>
#include <new>

namespace vantel {

bool ReflectionView::SetPicture(const ReflectionAnimation& animation, int width) {
  Clear();
  const Bitmap& mirror = animation.MirrorBmp();
  if (!animation.HasPicture() || width < 1 || width > mirror.Width()) return false;
  const Color background = animation.BackgroundColor();
  try {
    // Scaled down the view always blends screen pixels; at the mirror's own
    // width it only needs them when the heights are scaled (SetHeights).
    Across_.clear();
    if (width < mirror.Width() && !ScaleAcross(mirror, MakeBoxTaps(mirror.Width(), width), Across_)) return false;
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
  Frames_.clear();
  PictureTaps_ = {};
  PreviewTaps_ = {};
  if (Animation_ == nullptr) return false;
  PictureTaps_ = MakeBoxTaps(Animation_->Picture().Height(), pictureHeight);
  // The preview height, without asking for its pixels.
  const int ownPreviewHeight = static_cast<int>(Animation_->ShownRows().size());
  if (previewHeight > 0) PreviewTaps_ = MakeBoxTaps(ownPreviewHeight, previewHeight);
  if (PictureTaps_.TargetLength() != pictureHeight || PreviewTaps_.TargetLength() != previewHeight) return false;
  // Heights scaled at the full width: the rows are blended too, so they are
  // needed as screen pixels.
  if (!OneToOne() && Across_.empty()) {
    const Bitmap& mirror = Animation_->MirrorBmp();
    if (!ScaleAcross(mirror, MakeBoxTaps(mirror.Width(), Width_), Across_)) return false;
  }
  return true;
}

void ReflectionView::Clear() {
  Frames_.clear();
  Animation_ = nullptr;
  Width_ = 0;
  Across_.clear();
  Background_.clear();
  PictureTaps_ = {};
  PreviewTaps_ = {};
}

bool ReflectionView::OneToOne() const {
  return Width_ == Animation_->MirrorBmp().Width() && PictureHeight() == Animation_->Picture().Height() &&
         PreviewHeight() == static_cast<int>(Animation_->ShownRows().size());
}

const std::uint32_t* ReflectionView::AcrossRow(int m) const {
  return Across_.data() + static_cast<std::size_t>(m) * static_cast<std::size_t>(Width_);
}

template <typename RowOf>
void ReflectionView::ShowArea(const BoxTaps& taps, RowOf rowOf, int firstRow, int endRow, int firstColumn,
                              int endColumn, std::uint32_t* out, std::ptrdiff_t stride) const {
  if (OneToOne()) {
    // One to one: each row is one row of the mirror, widened as it is.
    const Bitmap& mirror = Animation_->MirrorBmp();
    for (int y = firstRow; y < endRow; ++y, out += stride) {
      const int m = rowOf(y);
      if (m >= 0) {
        WidenRow(mirror.Row(m), Width_, firstColumn, endColumn, out);
      } else {
        std::copy(Background_.begin() + firstColumn, Background_.begin() + endColumn, out);
      }
    }
    return;
  }
  for (int t = firstRow; t < endRow; ++t, out += stride) {
    const int first = taps.First[static_cast<std::size_t>(t)];
    const int count = taps.First[static_cast<std::size_t>(t) + 1] - first;
    Rows_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int m = rowOf(taps.Source[static_cast<std::size_t>(first + i)]);
      Rows_[static_cast<std::size_t>(i)] = m >= 0 ? AcrossRow(m) : Background_.data();
    }
    BlendRows(Rows_.data(), taps.Weight.data() + first, count, firstColumn, endColumn, out, Sums_);
  }
}

void ReflectionView::PictureRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                 std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  // Row y of the picture is row H - 1 - y of the mirror.
  const int last = Animation_->MirrorBmp().Height() - 1;
  ShowArea(PictureTaps_, [last](int y) { return last - y; }, firstRow, endRow, firstColumn, endColumn, out, stride);
}

const ReflectionView::ShownFrame* ReflectionView::CurrentFrame() const {
  const std::vector<int>& shown = Animation_->ShownRows();
  const std::size_t frameBytes =
      static_cast<std::size_t>(Width_) * static_cast<std::size_t>(PreviewHeight()) * sizeof(std::uint32_t);
  const auto frameCount = static_cast<std::size_t>(Animation_->FrameCount());
  if (frameBytes == 0 || frameBytes > FrameCacheBytes_ / frameCount) return nullptr;
  for (const ShownFrame& frame : Frames_) {
    if (frame.Rows == shown) return &frame;
  }
  // Frames of another mode or count give way, the oldest first.
  if (Frames_.size() >= frameCount) Frames_.erase(Frames_.begin());
  ShownFrame frame;
  try {
    frame.Rows = shown;
    frame.Pixels.resize(frameBytes / sizeof(std::uint32_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  ShowArea(
      PreviewTaps_, [&shown](int y) { return shown[static_cast<std::size_t>(y)]; }, 0, PreviewHeight(), 0, Width_,
      frame.Pixels.data(), Width_);
  Frames_.push_back(std::move(frame));
  return &Frames_.back();
}

void ReflectionView::ReflectionRows(int firstRow, int endRow, int firstColumn, int endColumn, std::uint32_t* out,
                                    std::ptrdiff_t stride) const {
  if (Animation_ == nullptr) return;
  if (!OneToOne()) {
    if (const ShownFrame* frame = CurrentFrame()) {
      for (int y = firstRow; y < endRow; ++y, out += stride) {
        const std::uint32_t* row = frame->Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_);
        std::copy(row + firstColumn, row + endColumn, out);
      }
      return;
    }
  }
  const std::vector<int>& shown = Animation_->ShownRows();
  ShowArea(PreviewTaps_, [&shown](int y) { return shown[static_cast<std::size_t>(y)]; }, firstRow, endRow,
           firstColumn, endColumn, out, stride);
}

}  // namespace vantel
