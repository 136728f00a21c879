// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportEstimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A photo-like picture: smooth gradients under a grain, so that every
// encoder has work to do in every frame.
Bitmap Photo(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> grain(-10, 10);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(std::clamp(40 + y + grain(random), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(200 - x / 2 + grain(random), 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(90 + (x * y) % 97 + grain(random), 0, 255));
    }
  }
  return bitmap;
}

// A drawing: a few shapes of flat colour on a flat ground.
Bitmap Drawing(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      const bool box = x > width / 16 && x < width * 7 / 16 && y > height / 8 && y < height * 5 / 8;
      const bool disc = (x - width * 2 / 3) * (x - width * 2 / 3) + (y - height / 2) * (y - height / 2) < height * height / 9;
      p[0] = box ? 58 : disc ? 181 : 232;
      p[1] = box ? 75 : disc ? 109 : 241;
      p[2] = box ? 224 : disc ? 47 : 244;
    }
  }
  return bitmap;
}

std::uint64_t BytesWritten(const fs::path& target) {
  if (!fs::is_directory(target)) return fs::file_size(target);
  std::uint64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(target)) bytes += entry.file_size();
  return bytes;
}

// The estimate against what the export then writes, for every kind and the
// GIF's choices; the videos with more frames than their clips, repeats
// among them, so that the estimate has to scale; and with the water's
// settings, which change the frames' size and rows. Frames wider (videos)
// or taller (WebP, APNG, a GIF of other than the designed choices) than the
// columns or rows the estimate encodes of a large frame, so that it is the
// scaled part that is measured (a WebM of one clip tall enough for the
// tiles cut from its columns); and an
// MP4 long enough for the longer clips.
TEST(ExportEstimate, ComesWithinItsMarginOfTheWrittenSize) {
  struct Case {
    const char* Name;
    ExportKind Kind;
    ExportOptions Options;
    int Frames;
    WaterSettings Water = {};
    int Width = 160;
    int Height = 96;
    bool Drawn = false;
  };
  // The lower half of the picture is its own water, faded, under a line
  // that is not the picture's end.
  WaterSettings shore;
  shore.Line = {WaterLineUnit::Percent, 55};
  shore.Kind = WaterKind::Existing;
  shore.StrengthPercent = 220;
  shore.FadePercent = 60;
  const Case cases[] = {
      {"bmp", ExportKind::Bmp, {}, 6},
      {"bmp reflection", ExportKind::Bmp, {.WithPicture = false}, 5},
      {"jpg", ExportKind::Jpg, {}, 8},
      {"gif", ExportKind::Gif, {}, 8},
      {"gif 16", ExportKind::Gif, {.ColorCount = 16}, 6},
      {"gif best optimised", ExportKind::Gif, {.Gif = {GifPaletteKind::Best, DitherKind::FloydSteinberg, true}}, 9},
      {"gif ordered optimised, 2 frames",
       ExportKind::Gif,
       {.WithPicture = false, .Gif = {GifPaletteKind::Design, DitherKind::Ordered, true}},
       2},
      {"gif nearest", ExportKind::Gif, {.Gif = {GifPaletteKind::Best, DitherKind::None, false}}, 7},
      {"avi", ExportKind::Avi, {.RepeatCount = 4}, 6},
      {"mp4", ExportKind::Mp4, {.RepeatCount = 3}, 8},
      {"webm", ExportKind::WebM, {.WithPicture = false, .RepeatCount = 2}, 9},
      {"webp", ExportKind::WebP, {}, 8},
      {"webp lossless", ExportKind::WebP, {.Quality = 100}, 6},
      {"apng", ExportKind::Apng, {}, 7},
      {"mp4 at CRF 40", ExportKind::Mp4, {.Quality = 40}, 12},
      {"bmp, water", ExportKind::Bmp, {}, 5, shore},
      {"jpg, water", ExportKind::Jpg, {.WithPicture = false}, 5, shore},
      {"gif, water", ExportKind::Gif, {}, 7, shore},
      {"gif best optimised, water", ExportKind::Gif, {.Gif = {GifPaletteKind::Best, DitherKind::FloydSteinberg, true}},
       7, shore},
      {"avi, water", ExportKind::Avi, {.RepeatCount = 2}, 5, shore},
      {"webm, water", ExportKind::WebM, {.Quality = 20}, 12, shore},
      {"mp4, a wide frame", ExportKind::Mp4, {}, 6, {}, 960, 120},
      {"mp4 repeated 12 times, a wide frame", ExportKind::Mp4, {.RepeatCount = 12}, 5, {}, 960, 120},
      {"webm, a wide frame", ExportKind::WebM, {.RepeatCount = 2}, 5, {}, 960, 120},
      {"webm of one clip, a frame wide and tall enough for tiles", ExportKind::WebM, {}, 5, {}, 960, 160},
      {"webp, a tall frame", ExportKind::WebP, {}, 5, {}, 120, 600},
      {"apng, a tall frame", ExportKind::Apng, {}, 5, {}, 120, 600},
      {"gif best, a tall frame", ExportKind::Gif, {.Gif = {GifPaletteKind::Best, DitherKind::FloydSteinberg, false}}, 5,
       {}, 120, 600},
      {"gif ordered optimised, a tall frame",
       ExportKind::Gif,
       {.Gif = {GifPaletteKind::Design, DitherKind::Ordered, true}},
       6,
       {},
       120,
       600},
      {"mp4 repeated 10 times, a wide drawing", ExportKind::Mp4, {.RepeatCount = 10}, 5, {}, 1280, 180, true},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExportRequest request;
    request.Kind = c.Kind;
    request.Options = c.Options;
    request.Animation.FrameCount = c.Frames;
    request.Animation.Water = c.Water;
    request.Picture = folder / "photo.bmp";
    const ExportKindTraits& kind = TraitsOf(c.Kind);
    request.Target = folder / (std::string("out.") + kind.Extension);
    if (kind.IsSequence()) fs::create_directories(request.Target);

    ReflectionAnimation animation;
    ASSERT_TRUE(animation.SetPicture(c.Drawn ? Drawing(c.Width, c.Height) : Photo(c.Width, c.Height)));
    const SizeEstimate estimate = EstimateExportSize(animation, request);
    ASSERT_TRUE(estimate.Failure) << estimate.Failure.Reason();
    EXPECT_FALSE(fs::exists(request.Target) && !kind.IsSequence()) << "an estimate writes nothing";
    const ExportResult written = RunExportRequest(animation, request);
    ASSERT_TRUE(written.Completed) << written.Failure.Reason();
    const std::uint64_t bytes = BytesWritten(request.Target);
    if (c.Kind == ExportKind::Bmp || c.Kind == ExportKind::Avi) {
      EXPECT_TRUE(estimate.Exact);
      EXPECT_EQ(estimate.Bytes, bytes);
    } else {
      EXPECT_FALSE(estimate.Exact);
      EXPECT_LE(std::abs(static_cast<double>(estimate.Bytes) - static_cast<double>(bytes)), 0.15 * static_cast<double>(bytes))
          << estimate.Bytes << " estimated, " << bytes << " written";
    }
    fs::remove_all(request.Target);
  }
}

