#include "support/BoxFilter.h"

#include <algorithm>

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

std::uint32_t Pixel32(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

}  // namespace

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

bool ScaleAcross(const Bitmap& source, const BoxTaps& columns, Bitmap& destination) {
  destination.Clear();
  const int width = columns.TargetLength();
  if (source.Format() != PixelFormat::Bits24 || width < 1 || source.Empty() ||
      columns.Source.back() >= source.Width()) {
    return false;
  }
  if (!destination.Allocate(width, source.Height(), PixelFormat::Bits24)) return false;
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* from = source.Row(y);
    std::uint8_t* to = destination.Row(y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t blue = 0, green = 0, red = 0;
      for (int i = columns.First[static_cast<std::size_t>(x)]; i < columns.First[static_cast<std::size_t>(x) + 1]; ++i) {
        const std::uint8_t* pixel = from + 3 * static_cast<std::size_t>(columns.Source[static_cast<std::size_t>(i)]);
        const std::uint32_t weight = columns.Weight[static_cast<std::size_t>(i)];
        blue += weight * pixel[0];
        green += weight * pixel[1];
        red += weight * pixel[2];
      }
      to[3 * x] = Rounded(blue);
      to[3 * x + 1] = Rounded(green);
      to[3 * x + 2] = Rounded(red);
    }
  }
  return true;
}

VANTEL_VECTOR_CLONES
void BlendRows(const std::uint8_t* const* rows, const std::uint32_t* weights, int count, int firstPixel,
               int endPixel, std::uint32_t* out, std::vector<std::uint32_t>& sums) {
  if (endPixel <= firstPixel || count < 1) return;
  const std::size_t first = 3 * static_cast<std::size_t>(firstPixel);
  const std::size_t bytes = 3 * static_cast<std::size_t>(endPixel - firstPixel);
  const std::size_t pixels = static_cast<std::size_t>(endPixel - firstPixel);
  if (count == 1) {
    // One whole row: a plain widening copy.
    const std::uint8_t* row = rows[0] + first;
    for (std::size_t x = 0; x < pixels; ++x) out[x] = Pixel32(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    return;
  }
  if (sums.size() < bytes) sums.resize(bytes);
  std::uint32_t* sum = sums.data();
  {
    const std::uint8_t* row = rows[0] + first;
    const std::uint32_t weight = weights[0];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] = weight * row[i];
  }
  // Two rows a pass: half the trips through the sums.
  int k = 1;
  for (; k + 1 < count; k += 2) {
    const std::uint8_t* row0 = rows[k] + first;
    const std::uint8_t* row1 = rows[k + 1] + first;
    const std::uint32_t weight0 = weights[k];
    const std::uint32_t weight1 = weights[k + 1];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] += weight0 * row0[i] + weight1 * row1[i];
  }
  if (k < count) {
    const std::uint8_t* row = rows[k] + first;
    const std::uint32_t weight = weights[k];
    for (std::size_t i = 0; i < bytes; ++i) sum[i] += weight * row[i];
  }
  for (std::size_t x = 0; x < pixels; ++x) {
    out[x] = Pixel32(Rounded(sum[3 * x]), Rounded(sum[3 * x + 1]), Rounded(sum[3 * x + 2]));
  }
}

}  // namespace vantel
