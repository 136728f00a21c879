// SPDX-License-Identifier: GPL-3.0-or-later
// 300 frames of 1280 x 1440 written with TCreateAvi, next to the same frame
// chunks written by a plain loop of write() calls into the same folder. The
// folder is VANTEL_BENCH_DIR when set, else the temporary folder; each file
// is removed after its run.
//
// One run writes 1.66 GB, so the figures swing with the page cache and
// writeback of a shared machine; each benchmark is repeated and reports its
// fastest run as "min". Compare the two with the repetitions interleaved:
//   build/bench/avi_bench --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "avi/UAvi.h"
#include "BenchPictures.h"
#include "support/Settings.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1440;
constexpr int kFrames = 300;

std::filesystem::path BenchFile(const char* name) {
  const char* folder = std::getenv("VANTEL_BENCH_DIR");
  return (folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path()) / name;
}

double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// One file a run, eight runs, reported with their fastest.
void OneFilePerRun(benchmark::internal::Benchmark* run) {
  run->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(8)->ComputeStatistics("min", Fastest);
}

void RemoveOutsideTiming(benchmark::State& state, const std::filesystem::path& path, std::uint64_t& bytes) {
  state.PauseTiming();
  std::error_code error;
  bytes += std::filesystem::file_size(path, error);
  std::filesystem::remove(path, error);
  state.ResumeTiming();
}

void BM_TCreateAvi(benchmark::State& state) {
  const vantel::Bitmap frame = vantel::bench::Ramp(kWidth, kHeight);
  const auto path = BenchFile("vantel_avi_bench.avi");
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    vantel::TCreateAvi writer(path);
    writer.SetRate(1, vantel::FramesPerSecond(120));
    vantel::AviResult code = vantel::AviResult::Ok;
    for (int i = 0; i < kFrames && code == vantel::AviResult::Ok; ++i) code = writer.AddFrame(frame);
    if (code == vantel::AviResult::Ok) code = writer.Close();
    if (code != vantel::AviResult::Ok) {
      state.SkipWithError(writer.Failure().Reason().c_str());
      break;
    }
    RemoveOutsideTiming(state, path, bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TCreateAvi)->Apply(OneFilePerRun);

void BM_PlainWrites(benchmark::State& state) {
  // One frame chunk as the AVI file holds it: header, then the rows bottom-up.
  const vantel::Bitmap frame = vantel::bench::Ramp(kWidth, kHeight);
  const std::size_t imageSize = frame.Stride() * static_cast<std::size_t>(kHeight);
  std::vector<std::uint8_t> chunk(8 + imageSize);
  std::memcpy(chunk.data(), "00db", 4);
  for (int y = 0; y < kHeight; ++y) {
    std::memcpy(chunk.data() + 8 + static_cast<std::size_t>(kHeight - 1 - y) * frame.Stride(), frame.Row(y), frame.Stride());
  }
  const auto path = BenchFile("vantel_plain_bench.bin");
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    for (int i = 0; i < kFrames && ok; ++i) {
      std::size_t done = 0;
      while (ok && done < chunk.size()) {
        const ssize_t written = ::write(fd, chunk.data() + done, chunk.size() - done);
        ok = written > 0;
        if (ok) done += static_cast<std::size_t>(written);
      }
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
      state.SkipWithError("plain write failed");
      break;
    }
    RemoveOutsideTiming(state, path, bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PlainWrites)->Apply(OneFilePerRun);

}  // namespace
