// SPDX-License-Identifier: GPL-3.0-or-later
// 30 frames of a 1280 x 720 picture with its reflection (1280 x 1368) written
// as each compressed kind at its default quality, plus lossless WebP. The
// frames are rendered once beforehand; a run times the encoding and writing
// alone and reports the file's size. The folder is VANTEL_BENCH_DIR when set,
// else the temporary folder.
//   build/bench/video_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "export/ExportFrame.h"
#include "render/ReflectionAnimation.h"
#include "video/VideoWriter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 30;

std::filesystem::path BenchFile(const std::string& name) {
  const char* folder = std::getenv("VANTEL_BENCH_DIR");
  return (folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path()) / name;
}

// A landscape as a photograph shows it: a sky gradient, a sun, hills with a
// wavy outline and a little grain, so that the codecs see smooth areas,
// edges and noise.
vantel::Bitmap Landscape() {
  vantel::Bitmap bitmap(kWidth, kHeight, vantel::PixelFormat::Bits24);
  std::uint32_t grain = 1;
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < kWidth; ++x) {
      grain = grain * 1103515245u + 12345u;
      const double noise = static_cast<double>(grain >> 28) - 7.5;
      const double hill = kHeight * (0.6 + 0.08 * std::sin(x / 97.0) + 0.03 * std::sin(x / 23.0));
      const double sun = std::hypot(x - 900.0, y - 180.0);
      double blue = 230 - 0.12 * y;
      double green = 170 - 0.05 * y;
      double red = 90 + 0.1 * y;
      if (sun < 70) {
        blue = 120;
        green = 230;
        red = 255;
      }
      if (y > hill) {
        blue = 40 + 20 * std::sin(x / 11.0);
        green = 110 + 0.05 * (y - hill);
        red = 50 + 30 * std::sin(y / 7.0);
      }
      const double channels[] = {blue + noise, green + noise, red + noise};
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<std::uint8_t>(std::clamp(channels[c], 0.0, 255.0));
    }
  }
  return bitmap;
}

const std::vector<vantel::Bitmap>& Frames() {
  static const std::vector<vantel::Bitmap> frames = [] {
    vantel::ReflectionAnimation animation;
    animation.SetPicture(Landscape());
    animation.SetFrameCount(kFrames);
    animation.SizePreview(90);
    vantel::ExportFrame frame(animation, true);
    std::vector<vantel::Bitmap> all;
    for (int i = 0; i < kFrames; ++i) {
      animation.NextFrame();
      frame.DrawReflection(animation.Preview());
      all.push_back(frame.Frame().Clone());
    }
    return all;
  }();
  return frames;
}

void BM_Encode(benchmark::State& state, vantel::VideoKind kind, int quality) {
  const std::vector<vantel::Bitmap>& frames = Frames();
  vantel::VideoSettings settings;
  settings.Kind = kind;
  settings.Quality = quality;
  const auto path = BenchFile(std::string("vantel_video_bench.") + vantel::TraitsOf(kind).Extension);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    vantel::VideoWriter writer(path, settings);
    vantel::FileResult written;
    for (const vantel::Bitmap& frame : frames) {
      if (written) written = writer.AddFrame(frame);
    }
    if (written) written = writer.Close();
    if (!written) {
      state.SkipWithError(written.Reason().c_str());
      break;
    }
    state.PauseTiming();
    std::error_code error;
    bytes = std::filesystem::file_size(path, error);
    std::filesystem::remove(path, error);
    state.ResumeTiming();
  }
  state.counters["kB"] = static_cast<double>(bytes) / 1000.0;
}

void OneFilePerRun(benchmark::internal::Benchmark* run) {
  run->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

constexpr int kDefault = vantel::VideoSettings::kDefaultQuality;
BENCHMARK_CAPTURE(BM_Encode, mp4, vantel::VideoKind::Mp4, kDefault)->Apply(OneFilePerRun);
BENCHMARK_CAPTURE(BM_Encode, webm, vantel::VideoKind::WebM, kDefault)->Apply(OneFilePerRun);
BENCHMARK_CAPTURE(BM_Encode, webp, vantel::VideoKind::WebP, kDefault)->Apply(OneFilePerRun);
BENCHMARK_CAPTURE(BM_Encode, webp_lossless, vantel::VideoKind::WebP, 100)->Apply(OneFilePerRun);
BENCHMARK_CAPTURE(BM_Encode, apng, vantel::VideoKind::Apng, kDefault)->Apply(OneFilePerRun);

}  // namespace
