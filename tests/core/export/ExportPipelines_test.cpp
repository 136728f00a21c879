// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportPipelines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/gif/GifTestSupport.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"
#include "core/avi/RiffReader.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {
namespace {

using test::DecodeWithGiflib;
using test::DecodedGif;
using test::ReadBytes;
using test::TempFolder;

Bitmap Picture(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(40 + 9 * y);
      p[1] = static_cast<std::uint8_t>(200 - 5 * x);
      p[2] = static_cast<std::uint8_t>((x * y) & 0xFF);
    }
  }
  return bitmap;
}

ReflectionAnimation Animation(int width, int height, int frames = 5, int percent = 90) {
  RegisterImageFormats();  // the tests read the written files back
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(Picture(width, height)));
  animation.SetFrameCount(frames);
  animation.SizePreview(percent);
  return animation;
}

// The reflection of one frame as a fresh animation renders it.
Bitmap ReflectionOfFrame(int width, int height, int frame, int frames = 5, int percent = 90) {
  ReflectionAnimation reference = Animation(width, height, frames, percent);
  reference.SetFrameIndex(frame - 1);
  reference.NextFrame();
  return reference.Preview().Clone();
}

// A request that the kind's pipeline takes: the target, and the picture's
// file, whose name the sequence's files take.
ExportRequest Request(ExportKind kind, const std::filesystem::path& target, const std::string& picture = "p.png") {
  ExportRequest request;
  request.Kind = kind;
  request.Target = target;
  request.Picture = std::filesystem::path("/photos") / picture;
  return request;
}

bool RowsEqual(const Bitmap& a, int rowA, const Bitmap& b, int rowB) {
  return std::memcmp(a.Row(rowA), b.Row(rowB), a.RowBytes()) == 0;
}

TEST(ExportSequence, WritesNumberedFramesStartingAtFrameZero) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(8, 10);
  animation.SetFrameIndex(2);  // whatever was shown before
  int progressCalls = 0;
  ExportCallbacks callbacks;
  callbacks.Progress = [&](int number) { return ++progressCalls == number; };
  const ExportResult result =
      ExportSequenceFiles(animation, Request(ExportKind::Bmp, folder.Path(), "a.b.png"), callbacks);
  EXPECT_TRUE(result.Completed);
  EXPECT_EQ(result.FilesWritten, 5);
  EXPECT_EQ(progressCalls, 5);
  EXPECT_EQ(animation.FrameIndex(), 4);
  ASSERT_EQ(folder.Names().size(), 5u);
  EXPECT_EQ(folder.Names().front(), "a.b00.bmp");
  EXPECT_EQ(folder.Names().back(), "a.b04.bmp");

  Bitmap first;
  ASSERT_TRUE(LoadGraphic(folder.Path() / "a.b00.bmp", first));
  ASSERT_EQ(first.Width(), 8);
  ASSERT_EQ(first.Height(), 10 + 9);
  const Bitmap picture = Picture(8, 10);
  for (int y = 0; y < 10; ++y) EXPECT_TRUE(RowsEqual(first, y, picture, y)) << "picture row " << y;
  const Bitmap frame0 = ReflectionOfFrame(8, 10, 0);
  for (int y = 0; y < 9; ++y) EXPECT_TRUE(RowsEqual(first, 10 + y, frame0, y)) << "reflection row " << y;
}

TEST(ExportSequence, ReflectionOnlyFilesAreAsLargeAsTheReflection) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(6, 20, 3, 50);
  ExportRequest request = Request(ExportKind::Jpg, folder.Path(), "s.tif");
  request.Options.WithPicture = false;
  ASSERT_TRUE(ExportSequenceFiles(animation, request).Completed);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"s00.jpg", "s01.jpg", "s02.jpg"}));
  Bitmap last;
  ASSERT_TRUE(LoadGraphic(folder.Path() / "s02.jpg", last));
  EXPECT_EQ(last.Width(), 6);
  EXPECT_EQ(last.Height(), 10);
}

