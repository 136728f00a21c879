// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "support/Bitmap.h"
#include "support/Color.h"
#include "support/Settings.h"

namespace vantel {

enum class RippleMode { Perspective, Regular };

// The ripple's form: its mode, its shift in % of the designed one (0 to 400)
// and, in the regular mode, its period in rows (4 to 400; 6, 12 and 18 are
// the designed ripple lengths). At 100 % and those periods the shifts are the
// designed ones to the bit.
struct RippleShape {
  RippleMode Mode = RippleMode::Perspective;
  int StrengthPercent = kStrengthSetting.Default;
  int PeriodRows = kWavelengthSetting.Default;
};

// The ripple of one frame of a source sourceHeight rows high: for each
// destination row, the source row that the renderers copy into it.
class RippleFrame {
 public:
  // frameIndex runs from 0 to frameCount - 1.
  RippleFrame(const RippleShape& shape, int sourceHeight, int frameIndex, int frameCount);

  // Row y's shift, truncated toward zero.
  int Shift(int y) const;
  // y + its shift; or y itself when that lies above the source; or -1, for
  // the background row, when it lies past the last source row.
  int SourceRow(int y) const;

 private:
  RippleShape Shape_;
  int SourceHeight_;
  double Phase_;
  double Wl_;
};

// A row of background pixels (blue, green, red) that the renderer copies
// where a shifted row runs past the end of the source. Its owner keeps it
// from frame to frame, so it is allocated only when a wider picture comes.
struct BackgroundRow {
  std::vector<std::uint8_t> Bytes;
};

// Fills the first width pixels of the row with the colour, growing the row
// when it is too short. A width of 0 or less writes nothing.
void FillBackgroundRow(BackgroundRow& row, Color colour, int width);

// Both renderers rewrite every row of the destination with one whole row of
// the source (24-bit, at least as wide and as high as the destination),
// shifted by the mode's ripple for that row and frame. frameIndex runs from
// 0 to frameCount - 1; the source is only read.
void RenderPerspective(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                       Color background, BackgroundRow& row);
// waveLength is 1, 2 or 3 (ripple periods of 6, 12 and 18 rows).
void RenderRegular(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                   int waveLength, Color background, BackgroundRow& row);

// For each destination row y of a frame, RippleFrame::SourceRow. rows takes
// height entries. Views that draw the frame straight from the source use it.
void RippleRowSources(const RippleShape& shape, int sourceHeight, int height, int frameIndex, int frameCount,
                      std::vector<int>& rows);
void PerspectiveRowSources(int sourceHeight, int height, int frameIndex, int frameCount, std::vector<int>& rows);
void RegularRowSources(int sourceHeight, int height, int frameIndex, int frameCount, int waveLength,
                       std::vector<int>& rows);

// The row shifts themselves, for the tests and the renderers.
int PerspectiveShift(int y, int sourceHeight, double phase, int strengthPercent = 100);
int RegularShift(int y, double wl, double phase, int strengthPercent = 100);
double FramePhase(int frameIndex, int frameCount);
// The regular mode's divisor of the row number, 3 × waveLength / π.
double RegularWaveConstant(int waveLength);
// The same for a period in rows, period / 2π: for 6, 12 and 18 rows exactly
// RegularWaveConstant of 1, 2 and 3.
double RegularWaveConstantForPeriod(int periodRows);

}  // namespace vantel
