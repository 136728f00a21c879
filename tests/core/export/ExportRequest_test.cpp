// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;

ReflectionAnimation Animation() {
  Bitmap picture(12, 8, PixelFormat::Bits24);
  for (int y = 0; y < 8; ++y) {
    for (std::size_t i = 0; i < picture.RowBytes(); ++i) picture.Row(y)[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 31);
  }
  ReflectionAnimation animation;
  EXPECT_TRUE(animation.SetPicture(std::move(picture)));
  return animation;
}

ExportRequest Request(ExportKind kind, const TempFolder& folder, const std::string& target) {
  ExportRequest request;
  request.Kind = kind;
  request.Picture = folder / "photo.png";
  request.Target = folder / target;
  return request;
}

// The question comes once the file is complete, and only for the kinds that
// have a page; the answer decides whether the page is written.
TEST(RunExportRequest, TheTestPageFollowsACompleteFileWhenWanted) {
  TempFolder folder;
  test::WriteText(folder / "photo.png", "the picture");
  struct Case {
    ExportKind Kind;
    const char* Target;
    bool Answer;
    bool Asked;
  };
  for (const Case& c : {Case{ExportKind::Gif, "no.gif", false, true}, Case{ExportKind::Gif, "yes.gif", true, true},
                        Case{ExportKind::WebP, "yes.webp", true, true}, Case{ExportKind::Avi, "clip.avi", true, false}}) {
    SCOPED_TRACE(c.Target);
    ReflectionAnimation animation = Animation();
    ExportRequest request = Request(c.Kind, folder, c.Target);
    request.TestPage = TestPageWish::Ask;
    int asked = 0;
    ExportCallbacks callbacks;
    callbacks.TestPageWanted = [&] {
      EXPECT_TRUE(fs::is_regular_file(request.Target)) << "asked before the file was complete";
      ++asked;
      return c.Answer;
    };
    const ExportResult result = RunExportRequest(animation, request, callbacks);
    ASSERT_TRUE(result.Completed) << result.Failure.Reason();
    EXPECT_EQ(asked, c.Asked ? 1 : 0);
    const fs::path page = TestPagePath(request.Target);
    const bool written = c.Asked && c.Answer;
    EXPECT_EQ(result.TestPage, written ? page : fs::path());
    EXPECT_EQ(fs::exists(page), written);
    EXPECT_TRUE(result.TestPageFailure) << result.TestPageFailure.Reason();
  }
}

// A page that would replace the picture (here through a link of the page's
// name) is refused: at once when it is asked for from the start, once the
// file is complete when the answer comes then. The picture stays as it was.
TEST(RunExportRequest, APageOverThePictureIsRefused) {
  TempFolder folder;
  test::WriteText(folder / "photo.png", "the picture");
  fs::create_symlink("photo.png", folder / "anim.htm");

  ReflectionAnimation animation = Animation();
  ExportRequest request = Request(ExportKind::Gif, folder, "anim.gif");
  request.TestPage = TestPageWish::Yes;
  const ExportResult refused = RunExportRequest(animation, request);
  EXPECT_EQ(refused.Refusal, ExportRefusal::PageIsPicture);
  EXPECT_EQ(refused.Failure.File(), folder / "anim.htm");
  EXPECT_FALSE(fs::exists(folder / "anim.gif"));

  request.TestPage = TestPageWish::Ask;
  ExportCallbacks callbacks;
  callbacks.TestPageWanted = [] { return true; };
  const ExportResult asked = RunExportRequest(animation, request, callbacks);
  EXPECT_TRUE(asked.Completed);
  EXPECT_TRUE(asked.TestPage.empty());
  EXPECT_EQ(asked.TestPageFailure.Reason(), (folder / "anim.htm").string() + ": the test page would replace the picture");
  EXPECT_TRUE(fs::is_regular_file(folder / "anim.gif"));
  EXPECT_EQ(ReadText(folder / "photo.png"), "the picture");
}

