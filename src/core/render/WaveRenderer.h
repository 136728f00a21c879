// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "support/Bitmap.h"
#include "support/Color.h"

namespace vantel {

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

// For each destination row y of a frame, the source row that the renderer of
// the same mode copies into it: y + its shift, or y itself when that lies
// above the source, or -1 for the background row when it lies below. rows
// takes height entries. Views that draw the frame straight from the source
// use it.
void PerspectiveRowSources(int sourceHeight, int height, int frameIndex, int frameCount, std::vector<int>& rows);
void RegularRowSources(int sourceHeight, int height, int frameIndex, int frameCount, int waveLength,
                       std::vector<int>& rows);

// The row shifts themselves, for the tests and the renderers.
int PerspectiveShift(int y, int sourceHeight, double phase);
int RegularShift(int y, double wl, double phase);
double FramePhase(int frameIndex, int frameCount);
double RegularWaveConstant(int waveLength);

}  // namespace vantel
