// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifOptimize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "gif/GifBlocks.h"
#include "gif/GifLzw.h"

namespace vantel {

namespace {

// The indices of a palette bitmap, one byte a pixel, top row first.
std::vector<std::uint8_t> Unpack(const Bitmap& bitmap) {
  const int width = bitmap.Width();
  const int bits = BitsPerPixel(bitmap.Format());
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(bitmap.Height()));
  std::uint8_t* out = indices.data();
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.Row(y);
    if (bits == 8) {
      std::copy_n(row, width, out);
      out += width;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const int shift = 8 - bits * (x % perByte + 1);
      *out++ = static_cast<std::uint8_t>((row[x / perByte] >> shift) & mask);
    }
  }
  return indices;
}

// The shortest run of pixels that keep their colour that is let show
// through: shorter runs cost more strings than they save (measured on
// photos and flat pictures with every palette and dither).
constexpr int kShownRun = 4;

struct Rectangle {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The packed rectangle of the frame's indices; with free, the pixels it
// marks may be written as the transparent index.
TGIFItem PackArea(const Rectangle& area, const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>* free,
                  int width, int bits, int transparent, const std::vector<PaletteEntry>& table) {
  const std::size_t pixels = static_cast<std::size_t>(area.Width) * static_cast<std::size_t>(area.Height);
  std::vector<std::uint8_t> part(pixels);
  std::vector<std::uint8_t> partFree(free ? pixels : 0);
  for (int y = 0; y < area.Height; ++y) {
    const std::size_t from = static_cast<std::size_t>(area.Top + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(area.Left);
    const std::size_t to = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.Width);
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(from), area.Width, part.begin() + static_cast<std::ptrdiff_t>(to));
    if (free) std::copy_n(free->begin() + static_cast<std::ptrdiff_t>(from), area.Width, partFree.begin() + static_cast<std::ptrdiff_t>(to));
  }
  TGIFItem item;
  const std::size_t count = std::size_t{1} << bits;
  item.ColorTable.assign(count, GifRgb{});
  for (std::size_t i = 0; i < count && i < table.size(); ++i) item.ColorTable[i] = {table[i].Red, table[i].Green, table[i].Blue};
  item.TableBits = GifTableBits(count);
  item.Width = area.Width;
  item.Height = area.Height;
  if (free) {
    LzwPackFree(part.data(), partFree.data(), area.Width, area.Height, bits, static_cast<unsigned>(transparent), item.CodeStream);
  } else {
    std::vector<std::uint8_t> none(pixels, 0);
    LzwPackFree(part.data(), none.data(), area.Width, area.Height, bits, 0, item.CodeStream);
  }
  return item;
}

}  // namespace

OptimizedGifFrame OptimizeGifFrame(const Bitmap& shown, const Bitmap& frame, GifPoint origin) {
  if (shown.Width() != frame.Width() || shown.Height() != frame.Height() || shown.Format() != frame.Format() ||
      shown.ColorTable() != frame.ColorTable()) {
    throw std::invalid_argument("a GIF frame can only be cut down against pixels of its own kind");
  }
  const int width = frame.Width();
  const int height = frame.Height();
  const std::vector<std::uint8_t> before = Unpack(shown);
  const std::vector<std::uint8_t> after = Unpack(frame);
  // Two indices of the same colour show the same pixel.
  std::array<std::uint32_t, kMaxPaletteEntries> colour{};
  const std::vector<PaletteEntry>& table = frame.ColorTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    colour[i] = std::uint32_t{table[i].Red} << 16 | std::uint32_t{table[i].Green} << 8 | table[i].Blue;
  }
  const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
  const auto changed = [&](std::size_t k) { return colour[before[k]] != colour[after[k]]; };

  Rectangle area{width, height, 0, 0};
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!changed(at(x, y))) continue;
      area.Left = std::min(area.Left, x);
      area.Top = std::min(area.Top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  // A frame is still needed for its delay: one pixel that shows what is there.
  if (right < 0) area = {0, 0, 0, 0};
  area.Width = std::max(right - area.Left + 1, 1);
  area.Height = std::max(bottom - area.Top + 1, 1);

  std::array<bool, kMaxPaletteEntries> used{};
  for (int y = area.Top; y < area.Top + area.Height; ++y) {
    for (int x = area.Left; x < area.Left + area.Width; ++x) {
      if (changed(at(x, y))) used[after[at(x, y)]] = true;
    }
  }
  const std::size_t entries = std::size_t{1} << BitsPerPixel(frame.Format());
  int transparent = -1;
  for (std::size_t i = 0; i < entries && transparent < 0; ++i) {
    if (!used[i]) transparent = static_cast<int>(i);
  }

  OptimizedGifFrame result;
  result.Origin = {origin.Left + area.Left, origin.Top + area.Top};
  const int bits = BitsPerPixel(frame.Format());
  if (transparent < 0) {
    result.Item = PackArea(area, after, nullptr, width, bits, 0, table);
    return result;
  }
  // Pixels that keep their colour may show through in runs of kShownRun
  // or more along a row; fewer among changed pixels only break the strings
  // around them, so they keep their index.
  std::vector<std::uint8_t> free(after.size(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      if (changed(at(x, y))) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && !changed(at(end, y))) ++end;
      if (end - x >= kShownRun) std::fill_n(free.begin() + static_cast<std::ptrdiff_t>(at(x, y)), end - x, 1);
      x = end;
    }
  }
  result.Item = PackArea(area, after, nullptr, width, bits, 0, table);
  TGIFItem see = PackArea(area, after, &free, width, bits, transparent, table);
  if (see.CodeStream.size() < result.Item.CodeStream.size()) {
    result.Item = std::move(see);
    result.Transparent = transparent;
  }
  return result;
}

}  // namespace vantel
