// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace vantel {

bool ReflectionAnimation::SetPicture(Bitmap picture) {
  if (picture.Format() != PixelFormat::Bits24) return false;
  Bitmap mirror;
  if (!mirror.Allocate(picture.Width(), picture.Height(), PixelFormat::Bits24)) return false;
  const int height = picture.Height();
  const std::size_t rowBytes = picture.RowBytes();
  for (int y = 0; y < height; ++y) std::memcpy(mirror.Row(y), picture.Row(height - 1 - y), rowBytes);
  Picture_ = std::move(picture);
  MirrorBmp_ = std::move(mirror);
  Preview_.Clear();
  ShownRows_.clear();
  PreviewPending_ = false;
  return true;
}

int ReflectionAnimation::PreviewHeightFor(int pictureHeight, int percent) {
  // nearbyint in the default rounding mode rounds ties to even: 4.5 -> 4.
  const double rows = static_cast<double>(static_cast<long long>(pictureHeight) * percent) / 100.0;
  return static_cast<int>(std::nearbyint(rows));
}

void ReflectionAnimation::SizePreview(int percent) {
  if (!HasPicture()) return;
  const int width = MirrorBmp_.Width();
  const int height = std::min(PreviewHeightFor(MirrorBmp_.Height(), percent), MirrorBmp_.Height());
  if (Preview_.Width() != width || Preview_.Height() != height) {
    if (!Preview_.Allocate(width, std::max(height, 0), PixelFormat::Bits24)) Preview_.Clear();
  }
  const std::size_t rowBytes = Preview_.RowBytes();
  for (int y = 0; y < Preview_.Height(); ++y) std::memcpy(Preview_.Row(y), MirrorBmp_.Row(y), rowBytes);
  ShownRows_.resize(static_cast<std::size_t>(Preview_.Height()));
  for (std::size_t y = 0; y < ShownRows_.size(); ++y) ShownRows_[y] = static_cast<int>(y);
  PreviewPending_ = false;
  FrameIndex_ = -1;
}

void ReflectionAnimation::Advance() {
  ++FrameIndex_;
  if (FrameIndex_ >= FrameCount_) FrameIndex_ = 0;
  FindShownRows();
}

void ReflectionAnimation::FindShownRows() { FrameRows(FrameIndex_, ShownRows_); }

void ReflectionAnimation::FrameRows(int frameIndex, std::vector<int>& rows) const {
  if (Mode_ == RippleMode::Perspective) {
    PerspectiveRowSources(MirrorBmp_.Height(), Preview_.Height(), frameIndex, FrameCount_, rows);
  } else {
    RegularRowSources(MirrorBmp_.Height(), Preview_.Height(), frameIndex, FrameCount_, WaveLength_, rows);
  }
}

void ReflectionAnimation::AdvanceFrame() {
  Advance();
  PreviewPending_ = true;
}

const Bitmap& ReflectionAnimation::Preview() const {
  if (PreviewPending_) {
    PreviewPending_ = false;
    FillBackgroundRow(Background_, BackgroundColor(), Preview_.Width());
    const std::size_t rowBytes = Preview_.RowBytes();
    for (int y = 0; y < Preview_.Height(); ++y) {
      const int source = ShownRows_[static_cast<std::size_t>(y)];
      std::memcpy(Preview_.Row(y), source >= 0 ? MirrorBmp_.Row(source) : Background_.Bytes.data(), rowBytes);
    }
  }
  return Preview_;
}

void ReflectionAnimation::NextFrame() {
  Advance();
  PreviewPending_ = false;
  RenderFrame(FrameIndex_, Preview_, Background_);
}

void ReflectionAnimation::RenderFrame(int frameIndex, Bitmap& destination, BackgroundRow& row) const {
  if (destination.Width() != Preview_.Width() || destination.Height() != Preview_.Height() ||
      destination.Format() != PixelFormat::Bits24) {
    if (!destination.Allocate(Preview_.Width(), Preview_.Height(), PixelFormat::Bits24)) throw std::bad_alloc();
  }
  if (Mode_ == RippleMode::Perspective) {
    RenderPerspective(MirrorBmp_, destination, frameIndex, FrameCount_, BackgroundColor(), row);
  } else {
    RenderRegular(MirrorBmp_, destination, frameIndex, FrameCount_, WaveLength_, BackgroundColor(), row);
  }
}

void ReflectionAnimation::ShowFrame(int frameIndex, const Bitmap& rendered) {
  FrameIndex_ = frameIndex;
  PreviewPending_ = false;
  const int rows = std::min(rendered.Height(), Preview_.Height());
  const std::size_t bytes = std::min(rendered.RowBytes(), Preview_.RowBytes());
  for (int y = 0; y < rows; ++y) std::memcpy(Preview_.Row(y), rendered.Row(y), bytes);
  FindShownRows();
}

void ReflectionAnimation::SetFrameCount(int frameCount) {
  FrameCount_ = std::max(frameCount, 1);
  FrameIndex_ = -1;
}

Color ReflectionAnimation::BackgroundColor() const {
  return HasPicture() ? PixelColor(Picture_, 0, 0) : Color{0};
}

std::string ReflectionAnimation::SizeText() const {
  return std::to_string(MirrorBmp_.Width()) + "x" + std::to_string(MirrorBmp_.Height() + Preview_.Height());
}

}  // namespace vantel