TEST(ExportSequence, FailedFilesAreReportedAndTheLoopGoesOn) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(4, 4);
  std::vector<std::filesystem::path> failed;
  ExportCallbacks callbacks;
  callbacks.FileFailed = [&](const FileResult& failure) {
    failed.push_back(failure.File());
    EXPECT_FALSE(failure.Cause().empty());
    EXPECT_EQ(failure.Reason().find(failure.File().string() + ": "), 0u) << failure.Reason();
  };
  const ExportResult result = ExportSequenceFiles(animation, Request(ExportKind::Bmp, folder.Path() / "missing"), callbacks);
  EXPECT_EQ(result.FilesFailed, 5);
  ASSERT_EQ(failed.size(), 5u);
  EXPECT_EQ(failed[4], folder.Path() / "missing" / "p04.bmp");
}

// A stop keeps the files written before it, the first ones in order, and
// none of the frames in flight: on one thread every frame before the stop,
// on more no more than those; a stop at the last check of a file keeps
// that file from taking its name.
TEST(ExportSequence, AStopKeepsTheFilesBeforeItAndNoneInFlight) {
  enum class StopAt { ThirdFrame, ThirdName };
  for (const StopAt stopAt : {StopAt::ThirdFrame, StopAt::ThirdName}) {
    for (const int jobs : {1, 0}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs, stop " + std::to_string(static_cast<int>(stopAt)));
      TempFolder folder;
      ReflectionAnimation animation = Animation(4, 4);
      ExportRequest request = Request(ExportKind::Bmp, folder.Path());
      request.Options.Jobs = jobs;
      int names = 0;
      ExportCallbacks callbacks;
      callbacks.Progress = [&](int number) { return stopAt != StopAt::ThirdFrame || number <= 2; };
      callbacks.StopBeforeNaming = [&] { return stopAt == StopAt::ThirdName && ++names == 3; };
      const ExportResult result = ExportSequenceFiles(animation, request, callbacks);
      EXPECT_TRUE(result.Stopped);
      EXPECT_FALSE(result.Completed);
      const std::vector<std::string> all = {"p00.bmp", "p01.bmp"};
      EXPECT_EQ(folder.Names(), std::vector<std::string>(all.begin(), all.begin() + result.FilesWritten));
      if (jobs == 1 || stopAt == StopAt::ThirdName) {
        EXPECT_EQ(result.FilesWritten, 2);
      }
    }
  }
}

// A disk that is full fails every later file too: the first file that
// fails for want of space is reported, and the export ends there.
TEST(ExportSequence, AFullDiskEndsTheSequenceAtTheFirstFailedFile) {
  TempFolder folder;
  // Room for a few files of 64 x 48 pixels and their reflections (16 KB).
  test::SmallFileSystem disk(folder / "disk", 48 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "needs a mount namespace of its own (tests/in-own-mount-namespace)";
  ReflectionAnimation animation = Animation(64, 48, 12);
  std::vector<FileResult> failures;
  ExportCallbacks callbacks;
  callbacks.FileFailed = [&](const FileResult& failure) { failures.push_back(failure); };
  ExportRequest request = Request(ExportKind::Bmp, disk.Folder());
  // One file at a time: the frames in flight on more threads take room too.
  request.Options.Jobs = 1;
  const ExportResult result = ExportSequenceFiles(animation, request, callbacks);
  EXPECT_FALSE(result.Completed);
  EXPECT_TRUE(result.OutOfSpace);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].IsOutOfSpace()) << failures[0].Reason();
  EXPECT_EQ(failures[0].File(), disk.Folder() / SequenceFileName("p", result.FilesWritten, "bmp"));
  EXPECT_NE(failures[0].Cause().find("No space left on device"), std::string::npos) << failures[0].Reason();
  EXPECT_EQ(result.FilesFailed, 1);
  EXPECT_GE(result.FilesWritten, 1);
  EXPECT_LT(result.FilesWritten, 11);
  EXPECT_EQ(test::NamesIn(disk.Folder()).size(), static_cast<std::size_t>(result.FilesWritten));
}

