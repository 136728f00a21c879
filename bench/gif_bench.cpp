// SPDX-License-Identifier: GPL-3.0-or-later
// Palette reduction of a photo-like 1920 x 1080 frame to 256 colours, and
// the LZW compression of its indices next to giflib's encoder on the same
// indices. A flat frame shows the compressors on very long strings.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "palette/ColorReduction.h"
#include "BenchPictures.h"
#include "gif/GifLzw.h"

namespace {

// Times the two costly steps of writing a GIF frame, colour reduction and LZW packing, with giflib
// packing the same indices for comparison. The inputs are built once, on first use, and depend on
// one another: the photo gives the palette, and both give the indexed frame. Each benchmark
// fetches its input before its loop, so that making it is not timed. Speeds are in pixels,
// 2,073,600 a pass.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const vantel::Bitmap& Photo() {
  static const vantel::Bitmap photo = vantel::bench::PhotoLike(kWidth, kHeight);
  return photo;
}

const vantel::Palette& PhotoPalette() {
  static const vantel::Palette palette = [] {
    // Works on a clone, because the reduction writes to its bitmap and the photo is shared by the
    // other inputs and benchmarks.
    vantel::Bitmap frame = Photo().Clone();
    return vantel::LimitBitmapColors(frame, 256, vantel::lfDither | vantel::lfApplyPalette | vantel::lfReturnPalette);
  }();
  return palette;
}

const vantel::Bitmap& PhotoIndices() {
  static const vantel::Bitmap indices = [] {
    vantel::Bitmap frame = Photo().Clone();
    // Here the reduced frame is what is wanted, so the returned palette is dropped.
    vantel::LimitBitmapColors(frame, 256, vantel::lfDither | vantel::lfApplyPalette | vantel::lfGivenPalette,
                              PhotoPalette());
    return frame;
  }();
  return indices;
}

const vantel::Bitmap& FlatIndices() {
  static const vantel::Bitmap flat = [] {
    vantel::Bitmap frame(kWidth, kHeight, vantel::PixelFormat::Bits8);
    // One index everywhere gives the packers the longest possible runs.
    for (int y = 0; y < kHeight; ++y) std::memset(frame.Row(y), 42, static_cast<std::size_t>(kWidth));
    return frame;
  }();
  return flat;
}

void BM_LimitBitmapColors(benchmark::State& state, vantel::LimitFlags flags) {
  // Passed in both cases, though only the second sets lfGivenPalette.
  const vantel::Palette& given = PhotoPalette();
  for (auto _ : state) {
    // Each pass needs a frame not yet reduced; the clock stands still while it is copied.
    state.PauseTiming();
    vantel::Bitmap frame = Photo().Clone();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vantel::LimitBitmapColors(frame, 256, flags, given));
    benchmark::DoNotOptimize(frame.Row(0));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_LimitBitmapColors, make_palette_flags7,
                  vantel::lfDither | vantel::lfApplyPalette | vantel::lfReturnPalette)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LimitBitmapColors, given_palette_flags11,
                  vantel::lfDither | vantel::lfApplyPalette | vantel::lfGivenPalette)
    ->Unit(benchmark::kMillisecond);

// The input comes as a function, not a bitmap, so nothing is built when the benchmark is
// registered, only when it runs.
void BM_LzwPack(benchmark::State& state, const vantel::Bitmap& (*frame)()) {
  const vantel::Bitmap& indices = frame();
  std::vector<std::uint8_t> stream;
  for (auto _ : state) {
    vantel::LzwPack(indices, stream);
    benchmark::DoNotOptimize(stream.data());
  }
  // The size after the last pass, to set beside giflib's figure for the same indices.
  state.counters["bytes_out"] = static_cast<double>(stream.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_LzwPack, photo, PhotoIndices)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzwPack, flat, FlatIndices)->Unit(benchmark::kMillisecond);

// giflib's output callback: UserData is the vector handed to EGifOpen, and returning the full
// length reports that all was written.
int WriteToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// giflib's encoder fed row by row; it also writes the 13-byte header, the
// 768-byte colour table and the image descriptor, which cost next to nothing.
void BM_GiflibPutLine(benchmark::State& state, const vantel::Bitmap& (*frame)()) {
  const vantel::Bitmap& indices = frame();
  // EGifPutLine takes a writable row, so each row is copied here and the shared indices stay
  // untouched. That copy is part of the timed work.
  std::vector<GifPixelType> row(static_cast<std::size_t>(kWidth));
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // Drops the last pass's bytes but keeps the memory, so bytes_out counts one file and later
    // passes need not grow the vector again.
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (gif == nullptr || map == nullptr ||
        EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) != GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) != GIF_OK) {
      throw std::runtime_error("giflib could not start the image");
    }
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(row.data(), indices.Row(y), row.size());
      if (EGifPutLine(gif, row.data(), kWidth) != GIF_OK) throw std::runtime_error("giflib could not encode a row");
    }
    // Closing writes the end of the file and frees gif, so it belongs to the timed work and must
    // come before the size is read.
    EGifCloseFile(gif, &error);
    // giflib keeps its own copy of the colour map, so this one is still ours to free.
    GifFreeMapObject(map);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(out.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_GiflibPutLine, photo, PhotoIndices)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GiflibPutLine, flat, FlatIndices)->Unit(benchmark::kMillisecond);

}  // namespace
