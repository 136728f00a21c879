// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BoxFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

// Screen pixels are handled as their four bytes in memory.
static_assert(std::endian::native == std::endian::little, "screen pixels are laid out for little-endian machines");

// The blend runs for every row painted, so on x86-64 it is also built for
// AVX2 (eight 32-bit products at once), picked when the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VANTEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VANTEL_VECTOR_CLONES
#endif

namespace vantel {

namespace {

std::uint8_t Rounded(std::uint32_t sum) {
  return static_cast<std::uint8_t>((sum + (kBoxOne >> 1)) >> kBoxShift);
}

}  // namespace

void ScaleRowAcross(const std::uint8_t* from, const BoxTaps& columns, std::uint32_t* to) {
  const auto width = static_cast<std::size_t>(columns.TargetLength());
  for (std::size_t x = 0; x < width; ++x) {
    std::uint32_t blue = 0, green = 0, red = 0;
    for (int i = columns.First[x]; i < columns.First[x + 1]; ++i) {
      const std::uint8_t* pixel = from + 3 * static_cast<std::size_t>(columns.Source[static_cast<std::size_t>(i)]);
      const std::uint32_t weight = columns.Weight[static_cast<std::size_t>(i)];
      blue += weight * pixel[0];
      green += weight * pixel[1];
      red += weight * pixel[2];
    }
    to[x] = ScreenPixel(Rounded(blue), Rounded(green), Rounded(red));
  }
}

BoxTaps MakeBoxTaps(int sourceLength, int targetLength) {
  BoxTaps taps;
  if (sourceLength < 1 || targetLength < 1 || targetLength > sourceLength) return taps;
  // In units of 1 / (sourceLength * targetLength) of a source pixel, target
  // pixel t spans [t * S, (t + 1) * S) and source pixel j spans
  // [j * T, (j + 1) * T): whole numbers, so the shares are exact fractions
  // of S. Each share is the difference of two rounded-down running totals,
  // which makes the shares of one target pixel add up to kBoxOne exactly.
  const std::int64_t s = sourceLength;
  const std::int64_t t = targetLength;
  taps.First.reserve(static_cast<std::size_t>(targetLength) + 1);
  for (std::int64_t target = 0; target < t; ++target) {
    taps.First.push_back(static_cast<int>(taps.Source.size()));
    const std::int64_t begin = target * s;
    const std::int64_t end = begin + s;
    for (std::int64_t j = begin / t; j * t < end; ++j) {
      const std::int64_t from = std::max(begin, j * t) - begin;
      const std::int64_t to = std::min(end, (j + 1) * t) - begin;
      const auto weight = static_cast<std::uint32_t>((to * kBoxOne) / s - (from * kBoxOne) / s);
      if (weight == 0) continue;
      taps.Source.push_back(static_cast<int>(j));
      taps.Weight.push_back(weight);
    }
  }
  taps.First.push_back(static_cast<int>(taps.Source.size()));
  return taps;
}

bool ScaleDown(const Bitmap& source, const BoxTaps& columns, const BoxTaps& rows,
               std::vector<std::uint32_t>& destination) {
  if (source.Format() != PixelFormat::Bits24) {
    destination.clear();
    return false;
  }
  return ScaleDownRows([&source](int y) { return source.Row(y); }, source.Width(), source.Height(), columns, rows,
                       destination);
}

bool ScaleDownRows(const std::function<const std::uint8_t*(int y)>& rowAt, int sourceWidth, int sourceHeight,
                   const BoxTaps& columns, const BoxTaps& rows, std::vector<std::uint32_t>& destination) {
  destination.clear();
  const int width = columns.TargetLength();
  const int height = rows.TargetLength();
  if (width < 1 || height < 1 || sourceWidth < 1 || sourceHeight < 1 || columns.Source.back() >= sourceWidth ||
      rows.Source.back() >= sourceHeight) {
    return false;
  }
  const auto rowPixels = static_cast<std::size_t>(width);
  // The rows of one target row follow each other, and the next target row
  // starts at the last of them or after it: a ring of as many rows scaled
  // across as one target row takes holds all that are still needed.
  std::size_t ringRows = 1;
  for (std::size_t t = 0; t < static_cast<std::size_t>(height); ++t) {
    ringRows = std::max(ringRows, static_cast<std::size_t>(rows.First[t + 1] - rows.First[t]));
  }
  std::vector<std::uint32_t> ring;
  std::vector<std::uint32_t> sums;
  std::vector<const std::uint32_t*> blended(ringRows);
  try {
    destination.resize(rowPixels * static_cast<std::size_t>(height));
    ring.resize(rowPixels * ringRows);
  } catch (const std::bad_alloc&) {
    destination.clear();
    return false;
  }
  const auto slot = [&](int row) { return ring.data() + static_cast<std::size_t>(row) % ringRows * rowPixels; };
  int next = 0;
  for (std::size_t t = 0; t < static_cast<std::size_t>(height); ++t) {
    const auto first = static_cast<std::size_t>(rows.First[t]);
    const auto count = static_cast<std::size_t>(rows.First[t + 1]) - first;
    next = std::max(next, rows.Source[first]);
    for (; next <= rows.Source[first + count - 1]; ++next) ScaleRowAcross(rowAt(next), columns, slot(next));
    for (std::size_t i = 0; i < count; ++i) blended[i] = slot(rows.Source[first + i]);
    BlendRows(blended.data(), rows.Weight.data() + first, static_cast<int>(count), 0, width,
              destination.data() + t * rowPixels, sums);
  }
  return true;
}

VANTEL_VECTOR_CLONES
void BlendRows(const std::uint32_t* const* rows, const std::uint32_t* weights, int count, int firstPixel,
               int endPixel, std::uint32_t* out, std::vector<std::uint32_t>& sums) {
  if (endPixel <= firstPixel || count < 1) return;
  const std::size_t pixels = static_cast<std::size_t>(endPixel - firstPixel);
  if (count == 1) {
    std::memcpy(out, rows[0] + firstPixel, pixels * sizeof(std::uint32_t));
    return;
  }
  // Every byte of a pixel is summed alike, the 255 of the fourth included:
  // as the weights add up to kBoxOne it comes out as 255 again.
  const std::size_t bytes = 4 * pixels;
  if (sums.size() < bytes) sums.resize(bytes);
  std::uint32_t* sum = sums.data();
  const auto bytesOf = [firstPixel](const std::uint32_t* row) {
    return reinterpret_cast<const std::uint8_t*>(row + firstPixel);
  };
  {
    const std::uint8_t* row = bytesOf(rows[0]);
    const std::uint32_t weight = weights[0];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] = weight * row[i];
  }
  // Two rows a pass: half the trips through the sums.
  int k = 1;
  for (; k + 1 < count; k += 2) {
    const std::uint8_t* row0 = bytesOf(rows[k]);
    const std::uint8_t* row1 = bytesOf(rows[k + 1]);
    const std::uint32_t weight0 = weights[k];
    const std::uint32_t weight1 = weights[k + 1];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] += weight0 * row0[i] + weight1 * row1[i];
  }
  if (k < count) {
    const std::uint8_t* row = bytesOf(rows[k]);
    const std::uint32_t weight = weights[k];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] += weight * row[i];
  }
  auto* target = reinterpret_cast<std::uint8_t*>(out);
  for (std::size_t i = 0; i < bytes; ++i) target[i] = Rounded(sum[i]);
}

void WidenRow(const std::uint8_t* row, int width, int firstPixel, int endPixel, std::uint32_t* out) {
  if (endPixel <= firstPixel) return;
  // Four bytes are read for each pixel, the first of the next pixel among
  // them; only the row's last pixel is read byte by byte, so nothing past
  // the row is touched.
  const int wholeEnd = std::min(endPixel, width - 1);
  int x = firstPixel;
  for (; x < wholeEnd; ++x, ++out) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 3 * static_cast<std::size_t>(x), sizeof pixel);
    *out = pixel | 0xFF000000u;
  }
  for (; x < endPixel; ++x, ++out) {
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
    *out = ScreenPixel(p[0], p[1], p[2]);
  }
}

}  // namespace vantel