// On many threads the files of the frames in flight take room before the
// frames ahead of them have theirs; the sequence still ends at the frame
// it ends at one file at a time, and reports that one failure alone.
TEST(ExportSequence, AFullDiskEndsTheSequenceAtTheSameFrameOnManyThreads) {
  TempFolder folder;
  std::vector<int> written;
  for (const int jobs : {1, 8}) {
    SCOPED_TRACE(jobs);
    test::SmallFileSystem disk(folder / ("disk" + std::to_string(jobs)), 48 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a mount namespace of its own (tests/in-own-mount-namespace)";
    ReflectionAnimation animation = Animation(64, 48, 12);
    int failures = 0;
    ExportCallbacks callbacks;
    callbacks.FileFailed = [&](const FileResult&) { ++failures; };
    ExportRequest request = Request(ExportKind::Bmp, disk.Folder());
    request.Options.Jobs = jobs;
    const ExportResult result = ExportSequenceFiles(animation, request, callbacks);
    EXPECT_TRUE(result.OutOfSpace);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(test::NamesIn(disk.Folder()).size(), static_cast<std::size_t>(result.FilesWritten));
    written.push_back(result.FilesWritten);
  }
  EXPECT_GE(written[0], 1);
  EXPECT_EQ(written[1], written[0]);
}

TEST(ExportSequence, NamesFollowTheTwoDigitPattern) {
  EXPECT_EQ(SequenceFileName("sunset", 0, "bmp"), "sunset00.bmp");
  EXPECT_EQ(SequenceFileName("sunset", 29, "jpg"), "sunset29.jpg");
  EXPECT_EQ(SequenceFileName("x", 100, "bmp"), "x100.bmp");
  EXPECT_EQ(PictureBaseName("/photos/a.b.png"), "a.b");
  EXPECT_EQ(PictureBaseName("/photos/plain"), "plain");
}

TEST(ExportGif, FramesShareThePaletteAndCoverOnlyTheReflection) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(12, 10);
  ExportRequest request = Request(ExportKind::Gif, folder.Path() / "out.gif");
  request.Options.ColorCount = 16;
  request.Animation.IntervalMs = 120;
  const ExportResult result = ExportGifFile(animation, request);
  ASSERT_TRUE(result.Completed);
  EXPECT_EQ(result.Width, 12);
  EXPECT_EQ(result.Height, 19);

  const DecodedGif gif = DecodeWithGiflib(ReadBytes(folder.Path() / "out.gif"));
  EXPECT_EQ(gif.Width, 12);
  EXPECT_EQ(gif.Height, 19);
  EXPECT_EQ(gif.GlobalColors.size(), 16u);
  EXPECT_EQ(gif.LoopCount, 0);
  ASSERT_EQ(gif.Frames.size(), 5u);
  EXPECT_EQ(gif.Frames[0].Top, 0);
  EXPECT_EQ(gif.Frames[0].Height, 19);
  EXPECT_TRUE(gif.Frames[0].LocalColors.empty());
  for (std::size_t i = 1; i < gif.Frames.size(); ++i) {
    EXPECT_EQ(gif.Frames[i].Left, 0);
    EXPECT_EQ(gif.Frames[i].Top, 10);
    EXPECT_EQ(gif.Frames[i].Height, 9);
    EXPECT_EQ(gif.Frames[i].LocalColors, gif.GlobalColors) << "frame " << i;
  }
  for (const auto& frame : gif.Frames) EXPECT_EQ(frame.Delay, 12);
}