// A frame file of a sequence that is a link to the picture would replace
// it: the whole sequence is refused before its first file, as a target that
// is the picture is.
TEST(RunExportRequest, AFrameFileThatIsThePictureRefusesTheSequence) {
  TempFolder folder;
  test::WriteText(folder / "photo.png", "the picture");
  fs::create_directory(folder / "seq");
  fs::create_symlink("../photo.png", folder / "seq" / "photo03.bmp");
  ReflectionAnimation animation = Animation();
  const ExportRequest request = Request(ExportKind::Bmp, folder, "seq");
  const ExportResult result = RunExportRequest(animation, request);
  EXPECT_EQ(result.Refusal, ExportRefusal::TargetIsPicture);
  EXPECT_EQ(result.Failure.Reason(), (folder / "seq" / "photo03.bmp").string() + ": this is the picture itself");
  EXPECT_EQ(ReadText(folder / "photo.png"), "the picture");
  EXPECT_FALSE(fs::exists(folder / "seq" / "photo00.bmp"));
}

// Every kind's frame is checked against its format's limit before any work:
// a side, or for the writers that hold a frame in one buffer of limited size
// the rows a frame of that width may have. The kinds that store even sizes
// count the padded frame.
TEST(CheckExportRequest, RefusesAFrameLargerThanTheKindHolds) {
  TempFolder folder;
  struct Case {
    ExportKind Kind;
    int Width;
    int Height;
    bool WithPicture;
    int Percent;
    const char* Says;  // empty: accepted
  };
  const Case cases[] = {
      {ExportKind::Gif, 64, 40000, true, 90,
       "a GIF frame is at most 65535 pixels high; this one is 76000 (40000 of picture and 36000 of reflection)"},
      {ExportKind::Gif, 64, 40000, false, 90, ""},
      {ExportKind::Jpg, 64, 40000, true, 90, "a JPEG frame is at most 65500 pixels high; this one is 76000"},
      {ExportKind::Jpg, 65501, 10, true, 90, "a JPEG frame is at most 65500 pixels wide; this one is 65501"},
      {ExportKind::Bmp, 65535, 40000, true, 100,
       "a BMP frame 65535 pixels wide is at most 21845 pixels high; this one is 80000"},
      {ExportKind::Avi, 16384, 16384, true, 100,
       "an AVI frame 16384 pixels wide is at most 21845 pixels high; this one is 32768 (16384 of picture and 16384 "
       "of reflection)"},
      {ExportKind::Avi, 16384, 16384, false, 100, ""},
      {ExportKind::WebP, 16384, 100, true, 90, "a WebP frame is at most 16383 pixels wide; this one is 16384"},
      {ExportKind::WebP, 16383, 100, true, 90, ""},
      {ExportKind::WebP, 100, 9000, true, 90, "a WebP frame is at most 16383 pixels high; this one is 17100"},
      {ExportKind::Mp4, 16385, 10, true, 90, "an MP4 frame is at most 16384 pixels wide; this one is 16385"},
      {ExportKind::Mp4, 16384, 8000, true, 100, ""},
      {ExportKind::Mp4, 16384, 16200, false, 100,
       "an MP4 frame 16384 pixels wide is at most 16128 pixels high; this one is 16200"},
      {ExportKind::WebM, 16385, 10, true, 90, "a WebM frame is at most 16384 pixels wide; this one is 16385"},
      {ExportKind::WebM, 10, 16384, false, 100, ""},
      {ExportKind::Apng, 65535, 4000, false, 100,
       "an APNG frame 65535 pixels wide is at most 3960 pixels high; this one is 4000"},
      {ExportKind::Apng, 65535, 3960, false, 100, ""},
  };
  for (const Case& c : cases) {
    ExportRequest request = Request(c.Kind, folder, TraitsOf(c.Kind).IsSequence() ? "frames" : "out");
    request.Options.WithPicture = c.WithPicture;
    request.Animation.HeightPercent = c.Percent;
    const ExportResult result = CheckExportRequest(request, PictureSize{c.Width, c.Height});
    SCOPED_TRACE(std::string(TraitsOf(c.Kind).Name) + " " + std::to_string(c.Width) + " x " + std::to_string(c.Height));
    if (c.Says[0] == '\0') {
      EXPECT_FALSE(result.Refused()) << result.Failure.Reason();
      continue;
    }
    EXPECT_EQ(result.Refusal, ExportRefusal::FrameTooLarge);
    EXPECT_EQ(result.Failure.File(), request.Target);
    EXPECT_EQ(result.Failure.Cause().substr(0, std::string(c.Says).size()), c.Says) << result.Failure.Cause();
  }
  EXPECT_TRUE(folder.Names().empty());
}

