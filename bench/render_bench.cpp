// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one animation frame of a 1920 x 1080 picture, next to a plain
// copy of the same number of bytes: the reflection at 100 %, and whole
// frames with the designed water against a water line at 60 % with the
// picture's own water, fade and an overlay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "render/ReflectionAnimation.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

vantel::Bitmap Photo(int width, int height) {
  vantel::Bitmap bitmap(width, height, vantel::PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) row[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 3);
  }
  return bitmap;
}

// A pier in front of the shore, cut out of a picture as large as the frame:
// opaque in its middle, its edges fading out over 24 pixels, transparent
// everywhere else.
std::shared_ptr<vantel::OverlayPicture> Pier() {
  auto overlay = std::make_shared<vantel::OverlayPicture>();
  overlay->Allocate(kWidth, kHeight);
  const int left = 300, right = 1100, top = 560, bottom = 900, edge = 24;
  for (int y = top - edge; y < bottom + edge; ++y) {
    for (int x = left - edge; x < right + edge; ++x) {
      const int inside = std::min({x - (left - edge), (right + edge) - x, y - (top - edge), (bottom + edge) - y});
      std::uint8_t* p = overlay->Row(y) + 4 * x;
      p[0] = 40, p[1] = 70, p[2] = 110;
      p[3] = static_cast<std::uint8_t>(std::min(255, inside * 255 / edge));
    }
  }
  return overlay;
}

vantel::WaterSettings ShoreWater() {
  vantel::WaterSettings water;
  water.Line = {vantel::WaterLineUnit::Percent, 60};
  water.Kind = vantel::WaterKind::Existing;
  water.FadePercent = 50;
  water.Overlay = Pier();
  return water;
}

void Prepare(vantel::ReflectionAnimation& animation, vantel::RippleMode mode, int percent,
             const vantel::WaterSettings& water) {
  animation.SetPicture(Photo(kWidth, kHeight));
  animation.SetWater(water);
  animation.SetMode(mode);
  animation.SetFrameCount(30);
  animation.SizePreview(percent);
}

void BM_NextFrame(benchmark::State& state, vantel::RippleMode mode) {
  vantel::ReflectionAnimation animation;
  Prepare(animation, mode, 100, {});
  for (auto _ : state) {
    animation.NextFrame();
    benchmark::DoNotOptimize(animation.Preview().Row(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * 3 * kHeight);
}
BENCHMARK_CAPTURE(BM_NextFrame, perspective, vantel::RippleMode::Perspective)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NextFrame, regular, vantel::RippleMode::Regular)->Unit(benchmark::kMicrosecond);

// What an export draws per frame: the reflection rows (RenderFrame), or the
// whole frame (ComposeFrame), the designed one at the default 90 % against
// the shore's.
void BM_Frame(benchmark::State& state, bool whole, bool shore) {
  vantel::ReflectionAnimation animation;
  Prepare(animation, vantel::RippleMode::Perspective, vantel::kHeightPercentSetting.Default,
          shore ? ShoreWater() : vantel::WaterSettings{});
  vantel::Bitmap frame;
  vantel::FrameRowScratch scratch;
  int index = 0;
  for (auto _ : state) {
    if (whole) {
      animation.ComposeFrame(index, frame, scratch);
    } else {
      animation.RenderFrame(index, frame, scratch.Background);
    }
    index = (index + 1) % animation.FrameCount();
    benchmark::DoNotOptimize(frame.Row(0));
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = frame.Height();
}
BENCHMARK_CAPTURE(BM_Frame, reflection_designed, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, reflection_shore, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, whole_designed, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, whole_shore, true, true)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy(benchmark::State& state) {
  const vantel::Bitmap source = Photo(kWidth, kHeight);
  vantel::Bitmap destination(kWidth, kHeight, vantel::PixelFormat::Bits24);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) std::memcpy(destination.Row(y), source.Row(y), source.RowBytes());
    benchmark::DoNotOptimize(destination.Row(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * 3 * kHeight);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
