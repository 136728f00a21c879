// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "palette/GIFException.h"

namespace vantel {
namespace {

// Takes the channels in red, green, blue order and stores them blue first, the order of
// PaletteEntry's members. Expected colours can then be read like MakeColor arguments, while the
// raw pixel bytes below are written blue, green, red.
PaletteEntry Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return {blue, green, red, 0}; }

Bitmap Solid(int width, int height, Color colour) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = ColorBlue(colour);
      p[1] = ColorGreen(colour);
      p[2] = ColorRed(colour);
    }
  }
  return bitmap;
}

// Smooth ramps in all three channels: thousands of colours.
Bitmap Ramps(int size) {
  // The size must be at least 2, because the divisors below are size - 1 and 2 * size - 2. At 48,
  // neighbouring columns differ by at least 5 in blue and neighbouring rows by at least 5 in
  // green, so all 2304 pixels have different colours.
  Bitmap bitmap(size, size, PixelFormat::Bits24);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 255 / (size - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (size - 1));
      // x + y is at most 2 * size - 2, so red reaches 255 in the last corner only, without
      // overflowing the byte.
      p[2] = static_cast<std::uint8_t>((x + y) * 255 / (2 * size - 2));
    }
  }
  return bitmap;
}

// Reads one palette index from a packed row, where the leftmost pixel sits in the highest bits of
// its byte. With 4 bits and x = 2, bit is 8, so byte 1 is shifted right by 4 and masked with 15.
// The shift only works for formats of 8 bits or fewer a pixel.
unsigned IndexAt(const Bitmap& bitmap, int x, int y) {
  const int bits = BitsPerPixel(bitmap.Format());
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  return (bitmap.Row(y)[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1u);
}

TEST(LimitBitmapColors, TwoColorPictureBecomesFourBitsWithItsColorsFirst) {
  const Color red = MakeColor(200, 10, 10);
  const Color blue = MakeColor(10, 10, 200);
  Bitmap bitmap = Solid(4, 3, red);
  // Paints row 1 blue. The one-pixel bitmap is a temporary that lives until the end of this
  // statement, long enough for its three bytes to be copied.
  for (int x = 0; x < 4; ++x) std::copy_n(Solid(1, 1, blue).Row(0), 3, bitmap.Row(1) + 3 * x);
  const Palette palette = LimitBitmapColors(bitmap, 16, lfDither | lfApplyPalette | lfReturnPalette);

  EXPECT_EQ(bitmap.Format(), PixelFormat::Bits4);
  ASSERT_EQ(bitmap.ColorTable().size(), 16u);
  // Blue comes first although red covers more pixels: the entries follow the tree's child order,
  // not how often a colour occurs.
  EXPECT_EQ(bitmap.ColorTable()[0], Rgb(10, 10, 200));
  EXPECT_EQ(bitmap.ColorTable()[1], Rgb(200, 10, 10));
  for (std::size_t i = 2; i < 16; ++i) EXPECT_EQ(bitmap.ColorTable()[i], PaletteEntry{});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelColor(bitmap, x, y), y == 1 ? blue : red);
  }
  // The returned palette has 256 entries even though the picture's own table has 16, so the
  // comparison runs over the table's length only.
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_TRUE(std::equal(bitmap.ColorTable().begin(), bitmap.ColorTable().end(), palette.begin()));
}

TEST(LimitBitmapColors, ColorCountChoosesPixelFormatAndPaletteSize) {
  struct Case {
    int Count;
    PixelFormat Format;
    unsigned PaletteSize;  // entries the octree may fill; black after them
  };
  // The counts sit on both sides of each step: 2 and 3, 16 and 17, 32 and 33. Within 8 bits the
  // fillable part is the count rounded up to a power of two, so 100 gives 128. A count of 3 gets
  // 16, since its format is already 4 bits.
  const Case cases[] = {
      {1, PixelFormat::Bits1, 2},    {2, PixelFormat::Bits1, 2},    {3, PixelFormat::Bits4, 16},
      {16, PixelFormat::Bits4, 16},  {17, PixelFormat::Bits8, 32},  {32, PixelFormat::Bits8, 32},
      {33, PixelFormat::Bits8, 64},  {100, PixelFormat::Bits8, 128}, {256, PixelFormat::Bits8, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Count);
    Bitmap bitmap = Ramps(48);
    const Palette palette = LimitBitmapColors(bitmap, c.Count, lfDither | lfApplyPalette | lfReturnPalette);
    EXPECT_EQ(bitmap.Format(), c.Format);
    EXPECT_EQ(bitmap.ColorTable().size(), std::size_t{1} << BitsPerPixel(c.Format));
    ASSERT_EQ(palette.size(), 256u);
    for (std::size_t i = c.PaletteSize; i < 256; ++i) ASSERT_EQ(palette[i], PaletteEntry{}) << i;
    // The largest index in use shows that no pixel points at the black entries after the fillable
    // part. At 17 colours, for example, the table has 256 entries but indices must stay below 32.
    unsigned largest = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) largest = std::max(largest, IndexAt(bitmap, x, y));
    }
    EXPECT_LT(largest, c.PaletteSize);
  }
}

