// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/PaletteMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vantel {

namespace {

// The classic recursive 8 x 8 Bayer matrix: thresholds 0 to 63 spread so
// that every 2 x 2, 4 x 4 and 8 x 8 block covers its range evenly.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The pattern's strength: the typical distance between neighbouring palette
// colours (the median over the entries of the distance to the nearest other
// colour). A pattern of that size blends two neighbours in proportion; a
// larger one would make colours the palette holds exactly speckled.
int PatternStrength(const NearestColor& nearest) {
  std::vector<double> gaps;
  for (int i = 0; i < nearest.EntryCount(); ++i) {
    const PaletteEntry& a = nearest.Entry(i);
    int best = -1;
    for (int k = 0; k < nearest.EntryCount(); ++k) {
      const PaletteEntry& b = nearest.Entry(k);
      const int dr = a.Red - b.Red;
      const int dg = a.Green - b.Green;
      const int db = a.Blue - b.Blue;
      const int d = dr * dr + dg * dg + db * db;
      if (d > 0 && (best < 0 || d < best)) best = d;
    }
    if (best > 0) gaps.push_back(std::sqrt(static_cast<double>(best)));
  }
  if (gaps.empty()) return 0;
  const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
  std::nth_element(gaps.begin(), middle, gaps.end());
  return std::clamp(static_cast<int>(std::lround(*middle)), 2, 96);
}

void MapNone(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt,
             const NearestColor& nearest, Bitmap& result) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rowAt(y);
    std::uint8_t* out = result.Row(y);
    for (int x = 0; x < width; ++x, in += 3) {
      out[x] = static_cast<std::uint8_t>(nearest.Index(in[2], in[1], in[0]));
    }
  }
}

void MapOrdered(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt,
                const NearestColor& nearest, int patternTop, Bitmap& result) {
  const int strength = PatternStrength(nearest);
  // Offsets from -strength/2 to +strength/2, centred on the threshold's
  // middle so that the pattern adds nothing on average.
  std::array<std::array<int, 8>, 8> offset{};
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t c = 0; c < 8; ++c) offset[r][c] = (2 * kBayer[r][c] - 63) * strength / 128;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rowAt(y);
    std::uint8_t* out = result.Row(y);
    const auto& row = offset[static_cast<std::size_t>((patternTop + y) & 7)];
    for (int x = 0; x < width; ++x, in += 3) {
      const int d = row[static_cast<std::size_t>(x & 7)];
      out[x] = static_cast<std::uint8_t>(nearest.Index(Clamp255(in[2] + d), Clamp255(in[1] + d), Clamp255(in[0] + d)));
    }
  }
}

// How busy the picture is at pixel x of row in: the mean difference to its
// four neighbours, summed over the channels (0 where the picture is flat;
// a grain of a few levels gives about 20).
int Busyness(const std::uint8_t* up, const std::uint8_t* row, const std::uint8_t* down, int x, int width) {
  const std::size_t m = 3 * static_cast<std::size_t>(x);
  const std::size_t l = x > 0 ? m - 3 : m;
  const std::size_t r = x + 1 < width ? m + 3 : m;
  int sum = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    const int v = row[m + c];
    sum += std::abs(v - row[l + c]) + std::abs(v - row[r + c]) + std::abs(v - up[m + c]) + std::abs(v - down[m + c]);
  }
  return sum / 4;
}

// The busyness at which half of a pixel's error is passed on. Error
// diffusion hides the bands of a smooth gradient; where the picture has
// edges or grain of its own, its detail hides them already and the
// diffused error only adds noise, so less of it is passed on there.
constexpr int kHalfDiffusionBusyness = 16;

