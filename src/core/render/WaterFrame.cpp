// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WaterFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace vantel {

namespace {

// Each byte a share w / 256 of the way toward the tint; 256 gives the tint
// itself, 0 the byte as it was.
void FadeRow(const std::uint8_t* shown, const std::uint8_t* tint, unsigned w, std::uint8_t* out, std::size_t bytes) {
  const unsigned keep = 256 - w;
  for (std::size_t i = 0; i < bytes; ++i) {
    out[i] = static_cast<std::uint8_t>((shown[i] * keep + tint[i] * w + 128) >> 8);
  }
}

// v / 255 rounded to the nearest integer, for v up to 255 × 255.
unsigned DivideBy255(unsigned v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

}  // namespace

int PercentOfRows(int rows, int percent) {
  // nearbyint in the default rounding mode rounds ties to even: 4.5 -> 4.
  const double exact = static_cast<double>(static_cast<long long>(rows) * percent) / 100.0;
  return static_cast<int>(std::nearbyint(exact));
}

int WaterLineRows(const WaterLine& line, int pictureHeight) {
  if (pictureHeight <= 0) return 0;
  const int rows = line.Unit == WaterLineUnit::Percent ? PercentOfRows(pictureHeight, line.Value) : line.Value;
  return std::clamp(rows, 1, pictureHeight);
}

void WaterFrame::Reset() {
  FadeWeights_.clear();
  TintRow_.clear();
  Overlay_.reset();
  OverlaySpans_.clear();
  Dry_.Clear();
}

bool WaterFrame::Make(const Bitmap& picture, int heightPercent, const WaterSettings& water) noexcept {
  Reset();
  const int height = picture.Height();
  Width_ = picture.Width();
  Kind_ = water.Kind;
  WaterLine_ = WaterLineRows(water.Line, height);
  if (Kind_ == WaterKind::Existing) {
    // The picture's own rows under the line are the water; the height
    // setting has nothing to say here.
    SourceTop_ = WaterLine_;
    SourceHeight_ = height - WaterLine_;
    ReflectionHeight_ = SourceHeight_;
  } else {
    // Mirror row m is picture row height - 1 - m, so the mirror of the
    // rows above the line is the mirror's last WaterLine_ rows.
    SourceTop_ = height - WaterLine_;
    SourceHeight_ = WaterLine_;
    ReflectionHeight_ = std::clamp(PercentOfRows(WaterLine_, heightPercent), 0, WaterLine_);
  }
  try {
    if (MakeLayers(picture, water)) return true;
  } catch (const std::bad_alloc&) {
  }
  Reset();
  return false;
}

bool WaterFrame::MakeLayers(const Bitmap& picture, const WaterSettings& water) {
  const auto rowBytes = 3 * static_cast<std::size_t>(Width_);
  if (water.FadePercent > 0 && ReflectionHeight_ > 0) {
    const long long fade = std::min(water.FadePercent, 100);
    const long long rows = ReflectionHeight_;
    // Row y lies y + 1 rows from the line and gets that share of the fade,
    // rounded to 1/256; the last row gets the whole fade.
    FadeWeights_.resize(static_cast<std::size_t>(rows));
    for (long long y = 0; y < rows; ++y) {
      FadeWeights_[static_cast<std::size_t>(y)] =
          static_cast<std::uint16_t>((512 * fade * (y + 1) + 100 * rows) / (200 * rows));
    }
    TintRow_.resize(rowBytes);
    for (std::size_t i = 0; i < rowBytes; i += 3) {
      TintRow_[i] = ColorBlue(water.Tint);
      TintRow_[i + 1] = ColorGreen(water.Tint);
      TintRow_[i + 2] = ColorRed(water.Tint);
    }
  }

  if (!water.Overlay || water.Overlay->Empty()) return true;
  const OverlayPicture& overlay = *water.Overlay;
  const int rows = std::min(overlay.Height(), FrameHeight());
  const int columns = std::min(overlay.Width(), Width_);
  OverlaySpans_.resize(static_cast<std::size_t>(std::max(rows, 0)));
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = overlay.Row(y);
    Span& span = OverlaySpans_[static_cast<std::size_t>(y)];
    int first = 0;
    while (first < columns && row[4 * first + 3] == 0) ++first;
    int end = columns;
    while (end > first && row[4 * (end - 1) + 3] == 0) --end;
    span = {first, end};
  }
  // Rows of nothing but transparent pixels at the bottom need no work, and
  // an overlay that covers no water leaves the water rows plain.
  while (!OverlaySpans_.empty() && OverlaySpans_.back().First == OverlaySpans_.back().End) OverlaySpans_.pop_back();
  if (OverlaySpans_.empty()) return true;
  Overlay_ = water.Overlay;

  const int dryRows = std::min(static_cast<int>(OverlaySpans_.size()), WaterLine_);
  if (dryRows == 0) return true;
  if (!Dry_.Allocate(Width_, dryRows, PixelFormat::Bits24)) return false;
  for (int y = 0; y < dryRows; ++y) {
    std::memcpy(Dry_.Row(y), picture.Row(y), rowBytes);
    DrawOverlayRow(y, Dry_.Row(y));
  }
  return true;
}

int WaterFrame::OverlayWaterRows() const {
  return std::max(static_cast<int>(OverlaySpans_.size()) - WaterLine_, 0);
}

const std::uint8_t* WaterFrame::DryRow(const Bitmap& picture, int y) const {
  return y < Dry_.Height() ? Dry_.Row(y) : picture.Row(y);
}

void WaterFrame::ComposeWaterRow(int y, const std::uint8_t* shown, std::uint8_t* out) const {
  const auto rowBytes = 3 * static_cast<std::size_t>(Width_);
  if (!FadeWeights_.empty()) {
    FadeRow(shown, TintRow_.data(), FadeWeights_[static_cast<std::size_t>(y)], out, rowBytes);
  } else if (shown != out) {
    std::memcpy(out, shown, rowBytes);
  }
  const int frameRow = WaterLine_ + y;
  if (frameRow < static_cast<int>(OverlaySpans_.size())) DrawOverlayRow(frameRow, out);
}

void WaterFrame::DrawOverlayRow(int frameRow, std::uint8_t* out) const {
  const Span span = OverlaySpans_[static_cast<std::size_t>(frameRow)];
  const std::uint8_t* row = Overlay_->Row(frameRow);
  for (int x = span.First; x < span.End; ++x) {
    const std::uint8_t* o = row + 4 * static_cast<std::size_t>(x);
    std::uint8_t* p = out + 3 * static_cast<std::size_t>(x);
    const unsigned alpha = o[3];
    if (alpha == 0) continue;
    if (alpha == 255) {
      p[0] = o[0];
      p[1] = o[1];
      p[2] = o[2];
      continue;
    }
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(DivideBy255(p[c] * (255 - alpha) + o[c] * alpha));
  }
}

}  // namespace vantel