TEST(LimitBitmapColors, OutOfRangeCountsAndEmptyPicturesChangeNothing) {
  for (int count : {0, 257, -1}) {
    Bitmap bitmap = Ramps(8);
    const Bitmap before = bitmap.Clone();
    EXPECT_TRUE(LimitBitmapColors(bitmap, count, lfDither | lfApplyPalette | lfReturnPalette).empty());
    EXPECT_EQ(bitmap.Format(), PixelFormat::Bits24);
    // 24 bytes are the row's 8 pixels at 3 bytes each.
    for (int y = 0; y < 8; ++y) EXPECT_TRUE(std::equal(bitmap.Row(y), bitmap.Row(y) + 24, before.Row(y)));
  }
  // A picture with a width but no rows counts as empty too.
  Bitmap empty(5, 0, PixelFormat::Bits24);
  EXPECT_TRUE(LimitBitmapColors(empty, 16, lfDither | lfApplyPalette | lfReturnPalette).empty());
  EXPECT_EQ(empty.Format(), PixelFormat::Bits24);

  // Asking for a given palette but passing an empty one also leaves the picture alone; no octree
  // palette is made in its place.
  Bitmap bitmap = Ramps(8);
  EXPECT_TRUE(LimitBitmapColors(bitmap, 16, lfApplyPalette | lfGivenPalette | lfReturnPalette, {}).empty());
  EXPECT_EQ(bitmap.Format(), PixelFormat::Bits24);
}

TEST(LimitBitmapColors, GivenPaletteFillersAreFoldedIntoSmallTables) {
  // The first 16 entries hold no near-black colour, so black pixels pick
  // filler 16. With 4 bits it becomes the nearest of the 16 by squared
  // distance: (30, 30, 30), although (80, 0, 0) is nearer by |dr|+|dg|+|db|.
  Palette given(256, PaletteEntry{});
  for (std::size_t i = 0; i < 16; ++i) given[i] = Rgb(255, 255, static_cast<std::uint8_t>(i * 16));
  // From black, entry 3 is 80 away by channel sum and 6400 by squares, while entry 9 is 90 and
  // 2700. The two measures disagree, so the index found below tells which one was used.
  given[3] = Rgb(80, 0, 0);
  given[9] = Rgb(30, 30, 30);

  Bitmap four = Solid(3, 2, MakeColor(0, 0, 0));
  EXPECT_TRUE(LimitBitmapColors(four, 16, lfDither | lfApplyPalette | lfGivenPalette, given).empty());
  ASSERT_EQ(four.Format(), PixelFormat::Bits4);
  EXPECT_TRUE(std::equal(four.ColorTable().begin(), four.ColorTable().end(), given.begin()));
  // Index 16 does not fit in 4 bits, and cutting off its top bit would give 0. Getting 9 shows
  // that the filler was matched by colour instead.
  EXPECT_EQ(IndexAt(four, 0, 0), 9u);
  EXPECT_EQ(IndexAt(four, 2, 1), 9u);

  // With 8 bits the table is all 256 entries and the index stays as mapped.
  Bitmap eight = Solid(3, 2, MakeColor(0, 0, 0));
  LimitBitmapColors(eight, 32, lfDither | lfApplyPalette | lfGivenPalette, given);
  ASSERT_EQ(eight.Format(), PixelFormat::Bits8);
  EXPECT_EQ(eight.Row(1)[2], 16);
}

