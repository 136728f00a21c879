// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one animation frame of a 1920 x 1080 picture at 100 %, next
// to a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "render/ReflectionAnimation.h"

namespace {

vantel::Bitmap Photo(int width, int height) {
  vantel::Bitmap bitmap(width, height, vantel::PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) row[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 3);
  }
  return bitmap;
}

void BM_NextFrame(benchmark::State& state, vantel::RippleMode mode) {
  vantel::ReflectionAnimation animation;
  animation.SetPicture(Photo(1920, 1080));
  animation.SizePreview(100);
  animation.SetMode(mode);
  animation.SetFrameCount(30);
  for (auto _ : state) {
    animation.NextFrame();
    benchmark::DoNotOptimize(animation.Preview().Row(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1920 * 3 * 1080);
}
BENCHMARK_CAPTURE(BM_NextFrame, perspective, vantel::RippleMode::Perspective)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NextFrame, regular, vantel::RippleMode::Regular)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy(benchmark::State& state) {
  const vantel::Bitmap source = Photo(1920, 1080);
  vantel::Bitmap destination(1920, 1080, vantel::PixelFormat::Bits24);
  for (auto _ : state) {
    for (int y = 0; y < 1080; ++y) std::memcpy(destination.Row(y), source.Row(y), source.RowBytes());
    benchmark::DoNotOptimize(destination.Row(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1920 * 3 * 1080);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
