// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportPipelines.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <random>
#include <vector>

#include "core/gif/GifTestSupport.h"
#include "TestFiles.h"

namespace vantel {
namespace {

using test::ComposeFrames;
using test::DecodeWithGiflib;
using test::ReadBytes;
using test::TempFolder;

// Exports a small animated reflection as GIF under different palette, dither, optimising and
// thread settings, then judges the files by what they show. A picture made from a fixed seed goes
// into a fresh animation for each export; the resulting bytes are compared directly, or decoded
// with giflib and composed into full frames. Quality is measured against frames rendered straight
// from an identical animation, so the picture and the sizing must be the same on both sides. The
// composed frames hold the picture's rows first and the reflection's below, which is why rows from
// kHeight on belong to the reflection.
constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr int kFrames = 5;

// Thousands of colours: gradients in every channel with a grain on top.
Bitmap ManyColours() {
  Bitmap bitmap(kWidth, kHeight, PixelFormat::Bits24);
  // The fixed seed makes repeated calls return the same pixels. Exports and reference frames each
  // build their own picture, so a varying seed would show up as a difference between files or as
  // lost quality.
  std::mt19937 random(21);
  std::uniform_int_distribution<int> grain(-12, 12);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(std::clamp(30 + 5 * y + grain(random), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(240 - 3 * x + grain(random), 0, 255));
      // Red is the channel that leaves the byte range: at x = 63, y = 39 it reaches 252 + 78 + 12
      // = 342, which a bare cast would wrap to 86, while the clamp gives 255. At the origin it can
      // fall to -12, which becomes 0.
      p[2] = static_cast<std::uint8_t>(std::clamp(4 * x + 2 * y + grain(random), 0, 255));
    }
  }
  return bitmap;
}

ReflectionAnimation Animation() {
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(ManyColours()));
  animation.SetFrameCount(kFrames);
  // 90 percent of 40 rows gives a reflection of 36, so a composed frame is 64 by 76 pixels.
  animation.SizePreview(90);
  return animation;
}

ExportRequest GifRequest(const std::filesystem::path& file, const ExportOptions& options) {
  ExportRequest request;
  request.Options = options;
  request.Target = file;
  return request;
}

// Each call overwrites a.gif, but the bytes are returned by value, so a test can hold several
// results at once. The given choices replace whatever options.Gif holds.
std::vector<std::uint8_t> WriteGif(const TempFolder& folder, const ExportOptions& options, const GifChoices& choices) {
  ReflectionAnimation animation = Animation();
  const auto file = folder / "a.gif";
  ExportRequest request = GifRequest(file, options);
  request.Options.Gif = choices;
  const ExportResult result = ExportGifFile(animation, request);
  EXPECT_TRUE(result.Completed) << result.Failure.Reason();
  EXPECT_EQ(animation.FrameIndex(), kFrames - 1);
  return ReadBytes(file);
}

