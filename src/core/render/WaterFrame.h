// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/Bitmap.h"
#include "support/OverlayPicture.h"
#include "support/Settings.h"

namespace vantel {

// percent % of rows, rounded to the nearest row with ties to even (4.5 gives
// 4): the reflection's height, and the water line given in %.
int PercentOfRows(int rows, int percent);

// The rows of a picture pictureHeight rows high that stand above the water:
// 1 to pictureHeight (0 without rows), whatever the line asks for.
int WaterLineRows(const WaterLine& line, int pictureHeight);

// How the frames of one picture are made up for a reflection height and the
// water settings. A frame is WaterLine() rows of the picture (the dry rows,
// the overlay drawn over them), then ReflectionHeight() rows of water. Each
// water row y shows one whole row of the ripple's source (rows SourceTop()
// to SourceTop() + SourceHeight() - 1 of the mirror for mirrored water, of
// the picture for existing water) or the background row, then blended
// toward the tint and under the overlay. Made when the picture or a setting
// changes; rendering only reads it, on any number of threads.
//
// An overlay larger than the frame is cut to it: the frame's height follows
// the water line and the reflection's height, and an overlay cut out of the
// picture itself, as large as the picture, must keep fitting whatever they
// are.
class WaterFrame {
 public:
  // Lays out the frames of picture (24-bit) at heightPercent % (mirrored
  // water only). Returns false, and lays the frames out without the fade
  // and the overlay, when the memory for them cannot be had.
  bool Make(const Bitmap& picture, int heightPercent, const WaterSettings& water) noexcept;

  WaterKind Kind() const { return Kind_; }
  int WaterLine() const { return WaterLine_; }
  int ReflectionHeight() const { return ReflectionHeight_; }
  int FrameHeight() const { return WaterLine_ + ReflectionHeight_; }
  int SourceTop() const { return SourceTop_; }
  int SourceHeight() const { return SourceHeight_; }
  // True when every water row is its source row or the background row as it
  // is: no fade, and no overlay reaches below the line.
  bool PlainWater() const { return FadeWeights_.empty() && OverlayWaterRows() == 0; }

  // Row y (below WaterLine()) of the frame: the picture's own row, or a copy
  // with the overlay drawn over it.
  const std::uint8_t* DryRow(const Bitmap& picture, int y) const;
  // Water row y from the row it shows, faded and overlaid as the settings
  // ask; shown and out are 3 × width bytes and may be the same.
  void ComposeWaterRow(int y, const std::uint8_t* shown, std::uint8_t* out) const;

 private:
  // Columns [First, End) of an overlay row, all opaque or all partly
  // transparent. A partly transparent run's bytes are mixed with the keeps
  // and adds from index Mixes on.
  struct Run {
    int First = 0;
    int End = 0;
    bool Opaque = false;
    std::size_t Mixes = 0;
  };
  bool MakeLayers(const Bitmap& picture, const WaterSettings& water);
  void Reset();
  int OverlayRows() const;
  int OverlayWaterRows() const;
  void FindOverlayRuns(const OverlayPicture& overlay);
  void DrawOverlayRow(int frameRow, std::uint8_t* out) const;

  WaterKind Kind_ = WaterKind::Mirror;
  int Width_ = 0;
  int WaterLine_ = 0;
  int ReflectionHeight_ = 0;
  int SourceTop_ = 0;
  int SourceHeight_ = 0;
  // Per water row, the share of the tint out of 256; empty without fade.
  std::vector<std::uint16_t> FadeWeights_;
  // The tint as a row of pixels.
  std::vector<std::uint8_t> TintRow_;
  // The overlay's runs of pixels that are not transparent, row by row: the
  // runs of frame row y are OverlayRuns_[RunStarts_[y]] up to
  // OverlayRuns_[RunStarts_[y + 1]], for the rows the overlay reaches.
  std::vector<Run> OverlayRuns_;
  std::vector<std::size_t> RunStarts_;
  // The overlay's colours as 24-bit rows, copied as they are into the frame
  // where it is opaque.
  Bitmap OverlayColors_;
  // Where it is partly transparent, each byte's share of the frame out of
  // 256 and the overlay's part (see Mix16 in the .cpp).
  std::vector<std::uint16_t> OverlayKeeps_;
  std::vector<std::uint16_t> OverlayAdds_;
  // The dry rows that the overlay reaches, with it drawn over them.
  Bitmap Dry_;
};

}  // namespace vantel