// A picture of fewer colours than the palette holds comes out exact, so
// every frame can be compared with the reflection it should show.
TEST(ExportGif, EachFrameShowsItsOwnReflection) {
  // The eight corners of the colour cube, in diagonal stripes.
  Bitmap picture(12, 10, PixelFormat::Bits24);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int corner = (x + 2 * y) % 8;
      for (int c = 0; c < 3; ++c) picture.Row(y)[3 * x + c] = (corner >> c & 1) ? 255 : 0;
    }
  }
  ReflectionAnimation animation;
  ASSERT_TRUE(animation.SetPicture(picture.Clone()));
  animation.SetFrameCount(6);
  animation.SizePreview(90);
  TempFolder folder;
  ASSERT_TRUE(ExportGifFile(animation, Request(ExportKind::Gif, folder.Path() / "f.gif")).Completed);
  const DecodedGif gif = DecodeWithGiflib(ReadBytes(folder.Path() / "f.gif"));
  ASSERT_EQ(gif.Frames.size(), 6u);
  Bitmap expected;
  BackgroundRow row;
  for (int k = 0; k < 6; ++k) {
    animation.RenderFrame(k, expected, row);
    const test::DecodedFrame& frame = gif.Frames[static_cast<std::size_t>(k)];
    const int top = k == 0 ? 10 : 0;  // the first frame holds the picture too
    const GifColorTable& table = k == 0 ? gif.GlobalColors : frame.LocalColors;
    for (int y = 0; y < expected.Height(); ++y) {
      for (int x = 0; x < 12; ++x) {
        const GifRgb& got = table.at(frame.Pixels.at(static_cast<std::size_t>((top + y) * frame.Width + x)));
        EXPECT_EQ(MakeColor(got.Red, got.Green, got.Blue), PixelColor(expected, x, y))
            << "frame " << k << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ExportGif, ReflectionOnlyPutsEveryFrameAtTheOrigin) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(7, 10, 3);
  ExportRequest request = Request(ExportKind::Gif, folder.Path() / "r.gif");
  request.Options.WithPicture = false;
  request.Animation.IntervalMs = 50;
  ASSERT_TRUE(ExportGifFile(animation, request).Completed);
  const DecodedGif gif = DecodeWithGiflib(ReadBytes(folder.Path() / "r.gif"));
  EXPECT_EQ(gif.Height, 9);
  ASSERT_EQ(gif.Frames.size(), 3u);
  for (const auto& frame : gif.Frames) {
    EXPECT_EQ(frame.Top, 0);
    EXPECT_EQ(frame.Height, 9);
    EXPECT_EQ(frame.Delay, 5);
  }
}

TEST(ExportGif, AReflectionOfNoRowsFailsAndLeavesNothing) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(5, 1, 5, 30);
  ASSERT_EQ(animation.Preview().Height(), 0);
  const ExportResult result = ExportGifFile(animation, Request(ExportKind::Gif, folder.Path() / "empty.gif"));
  EXPECT_FALSE(result.Completed);
  EXPECT_EQ(result.Failure.Cause(), "No GIF Data to write");
  EXPECT_EQ(result.Failure.File(), folder.Path() / "empty.gif");
  EXPECT_TRUE(folder.Names().empty());
}