TEST(ExportEstimate, FailsAsTheExportWouldAndStopsWhenAsked) {
  TempFolder folder;
  ExportRequest request;
  request.Target = folder / "flat.gif";
  ReflectionAnimation animation;
  // One row at 30 %: a reflection without rows.
  ASSERT_TRUE(animation.SetPicture(Photo(8, 1)));
  request.Animation.HeightPercent = 30;
  SizeEstimate estimate = EstimateExportSize(animation, request);
  EXPECT_EQ(estimate.Failure.Reason(), (folder / "flat.gif").string() + ": No GIF Data to write");

  ASSERT_TRUE(animation.SetPicture(Photo(32, 24)));
  request.Animation.HeightPercent = 90;
  estimate = EstimateExportSize(animation, request, [] { return true; });
  EXPECT_TRUE(estimate.Stopped);
  EXPECT_EQ(estimate.Bytes, 0u);

  // Wider than a GIF's logical screen holds: refused as the export refuses
  // it.
  ASSERT_TRUE(animation.SetPicture(Photo(70'000, 2)));
  estimate = EstimateExportSize(animation, request);
  const ExportResult refused = RunExportRequest(animation, request);
  ASSERT_EQ(refused.Refusal, ExportRefusal::FrameTooLarge);
  EXPECT_EQ(estimate.Failure.Reason(), refused.Failure.Reason());
}

// The clips of the video estimates are encoded in a folder of the process's
// own: a name that another user took in the temporary folder (here a
// folder under the name the clips once had) does not matter.
TEST(ExportEstimate, VideoClipsNeedNoNameInTheTemporaryFolder) {
  const fs::path temporary = fs::temp_directory_path();
  TempFolder folder;
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(Photo(48, 32)));
  for (const ExportKind kind : {ExportKind::Mp4, ExportKind::WebM, ExportKind::WebP, ExportKind::Apng}) {
    const std::string extension = TraitsOf(kind).Extension;
    SCOPED_TRACE(extension);
    const fs::path taken = temporary / ("vantel-estimate." + extension);
    fs::create_directory(taken);
    ExportRequest request;
    request.Kind = kind;
    request.Target = folder / ("out." + extension);
    const SizeEstimate estimate = EstimateExportSize(animation, request);
    EXPECT_TRUE(estimate.Failure) << estimate.Failure.Reason();
    EXPECT_GT(estimate.Bytes, 0u);
    fs::remove(taken);
  }
  EXPECT_TRUE(folder.Names().empty());
}

TEST(ExportEstimate, ShortSizeTextHasOneDecimalInThousands) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 B"},          {999, "999 B"},       {1000, "1.0 kB"},       {14'249, "14.2 kB"},
      {999'949, "999.9 kB"}, {999'950, "1.0 MB"}, {14'213'456, "14.2 MB"}, {1'300'000'000, "1.3 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ShortSizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace vantel