TEST(LimitBitmapColors, WithoutApplyingThePictureKeepsItsFormatWithReducedColors) {
  // A palette picture is read through 24 bits and comes back as 24 bits.
  Bitmap bitmap(4, 1, PixelFormat::Bits8);
  bitmap.SetColorTable({Rgb(250, 0, 0), Rgb(0, 0, 250), Rgb(240, 8, 8)});
  // The indices are 0, 1, 2, 0, so entry 0 is counted twice in the average of the reds below.
  for (int x = 0; x < 4; ++x) bitmap.Row(0)[x] = static_cast<std::uint8_t>(x % 3);
  EXPECT_TRUE(LimitBitmapColors(bitmap, 2, 0).empty());
  ASSERT_EQ(bitmap.Format(), PixelFormat::Bits24);
  // The three reds share a leaf: (250 + 240 + 250) / 3, 8 / 3, 8 / 3. Blue
  // keeps its own.
  const Color reds = MakeColor(246, 2, 2);
  EXPECT_EQ(PixelColor(bitmap, 0, 0), reds);
  EXPECT_EQ(PixelColor(bitmap, 1, 0), MakeColor(0, 0, 250));
  EXPECT_EQ(PixelColor(bitmap, 2, 0), reds);
  EXPECT_EQ(PixelColor(bitmap, 3, 0), reds);
}

// The GIF's colour counts: 16 colours make 4-bit frames with 16-entry
// tables; 32 and 64 make fewer octree colours but 8-bit frames with
// 256-entry tables.
TEST(ReductionFor, WorksOutTheOctreeAndTheTablesOfEachCount) {
  // OctreeBits is the base-2 logarithm of the colour count, while TableSize follows from the pixel
  // format. The two part ways at 32 colours: 5 octree bits, but 8-bit pixels and 256 entries.
  struct Case {
    int Colors, OctreeBits;
    PixelFormat Format;
    int TableSize;
  };
  for (const Case& c : {Case{2, 1, PixelFormat::Bits1, 2}, Case{16, 4, PixelFormat::Bits4, 16},
                        Case{32, 5, PixelFormat::Bits8, 256}, Case{64, 6, PixelFormat::Bits8, 256},
                        Case{256, 8, PixelFormat::Bits8, 256}}) {
    const ReductionSettings settings = ReductionFor(c.Colors);
    EXPECT_EQ(settings.ColorCount, c.Colors);
    EXPECT_EQ(settings.OctreeBits, c.OctreeBits) << c.Colors;
    EXPECT_EQ(settings.Format, c.Format) << c.Colors;
    EXPECT_EQ(settings.TableSize, c.TableSize) << c.Colors;
    // The settings are also put to use, so the format and table size they announce are checked
    // against a picture actually reduced with them.
    Bitmap reduced = Ramps(48);
    LimitBitmapColors(reduced, settings, lfDither | lfApplyPalette);
    EXPECT_EQ(reduced.Format(), c.Format) << c.Colors;
    EXPECT_EQ(reduced.ColorTable().size(), static_cast<std::size_t>(c.TableSize)) << c.Colors;
  }
}

// Making the palette first and mapping onto it gives what one call does.
TEST(LimitBitmapColors, PaletteFirstThenMappingIsTheSameAsBoth) {
  for (const int colours : {2, 16, 32, 64, 256}) {
    SCOPED_TRACE(std::to_string(colours) + " colours");
    Bitmap once = Ramps(48);
    const Palette returned = LimitBitmapColors(once, colours, lfDither | lfApplyPalette | lfReturnPalette);

    // A fresh picture is needed because the call above has already turned the first one into
    // palette indices.
    Bitmap split = Ramps(48);
    const Palette made = MakeReductionPalette(split, ReductionFor(colours));
    EXPECT_EQ(ReturnedPalette(made), returned);
    LimitBitmapColors(split, colours, lfDither | lfApplyPalette | lfGivenPalette, made);
    ASSERT_EQ(split.Format(), once.Format());
    EXPECT_EQ(split.ColorTable(), once.ColorTable());
    for (int y = 0; y < once.Height(); ++y) {
      // Whole strides are compared, so any padding at the end of a row has to match as well as the
      // pixels.
      EXPECT_TRUE(std::equal(once.Row(y), once.Row(y) + once.Stride(), split.Row(y))) << "row " << y;
    }
  }
  Bitmap empty;
  EXPECT_TRUE(MakeReductionPalette(empty, ReductionFor(256)).empty());
  EXPECT_TRUE(ReturnedPalette({}).empty());
}

