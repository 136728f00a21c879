// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WaveRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantel {

namespace {

// The constants and every intermediate are long double (the x87 extended
// precision), while phase, q, k, wl and the amplitude are kept as double
// between steps. In the regular mode whole families of rows have a sine of
// exactly +-1/2, so the product sits on an integer and plain double
// arithmetic would truncate those rows the other way.
constexpr long double kTwoPi = 6.283185307179586477L;
constexpr long double kPi = 3.1415926535897932385L;

// The ripple is defined by the x87 sine instruction, which is also five
// times faster here than the library's long double sine; both give the same
// shifts on every row we know of. Other processors use the library sine.
long double ProcessorSine(long double x) {
  // fsin leaves arguments of 2^63 and more unreduced; they count as 0.
  if (!(std::fabs(x) < 0x1p63L)) return 0.0L;
#if defined(__x86_64__) || defined(__i386__)
  long double result;
  __asm__("fsin" : "=t"(result) : "0"(x));
  return result;
#else
  return std::sin(x);
#endif
}

// The renderers' rule for the row that destination row y shows.
int SourceRowOf(int y, int shifted, int sourceHeight) {
  if (shifted < 0) return y;
  return shifted < sourceHeight ? shifted : -1;
}

template <typename ShiftOf>
void RenderRows(const Bitmap& source, Bitmap& destination, Color background, BackgroundRow& row,
                ShiftOf shiftOf) {
  FillBackgroundRow(row, background, destination.Width());
  if (source.Format() != PixelFormat::Bits24 || destination.Format() != PixelFormat::Bits24 ||
      source.Width() < destination.Width() || source.Height() < destination.Height()) {
    return;
  }
  const int sourceHeight = source.Height();
  const int height = destination.Height();
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(destination.Width());
  for (int y = 0; y < height; ++y) {
    const int s = SourceRowOf(y, y + shiftOf(y), sourceHeight);
    const std::uint8_t* from = s >= 0 ? source.Row(s) : row.Bytes.data();
    std::memcpy(destination.Row(y), from, rowBytes);
  }
}

template <typename ShiftOf>
void FillRowSources(int sourceHeight, int height, std::vector<int>& rows, ShiftOf shiftOf) {
  rows.resize(static_cast<std::size_t>(std::max(height, 0)));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = SourceRowOf(y, y + shiftOf(y), sourceHeight);
}

}  // namespace

void FillBackgroundRow(BackgroundRow& row, Color colour, int width) {
  if (width <= 0) return;
  const std::size_t bytes = 3 * static_cast<std::size_t>(width);
  if (row.Bytes.size() < bytes) row.Bytes.resize(bytes);
  std::uint8_t* p = row.Bytes.data();
  for (int x = width - 1; x >= 0; --x) {
    std::uint8_t* pixel = p + 3 * static_cast<std::size_t>(x);
    pixel[0] = ColorBlue(colour);
    pixel[1] = ColorGreen(colour);
    pixel[2] = ColorRed(colour);
  }
}

double FramePhase(int frameIndex, int frameCount) {
  if (frameCount <= 0) return 0.0;
  return static_cast<double>(static_cast<long double>(frameIndex) * kTwoPi / static_cast<long double>(frameCount));
}

double RegularWaveConstant(int waveLength) {
  return static_cast<double>(3.0L * static_cast<long double>(waveLength) / kPi);
}

int PerspectiveShift(int y, int sourceHeight, double phase) {
  const double q = static_cast<double>(sourceHeight) / 16.0;
  const double k = 16 * 1.5;
  const long double theta =
      static_cast<long double>(sourceHeight - y) * 16 / static_cast<long double>(y + 1) + phase;
  const long double value = ProcessorSine(theta) * ((static_cast<long double>(y) + k) * q) /
                            static_cast<long double>(sourceHeight);
  return static_cast<int>(value);
}

int RegularShift(int y, double wl, double phase) {
  const double amplitude = y < 32 ? y / 2.0 : 16.0;
  const long double value = ProcessorSine(static_cast<long double>(y) / wl - phase) * amplitude;
  return static_cast<int>(value);
}

void RenderPerspective(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                       Color background, BackgroundRow& row) {
  const double phase = FramePhase(frameIndex, frameCount);
  const int sourceHeight = source.Height();
  RenderRows(source, destination, background, row,
             [&](int y) { return PerspectiveShift(y, sourceHeight, phase); });
}

void RenderRegular(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                   int waveLength, Color background, BackgroundRow& row) {
  const double phase = FramePhase(frameIndex, frameCount);
  const double wl = RegularWaveConstant(waveLength);
  RenderRows(source, destination, background, row, [&](int y) { return RegularShift(y, wl, phase); });
}

void PerspectiveRowSources(int sourceHeight, int height, int frameIndex, int frameCount, std::vector<int>& rows) {
  const double phase = FramePhase(frameIndex, frameCount);
  FillRowSources(sourceHeight, height, rows, [&](int y) { return PerspectiveShift(y, sourceHeight, phase); });
}

void RegularRowSources(int sourceHeight, int height, int frameIndex, int frameCount, int waveLength,
                       std::vector<int>& rows) {
  const double phase = FramePhase(frameIndex, frameCount);
  const double wl = RegularWaveConstant(waveLength);
  FillRowSources(sourceHeight, height, rows, [&](int y) { return RegularShift(y, wl, phase); });
}

}  // namespace vantel