// A stopped export of one file leaves nothing behind and an older file of
// that name as it was, for every kind: stopped between two frames, by a
// request that comes once every frame was announced (still heeded before
// the frames in flight are written and before the file is finished), or at
// the last check, right before the flushed file takes its name.
TEST(ExportPipelines, AStoppedExportLeavesNoFile) {
  enum class StopAt { ThirdFrame, AfterTheLastFrameBegan, BeforeNaming };
  TempFolder folder;
  std::vector<std::string> olderFiles;
  for (const ExportKindTraits& kind : ExportKinds()) {
    if (kind.IsSequence()) continue;
    const std::string name = std::string("late.") + kind.Extension;
    const auto target = folder.Path() / name;
    olderFiles.push_back(name);
    for (const StopAt stopAt : {StopAt::ThirdFrame, StopAt::AfterTheLastFrameBegan, StopAt::BeforeNaming}) {
      SCOPED_TRACE(name + ", stop " + std::to_string(static_cast<int>(stopAt)));
      test::WriteText(target, "older");
      ReflectionAnimation animation = Animation(64, 48);
      int lastFrame = 0;
      bool named = false;
      ExportCallbacks callbacks;
      callbacks.Progress = [&](int number) {
        lastFrame = number;
        return stopAt != StopAt::ThirdFrame || number < 3;
      };
      callbacks.StopRequested = [&] {
        return stopAt == StopAt::AfterTheLastFrameBegan && lastFrame == animation.FrameCount();
      };
      callbacks.StopBeforeNaming = [&] {
        EXPECT_FALSE(named) << "asked once";
        named = true;
        return stopAt == StopAt::BeforeNaming;
      };
      const ExportResult result = RunExportRequest(animation, Request(kind.Kind, target), callbacks);
      EXPECT_TRUE(result.Stopped);
      EXPECT_FALSE(result.Completed);
      EXPECT_TRUE(result.Failure.Ok()) << result.Failure.Reason();
      EXPECT_EQ(named, stopAt == StopAt::BeforeNaming);
      EXPECT_EQ(test::ReadText(target), "older");
    }
  }
  std::sort(olderFiles.begin(), olderFiles.end());
  EXPECT_EQ(folder.Names(), olderFiles);
}

// FrameWritten counts the frames as they reach the file or the encoder, in
// order; once a stop was asked for, by Progress or by StopRequested, no
// further frame is written, for every kind, even those already made on the
// other threads (the optimised GIF's too, which wait to be cut down).
TEST(ExportPipelines, NoFrameIsWrittenOnceAStopWasAsked) {
  enum class StopBy { Nothing, Progress, StopRequested };
  std::vector<std::pair<ExportKind, GifChoices>> kinds;
  for (const ExportKindTraits& kind : ExportKinds()) kinds.emplace_back(kind.Kind, GifChoices{});
  kinds.emplace_back(ExportKind::Gif, GifChoices{GifPaletteKind::Best, DitherKind::FloydSteinberg, true});
  for (const auto& [kindOf, gif] : kinds) {
    const ExportKindTraits& kind = TraitsOf(kindOf);
    for (const StopBy stopBy : {StopBy::Nothing, StopBy::Progress, StopBy::StopRequested}) {
      SCOPED_TRACE(std::string(kind.Name) + (gif.Optimize ? " optimised" : "") + ", stop " +
                   std::to_string(static_cast<int>(stopBy)));
      TempFolder folder;
      ReflectionAnimation animation = Animation(48, 32, 12);
      ExportRequest request = Request(kind.Kind, kind.IsSequence() ? folder.Path() : folder / "a");
      request.Animation.FrameCount = 12;
      request.Options.RepeatCount = 2;
      request.Options.Gif = gif;
      std::vector<int> written;
      bool stopped = false;
      int writtenAtStop = 0;
      const auto stopNow = [&] {
        if (!stopped) writtenAtStop = static_cast<int>(written.size());
        stopped = true;
        return true;
      };
      ExportCallbacks callbacks;
      callbacks.FrameRendered = [](int, const Bitmap&) {};
      callbacks.FrameWritten = [&](int count) { written.push_back(count); };
      callbacks.Progress = [&](int number) { return stopBy != StopBy::Progress || number < 6 || !stopNow(); };
      callbacks.StopRequested = [&] {
        return stopBy == StopBy::StopRequested && (stopped || written.size() == 4) && stopNow();
      };
      const ExportResult result = RunExportRequest(animation, request, callbacks);
      const int total = stopBy == StopBy::Nothing ? ExportFrameTotal(request) : writtenAtStop;
      std::vector<int> inOrder;
      for (int i = 1; i <= total; ++i) inOrder.push_back(i);
      EXPECT_EQ(written, inOrder);
      EXPECT_EQ(result.Completed, stopBy == StopBy::Nothing);
      if (stopBy == StopBy::StopRequested) {
        EXPECT_EQ(writtenAtStop, 4);
      }
    }
  }
}

