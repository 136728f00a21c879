// SPDX-License-Identifier: GPL-3.0-or-later
// Load time of a 4000 x 3000 photo-sized JPEG and PNG through LoadGraphic.
// The files are made once, before the first run, in a temporary folder: a
// colour gradient with some noise, so that both formats compress about as
// badly as a photograph does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <Magick++.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "imagefiles/BmpConvert.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The fixed seed repeats the same noise sequence on each run, so timings of separate runs compare
// like with like.
vantel::Bitmap Photo() {
  vantel::Bitmap bitmap(kWidth, kHeight, vantel::PixelFormat::Bits24);
  std::minstd_rand random(7);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      // The three ramps stay within 0 to 254: at x = 3999 the first is 3999 * 255 / 4000 = 254.
      // The noise can push a value to -12 or 266, hence the clamp.
      const int base[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(base[c] + noise(random), 0, 255));
    }
  }
  return bitmap;
}

// Owns the temporary folder: the constructor writes both pictures into it and the destructor
// removes it. The process id in its name keeps runs at the same time apart.
class Files {
 public:
  Files() : Folder_(fs::temp_directory_path() / ("vantel_imagefiles_bench_" + std::to_string(::getpid()))) {
    vantel::RegisterImageFormats();
    fs::create_directories(Folder_);
    const vantel::Bitmap photo = Photo();
    vantel::FileResult result;
    if (!(result = vantel::SaveAsJpeg(Jpeg(), photo))) throw std::runtime_error(result.Reason());
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
      // Rows are packed without gaps, 12000 bytes each, as Magick++ expects of a raw pixel buffer.
      std::copy_n(photo.Row(y), photo.RowBytes(), rgb.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 3);
    }
    // The bytes are copied in the bitmap's own order, so the map string names blue first.
    Magick::Image image(kWidth, kHeight, "BGR", Magick::CharPixel, rgb.data());
    image.depth(8);
    image.write("PNG24:" + Png().string());
  }
  ~Files() { fs::remove_all(Folder_); }
  fs::path Jpeg() const { return Folder_ / "photo.jpg"; }
  fs::path Png() const { return Folder_ / "photo.png"; }

 private:
  fs::path Folder_;
};

// Built on the first call and kept until the program exits, so both benchmarks share one pair of
// files.
const Files& TheFiles() {
  static const Files files;
  return files;
}

void Load(benchmark::State& state, const fs::path& file) {
  state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  for (auto _ : state) {
    vantel::Bitmap picture;
    vantel::FileResult result;
    // The bitmap is new in each iteration, so the time includes allocating and releasing its
    // memory.
    if (!(result = vantel::LoadGraphic(file, picture))) {
      state.SkipWithError(result.Reason().c_str());
      break;
    }
    benchmark::DoNotOptimize(picture.Row(0));
  }
}

// TheFiles() is evaluated before Load starts its loop, which keeps the making of the files out of
// the measured time.
void BM_LoadJpeg4000x3000(benchmark::State& state) { Load(state, TheFiles().Jpeg()); }
void BM_LoadPng4000x3000(benchmark::State& state) { Load(state, TheFiles().Png()); }

BENCHMARK(BM_LoadJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPng4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
