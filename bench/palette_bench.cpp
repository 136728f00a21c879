// SPDX-License-Identifier: GPL-3.0-or-later
// The palette of a GIF's first frame, the one serial step of a GIF export
// on every core: the octree of a 1280 x 1368 frame (a 1280 x 720 picture
// with its reflection at 90 %, as the export composes it), for a photo-like
// picture and for a grainy one whose colours rarely repeat, and of a
// photo-like picture of that size whose rows all differ, at 16 and 256
// colours. BM_DesignedOrder feeds the same octree one pixel at a time
// through InsertColor and MergeDeepest, the order the palette is defined by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "BenchPictures.h"
#include "export/ExportFrame.h"
#include "palette/ColorQuantizer.h"
#include "palette/ColorReduction.h"
#include "render/ReflectionAnimation.h"

namespace {

enum class Picture { Photo, Grainy, PhotoAlone };

// Strong grain over the photo-like picture, so that most pixels have a
// colour of their own.
vantel::Bitmap Grainy(int width, int height) {
  vantel::Bitmap bitmap = vantel::bench::PhotoLike(width, height);
  std::uint32_t noise = 987654321;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.Row(y);
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) {
      noise = noise * 1664525u + 1013904223u;
      p[i] = static_cast<std::uint8_t>(std::clamp(p[i] + static_cast<int>(noise >> 27) - 16, 0, 255));
    }
  }
  return bitmap;
}

const vantel::Bitmap& FirstFrame(Picture picture) {
  static const auto make = [](Picture which) {
    vantel::ReflectionAnimation animation;
    animation.SetPicture(which == Picture::Photo ? vantel::bench::PhotoLike(1280, 720) : Grainy(1280, 720));
    animation.SetFrameCount(30);
    animation.SizePreview(90);
    animation.NextFrame();
    vantel::ExportFrame frame(animation, true);
    frame.DrawReflection(animation.Preview());
    return frame.Frame().Clone();
  };
  static const vantel::Bitmap photo = make(Picture::Photo);
  static const vantel::Bitmap grainy = make(Picture::Grainy);
  static const vantel::Bitmap alone = vantel::bench::PhotoLike(1280, 1368);
  return picture == Picture::Photo ? photo : picture == Picture::Grainy ? grainy : alone;
}

void SetCounters(benchmark::State& state, const vantel::Bitmap& frame) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * frame.Width() * frame.Height());
}

void BM_FirstPalette(benchmark::State& state, Picture picture) {
  vantel::Bitmap frame = FirstFrame(picture).Clone();
  const int colors = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(vantel::MakeReductionPalette(frame, vantel::ReductionFor(colors)));
  SetCounters(state, frame);
}
BENCHMARK_CAPTURE(BM_FirstPalette, photo, Picture::Photo)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPalette, grainy, Picture::Grainy)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPalette, photo_alone, Picture::PhotoAlone)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_DesignedOrder(benchmark::State& state, Picture picture) {
  const vantel::Bitmap& frame = FirstFrame(picture);
  const int colors = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vantel::TColorQuantizer quantizer(colors, 8);
    for (int y = 0; y < frame.Height(); ++y) {
      const std::uint8_t* p = frame.Row(y);
      for (int x = 0; x < frame.Width(); ++x, p += 3) {
        quantizer.InsertColor(p[2], p[1], p[0]);
        while (quantizer.LeafTotal() > quantizer.ColorLimit() && !quantizer.Root()->Leaf) quantizer.MergeDeepest();
      }
    }
    benchmark::DoNotOptimize(quantizer.LeafTotal());
  }
  SetCounters(state, frame);
}
BENCHMARK_CAPTURE(BM_DesignedOrder, photo, Picture::Photo)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesignedOrder, grainy, Picture::Grainy)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
