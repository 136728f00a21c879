// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/video/MediaTools.h"
#include "TestFiles.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/WriteTestPage.h"
#include "video/EvenFrame.h"

namespace vantel {
namespace {

using test::ReadText;
using test::TempFolder;

// A smooth picture, as photographs are.
Bitmap Picture(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      // The three ramps stay inside a byte, so no cast wraps: p[0] runs from 60 to at most 209,
      // p[1] from 40 to at most 199, and p[2] stays between 130 and 230 even with the sine added.
      p[0] = static_cast<std::uint8_t>(60 + 150 * y / height);
      p[1] = static_cast<std::uint8_t>(40 + 160 * x / width);
      p[2] = static_cast<std::uint8_t>(200 - 40 * (x + y) / (width + height) + 30 * std::sin(x / 5.0));
    }
  }
  return bitmap;
}

// The reflection gets 90 percent of the picture's height: a 30-row picture has 27 rows of
// reflection, so a full frame is 57 high. SetPicture is checked with EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
ReflectionAnimation Animation(int width, int height, int frames) {
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(Picture(width, height)));
  animation.SetFrameCount(frames);
  animation.SizePreview(90);
  return animation;
}

// The frames an export should hold, rendered by a fresh animation: frame 0
// first, the picture above each reflection or the reflection alone.
std::vector<Bitmap> ExpectedFrames(int width, int height, int frames, bool withPicture) {
  ReflectionAnimation animation = Animation(width, height, frames);
  ExportFrame frame(animation, withPicture);
  std::vector<Bitmap> expected;
  for (int i = 0; i < frames; ++i) {
    // The step comes before the drawing: on a fresh animation the first NextFrame() yields frame
    // 0, not frame 1.
    animation.NextFrame();
    frame.DrawReflection(animation.Preview());
    // One ExportFrame is drawn over on each pass, so the list needs its own copy of every frame.
    expected.push_back(frame.Frame().Clone());
  }
  return expected;
}

ExportRequest Request(ExportKind kind, const std::filesystem::path& target) {
  ExportRequest request;
  request.Kind = kind;
  request.Target = target;
  return request;
}

// Brings an expected frame to the even size a video stores, so that it can be compared with a
// decoded frame of the same size.
Bitmap Padded(const Bitmap& frame, int width, int height) {
  Bitmap padded(width, height, PixelFormat::Bits24);
  CopyPadded(frame, padded);
  return padded;
}

TEST(ExportVideo, VideosRepeatTheAnimationFromFrameZero) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(48, 30, 3);  // frames of 48 x 57
  animation.SetFrameIndex(1);                            // whatever was shown before
  ExportRequest request = Request(ExportKind::Mp4, folder / "clip.mp4");
  request.Options.RepeatCount = 2;
  int calls = 0;
  ExportCallbacks callbacks;
  // True only while the numbers count up from 1 without a gap, and without starting again at the
  // second pass.
  callbacks.Progress = [&](int number) { return ++calls == number; };
  const ExportResult result = ExportVideoFile(animation, request, callbacks);
  ASSERT_TRUE(result.Completed) << result.Failure.Reason();
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(animation.FrameIndex(), 2);  // left at the last frame written
  EXPECT_EQ(result.Width, 48);
  // The 30 rows of picture and 27 of reflection make 57, and the result reports the padded, even
  // height that is stored in the file.
  EXPECT_EQ(result.Height, 58);

  auto stream = test::ProbeStream(folder / "clip.mp4");
  EXPECT_EQ(stream["nb_read_frames"], "6");
  EXPECT_EQ(stream["height"], "58");
  const std::vector<Bitmap> expected = ExpectedFrames(48, 30, 3, true);
  const std::vector<Bitmap> decoded = test::DecodeWithFFmpeg(folder / "clip.mp4", 48, 58);
  ASSERT_EQ(decoded.size(), 6u);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    // MP4 is lossy, so closeness is measured instead of equality. Neighbouring frames look alike
    // and could pass the limit of 30 too; the second check therefore wants each decoded frame
    // closer to its own original than to the next one. Decoded frame 3 belongs to expected[0], the
    // start of the second pass, and is held against expected[1].
    const double own = test::Psnr(Padded(expected[i % 3], 48, 58), decoded[i]);
    EXPECT_GE(own, 30) << "frame " << i;
    EXPECT_GT(own, test::Psnr(Padded(expected[(i + 1) % 3], 48, 58), decoded[i])) << "frame " << i;
  }
}

