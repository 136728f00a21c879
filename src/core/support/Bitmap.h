// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/Color.h"

namespace vantel {

enum class PixelFormat { Bits1 = 1, Bits4 = 4, Bits8 = 8, Bits24 = 24 };

constexpr int BitsPerPixel(PixelFormat format) { return static_cast<int>(format); }

// One entry of a palette bitmap's colour table, in the order the BMP, AVI
// and GIF code stores it: blue, green, red, then a reserved byte that is 0.
struct PaletteEntry {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Reserved = 0;

  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

constexpr int kMaxPaletteEntries = 256;

// A picture in memory. Rows are reached by index with row 0 the top row and
// are padded to a multiple of 4 bytes, so a row can be handed to a BMP, AVI
// or GIF writer as it is. 24-bit pixels are 3 bytes: blue, green, red.
//
// Moving is cheap; copying is only done on request through Clone().
class Bitmap {
 public:
  Bitmap() = default;
  // Allocates a zero-filled picture; throws std::length_error when the size
  // is negative or does not fit in memory, std::bad_alloc when it is refused.
  Bitmap(int width, int height, PixelFormat format);

  Bitmap(Bitmap&&) noexcept = default;
  Bitmap& operator=(Bitmap&&) noexcept = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap() = default;

  // Replaces the picture with a zero-filled one of the given size. Returns
  // false and leaves the bitmap as it was when the size is negative, too
  // large to address, or the memory cannot be had.
  bool Allocate(int width, int height, PixelFormat format) noexcept;
  void Clear() noexcept;
  Bitmap Clone() const;

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  PixelFormat Format() const { return Format_; }
  bool Empty() const { return Width_ == 0 || Height_ == 0; }
  // Bytes from one row to the next: the used bytes rounded up to 4.
  std::size_t Stride() const { return Stride_; }
  // Bytes of a row that hold pixels (3 × width for 24-bit pictures).
  std::size_t RowBytes() const { return RowBytesFor(Width_, Format_); }

  std::uint8_t* Row(int y) { return Pixels_.data() + static_cast<std::size_t>(y) * Stride_; }
  const std::uint8_t* Row(int y) const {
    return Pixels_.data() + static_cast<std::size_t>(y) * Stride_;
  }

  // The colour table of a 1, 4 or 8-bit picture; empty for 24-bit pictures.
  // It holds at most kMaxPaletteEntries entries.
  const std::vector<PaletteEntry>& ColorTable() const { return ColorTable_; }
  // Keeps at most kMaxPaletteEntries entries of the given table.
  void SetColorTable(std::vector<PaletteEntry> table);

  static std::size_t RowBytesFor(int width, PixelFormat format);
  // The stride of a row of the given width, or 0 when it cannot be computed.
  static std::size_t StrideFor(int width, PixelFormat format);

 private:
  int Width_ = 0;
  int Height_ = 0;
  PixelFormat Format_ = PixelFormat::Bits24;
  std::size_t Stride_ = 0;
  std::vector<std::uint8_t> Pixels_;
  std::vector<PaletteEntry> ColorTable_;
};

// The 24-bit colour of pixel (x, y); the caller keeps x and y inside the picture.
Color PixelColor(const Bitmap& bitmap, int x, int y);

}  // namespace vantel
