// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WaterFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace vantel {

namespace {

// The fade and the overlay both move each byte d toward a colour byte c by a
// share w / 256 (0 to 256) as (d × (256 - w) + c × w + 128) >> 8: the
// share's complement "keep" and the colour's part "add" are worked out
// ahead, so that a frame costs one multiply and one add a byte. They touch
// much of every frame, so they work on 16 bytes at a time, widened to 16
// bits, in the compiler's vector types (SSE2 on every x86-64). The 32-byte
// vectors go by reference: by value their passing would depend on AVX.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

void Widen(const std::uint8_t* bytes, Words16& words) {
  Bytes16 narrow;
  std::memcpy(&narrow, bytes, sizeof narrow);
  words = __builtin_convertvector(narrow, Words16);
}

void Mix16(const std::uint8_t* from, const Words16& keep, const Words16& add, std::uint8_t* out) {
  Words16 words;
  Widen(from, words);
  const Bytes16 mixed = __builtin_convertvector((words * keep + add) >> 8, Bytes16);
  std::memcpy(out, &mixed, sizeof mixed);
}

std::uint8_t Mix(unsigned from, unsigned keep, unsigned add) { return static_cast<std::uint8_t>((from * keep + add) >> 8); }

// An alpha of 0 to 255 as a share of 0 to 256, so that 255 is the colour
// itself; half way it is off by under half a level.
unsigned ShareOfAlpha(unsigned alpha) { return alpha + (alpha >> 7); }

// The fade of one row with share w: the tint repeats every 3 bytes, so its
// parts for 48 bytes, three vectors, serve the whole row.
void FadeRow(const std::uint8_t* shown, const std::uint8_t* tint, unsigned w, std::uint8_t* out, std::size_t bytes) {
  const auto keep = static_cast<std::uint16_t>(256 - w);
  const auto share = static_cast<std::uint16_t>(w);
  const Words16 keeps = Words16{} + keep;
  Words16 adds[3];
  for (std::size_t k = 0; k < 3; ++k) {
    Widen(tint + 16 * k, adds[k]);
    adds[k] = adds[k] * share + 128;
  }
  std::size_t i = 0;
  for (; i + 48 <= bytes; i += 48) {
    Mix16(shown + i, keeps, adds[0], out + i);
    Mix16(shown + i + 16, keeps, adds[1], out + i + 16);
    Mix16(shown + i + 32, keeps, adds[2], out + i + 32);
  }
  for (; i < bytes; ++i) out[i] = Mix(shown[i], keep, tint[i] * share + 128u);
}

// Bytes under a partly transparent run of the overlay, each with its own
// keep and add.
void MixRun(const std::uint16_t* keeps, const std::uint16_t* adds, std::uint8_t* out, std::size_t bytes) {
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    Words16 keep, add;
    std::memcpy(&keep, keeps + i, sizeof keep);
    std::memcpy(&add, adds + i, sizeof add);
    Mix16(out + i, keep, add, out + i);
  }
  for (; i < bytes; ++i) out[i] = Mix(out[i], keeps[i], adds[i]);
}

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
  OverlayRuns_.clear();
  RunStarts_.clear();
  OverlayColors_.Clear();
  OverlayKeeps_.clear();
  OverlayAdds_.clear();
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
    // FadeRow reads the first 48 bytes whatever the width.
    TintRow_.resize(std::max<std::size_t>(rowBytes, 48));
    for (std::size_t i = 0; i + 2 < TintRow_.size(); i += 3) {
      TintRow_[i] = ColorBlue(water.Tint);
      TintRow_[i + 1] = ColorGreen(water.Tint);
      TintRow_[i + 2] = ColorRed(water.Tint);
    }
  }

  if (!water.Overlay || water.Overlay->Empty()) return true;
  const OverlayPicture& overlay = *water.Overlay;
  FindOverlayRuns(overlay);
  if (OverlayRows() == 0) return true;
  if (!OverlayColors_.Allocate(Width_, OverlayRows(), PixelFormat::Bits24)) return false;
  for (int y = 0; y < OverlayRows(); ++y) {
    const std::uint8_t* from = overlay.Row(y);
    std::uint8_t* colors = OverlayColors_.Row(y);
    for (std::size_t i = RunStarts_[static_cast<std::size_t>(y)]; i < RunStarts_[static_cast<std::size_t>(y) + 1];
         ++i) {
      Run& run = OverlayRuns_[i];
      if (!run.Opaque) run.Mixes = OverlayKeeps_.size();
      for (int x = run.First; x < run.End; ++x) {
        const std::uint8_t* o = from + 4 * x;
        std::memcpy(colors + 3 * x, o, 3);
        if (run.Opaque) continue;
        const unsigned share = ShareOfAlpha(o[3]);
        for (int c = 0; c < 3; ++c) {
          OverlayKeeps_.push_back(static_cast<std::uint16_t>(256 - share));
          OverlayAdds_.push_back(static_cast<std::uint16_t>(o[c] * share + 128));
        }
      }
    }
  }

  const int dryRows = std::min(OverlayRows(), WaterLine_);
  if (dryRows == 0) return true;
  if (!Dry_.Allocate(Width_, dryRows, PixelFormat::Bits24)) return false;
  for (int y = 0; y < dryRows; ++y) {
    std::memcpy(Dry_.Row(y), picture.Row(y), rowBytes);
    DrawOverlayRow(y, Dry_.Row(y));
  }
  return true;
}