// WebP and APNG loop by themselves: one pass of the animation, exactly.
TEST(ExportVideo, LoopingKindsHoldOnePassExactly) {
  TempFolder folder;
  const std::vector<Bitmap> expected = ExpectedFrames(31, 20, 4, false);  // 31 x 18 reflections
  for (const ExportKind kind : {ExportKind::WebP, ExportKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    ReflectionAnimation animation = Animation(31, 20, 4);
    const auto file = folder / (std::string("loop.") + TraitsOf(kind).Extension);
    ExportRequest request = Request(kind, file);
    // Must have no effect here: the file is expected to hold 4 frames, not 12.
    request.Options.RepeatCount = 3;
    request.Options.WithPicture = false;
    request.Options.Quality = 100;  // lossless WebP
    const ExportResult result = ExportVideoFile(animation, request);
    ASSERT_TRUE(result.Completed) << result.Failure.Reason();
    EXPECT_EQ(result.Width, 31);
    EXPECT_EQ(result.Height, 18);
    const std::vector<Bitmap> decoded =
        kind == ExportKind::WebP ? test::DecodeWebPAnimation(file).Frames : test::DecodeWithFFmpeg(file, 31, 18);
    ASSERT_EQ(decoded.size(), 4u);
    // Nothing may be lost in these two files, so the fixed score 99 is required, not a lower bound
    // as for the MP4.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(test::Psnr(expected[i], decoded[i]), 99) << "frame " << i;
  }
}

TEST(ExportVideo, AFailedExportLeavesNothing) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(16, 10, 5);
  ExportRequest request = Request(ExportKind::WebM, folder / "a.webm");
  // One past the WebM limit of 63. The range depends on the kind: WebP takes 100.
  request.Options.Quality = 64;
  const ExportResult failed = ExportVideoFile(animation, request);
  EXPECT_FALSE(failed.Completed);
  EXPECT_EQ(failed.Failure.Reason(), (folder / "a.webm").string() + ": the WebM quality 64 is outside 0 to 63");
  // The folder must be empty, so neither a partial target nor a temporary file may stay behind.
  EXPECT_TRUE(folder.Names().empty());
}

// Used both for the browser window and for decoding the screenshot, so the two sizes cannot drift
// apart.
constexpr int kScreenWidth = 1400;
constexpr int kScreenHeight = 300;

// All three channels must be above 245. Picture() keeps its channels at 230 or below, so its
// pixels are not taken for paper.
bool IsPaper(const std::uint8_t* pixel) { return pixel[0] > 245 && pixel[1] > 245 && pixel[2] > 245; }

// The best PSNR of one of the frames against the screen where the page
// shows the media: the first row that is not white paper, from its first
// coloured pixel on (the caption's text comes below it), give or take two
// pixels.
double BestMatch(const Bitmap& screen, const std::vector<Bitmap>& frames) {
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  for (int top = 0; top + height <= screen.Height(); ++top) {
    int left = 0;
    while (left < screen.Width() && IsPaper(screen.Row(top) + 3 * left)) ++left;
    if (left == screen.Width()) continue;
    double best = 0;
    // Rows above top are all paper, so the search only goes down, while columns go both ways. With
    // top 10 and left 100 it tries rows 10 to 12 and columns 98 to 102, 15 places in all; places
    // that would run over the screen's edge are left out.
    for (int y0 = top; y0 <= top + 2 && y0 + height <= screen.Height(); ++y0) {
      for (int x0 = std::max(0, left - 2); x0 <= left + 2 && x0 + width <= screen.Width(); ++x0) {
        Bitmap area(width, height, PixelFormat::Bits24);
        for (int y = 0; y < height; ++y) std::memcpy(area.Row(y), screen.Row(y0 + y) + 3 * x0, area.RowBytes());
        // The moment of the screenshot within the loop is not fixed, so any frame of the animation
        // may match.
        for (const Bitmap& frame : frames) best = std::max(best, test::Psnr(frame, area));
      }
    }
    // Only the first row with colour decides; a poor match there is not made up for by something
    // further down the page.
    return best;
  }
  // The screen is blank, which fails the caller's limit of 25.
  return 0;
}

// The test page of each kind in a real browser: headless Chromium's
// screenshot shows, where the page puts the file, one of the animation's
// frames (not a blank or broken image).
TEST(ExportVideoPage, ChromiumShowsEveryKind) {
  TempFolder folder;
  // Both sides are already even, so the video kinds add no padding and the frames can be compared
  // as they are.
  const std::vector<Bitmap> expected = ExpectedFrames(64, 40, 4, true);  // 64 x 76
  for (const ExportKind kind : {ExportKind::Mp4, ExportKind::WebM, ExportKind::WebP, ExportKind::Apng}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    ReflectionAnimation animation = Animation(64, 40, 4);
    const auto file = folder / (std::string("shown.") + TraitsOf(kind).Extension);
    ExportRequest request = Request(kind, file);
    request.Animation.FrameCount = 4;
    request.TestPage = TestPageWish::Yes;
    const ExportResult result = RunExportRequest(animation, request);
    ASSERT_TRUE(result.Completed) << result.Failure.Reason();
    ASSERT_EQ(result.TestPage, TestPagePath(file)) << result.TestPageFailure.Reason();

    // A name for each kind, so that a screenshot left by the previous kind cannot pass for this
    // one.
    const auto shot = folder / (std::string("shot-") + TraitsOf(kind).Extension + ".png");
    int exitCode = 0;
    test::RunTool({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                   "--user-data-dir=" + (folder / "profile").string(), "--window-size=" + std::to_string(kScreenWidth) + "," + std::to_string(kScreenHeight),
                   "--screenshot=" + shot.string(), "file://" + TestPagePath(file).string()},
                  exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::vector<Bitmap> screen = test::DecodeWithFFmpeg(shot, kScreenWidth, kScreenHeight);
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_GE(BestMatch(screen[0], expected), 25) << "the page does not show the animation; see " << shot;
  }
}

}  // namespace
}  // namespace vantel
