// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/Bitmap.h"

namespace vantel {

// Shares of a weight, in 1/kBoxOne: a pixel's full weight.
inline constexpr int kBoxShift = 14;
inline constexpr std::uint32_t kBoxOne = 1u << kBoxShift;

// Area averaging of a line of sourceLength pixels onto targetLength pixels
// (1 <= targetLength <= sourceLength): target pixel t covers the source span
// [t * s / T, (t + 1) * s / T) and takes each source pixel in it with the
// share of that span it covers. The shares of one target pixel add up to
// exactly kBoxOne, so a flat area stays flat.
struct BoxTaps {
  // Target pixel t takes Source[i] with Weight[i] for i in [First[t], First[t + 1]).
  std::vector<int> First;
  std::vector<int> Source;
  std::vector<std::uint32_t> Weight;

  int TargetLength() const { return First.empty() ? 0 : static_cast<int>(First.size()) - 1; }
};

// Empty taps when a length is below 1 or the target is longer than the source.
BoxTaps MakeBoxTaps(int sourceLength, int targetLength);

// Screen pixels: 32 bits, blue, green, red and 255 from the low byte up (on
// a little-endian machine, Qt's RGB32).
inline std::uint32_t ScreenPixel(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// Scales a 24-bit bitmap down to the taps' target width and height by area
// averaging, as rows of screen pixels one after the other (width x height
// entries): each source row is scaled across, to whole channel values, and
// the rows that a target row covers are blended as BlendRows does. Returns
// false and leaves the destination empty when the bitmap is not 24-bit, the
// taps do not fit its size, or memory fails.
bool ScaleDown(const Bitmap& source, const BoxTaps& columns, const BoxTaps& rows,
               std::vector<std::uint32_t>& destination);
// The same for a 24-bit picture given row by row: rowAt(y) gives row y (0 to
// sourceHeight - 1) of sourceWidth pixels, and is asked for each row at
// most once, in order.
bool ScaleDownRows(const std::function<const std::uint8_t*(int y)>& rowAt, int sourceWidth, int sourceHeight,
                   const BoxTaps& columns, const BoxTaps& rows, std::vector<std::uint32_t>& destination);

// One row of 24-bit pixels scaled across to the taps' target width, as
// screen pixels to whole channel values.
void ScaleRowAcross(const std::uint8_t* from, const BoxTaps& columns, std::uint32_t* to);

// One target row from rows of screen pixels: the sum of rows[i] weighted by
// weights[i] (i < count; the weights add up to kBoxOne), for the pixels
// [firstPixel, endPixel), written to out[0 ...]. sums is a scratch buffer
// that the caller keeps between calls.
void BlendRows(const std::uint32_t* const* rows, const std::uint32_t* weights, int count, int firstPixel,
               int endPixel, std::uint32_t* out, std::vector<std::uint32_t>& sums);

// Pixels [firstPixel, endPixel) of a row of width 24-bit pixels as screen pixels.
void WidenRow(const std::uint8_t* row, int width, int firstPixel, int endPixel, std::uint32_t* out);

}  // namespace vantel
