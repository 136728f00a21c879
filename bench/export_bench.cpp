// SPDX-License-Identifier: GPL-3.0-or-later
// The exports end to end, as the tool runs them: 30 frames of a photo-like
// 1280 x 720 picture with its reflection at 90 % (frames of 1280 x 1368)
// as a 256-colour GIF, a JPEG and a BMP sequence, and the GIF of a flat
// 1920 x 1080 picture; each on one thread and on every core. The files go
// to a temporary folder on the disk that holds it. bench/compare-peers
// sets the same jobs beside ImageMagick, ffmpeg, cjpeg and cp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchPictures.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"
#include "imagefiles/BmpConvert.h"

namespace {

namespace fs = std::filesystem;

enum class Job { GifPhoto, GifFlat, Jpeg, Bmp };

class Folder {
 public:
  Folder() : Path_(fs::temp_directory_path() / ("vantel_export_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(Path_);
  }
  ~Folder() { fs::remove_all(Path_); }
  const fs::path& Path() const { return Path_; }

 private:
  fs::path Path_;
};

vantel::ReflectionAnimation Animation(Job job) {
  vantel::RegisterImageFormats();
  vantel::ReflectionAnimation animation;
  animation.SetPicture(job == Job::GifFlat ? vantel::bench::Flat(1920, 1080) : vantel::bench::PhotoLike(1280, 720));
  animation.SetFrameCount(30);
  animation.SizePreview(90);
  return animation;
}

void BM_Export(benchmark::State& state, Job job) {
  const Folder folder;
  vantel::ReflectionAnimation animation = Animation(job);
  vantel::ExportRequest request;
  request.Kind = job == Job::GifPhoto || job == Job::GifFlat ? vantel::ExportKind::Gif
                 : job == Job::Jpeg                          ? vantel::ExportKind::Jpg
                                                             : vantel::ExportKind::Bmp;
  request.Target = request.Kind == vantel::ExportKind::Gif ? folder.Path() / "a.gif" : folder.Path();
  request.Picture = "a.png";
  request.Options.Jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const vantel::ExportResult result = request.Kind == vantel::ExportKind::Gif
                                            ? vantel::ExportGifFile(animation, request)
                                            : vantel::ExportSequenceFiles(animation, request);
    if (!result.Completed) {
      state.SkipWithError(result.Failure.Reason().c_str());
      break;
    }
  }
  const int width = animation.Picture().Width();
  const int height = animation.Picture().Height() + animation.Preview().Height();
  state.counters["threads"] = vantel::ExportThreads(request.Options.Jobs);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 30, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 30 * width * height);
}

// 1: one thread; 0: every core.
BENCHMARK_CAPTURE(BM_Export, gif_photo, Job::GifPhoto)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, gif_flat, Job::GifFlat)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, jpeg, Job::Jpeg)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, bmp, Job::Bmp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
