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

// The designed strength leaves the value as it was computed, so that rows
// whose value sits exactly on an integer keep their shift.
int TruncatedShift(long double value, int strengthPercent) {
  if (strengthPercent != kStrengthSetting.Default) value = value * strengthPercent / 100;
  return static_cast<int>(value);
}

// The renderers' rule for the row that destination row y shows.
int SourceRowOf(int y, int shifted, int sourceHeight) {
  if (shifted < 0) return y;
  return shifted < sourceHeight ? shifted : -1;
}

void RenderRows(const Bitmap& source, Bitmap& destination, Color background, BackgroundRow& row,
                const RippleFrame& ripple) {
  FillBackgroundRow(row, background, destination.Width());
  if (source.Format() != PixelFormat::Bits24 || destination.Format() != PixelFormat::Bits24 ||
      source.Width() < destination.Width() || source.Height() < destination.Height()) {
    return;
  }
  const int height = destination.Height();
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(destination.Width());
  for (int y = 0; y < height; ++y) {
    const int s = ripple.SourceRow(y);
    const std::uint8_t* from = s >= 0 ? source.Row(s) : row.Bytes.data();
    std::memcpy(destination.Row(y), from, rowBytes);
  }
}

RippleShape DesignedShape(RippleMode mode, int waveLength) {
  return {mode, kStrengthSetting.Default, RipplePeriodRows(waveLength)};
}

}  // namespace

RippleFrame::RippleFrame(const RippleShape& shape, int sourceHeight, int frameIndex, int frameCount)
    : Shape_(shape),
      SourceHeight_(sourceHeight),
      Phase_(FramePhase(frameIndex, frameCount)),
      Wl_(shape.Mode == RippleMode::Regular ? RegularWaveConstantForPeriod(shape.PeriodRows) : 0.0) {}

int RippleFrame::Shift(int y) const {
  return Shape_.Mode == RippleMode::Perspective ? PerspectiveShift(y, SourceHeight_, Phase_, Shape_.StrengthPercent)
                                                : RegularShift(y, Wl_, Phase_, Shape_.StrengthPercent);
}

int RippleFrame::SourceRow(int y) const { return SourceRowOf(y, y + Shift(y), SourceHeight_); }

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

double RegularWaveConstantForPeriod(int periodRows) {
  // 6k / 2π is exactly the quotient 3k / π (doubling is exact), and a
  // division rounds the exact quotient, so the designed periods keep their
  // designed constants to the bit.
  return static_cast<double>(static_cast<long double>(periodRows) / (2.0L * kPi));
}

int PerspectiveShift(int y, int sourceHeight, double phase, int strengthPercent) {
  const double q = static_cast<double>(sourceHeight) / 16.0;
  const double k = 16 * 1.5;
  const long double theta =
      static_cast<long double>(sourceHeight - y) * 16 / static_cast<long double>(y + 1) + phase;
  const long double value = ProcessorSine(theta) * ((static_cast<long double>(y) + k) * q) /
                            static_cast<long double>(sourceHeight);
  return TruncatedShift(value, strengthPercent);
}

int RegularShift(int y, double wl, double phase, int strengthPercent) {
  const double amplitude = y < 32 ? y / 2.0 : 16.0;
  const long double value = ProcessorSine(static_cast<long double>(y) / wl - phase) * amplitude;
  return TruncatedShift(value, strengthPercent);
}

void RenderPerspective(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                       Color background, BackgroundRow& row) {
  RenderRows(source, destination, background, row,
             RippleFrame(DesignedShape(RippleMode::Perspective, kRippleLengthSetting.Default), source.Height(),
                         frameIndex, frameCount));
}

void RenderRegular(const Bitmap& source, Bitmap& destination, int frameIndex, int frameCount,
                   int waveLength, Color background, BackgroundRow& row) {
  RenderRows(source, destination, background, row,
             RippleFrame(DesignedShape(RippleMode::Regular, waveLength), source.Height(), frameIndex, frameCount));
}

void RippleRowSources(const RippleShape& shape, int sourceHeight, int height, int frameIndex, int frameCount,
                      std::vector<int>& rows) {
  const RippleFrame ripple(shape, sourceHeight, frameIndex, frameCount);
  rows.resize(static_cast<std::size_t>(std::max(height, 0)));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = ripple.SourceRow(y);
}

void PerspectiveRowSources(int sourceHeight, int height, int frameIndex, int frameCount, std::vector<int>& rows) {
  RippleRowSources(DesignedShape(RippleMode::Perspective, kRippleLengthSetting.Default), sourceHeight, height,
                   frameIndex, frameCount, rows);
}

void RegularRowSources(int sourceHeight, int height, int frameIndex, int frameCount, int waveLength,
                       std::vector<int>& rows) {
  RippleRowSources(DesignedShape(RippleMode::Regular, waveLength), sourceHeight, height, frameIndex, frameCount,
                   rows);
}

}  // namespace vantel
