// SPDX-License-Identifier: GPL-3.0-or-later
// What one animation frame of a 6000 x 4000 photo costs the window's view at
// each scale: working out the frame's rows and making the part of the
// reflection that a 1920 x 1080 screen shows, as screen pixels, with 5 and 30
// frames a loop. Scaled down, a frame is a copy of rows of the scaled
// picture, whatever the loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "render/ReflectionAnimation.h"
#include "render/ReflectionView.h"
#include "BenchPictures.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kScreenWidth = 1900;
constexpr int kScreenHeight = 1000;

// Arguments: percent of the picture's size (0 stands for the fit of a
// 1900 x 1000 room) and the number of frames in a loop.
void BM_ViewFrame(benchmark::State& state) {
  vantel::ReflectionAnimation animation;
  animation.SetPicture(vantel::bench::Ramp(kWidth, kHeight));
  animation.SizePreview(90);
  animation.SetFrameCount(static_cast<int>(state.range(1)));
  const int percent = static_cast<int>(state.range(0));
  const double factor = percent > 0 ? percent / 100.0 : 1000.0 / (kHeight + 3600);
  const int width = static_cast<int>(kWidth * factor);
  vantel::ReflectionView view;
  if (!view.SetPicture(animation, width) ||
      !view.SetHeights(static_cast<int>(kHeight * factor), static_cast<int>(3600 * factor))) {
    state.SkipWithError("the view could not be made");
    return;
  }
  const int columns = std::min(width, kScreenWidth);
  const int rows = std::min(view.PreviewHeight(), kScreenHeight);
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (auto _ : state) {
    animation.AdvanceFrame();
    view.ReflectionRows(0, rows, 0, columns, screen.data(), columns);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * columns * rows);
  state.counters["shown"] = columns * rows;
}
BENCHMARK(BM_ViewFrame)->ArgsProduct({{100, 50, 25, 0}, {5, 30}})->Unit(benchmark::kMillisecond);

// What a change of scale costs: the picture scaled down once.
void BM_ViewScaleChange(benchmark::State& state) {
  vantel::ReflectionAnimation animation;
  animation.SetPicture(vantel::bench::Ramp(kWidth, kHeight));
  animation.SizePreview(90);
  const int percent = static_cast<int>(state.range(0));
  const double factor = percent > 0 ? percent / 100.0 : 1000.0 / (kHeight + 3600);
  vantel::ReflectionView view;
  for (auto _ : state) {
    if (!view.SetPicture(animation, static_cast<int>(kWidth * factor)) ||
        !view.SetHeights(static_cast<int>(kHeight * factor), static_cast<int>(3600 * factor))) {
      state.SkipWithError("the view could not be made");
      return;
    }
  }
}
BENCHMARK(BM_ViewScaleChange)->Arg(50)->Arg(25)->Arg(0)->Unit(benchmark::kMillisecond);

// For scale: copying the screen's pixels once, the least any frame costs.
void BM_ScreenCopy(benchmark::State& state) {
  const std::vector<std::uint32_t> source(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xFF102030u);
  std::vector<std::uint32_t> screen(source.size());
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), screen.begin());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMillisecond);

}  // namespace