// The "00db" chunks of the first RIFF piece, in file order.
std::vector<const test::RiffChunk*> FrameChunks(const test::RiffFile& file) {
  const test::RiffChunk* movi = file.Pieces.at(0).Find("movi");
  return movi ? movi->All("00db") : std::vector<const test::RiffChunk*>{};
}

TEST(ExportAvi, RepeatsTheAnimationAtTheRateOfTheSpeed) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(101, 6);
  animation.SetFrameIndex(3);
  ExportRequest request = Request(ExportKind::Avi, folder.Path() / "v.avi");
  request.Options.RepeatCount = 3;
  request.Animation.IntervalMs = 120;
  int lastProgress = 0;
  ExportCallbacks callbacks;
  callbacks.Progress = [&](int number) {
    lastProgress = number;
    return true;
  };
  const ExportResult result = ExportAviFile(animation, request, callbacks);
  ASSERT_TRUE(result.Completed) << result.Failure.Reason();
  EXPECT_EQ(lastProgress, 15);

  const test::RiffFile file = test::ReadRiff(folder.Path() / "v.avi");
  ASSERT_TRUE(file.Error.empty()) << file.Error;
  const test::RiffChunk* strh = file.Pieces.at(0).Find("hdrl")->Find("strl")->Find("strh");
  EXPECT_EQ(file.U32(strh->DataOffset() + 20), 1u);  // scale
  EXPECT_EQ(file.U32(strh->DataOffset() + 24), 8u);  // rate: 1000 div 120
  const auto frames = FrameChunks(file);
  ASSERT_EQ(frames.size(), 15u);
  // Rows of 101 pixels take 304 bytes; the frame is the picture and 5 rows.
  EXPECT_EQ(frames[0]->Size, 304u * (6 + 5));
  // Frame 0 comes again as the 6th and 11th frame; frame 1 differs from it.
  const auto bytesOf = [&](const test::RiffChunk* chunk) {
    const auto begin = file.Bytes.begin() + static_cast<std::ptrdiff_t>(chunk->DataOffset());
    return std::vector<std::uint8_t>(begin, begin + chunk->Size);
  };
  EXPECT_EQ(bytesOf(frames[0]), bytesOf(frames[5]));
  EXPECT_EQ(bytesOf(frames[0]), bytesOf(frames[10]));
  EXPECT_NE(bytesOf(frames[0]), bytesOf(frames[1]));
}

TEST(ExportAvi, AFailedFileIsReportedWithTheWritersCode) {
  TempFolder folder;
  ReflectionAnimation animation = Animation(4, 4);
  int frames = 0;
  ExportCallbacks callbacks;
  callbacks.Progress = [&](int) { return ++frames > 0; };
  ExportRequest request = Request(ExportKind::Avi, folder.Path() / "missing" / "v.avi");
  request.Options.Jobs = 1;  // more threads ask about a few frames ahead
  const ExportResult result = ExportAviFile(animation, request, callbacks);
  EXPECT_FALSE(result.Completed);
  EXPECT_EQ(frames, 1);  // stops at the first failed frame
  EXPECT_NE(result.Failure.Cause().find("code -1"), std::string::npos) << result.Failure.Reason();
  EXPECT_EQ(result.Failure.File(), folder.Path() / "missing" / "v.avi");
  EXPECT_EQ(result.Failure.Reason().find(result.Failure.File().string(), 1), std::string::npos)
      << "named once: " << result.Failure.Reason();
}

