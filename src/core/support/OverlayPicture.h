// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantel {

// A picture with an alpha channel, drawn unrippled over the frames: 4 bytes
// a pixel, blue, green, red and alpha, the alpha not premultiplied (0 lets
// what lies under it show, 255 hides it). Rows are 4 × width bytes, row 0
// the top row.
class OverlayPicture {
 public:
  // Replaces the picture with a transparent one of the given size. Returns
  // false and leaves it as it was when the size is negative, too large to
  // address, or the memory cannot be had.
  bool Allocate(int width, int height) noexcept;

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  bool Empty() const { return Width_ == 0 || Height_ == 0; }

  std::uint8_t* Row(int y) { return Pixels_.data() + static_cast<std::size_t>(y) * RowBytes(); }
  const std::uint8_t* Row(int y) const { return Pixels_.data() + static_cast<std::size_t>(y) * RowBytes(); }
  std::size_t RowBytes() const { return 4 * static_cast<std::size_t>(Width_); }

 private:
  int Width_ = 0;
  int Height_ = 0;
  std::vector<std::uint8_t> Pixels_;
};

}  // namespace vantel
