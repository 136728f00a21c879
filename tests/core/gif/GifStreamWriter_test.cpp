// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifStreamWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "GifTestSupport.h"
#include "TestFiles.h"
#include "gif/GifBlocks.h"
#include "palette/GIFException.h"

namespace vantel {
namespace {

using test::ReadBytes;
using test::TempFolder;

// Builds small pictures with predictable tables and pixels, packs them with PackGifItem and feeds
// them to GifStreamWriter. One test sends the same frames through TGIFImage and demands
// byte-identical files, so a change to either writer's output has to be matched in the other. The
// other test covers the ways a stream can fail. A writer is told its frame count up front, then
// takes that many AddFrame calls, then Finish.
struct FrameSpec {
  int Width;
  int Height;
  PixelFormat Format;
  GifPoint Origin;
  std::uint16_t DelayMs;
};

// The seed shifts both the reds and the slope of the pixel pattern, so frames of one file differ
// in table and content. Reds wrap at 256: entry 100 with seed 1 gets 301 - 256 = 45.
Bitmap Picture(const FrameSpec& spec, int seed) {
  Bitmap bitmap(spec.Width, spec.Height, spec.Format);
  const unsigned colours = 1u << BitsPerPixel(spec.Format);
  std::vector<PaletteEntry> table;
  for (unsigned i = 0; i < colours; ++i) {
    table.push_back({static_cast<std::uint8_t>(i * 3 + static_cast<unsigned>(seed)), static_cast<std::uint8_t>(i), 7, 0});
  }
  bitmap.SetColorTable(table);
  for (int y = 0; y < spec.Height; ++y) {
    for (int x = 0; x < spec.Width; ++x) test::SetIndex(bitmap, x, y, static_cast<unsigned>(x / 3 + y * seed) % colours);
  }
  return bitmap;
}

// The same frames through the whole-image writer and the streaming one give
// the same file.
TEST(GifStreamWriter, WritesWhatTheWholeImageWriterWrites) {
  struct Case {
    const char* Name;
    std::vector<FrameSpec> Frames;
    bool Loop;
  };
  const Case cases[] = {
      {"export-like", {{40, 30, PixelFormat::Bits8, {0, 0}, 120}, {40, 12, PixelFormat::Bits8, {0, 18}, 120},
                       {40, 12, PixelFormat::Bits8, {0, 18}, 120}}, true},
      {"single frame without delay", {{9, 5, PixelFormat::Bits4, {0, 0}, 0}}, true},
      {"later frame widens the screen", {{8, 8, PixelFormat::Bits1, {0, 0}, 50}, {8, 8, PixelFormat::Bits4, {5, 6}, 0}},
       false},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGIFImage whole;
    GifStreamWriter stream(folder / "stream.gif", static_cast<int>(c.Frames.size()), c.Loop, 0);
    int seed = 1;
    for (const FrameSpec& spec : c.Frames) {
      const Bitmap picture = Picture(spec, seed++);
      whole.AppendFrame(picture);
      // Relies on AppendFrame having made the new frame the active one.
      TGIFFrame& frame = whole.FrameAt(whole.ActiveFrame());
      frame.SetOrigin(spec.Origin);
      frame.SetDelayMs(spec.DelayMs);
      ASSERT_TRUE(stream.AddFrame(PackGifItem(picture), spec.Origin, spec.DelayMs));
    }
    // Mirrors the last two constructor arguments of the stream; a difference here would show up in
    // the compared bytes.
    whole.SetLoopCount(0);
    whole.SetLoopAnimation(c.Loop);
    ASSERT_TRUE(whole.SaveToFile(folder / "whole.gif"));
    ASSERT_TRUE(stream.Finish());
    EXPECT_EQ(ReadBytes(folder / "stream.gif"), ReadBytes(folder / "whole.gif"));
  }
}

TEST(GifStreamWriter, NothingIsLeftBehindUnlessFinished) {
  TempFolder folder;
  test::WriteText(folder / "old.gif", "old");
  const FrameSpec spec{6, 4, PixelFormat::Bits8, {0, 0}, 120};
  {
    // The inner scope destroys the writer before the folder is checked, so its cleanup is part of
    // what is tested.
    GifStreamWriter stream(folder / "old.gif", 2, true, 0);
    ASSERT_TRUE(stream.AddFrame(PackGifItem(Picture(spec, 1)), {0, 0}, 120));
    // Abandoned after one frame of two, as a stopped export is.
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.gif"});
  EXPECT_EQ(test::ReadText(folder / "old.gif"), "old");

  GifStreamWriter counted(folder / "old.gif", 2, true, 0);
  ASSERT_TRUE(counted.AddFrame(PackGifItem(Picture(spec, 1)), {0, 0}, 120));
  EXPECT_THROW(static_cast<void>(counted.Finish()), std::logic_error);

  // No frame out of one is also a short count, yet the error expected here is GIFException.
  GifStreamWriter empty(folder / "empty.gif", 1, true, 0);
  EXPECT_THROW(static_cast<void>(empty.Finish()), GIFException);

  // Construction has to succeed even without the folder; the failure is expected as the result of
  // AddFrame, with a reason that begins with the full path.
  GifStreamWriter nowhere(folder / "missing" / "x.gif", 1, true, 0);
  const FileResult missing = nowhere.AddFrame(PackGifItem(Picture(spec, 1)), {0, 0}, 0);
  EXPECT_FALSE(missing) << "a file in a missing folder was written";
  EXPECT_EQ(missing.Reason().find((folder / "missing" / "x.gif").string() + ": "), 0u) << missing.Reason();
}

}  // namespace
}  // namespace vantel
