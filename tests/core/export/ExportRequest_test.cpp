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
  int asks = 0;
  ExportCallbacks callbacks;
  // Asked before the file is finished, before it takes its name, and before
  // the page.
  callbacks.StopRequested = [&] { return ++asks == 3; };
  const ExportResult result = RunExportRequest(animation, request, callbacks);
  EXPECT_TRUE(result.Completed);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(asks, 3);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.gif"});
}

}  // namespace
}  // namespace vantel
