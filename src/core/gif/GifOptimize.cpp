// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifOptimize.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "gif/GifBlocks.h"
#include "gif/GifLzw.h"

namespace vantel {

namespace {

// The shortest run of pixels that keep their colour that is let show
// through: shorter runs among changed pixels cost more strings than they
// save (measured on photos and flat pictures with every palette and
// dither).
constexpr int kShownRun = 4;

// The indices of a palette bitmap row by row, one byte a pixel: the rows of
// an 8-bit bitmap as they are, those of fewer bits unpacked.
class Indices {
 public:
  // Keeps a reference, so the bitmap must outlive this object. For 8 bits nothing is copied and
  // Unpacked_ stays empty, which is how Row knows to read the bitmap itself.
  explicit Indices(const Bitmap& bitmap) : Bitmap_(bitmap), Width_(static_cast<std::size_t>(bitmap.Width())) {
    const int bits = BitsPerPixel(bitmap.Format());
    if (bits == 8) return;
    Unpacked_.resize(Width_ * static_cast<std::size_t>(bitmap.Height()));
    std::uint8_t* out = Unpacked_.data();
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int y = 0; y < bitmap.Height(); ++y) {
      const std::uint8_t* row = bitmap.Row(y);
      for (int x = 0; x < bitmap.Width(); ++x) {
        // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0; with 1 bit, x = 9 reads byte 1 shifted by 6.
        const int shift = 8 - bits * (x % perByte + 1);
        *out++ = static_cast<std::uint8_t>((row[x / perByte] >> shift) & mask);
      }
    }
  }

  const std::uint8_t* Row(int y) const {
    return Unpacked_.empty() ? Bitmap_.Row(y) : Unpacked_.data() + static_cast<std::size_t>(y) * Width_;
  }

 private:
  const Bitmap& Bitmap_;
  std::size_t Width_;
  std::vector<std::uint8_t> Unpacked_;
};

}  // namespace

GifFrameCut CutGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin) {
  // Both bitmaps are walked with one set of coordinates and compared through one colour table, so
  // they must agree in all of these.
  if (shown.Width() != frame.Width() || shown.Height() != frame.Height() || shown.Format() != frame.Format() ||
      shown.ColorTable() != frame.ColorTable()) {
    throw std::invalid_argument("a GIF frame can only be cut down against pixels of its own kind");
  }
  const int width = frame.Width();
  const int height = frame.Height();
  const Indices before(shown);
  const Indices after(frame);
  // Two indices of the same colour show the same pixel.
  std::array<std::uint32_t, kMaxPaletteEntries> colour{};
  const std::vector<PaletteEntry>& table = frame.ColorTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    colour[i] = std::uint32_t{table[i].Red} << 16 | std::uint32_t{table[i].Green} << 8 | table[i].Blue;
  }
  const auto changed = [&](int x, int y) { return colour[before.Row(y)[x]] != colour[after.Row(y)[x]]; };

  // Starts as an inside-out rectangle, so the first changed pixel sets all four sides, and right
  // stays -1 when nothing changed.
  int left = width;
  int top = height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!changed(x, y)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  // A frame is still needed for its delay: one pixel that shows what is there.
  if (right < 0) left = top = right = bottom = 0;

  GifFrameCut cut;
  // With origin (5, 5) and changes in columns 10 to 12, Left becomes 15 and Width 3.
  cut.Origin = {origin.Left + left, origin.Top + top};
  cut.Width = right - left + 1;
  cut.Height = bottom - top + 1;
  cut.Bits = BitsPerPixel(frame.Format());
  const std::size_t entries = std::size_t{1} << cut.Bits;
  // Padded with black to the full power of two: 10 colours at 4 bits give 16 entries, and the six
  // spare ones can serve as the transparent index.
  cut.Table.assign(entries, GifRgb{});
  for (std::size_t i = 0; i < entries && i < table.size(); ++i) cut.Table[i] = {table[i].Red, table[i].Green, table[i].Blue};

  std::array<bool, kMaxPaletteEntries> used{};
  cut.Pixels.reserve(static_cast<std::size_t>(cut.Width) * static_cast<std::size_t>(cut.Height));
  cut.Free.assign(static_cast<std::size_t>(cut.Width) * static_cast<std::size_t>(cut.Height), 0);
  for (int y = top; y <= bottom; ++y) {
    cut.Pixels.insert(cut.Pixels.end(), after.Row(y) + left, after.Row(y) + right + 1);
    // The loop has no step of its own: a changed pixel advances x by one, an unchanged run jumps
    // to its end.
    for (int x = left; x <= right;) {
      if (changed(x, y)) {
        used[after.Row(y)[x]] = true;
        ++x;
        continue;
      }
      int end = x;
      while (end <= right && !changed(end, y)) ++end;
      // Unchanged pixels at x = 3 to 6 end at 7 and make a run of 4, which is marked; 3 to 5 is
      // too short. Runs stop at the rectangle's right side and do not continue on the next row.
      if (end - x >= kShownRun) {
        std::fill_n(cut.Free.begin() + static_cast<std::ptrdiff_t>((y - top) * cut.Width + (x - left)), end - x, 1);
      }
      x = end;
    }
  }
  // Unchanged pixels are not counted as users, even those in short runs that keep their own index.
  // If that index becomes the transparent one, they show the pixel below, which has the same
  // colour. With changed pixels using 0 and 2, the result is 1.
  for (std::size_t i = 0; i < entries && cut.Transparent < 0; ++i) {
    if (!used[i]) cut.Transparent = static_cast<int>(i);
  }
  // Keeps Free in step with Transparent: with no index to spare, no pixel may be marked.
  if (cut.Transparent < 0) std::fill(cut.Free.begin(), cut.Free.end(), 0);
  return cut;
}

OptimizedGifFrame PackGifFrameCut(const GifFrameCut& cut) {
  const auto pack = [&](const std::vector<std::uint8_t>& free, int transparent) {
    TGIFItem item;
    item.ColorTable = cut.Table;
    item.TableBits = GifTableBits(cut.Table.size());
    item.Width = cut.Width;
    item.Height = cut.Height;
    // The -1 for no transparency becomes 0 here, a value that goes unused because the free map
    // passed with it is all zero.
    LzwPackFree(cut.Pixels.data(), free.data(), cut.Width, cut.Height, cut.Bits, static_cast<unsigned>(std::max(transparent, 0)),
                item.CodeStream);
    return item;
  };
  OptimizedGifFrame result;
  result.Origin = cut.Origin;
  // Packed first with nothing shown through, as the size to beat and the only result when no index
  // is spare.
  result.Item = pack(std::vector<std::uint8_t>(cut.Free.size(), 0), -1);
  if (cut.Transparent < 0) return result;
  TGIFItem through = pack(cut.Free, cut.Transparent);
  // On equal sizes the plain version stays, and Transparent remains -1 so that it matches the item
  // returned.
  if (through.CodeStream.size() < result.Item.CodeStream.size()) {
    result.Item = std::move(through);
    result.Transparent = cut.Transparent;
  }
  return result;
}

OptimizedGifFrame OptimizeGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin) {
  return PackGifFrameCut(CutGifFrame(shown, frame, origin));
}

}  // namespace vantel