void WaterFrame::FindOverlayRuns(const OverlayPicture& overlay) {
  const int rows = std::min(overlay.Height(), FrameHeight());
  const int columns = std::min(overlay.Width(), Width_);
  RunStarts_.push_back(0);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = overlay.Row(y);
    const auto alpha = [row](int x) { return row[4 * x + 3]; };
    for (int x = 0; x < columns;) {
      if (alpha(x) == 0) {
        ++x;
        continue;
      }
      const bool opaque = alpha(x) == 255;
      const int first = x;
      while (x < columns && alpha(x) != 0 && (alpha(x) == 255) == opaque) ++x;
      OverlayRuns_.push_back({first, x, opaque, 0});
    }
    RunStarts_.push_back(OverlayRuns_.size());
  }
  // Transparent rows at the bottom need no work, and an overlay that covers
  // no water leaves the water rows plain.
  while (RunStarts_.size() > 1 && RunStarts_[RunStarts_.size() - 1] == RunStarts_[RunStarts_.size() - 2]) {
    RunStarts_.pop_back();
  }
  if (RunStarts_.size() == 1) RunStarts_.clear();
}

int WaterFrame::OverlayRows() const { return RunStarts_.empty() ? 0 : static_cast<int>(RunStarts_.size()) - 1; }

int WaterFrame::OverlayWaterRows() const { return std::max(OverlayRows() - WaterLine_, 0); }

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
  if (frameRow < OverlayRows()) DrawOverlayRow(frameRow, out);
}

void WaterFrame::DrawOverlayRow(int frameRow, std::uint8_t* out) const {
  const auto row = static_cast<std::size_t>(frameRow);
  const std::uint8_t* colors = OverlayColors_.Row(frameRow);
  for (std::size_t i = RunStarts_[row]; i < RunStarts_[row + 1]; ++i) {
    const Run& run = OverlayRuns_[i];
    const std::size_t first = 3 * static_cast<std::size_t>(run.First);
    const std::size_t bytes = 3 * static_cast<std::size_t>(run.End - run.First);
    if (run.Opaque) {
      std::memcpy(out + first, colors + first, bytes);
    } else {
      MixRun(OverlayKeeps_.data() + run.Mixes, OverlayAdds_.data() + run.Mixes, out + first, bytes);
    }
  }
}

}  // namespace vantel
