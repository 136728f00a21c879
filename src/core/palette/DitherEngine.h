// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "palette/ColorLookup.h"

namespace vantel {

// Walks the pixels of a picture row by row in serpentine order (row 0 left
// to right, row 1 right to left, ...) and maps each to its nearest palette
// entry. The caller maps the pixel at Column() while Column() is inside the
// row, then calls EndRow().
class TDitherEngine {
 public:
  // The matcher must outlive the engine and its palette must not be empty.
  TDitherEngine(int rowWidth, TFastColorLookup& matcher);
  TDitherEngine(const TDitherEngine&) = delete;
  TDitherEngine& operator=(const TDitherEngine&) = delete;
  virtual ~TDitherEngine() = default;

  // Channels 0 to 255; returns the palette index and moves Column() by Step().
  virtual int MapPixel(int red, int green, int blue);
  virtual void EndRow();

  int Step() const { return Step_; }
  int Column() const { return Column_; }
  int RowWidth() const { return RowWidth_; }
  TFastColorLookup& Matcher() { return Matcher_; }

 private:
  int Step_ = 1;
  int Column_ = 0;
  TFastColorLookup& Matcher_;
  int RowWidth_;
};

// Floyd-Steinberg error diffusion along the serpentine walk: 7/16 of a
// pixel's error goes to the next pixel in scan direction, 3/16, 5/16 and
// 1/16 into the row below. Errors are kept in sixteenths of a channel step.
class TFloydSteinbergDitherer final : public TDitherEngine {
 public:
  TFloydSteinbergDitherer(int rowWidth, TFastColorLookup& matcher);

  int MapPixel(int red, int green, int blue) override;
  void EndRow() override;

  // Maps the whole row at once, as MapPixel would pixel by pixel from its
  // start, then ends it. `pixels` holds RowWidth() pixels of blue, green,
  // red; the indices go to `indices`.
  void MapWholeRow(const std::uint8_t* pixels, std::uint8_t* indices);

 private:
  struct Channel {
    std::vector<int> ErrorRow;  // RowWidth + 2 cells
    int Carry = 0;
    int Under = 0;
    int UnderBehind = 0;
  };
  std::array<Channel, 3> Channels_;  // red, green, blue
  int Cell_ = 0;
};

}  // namespace vantel