// The picture's own water ripples only under a line above its bottom; with
// the line at the bottom every kind is refused before it writes (the frames
// would otherwise be the still picture, or none). The line one row higher
// is accepted.
TEST(RunExportRequest, ExistingWaterUnderNoRowsIsRefusedForEveryKind) {
  TempFolder folder;
  for (const ExportKindTraits& kind : ExportKinds()) {
    for (const bool withPicture : {true, false}) {
      SCOPED_TRACE(std::string(kind.Name) + (withPicture ? " with picture" : " reflection only"));
      ReflectionAnimation animation = Animation();
      ExportRequest request = Request(kind.Kind, folder, kind.IsSequence() ? "frames" : "out");
      request.Options.WithPicture = withPicture;
      request.Animation.Water.Kind = WaterKind::Existing;
      const ExportResult result = RunExportRequest(animation, request);
      EXPECT_EQ(result.Refusal, ExportRefusal::NoExistingWater);
      EXPECT_EQ(result.Failure.File(), request.Picture);
      EXPECT_NE(result.Failure.Cause().find("move the water line up"), std::string::npos);
      EXPECT_TRUE(folder.Names().empty());
      request.Animation.Water.Line = {WaterLineUnit::Rows, 7};
      EXPECT_FALSE(CheckExportRequest(request, PictureSize{12, 8}).Refused());
    }
  }
}

// A GIF named like its page ("x.htm") would be replaced by the page.
TEST(RunExportRequest, APageOverTheExportedFileIsRefused) {
  TempFolder folder;
  ReflectionAnimation animation = Animation();
  ExportRequest request = Request(ExportKind::Gif, folder, "same.htm");
  request.TestPage = TestPageWish::Yes;
  EXPECT_EQ(RunExportRequest(animation, request).Refusal, ExportRefusal::PageIsTarget);
  EXPECT_TRUE(folder.Names().empty());

  request.TestPage = TestPageWish::Ask;
  ExportCallbacks callbacks;
  callbacks.TestPageWanted = [] { return true; };
  const ExportResult asked = RunExportRequest(animation, request, callbacks);
  EXPECT_TRUE(asked.Completed);
  EXPECT_EQ(asked.TestPageFailure.Cause(), "the test page would replace the exported file");
  EXPECT_EQ(ReadText(folder / "same.htm").substr(0, 6), "GIF89a");
}

// A stop that comes once the file is complete keeps the file and skips its
// page.
TEST(RunExportRequest, AStopOnceTheFileIsCompleteSkipsThePage) {
  TempFolder folder;
  ReflectionAnimation animation = Animation();
  ExportRequest request = Request(ExportKind::Gif, folder, "kept.gif");
  request.TestPage = TestPageWish::Yes;
  ExportCallbacks callbacks;
  callbacks.StopRequested = [&] { return std::filesystem::exists(folder / "kept.gif"); };
  const ExportResult result = RunExportRequest(animation, request, callbacks);
  EXPECT_TRUE(result.Completed);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.gif"});
}

}  // namespace
}  // namespace vantel
