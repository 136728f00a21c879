// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/SaveAsGif.h"

#include <gtest/gtest.h>

#include <fstream>

#include "GifTestSupport.h"
#include "TestFiles.h"

namespace vantel {
namespace {

// Saves small bitmaps with SaveAsGif into a temporary folder of each test's own and checks the
// file that results. The two success tests decode it again through giflib and compare every pixel
// with the source bitmap, by colour for a 24-bit picture and by index and table for a palette one.
// The last test makes the save fail and checks the error text and the file already there.
TEST(SaveAsGif, TrueColorPictureIsReducedTo256Colors) {
  const test::TempFolder folder;
  // Six exact colours: the octree keeps each one, so nothing is dithered away.
  Bitmap picture(12, 5, PixelFormat::Bits24);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 12; ++x) {
      std::uint8_t* p = picture.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>((x % 3) * 100);
      p[1] = static_cast<std::uint8_t>((y % 2) * 200);
      p[2] = 77;
    }
  }
  const std::filesystem::path file = folder.Path() / "picture.gif";
  const FileResult saved = SaveAsGif(file, picture);
  ASSERT_TRUE(saved) << saved.Reason();

  const test::DecodedGif gif = test::DecodeWithGiflib(test::ReadBytes(file));
  // The table has 256 entries although six colours are used. Pixel indices are bytes, so with this
  // size asserted the lookup below cannot run past the table.
  ASSERT_EQ(gif.GlobalColors.size(), 256u);
  ASSERT_EQ(gif.Frames.size(), 1u);
  ASSERT_EQ(gif.Frames[0].Pixels.size(), 60u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 12; ++x) {
      const GifRgb c = gif.GlobalColors[gif.Frames[0].Pixels[static_cast<std::size_t>(y * 12 + x)]];
      EXPECT_EQ(MakeColor(c.Red, c.Green, c.Blue), PixelColor(picture, x, y)) << x << ", " << y;
    }
  }
}

TEST(SaveAsGif, PaletteBitmapIsWrittenAsItIs) {
  const test::TempFolder folder;
  Bitmap bitmap(5, 2, PixelFormat::Bits4);
  std::vector<PaletteEntry> table(16);
  for (std::size_t i = 0; i < 16; ++i) table[i] = {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i), 0};
  bitmap.SetColorTable(table);
  // Row 1 gets the indices 10 to 14, which need the top bit of each 4-bit pixel. Five such pixels
  // take two and a half bytes, so the row ends in a half-used byte.
  for (int x = 0; x < 5; ++x) test::SetIndex(bitmap, x, 1, static_cast<unsigned>(x + 10));
  const std::filesystem::path file = folder.Path() / "palette.gif";
  ASSERT_TRUE(SaveAsGif(file, bitmap));

  const test::DecodedGif gif = test::DecodeWithGiflib(test::ReadBytes(file));
  EXPECT_EQ(gif.GlobalColors, test::TableOf(bitmap));
  ASSERT_EQ(gif.Frames.size(), 1u);
  EXPECT_EQ(gif.Frames[0].Pixels, test::IndicesOf(bitmap));
}

TEST(SaveAsGif, FailureGivesTheReasonAndLeavesTheOldFile) {
  const test::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "kept.gif";
  { std::ofstream(file) << "old"; }
  const FileResult empty = SaveAsGif(file, Bitmap());
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Cause(), "No GIF Data to write");
  EXPECT_EQ(empty.Reason(), file.string() + ": No GIF Data to write");
  EXPECT_EQ(test::ReadBytes(file), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

  // The file is named once, as given.
  const std::filesystem::path nowhere = folder.Path() / "missing" / "x.gif";
  const FileResult missing = SaveAsGif(nowhere, Bitmap(2, 2, PixelFormat::Bits24));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Reason().find(nowhere.string() + ": "), 0u) << missing.Reason();
  // Searching from position 1 skips the match at the start, so npos means the path is not
  // repeated.
  EXPECT_EQ(missing.Reason().find(nowhere.string(), 1), std::string::npos) << missing.Reason();
}

}  // namespace
}  // namespace vantel
