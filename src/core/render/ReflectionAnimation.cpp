// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionAnimation.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace vantel {

// Holds the opened picture, an upside-down copy of it and the frame's layout, and works out for
// each frame which source row every water row shows. SetPicture empties the preview, SizePreview
// lays out the water, and NextFrame or AdvanceFrame then step through the frames. Choosing rows is
// kept apart from drawing them: the ripple yields row numbers, and ComposeWaterRow later turns the
// chosen row into pixels. The const renderers write only into the destination, row or scratch they
// are given, while the preview and its row list follow FrameIndex_.
bool ReflectionAnimation::SetPicture(Bitmap picture) {
  if (picture.Format() != PixelFormat::Bits24) return false;
  Bitmap mirror;
  // The mirror is built in a local, so a failed allocation leaves the old picture, mirror and
  // preview as they were.
  if (!mirror.Allocate(picture.Width(), picture.Height(), PixelFormat::Bits24)) return false;
  const int height = picture.Height();
  const std::size_t rowBytes = picture.RowBytes();
  for (int y = 0; y < height; ++y) std::memcpy(mirror.Row(y), picture.Row(height - 1 - y), rowBytes);
  Picture_ = std::move(picture);
  MirrorBmp_ = std::move(mirror);
  Preview_.Clear();
  ShownRows_.clear();
  PreviewPending_ = false;
  Layout_ = WaterFrame();
  return true;
}

void ReflectionAnimation::SizePreview(int percent) {
  if (!HasPicture()) return;
  HeightPercent_ = percent;
  WaterFrame layout;
  if (!layout.Make(Picture_, percent, Water_)) {
    // Changed in Water_ itself, not in a copy, so that Water() tells what the frames really show.
    Water_.FadePercent = 0;
    Water_.Overlay.reset();
    layout.Make(Picture_, percent, Water_);
  }
  Layout_ = std::move(layout);
  ShowStill();
}

bool ReflectionAnimation::SetWater(const WaterSettings& water) {
  if (!HasPicture()) {
    // Only stored: the layout needs a picture, and SizePreview reads Water_ when there is one.
    Water_ = water;
    return true;
  }
  WaterFrame layout;
  // Tried on a local layout before any member changes, which is what lets a false return leave
  // everything as it was.
  if (!layout.Make(Picture_, HeightPercent_, water)) return false;
  const bool sameRows = layout.Kind() == Layout_.Kind() && layout.WaterLine() == Layout_.WaterLine() &&
                        layout.ReflectionHeight() == Preview_.Height();
  // Must come before FindShownRows, which takes the ripple's strength and wavelength from Water_
  // through Shape().
  Water_ = water;
  Layout_ = std::move(layout);
  if (!sameRows || FrameIndex_ < 0) {
    ShowStill();
  } else {
    // A new strength or wavelength moves the rows within the same frame, so the list is found
    // again before WritePreview reads it.
    FindShownRows();
    WritePreview();
  }
  return true;
}

// The water unrippled: each row shows its own source row.
void ReflectionAnimation::ShowStill() {
  const int width = Picture_.Width();
  const int height = Layout_.ReflectionHeight();
  if (Preview_.Width() != width || Preview_.Height() != height) {
    if (!Preview_.Allocate(width, std::max(height, 0), PixelFormat::Bits24)) Preview_.Clear();
  }
  // Sized from the bitmap and not from the layout, so that after a failed allocation the list is
  // empty like the preview.
  ShownRows_.resize(static_cast<std::size_t>(Preview_.Height()));
  for (std::size_t y = 0; y < ShownRows_.size(); ++y) ShownRows_[y] = Layout_.SourceTop() + static_cast<int>(y);
  WritePreview();
  FrameIndex_ = -1;
}

// Looks the period up among the named lengths: 12 rows give 2, while a period of 7 matches none
// and gives 0.
int ReflectionAnimation::WaveLength() const {
  const int period = Water_.WavelengthRows;
  for (const NamedValue& length : kRippleLengths) {
    if (RipplePeriodRows(length.Value) == period) return length.Value;
  }
  return 0;
}

// From -1 the first step lands on frame 0; with 8 frames, 7 becomes 8 and wraps to 0. The test is
// >= so that an index set beyond the count wraps as well.
void ReflectionAnimation::Advance() {
  ++FrameIndex_;
  if (FrameIndex_ >= FrameCount_) FrameIndex_ = 0;
  FindShownRows();
}

void ReflectionAnimation::FindShownRows() { FrameRows(FrameIndex_, ShownRows_); }

// The ripple counts rows from the top of the source's water part; adding SourceTop() turns them
// into rows of WaterSource().
void ReflectionAnimation::FrameRows(int frameIndex, std::vector<int>& rows) const {
  RippleRowSources(Shape(), Layout_.SourceHeight(), Preview_.Height(), frameIndex, FrameCount_, rows);
  const int top = Layout_.SourceTop();
  if (top == 0) return;
  for (int& row : rows) {
    // Negative rows stand for the background and must not be shifted: with a top of 20, -1 would
    // become 19, a real row.
    if (row >= 0) row += top;
  }
}

// Several advances without a read of Preview() between them cost a single drawing, that of the
// last frame.
void ReflectionAnimation::AdvanceFrame() {
  Advance();
  PreviewPending_ = true;
}

// The result points into the source bitmap or into the given background row, so that row must be
// filled beforehand and outlive the use.
const std::uint8_t* ReflectionAnimation::ShownRow(int shown, const BackgroundRow& background) const {
  return shown >= 0 ? WaterSource().Row(shown) : background.Bytes.data();
}

