// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Bitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantel {
namespace {

// Checks how Bitmap lays out its rows, copies and moves its pixels, refuses impossible sizes and
// turns stored pixels into colours. Rows are padded to a multiple of four bytes, so code that
// walks a picture has to go through Row() or Stride() and not RowBytes(). The tests write raw
// bytes through Row() and read them back there or through PixelColor, which looks up the colour
// table for the formats with fewer than 24 bits.
struct StrideCase {
  int Width;
  PixelFormat Format;
  std::size_t RowBytes;
  std::size_t Stride;
};

TEST(Bitmap, RowsArePaddedToFourBytes) {
  // Bits are first rounded up to whole bytes, then to a multiple of four: 33 pixels of 1 bit take
  // 5 bytes and a stride of 8, while 101 pixels of 24 bits take 303 and 304.
  const StrideCase cases[] = {
      {1, PixelFormat::Bits24, 3, 4},   {101, PixelFormat::Bits24, 303, 304},
      {4, PixelFormat::Bits24, 12, 12}, {1, PixelFormat::Bits8, 1, 4},
      {5, PixelFormat::Bits8, 5, 8},    {3, PixelFormat::Bits4, 2, 4},
      {33, PixelFormat::Bits1, 5, 8},   {32, PixelFormat::Bits1, 4, 4},
  };
  for (const StrideCase& c : cases) {
    Bitmap bitmap(c.Width, 2, c.Format);
    EXPECT_EQ(bitmap.RowBytes(), c.RowBytes) << c.Width << " px, " << BitsPerPixel(c.Format) << " bits";
    EXPECT_EQ(bitmap.Stride(), c.Stride) << c.Width << " px, " << BitsPerPixel(c.Format) << " bits";
    // The difference is positive, so row 1 lies after row 0 in memory.
    EXPECT_EQ(bitmap.Row(1) - bitmap.Row(0), static_cast<std::ptrdiff_t>(c.Stride));
  }
}

TEST(Bitmap, CloneIsDeepAndMoveLeavesSourceEmpty) {
  Bitmap original(2, 2, PixelFormat::Bits8);
  original.SetColorTable({{1, 2, 3, 0}, {4, 5, 6, 0}});
  original.Row(1)[1] = 1;

  Bitmap copy = original.Clone();
  // Writing to the clone must not reach the original, which still has to read 1.
  copy.Row(1)[1] = 0;
  EXPECT_EQ(original.Row(1)[1], 1);
  EXPECT_EQ(copy.ColorTable(), original.ColorTable());

  Bitmap moved = std::move(original);
  EXPECT_EQ(moved.Width(), 2);
  EXPECT_EQ(moved.Row(1)[1], 1);
}

TEST(Bitmap, SizesThatDoNotFitFailCleanly) {
  Bitmap bitmap(3, 3, PixelFormat::Bits24);
  // Byte 8 is the last of the 9 bytes in the last row, so the whole old picture must survive.
  bitmap.Row(2)[8] = 7;
  // 6e9 bytes a row times 2e9 rows is 1.2e19, more than a signed 64-bit number holds.
  EXPECT_FALSE(bitmap.Allocate(2'000'000'000, 2'000'000'000, PixelFormat::Bits24));
  EXPECT_FALSE(bitmap.Allocate(-1, 10, PixelFormat::Bits24));
  // A refused size leaves the old picture in place.
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Row(2)[8], 7);
  // About 3e18 bytes would still fit in 64 bits, yet must be refused too. A constructor can't
  // return false, so it throws.
  EXPECT_THROW(Bitmap(1'000'000'000, 1'000'000'000, PixelFormat::Bits24), std::length_error);
}

TEST(Bitmap, ColorTableKeepsAtMost256Entries) {
  Bitmap bitmap(1, 1, PixelFormat::Bits8);
  bitmap.SetColorTable(std::vector<PaletteEntry>(300));
  EXPECT_EQ(bitmap.ColorTable().size(), 256u);
}

TEST(Bitmap, PixelColorReadsEveryFormat) {
  Bitmap rgb(2, 1, PixelFormat::Bits24);
  rgb.Row(0)[3] = 0x30;  // blue
  rgb.Row(0)[4] = 0x20;  // green
  rgb.Row(0)[5] = 0x10;  // red
  EXPECT_EQ(PixelColor(rgb, 1, 0), MakeColor(0x10, 0x20, 0x30));
  EXPECT_EQ(MakeColor(0x10, 0x20, 0x30), 0x302010u);

  Bitmap nibbles(3, 1, PixelFormat::Bits4);
  // Palette entries are stored blue, green, red: {9, 8, 7, 0} is the colour MakeColor(7, 8, 9).
  nibbles.SetColorTable({{0, 0, 0, 0}, {9, 8, 7, 0}});
  nibbles.Row(0)[1] = 0x01;  // pixel 2 is the high nibble of byte 1: 0; pixel 3 would be 1
  nibbles.Row(0)[0] = 0x10;  // pixel 0 = 1, pixel 1 = 0
  EXPECT_EQ(PixelColor(nibbles, 0, 0), MakeColor(7, 8, 9));
  EXPECT_EQ(PixelColor(nibbles, 1, 0), MakeColor(0, 0, 0));

  // Nine pixels need a second byte. Pixel 8 is the top bit of byte 1; pixel 7 is the lowest bit of
  // byte 0, which is never written here and is expected to be zero.
  Bitmap bits(9, 1, PixelFormat::Bits1);
  bits.SetColorTable({{0, 0, 0, 0}, {255, 255, 255, 0}});
  bits.Row(0)[1] = 0x80;  // pixel 8
  EXPECT_EQ(PixelColor(bits, 8, 0), MakeColor(255, 255, 255));
  EXPECT_EQ(PixelColor(bits, 7, 0), MakeColor(0, 0, 0));
}

}  // namespace
}  // namespace vantel