TEST(ExportPipelines, EveryExportStartsAtFrameZero) {
  TempFolder folder;
  for (const ExportKind kind : {ExportKind::Bmp, ExportKind::Gif, ExportKind::Avi}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    ExportRequest request = Request(kind, kind == ExportKind::Bmp ? folder.Path() : folder / "a");
    request.Options.RepeatCount = 2;
    ReflectionAnimation animation = Animation(6, 8);
    // Frame 2 of 5 was on screen; an export that went on from there would
    // render 3, 4, 0, ...
    animation.SetFrameIndex(2);
    std::vector<int> rendered;
    ExportCallbacks callbacks;
    callbacks.FrameRendered = [&](int frameIndex, const Bitmap&) {
      EXPECT_EQ(frameIndex, animation.FrameIndex());
      rendered.push_back(frameIndex);
    };
    ASSERT_TRUE(RunExportRequest(animation, request, callbacks).Completed);
    std::vector<int> expected = {0, 1, 2, 3, 4};
    if (kind == ExportKind::Avi) expected.insert(expected.end(), {0, 1, 2, 3, 4});
    EXPECT_EQ(rendered, expected);
  }
}

// One thread or several: the same files, the frames shown in order while
// they are written, and the animation left at the same frame.
TEST(ExportPipelines, AnyNumberOfThreadsWritesTheSameFiles) {
  struct Case {
    ExportKind Kind;
    ExportOptions Options;
    RippleMode Mode;
    int Frames;
  };
  const Case cases[] = {
      {ExportKind::Bmp, {}, RippleMode::Perspective, 7},
      {ExportKind::Jpg, {.WithPicture = false}, RippleMode::Regular, 6},
      {ExportKind::Gif, {}, RippleMode::Perspective, 9},
      {ExportKind::Gif, {.WithPicture = false, .ColorCount = 16}, RippleMode::Regular, 5},
      {ExportKind::Avi, {.RepeatCount = 3}, RippleMode::Perspective, 4},
  };
  for (const Case& c : cases) {
    const ExportKindTraits& kind = TraitsOf(c.Kind);
    SCOPED_TRACE(std::string(kind.Name) + " with " + std::to_string(c.Frames) + " frames");
    std::vector<std::vector<std::uint8_t>> firstFiles;
    std::vector<int> firstShown;
    Bitmap firstPreview;
    // Without FrameRendered the workers render aside and the animation is
    // brought to the last frame at the end.
    const std::pair<int, bool> runs[] = {{1, true}, {3, true}, {0, true}, {3, false}};
    for (const auto& [jobs, showing] : runs) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs" + (showing ? "" : ", frames not shown"));
      TempFolder folder;
      ReflectionAnimation animation = Animation(37, 23, c.Frames);
      ExportRequest request = Request(c.Kind, kind.IsSequence() ? folder.Path() : folder / "a");
      request.Animation.FrameCount = c.Frames;
      request.Animation.Mode = c.Mode;
      request.Options = c.Options;
      request.Options.Jobs = jobs;
      std::vector<int> shown;
      ExportCallbacks callbacks;
      if (showing) callbacks.FrameRendered = [&](int frameIndex, const Bitmap&) { shown.push_back(frameIndex); };
      const ExportResult result = RunExportRequest(animation, request, callbacks);
      ASSERT_TRUE(result.Completed) << result.Failure.Reason();
      std::vector<std::vector<std::uint8_t>> files;
      for (const std::string& name : folder.Names()) files.push_back(ReadBytes(folder / name));
      ASSERT_EQ(files.size(), kind.IsSequence() ? static_cast<std::size_t>(c.Frames) : 1u);
      if (jobs == 1) {
        firstFiles = files;
        firstShown = shown;
        firstPreview = animation.Preview().Clone();
        continue;
      }
      EXPECT_TRUE(files == firstFiles);
      if (showing) {
        EXPECT_EQ(shown, firstShown);
      }
      EXPECT_EQ(animation.FrameIndex(), firstShown.back());
      ASSERT_EQ(animation.Preview().Height(), firstPreview.Height());
      for (int y = 0; y < firstPreview.Height(); ++y) EXPECT_TRUE(RowsEqual(animation.Preview(), y, firstPreview, y));
    }
    std::vector<int> inOrder;
    for (int i = 0; i < c.Frames * c.Options.RepeatCount; ++i) inOrder.push_back(i % c.Frames);
    EXPECT_EQ(firstShown, inOrder);
  }
}

}  // namespace
}  // namespace vantel