// Draws whatever ShownRows_ names and does not look at FrameIndex_, so the list must be up to date
// first. It is const for Preview()'s sake and writes mutable members only.
void ReflectionAnimation::WritePreview() const {
  PreviewPending_ = false;
  FillBackgroundRow(Background_, BackgroundColor(), Preview_.Width());
  for (int y = 0; y < Preview_.Height(); ++y) {
    Layout_.ComposeWaterRow(y, ShownRow(ShownRows_[static_cast<std::size_t>(y)], Background_), Preview_.Row(y));
  }
}

// Although const, the first read after AdvanceFrame writes the bitmap, so it must not run on two
// threads at once.
const Bitmap& ReflectionAnimation::Preview() const {
  if (PreviewPending_) WritePreview();
  return Preview_;
}

void ReflectionAnimation::NextFrame() {
  // Advancing finds the rows the frame shows; drawing them is the render.
  Advance();
  WritePreview();
}

// Asks the ripple for one row at a time instead of filling ShownRows_, which belongs to the
// current frame; the background row is the caller's for the same reason.
void ReflectionAnimation::RenderWater(int frameIndex, Bitmap& destination, int top, BackgroundRow& row) const {
  const int width = Preview_.Width();
  FillBackgroundRow(row, BackgroundColor(), width);
  const RippleFrame ripple(Shape(), Layout_.SourceHeight(), frameIndex, FrameCount_);
  const int sourceTop = Layout_.SourceTop();
  for (int y = 0; y < Preview_.Height(); ++y) {
    const int s = ripple.SourceRow(y);
    // The overlay and fade go by the water row y, the destination by top + y: below 80 dry rows,
    // water row 5 is written to row 85.
    Layout_.ComposeWaterRow(y, ShownRow(s >= 0 ? sourceTop + s : -1, row), destination.Row(top + y));
  }
}

void ReflectionAnimation::RenderFrame(int frameIndex, Bitmap& destination, BackgroundRow& row) const {
  // A destination that already fits is reused, so a run of frames drawn into one bitmap allocates
  // once.
  if (destination.Width() != Preview_.Width() || destination.Height() != Preview_.Height() ||
      destination.Format() != PixelFormat::Bits24) {
    if (!destination.Allocate(Preview_.Width(), Preview_.Height(), PixelFormat::Bits24)) throw std::bad_alloc();
  }
  RenderWater(frameIndex, destination, 0, row);
}

void ReflectionAnimation::ComposeFrame(int frameIndex, Bitmap& destination, FrameRowScratch& scratch) const {
  const int dryRows = Layout_.WaterLine();
  const int height = dryRows + Preview_.Height();
  if (destination.Width() != Preview_.Width() || destination.Height() != height ||
      destination.Format() != PixelFormat::Bits24) {
    if (!destination.Allocate(Preview_.Width(), height, PixelFormat::Bits24)) throw std::bad_alloc();
  }
  const std::size_t rowBytes = destination.RowBytes();
  for (int y = 0; y < dryRows; ++y) std::memcpy(destination.Row(y), DryRow(y), rowBytes);
  RenderWater(frameIndex, destination, dryRows, scratch.Background);
}

// The scratch then holds the rows of this one frame. FrameRow is not told the frame's number, so
// each new frame needs this call first.
void ReflectionAnimation::BeginFrameRows(int frameIndex, FrameRowScratch& scratch) const {
  FrameRows(frameIndex, scratch.Rows);
  FillBackgroundRow(scratch.Background, BackgroundColor(), Preview_.Width());
}

const std::uint8_t* ReflectionAnimation::FrameRow(int y, FrameRowScratch& scratch) const {
  const int line = Layout_.WaterLine();
  if (y < line) return DryRow(y);
  const int waterRow = y - line;
  const std::uint8_t* shown = ShownRow(scratch.Rows[static_cast<std::size_t>(waterRow)], scratch.Background);
  // Plain water needs no copy: the pointer goes straight to the source or background row.
  // Otherwise the row is composed in scratch.Row, which the next composed row overwrites.
  if (Layout_.PlainWater()) return shown;
  scratch.Row.resize(Preview_.RowBytes());
  Layout_.ComposeWaterRow(waterRow, shown, scratch.Row.data());
  return scratch.Row.data();
}

void ReflectionAnimation::ShowFrame(int frameIndex, const Bitmap& rendered) {
  FrameIndex_ = frameIndex;
  // A drawing still pending from AdvanceFrame is dropped, or the next Preview() would draw again
  // over the pixels copied here.
  PreviewPending_ = false;
  const int rows = std::min(rendered.Height(), Preview_.Height());
  const std::size_t bytes = std::min(rendered.RowBytes(), Preview_.RowBytes());
  for (int y = 0; y < rows; ++y) std::memcpy(Preview_.Row(y), rendered.Row(y), bytes);
  // Reads FrameIndex_, set above, so that the row list matches the copied pixels.
  FindShownRows();
}

void ReflectionAnimation::SetFrameCount(int frameCount) {
  // At least one frame, so that Advance has a frame 0 to wrap to.
  FrameCount_ = std::max(frameCount, 1);
  FrameIndex_ = -1;
}

Color ReflectionAnimation::BackgroundColor() const {
  return HasPicture() ? PixelColor(Picture_, 0, 0) : Color{0};
}

std::string ReflectionAnimation::SizeText() const {
  return std::to_string(Picture_.Width()) + "x" + std::to_string(FrameHeight());
}

}  // namespace vantel
