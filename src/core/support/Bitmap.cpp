// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Bitmap.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace vantel {

namespace {

// Larger pictures are refused outright: no picture of this program comes
// near this, and it keeps every byte offset well inside a signed 64-bit value.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 40;

// Works in 64 bits so the size can't wrap before it is compared: even the largest int width and
// height at 24 bits stay below 2^64. Zero sizes pass with a total of 0; a negative one returns
// before totalBytes is set.
bool SizeFits(int width, int height, PixelFormat format, std::uint64_t& totalBytes) {
  if (width < 0 || height < 0) return false;
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(BitsPerPixel(format));
  // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
  // so 16 bytes.
  const std::uint64_t stride = ((bits + 31) / 32) * 4;
  totalBytes = stride * static_cast<std::uint64_t>(height);
  return totalBytes <= kMaxPixelBytes &&
         totalBytes <= static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) {
  std::uint64_t totalBytes = 0;
  if (!SizeFits(width, height, format, totalBytes)) {
    throw std::length_error("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels does not fit in memory");
  }
  Pixels_.assign(static_cast<std::size_t>(totalBytes), 0);
  Width_ = width;
  Height_ = height;
  Format_ = format;
  // Must match the stride SizeFits counted with, since Row() steps through Pixels_ by it.
  Stride_ = StrideFor(width, format);
}

bool Bitmap::Allocate(int width, int height, PixelFormat format) noexcept {
  try {
    // Built aside, so a throw leaves the current picture untouched. On success the move also
    // replaces the old colour table with an empty one.
    Bitmap fresh(width, height, format);
    *this = std::move(fresh);
    return true;
  } catch (const std::length_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Bitmap::Clear() noexcept {
  // Format_ keeps its value; with both sides 0, Empty() is true.
  Width_ = 0;
  Height_ = 0;
  Stride_ = 0;
  Pixels_ = {};
  ColorTable_ = {};
}

Bitmap Bitmap::Clone() const {
  Bitmap copy;
  copy.Width_ = Width_;
  copy.Height_ = Height_;
  copy.Format_ = Format_;
  copy.Stride_ = Stride_;
  copy.Pixels_ = Pixels_;
  copy.ColorTable_ = ColorTable_;
  return copy;
}

void Bitmap::SetColorTable(std::vector<PaletteEntry> table) {
  // Cuts off the tail; the first 256 entries keep their indices.
  if (table.size() > kMaxPaletteEntries) table.resize(kMaxPaletteEntries);
  ColorTable_ = std::move(table);
}

std::size_t Bitmap::RowBytesFor(int width, PixelFormat format) {
  if (width <= 0) return 0;
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(BitsPerPixel(format));
  // Rounds up to whole bytes without row padding: 9 pixels of 1 bit take 2 bytes, while StrideFor
  // gives 4.
  return static_cast<std::size_t>((bits + 7) / 8);
}

std::size_t Bitmap::StrideFor(int width, PixelFormat format) {
  if (width <= 0) return 0;
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(BitsPerPixel(format));
  return static_cast<std::size_t>(((bits + 31) / 32) * 4);
}

Color PixelColor(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* row = bitmap.Row(y);
  if (bitmap.Format() == PixelFormat::Bits24) {
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
    return MakeColor(p[2], p[1], p[0]);
  }
  const int bits = BitsPerPixel(bitmap.Format());
  const std::size_t bitOffset = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  const std::uint8_t byte = row[bitOffset / 8];
  // The leftmost pixel sits in the highest bits. At 1 bit and x = 10, the offset is 10, so byte 1
  // is shifted by 8 - 1 - 2 = 5.
  const int shift = 8 - bits - static_cast<int>(bitOffset % 8);
  const unsigned index = (static_cast<unsigned>(byte) >> shift) & ((1u << bits) - 1u);
  const auto& table = bitmap.ColorTable();
  // The table may be shorter than the format allows, or empty.
  if (index >= table.size()) return 0;
  const PaletteEntry& e = table[index];
  return MakeColor(e.Red, e.Green, e.Blue);
}

}  // namespace vantel