// Mapping a picture given row by row (here rows of another, repeated and out
// of order, as a ripple shows them) gives what mapping a copy of it does,
// and so does mapping one row at a time, whose indices are those the
// 1, 4 or 8-bit picture packs.
TEST(MapRowsOntoPalette, IsTheSameAsMappingTheWholePicture) {
  const Bitmap ramps = Ramps(40);
  const int rows[] = {39, 39, 3, 0, 17, 18, 18, 18, 5, 30, 31, 2};
  const int height = static_cast<int>(std::size(rows));
  for (const int colours : {2, 16, 64, 256}) {
    for (const bool dither : {true, false}) {
      SCOPED_TRACE(std::to_string(colours) + " colours" + (dither ? ", dithered" : ""));
      Bitmap made = Ramps(40);
      const Palette palette = MakeReductionPalette(made, ReductionFor(colours));
      Bitmap copy(ramps.Width(), height, PixelFormat::Bits24);
      // Lays the chosen rows out as a real picture to serve as the reference. Their order matters:
      // when dithering, the errors left by one row affect the rows after it.
      for (int y = 0; y < height; ++y) std::copy_n(ramps.Row(rows[y]), ramps.RowBytes(), copy.Row(y));
      LimitBitmapColors(copy, colours, (dither ? lfDither : 0) | lfApplyPalette | lfGivenPalette, palette);

      const Bitmap mapped = MapRowsOntoPalette(
          ramps.Width(), height, [&](int y) { return ramps.Row(rows[y]); }, ReductionFor(colours), dither, palette);
      ASSERT_EQ(mapped.Format(), copy.Format());
      EXPECT_EQ(mapped.ColorTable(), copy.ColorTable());
      for (int y = 0; y < height; ++y) {
        EXPECT_TRUE(std::equal(copy.Row(y), copy.Row(y) + copy.Stride(), mapped.Row(y))) << "row " << y;
      }

      // Each combination gets its own mapper, fed from the top row down. A dithered row depends on
      // the rows mapped before it, so a mapper used for another run, or rows in another order,
      // could give different indices.
      PaletteRowMapper mapper(ramps.Width(), ReductionFor(colours), dither, palette);
      ASSERT_FALSE(mapper.Empty());
      const int bits = BitsPerPixel(copy.Format());
      EXPECT_EQ(mapper.Bits(), bits);
      EXPECT_EQ(mapper.ColorTable(), copy.ColorTable());
      for (int y = 0; y < height; ++y) {
        const std::uint8_t* indices = mapper.MapRow(ramps.Row(rows[y]));
        for (int x = 0; x < ramps.Width(); ++x) {
          // MapRow gives one index per element, so the packed picture has to be unpacked for the
          // comparison. With 1 bit and x = 10 the pixel is in byte 1 and the shift is 8 - 3 = 5.
          // The shift binds tighter than the &, so the mask is applied last.
          const int perByte = 8 / bits;
          const int packed = copy.Row(y)[x / perByte] >> (8 - bits * (x % perByte + 1)) & ((1 << bits) - 1);
          ASSERT_EQ(indices[x], packed) << "row " << y << ", column " << x;
        }
      }
    }
  }
  // An empty palette or a height of 0 is enough on its own to give an empty result, and neither is
  // reported as an error.
  EXPECT_TRUE(PaletteRowMapper(40, ReductionFor(256), true, {}).Empty());
  EXPECT_TRUE(MapRowsOntoPalette(40, 0, [&](int) { return ramps.Row(0); }, ReductionFor(256), true, {Rgb(1, 2, 3)}).Empty());
  EXPECT_TRUE(MapRowsOntoPalette(40, 2, [&](int) { return ramps.Row(0); }, ReductionFor(256), true, {}).Empty());
}

// Unlike LimitBitmapColors, which returns an empty palette for an empty picture, this function
// throws. FAIL covers the case where nothing is thrown, and an exception of another type is not
// caught here, so it fails the test too.
TEST(CreateReducedBitmap, RefusesEmptyPictures) {
  Bitmap empty;
  try {
    CreateReducedBitmap(empty, ReductionKind::rkOctree, true, 8, {});
    FAIL() << "no error";
  } catch (const GIFException& error) {
    // Compares the text itself, so changing the wording of the message breaks this test.
    EXPECT_STREQ(error.what(), "Invalid image dimensions");
  }
}

}  // namespace
}  // namespace vantel