// Errors are kept in sixteenths of a channel step, per pixel in red, green,
// blue order, with one spare pixel at each end of a row so that the
// diffusion needs no edge tests.
void MapFloydSteinberg(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt,
                       const NearestColor& nearest, Bitmap& result) {
  const std::size_t cells = 3 * (static_cast<std::size_t>(width) + 2);
  std::vector<int> here(cells, 0);
  std::vector<int> below(cells, 0);
  // Rows y - 1, y and y + 1, each read once and copied: a row that rowAt
  // gives may last only until its next call (a row composed for the water).
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
  std::vector<std::uint8_t> upRow(rowBytes);
  std::vector<std::uint8_t> row(rowBytes);
  std::vector<std::uint8_t> downRow(rowBytes);
  const auto read = [&](int y, std::vector<std::uint8_t>& into) { std::copy_n(rowAt(y), rowBytes, into.begin()); };
  read(0, row);
  upRow = row;
  if (height > 1) {
    read(1, downRow);
  } else {
    downRow = row;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = row.data();
    const std::uint8_t* up = upRow.data();
    const std::uint8_t* down = downRow.data();
    std::uint8_t* out = result.Row(y);
    const int step = (y & 1) == 0 ? 1 : -1;
    const int first = step > 0 ? 0 : width - 1;
    for (int i = 0, x = first; i < width; ++i, x += step) {
      const std::uint8_t* pixel = in + 3 * static_cast<std::size_t>(x);
      const auto at = 3 * static_cast<std::ptrdiff_t>(x + 1);
      int wanted[3];
      for (int c = 0; c < 3; ++c) {
        // (sum + 8) >> 4 rounds to the nearest step, halves upward.
        wanted[c] = Clamp255(pixel[2 - c] + ((here[static_cast<std::size_t>(at + c)] + 8) >> 4));
      }
      const int index = nearest.Index(wanted[0], wanted[1], wanted[2]);
      out[x] = static_cast<std::uint8_t>(index);
      const PaletteEntry& chosen = nearest.Entry(index);
      const int got[3] = {chosen.Red, chosen.Green, chosen.Blue};
      const int busy = Busyness(up, in, down, x, width);
      const auto ahead = at + 3 * step;
      const auto behind = at - 3 * step;
      for (int c = 0; c < 3; ++c) {
        const int e = (wanted[c] - got[c]) * kHalfDiffusionBusyness / (kHalfDiffusionBusyness + busy);
        here[static_cast<std::size_t>(ahead + c)] += 7 * e;
        below[static_cast<std::size_t>(behind + c)] += 3 * e;
        below[static_cast<std::size_t>(at + c)] += 5 * e;
        below[static_cast<std::size_t>(ahead + c)] += e;
      }
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), 0);
    std::swap(upRow, row);
    std::swap(row, downRow);
    if (y + 2 < height) {
      read(y + 2, downRow);
    } else {
      downRow = row;
    }
  }
}

}  // namespace

Bitmap MapRowsToNearest(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                        const NearestColor& nearest, DitherKind dither, int patternTop) {
  if (width <= 0 || height <= 0) return Bitmap();
  Bitmap result(width, height, PixelFormat::Bits8);
  Palette table;
  for (int i = 0; i < nearest.EntryCount(); ++i) table.push_back(nearest.Entry(i));
  for (PaletteEntry& entry : table) entry.Reserved = 0;
  table.resize(kMaxPaletteEntries);
  result.SetColorTable(std::move(table));
  switch (dither) {
    case DitherKind::FloydSteinberg: MapFloydSteinberg(width, height, rowAt, nearest, result); break;
    case DitherKind::None: MapNone(width, height, rowAt, nearest, result); break;
    case DitherKind::Ordered: MapOrdered(width, height, rowAt, nearest, patternTop, result); break;
  }
  return result;
}

Bitmap NarrowIndices(Bitmap indices, int colorCount) {
  if (colorCount > 16 || indices.Empty()) return indices;
  const PixelFormat format = colorCount <= 2 ? PixelFormat::Bits1 : PixelFormat::Bits4;
  const int bits = BitsPerPixel(format);
  Bitmap narrow(indices.Width(), indices.Height(), format);
  const std::vector<PaletteEntry>& table = indices.ColorTable();
  const std::size_t tableSize = std::min(table.size(), std::size_t{1} << bits);
  narrow.SetColorTable(std::vector<PaletteEntry>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(tableSize)));
  const int perByte = 8 / bits;
  for (int y = 0; y < indices.Height(); ++y) {
    const std::uint8_t* in = indices.Row(y);
    std::uint8_t* out = narrow.Row(y);
    for (int x = 0; x < indices.Width(); ++x) {
      const int shift = 8 - bits * (x % perByte + 1);
      out[x / perByte] = static_cast<std::uint8_t>(out[x / perByte] | (in[x] << shift));
    }
  }
  return narrow;
}

}  // namespace vantel