// The frames the GIF should show: the picture with each reflection under
// it, red, green, blue a pixel.
std::vector<std::vector<GifRgb>> RenderedFrames() {
  ReflectionAnimation animation = Animation();
  std::vector<std::vector<GifRgb>> frames;
  for (int k = 0; k < kFrames; ++k) {
    Bitmap reflection;
    BackgroundRow row;
    animation.RenderFrame(k, reflection, row);
    std::vector<GifRgb> frame;
    // The order of the two parts sets the pixel index: the picture fills the first 40 * 64 = 2560
    // entries and the reflection follows. The cast gives both list elements the same pointer type,
    // without which the list's type could not be deduced.
    for (const Bitmap* part : {&animation.Picture(), static_cast<const Bitmap*>(&reflection)}) {
      for (int y = 0; y < part->Height(); ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const std::uint8_t* p = part->Row(y) + 3 * x;
          // Bitmaps store blue, green, red, so the bytes are swapped here to match the decoded
          // colours.
          frame.push_back({p[2], p[1], p[0]});
        }
      }
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Averages the peak signal-to-noise ratio of the frames in decibels; higher is closer to the
// rendering. The frame count check does not end the function, so the loop is bounded by both
// lists.
double MeanPsnr(const std::vector<std::uint8_t>& gif) {
  const auto shown = ComposeFrames(DecodeWithGiflib(gif));
  const auto wanted = RenderedFrames();
  EXPECT_EQ(shown.size(), wanted.size());
  double sum = 0;
  for (std::size_t k = 0; k < shown.size() && k < wanted.size(); ++k) {
    double squares = 0;
    for (std::size_t i = 0; i < wanted[k].size(); ++i) {
      const int d[3] = {shown[k][i].Red - wanted[k][i].Red, shown[k][i].Green - wanted[k][i].Green,
                        shown[k][i].Blue - wanted[k][i].Blue};
      squares += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    }
    // The peak is 255 squared for each of three channels per pixel, divided by the summed squared
    // error. An error of 5 in each channel gives 10 * log10(65025 / 25), about 34.2 dB.
    sum += 10 * std::log10(255.0 * 255.0 * 3.0 * static_cast<double>(wanted[k].size()) / squares);
  }
  return sum / static_cast<double>(shown.size());
}

const char* Name(DitherKind dither) {
  switch (dither) {
    case DitherKind::FloydSteinberg: return "fs";
    case DitherKind::None: return "none";
    case DitherKind::Ordered: return "ordered";
  }
  return "?";
}

TEST(ExportGifChoices, BestPaletteBeatsTheDesignedOneOnManyColours) {
  TempFolder folder;
  for (const int colours : {16, 256}) {
    ExportOptions options;
    options.ColorCount = colours;
    const double designed = MeanPsnr(WriteGif(folder, options, {}));
    for (const DitherKind dither : {DitherKind::FloydSteinberg, DitherKind::None}) {
      const double best = MeanPsnr(WriteGif(folder, options, {GifPaletteKind::Best, dither, false}));
      // A lead of 1 dB means a squared error about 21 percent lower, averaged geometrically over
      // the frames.
      EXPECT_GT(best, designed + 1.0) << colours << " colours, " << Name(dither) << ": " << best << " against " << designed;
    }
  }
}

// Every composed frame of the optimised file is that of the plain one, for
// either palette, each dither and the colour counts of both pixel formats;
// with the designed palette and dither the plain file is the designed one.
TEST(ExportGifChoices, OptimizedFilesShowTheSameFrames) {
  TempFolder folder;
  for (const GifPaletteKind palette : {GifPaletteKind::Design, GifPaletteKind::Best}) {
    for (const DitherKind dither : {DitherKind::FloydSteinberg, DitherKind::None, DitherKind::Ordered}) {
      for (const int colours : {16, 32, 256}) {
        SCOPED_TRACE(testing::Message() << (palette == GifPaletteKind::Best ? "best " : "design ") << Name(dither) << " "
                                        << colours);
        ExportOptions options;
        options.ColorCount = colours;
        const std::vector<std::uint8_t> plain = WriteGif(folder, options, {palette, dither, false});
        const std::vector<std::uint8_t> optimized = WriteGif(folder, options, {palette, dither, true});
        const test::DecodedGif decoded = DecodeWithGiflib(optimized);
        EXPECT_EQ(ComposeFrames(decoded), ComposeFrames(DecodeWithGiflib(plain)));
        EXPECT_LT(optimized.size(), plain.size());
        ASSERT_EQ(decoded.Frames.size(), static_cast<std::size_t>(kFrames));
        // Frame 0 carries the picture and is left out. Later frames must use the global table,
        // start no higher than the reflection, and have disposal 1, which leaves the canvas in
        // place so that pixels they do not cover keep showing.
        for (std::size_t k = 1; k < decoded.Frames.size(); ++k) {
          EXPECT_TRUE(decoded.Frames[k].LocalColors.empty()) << k;
          EXPECT_EQ(decoded.Frames[k].Disposal, 1) << k;
          EXPECT_GE(decoded.Frames[k].Top, kHeight) << k;
        }
        if (palette == GifPaletteKind::Design && dither == DitherKind::FloydSteinberg) {
          ReflectionAnimation animation = Animation();
          ASSERT_TRUE(ExportGifFile(animation, GifRequest(folder / "d.gif", options)).Completed);
          EXPECT_EQ(plain, ReadBytes(folder / "d.gif"));
        }
      }
    }
  }
}

TEST(ExportGifChoices, FilesAreTheSameOnAnyNumberOfThreads) {
  TempFolder folder;
  ExportOptions options;
  options.Jobs = 1;
  for (const DitherKind dither : {DitherKind::FloydSteinberg, DitherKind::Ordered}) {
    const GifChoices choices{GifPaletteKind::Best, dither, true};
    const std::vector<std::uint8_t> one = WriteGif(folder, options, choices);
    ExportOptions many = options;
    many.Jobs = 4;
    EXPECT_EQ(WriteGif(folder, many, choices), one) << Name(dither);
  }
}

// Confined to one core, oneTBB has next to no threads to spare for the
// frames' packing; the writing thread then packs them itself rather than
// wait for a thread that never comes.
TEST(ExportGifChoices, AnOptimizedExportOnOneCoreFinishes) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // The core this thread is running on is certainly one it may use, whatever mask the process was
  // given.
  CPU_SET(static_cast<std::size_t>(sched_getcpu()), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  TempFolder folder;
  ExportOptions options;
  options.Jobs = 2;
  // Started after the mask is narrowed, because a new thread inherits its creator's affinity. The
  // explicit launch policy matters too: a deferred task would never report ready to wait_for.
  auto written = std::async(std::launch::async, [&] {
    return WriteGif(folder, options, {GifPaletteKind::Best, DitherKind::FloydSteinberg, true});
  });
  if (written.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // A thread that never ends cannot be joined: the process ends here.
    std::fprintf(stderr, "the export did not finish within 30 s\n");
    // Returning instead would block in the future's destructor, which waits for the task.
    std::_Exit(1);
  }
  // A non-fatal check, so that a failure still reaches the line that restores the affinity for
  // later tests.
  EXPECT_FALSE(written.get().empty());
  sched_setaffinity(0, sizeof before, &before);
}

// A reflection row that shows the same mirror row in two frames comes out
// the same in both with the ordered pattern, whatever the rows around it
// do; error diffusion carries the other rows' changes into it.
TEST(ExportGifChoices, OrderedDitherKeepsTheRowsThatStay) {
  TempFolder folder;
  ReflectionAnimation animation = Animation();
  std::vector<int> first;
  std::vector<int> second;
  animation.FrameRows(1, first);
  animation.FrameRows(2, second);
  std::vector<int> staying;
  for (std::size_t y = 0; y < first.size(); ++y) {
    // Stored as rows of the composed frame: reflection row 5 becomes 45.
    if (first[y] == second[y]) staying.push_back(kHeight + static_cast<int>(y));
  }
  ASSERT_FALSE(staying.empty());
  // Some rows have to change between the two frames, or error diffusion would have nothing to
  // carry into the staying ones.
  ASSERT_LT(staying.size(), first.size());

  for (const GifPaletteKind palette : {GifPaletteKind::Design, GifPaletteKind::Best}) {
    for (const DitherKind dither : {DitherKind::Ordered, DitherKind::FloydSteinberg}) {
      const auto frames = ComposeFrames(DecodeWithGiflib(WriteGif(folder, {}, {palette, dither, false})));
      ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
      int same = 0;
      for (const int y : staying) {
        // Points at the start of row y in frame k; row 45 begins at pixel 2880. Colours are
        // compared, not palette indices.
        const auto row = [&](std::size_t k) { return frames[k].begin() + static_cast<std::ptrdiff_t>(y * kWidth); };
        same += std::equal(row(1), row(1) + kWidth, row(2)) ? 1 : 0;
      }
      if (dither == DitherKind::Ordered) {
        EXPECT_EQ(same, static_cast<int>(staying.size()));
      } else {
        // One differing row is enough here, since some staying rows may still come out alike.
        EXPECT_LT(same, static_cast<int>(staying.size()));
      }
    }
  }
}

}  // namespace
}  // namespace vantel
