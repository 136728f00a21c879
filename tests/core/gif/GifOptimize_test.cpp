// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifOptimize.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/gif/GifTestSupport.h"

namespace vantel {
namespace {

using test::IndicesOf;
using test::SetIndex;

// A palette bitmap of random indices below `used`; a table whose entries 2
// and 3 share one colour, so that a change between them changes nothing.
Bitmap RandomFrame(std::mt19937& random, int width, int height, PixelFormat format, unsigned used) {
  Bitmap frame(width, height, format);
  const std::size_t entries = std::size_t{1} << BitsPerPixel(format);
  std::vector<PaletteEntry> table(entries);
  // Red carries the index, so colours differ except for entries 2 and 3, which both get red 2. A
  // 1-bit table stops at entry 1 and has no such pair.
  for (std::size_t i = 0; i < entries; ++i) table[i] = {static_cast<std::uint8_t>(i == 3 ? 2 : i), 7, 9, 0};
  frame.SetColorTable(table);
  // The distribution includes both ends: used = 12 draws 0 to 11. A used of 0 would wrap the upper
  // bound around.
  std::uniform_int_distribution<unsigned> index(0, used - 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetIndex(frame, x, y, index(random));
  }
  return frame;
}

// The colours a viewer shows once the cut-down frame is drawn over shown.
std::vector<GifRgb> Drawn(const Bitmap& shown, GifPoint origin, const OptimizedGifFrame& cut) {
  const GifColorTable table = test::TableOf(shown);
  std::vector<GifRgb> screen;
  for (const std::uint8_t index : IndicesOf(shown)) screen.push_back(table[index]);
  const test::RawGif raw = [&] {
    // WalkBlocks wants a whole file, so the code stream is wrapped in a 1x1 screen without a
    // global table and an image descriptor of nine zero bytes. The zero size does not matter,
    // because WalkBlocks does not interpret it; the minimum code size and sub-blocks come from the
    // stream itself.
    std::vector<std::uint8_t> bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), cut.Item.CodeStream.begin(), cut.Item.CodeStream.end());
    bytes.push_back(0x3B);
    return test::WalkBlocks(bytes);
  }();
  const test::LzwCodes codes = test::ReadLzw(raw.Blocks.at(0).MinCodeSize, raw.Blocks.at(0).SubBlocks);
  EXPECT_EQ(codes.Pixels.size(), static_cast<std::size_t>(cut.Item.Width * cut.Item.Height));
  for (int y = 0; y < cut.Item.Height; ++y) {
    for (int x = 0; x < cut.Item.Width; ++x) {
      const int index = codes.Pixels.at(static_cast<std::size_t>(y * cut.Item.Width + x));
      // Transparent is -1 when no index was set aside; no pixel index equals that, so then nothing
      // is skipped.
      if (index == cut.Transparent) continue;
      // Both origins are screen positions, while the pixel list starts at the corner of shown:
      // with origin.Left 3, a cut at 13 starts in column 10.
      const int sx = cut.Origin.Left - origin.Left + x;
      const int sy = cut.Origin.Top - origin.Top + y;
      screen.at(static_cast<std::size_t>(sy * shown.Width() + sx)) = table.at(static_cast<std::size_t>(index));
    }
  }
  return screen;
}

// Comparing colours instead of indices lets a change from entry 2 to entry 3 count as no change.
std::vector<GifRgb> Colours(const Bitmap& frame) {
  const GifColorTable table = test::TableOf(frame);
  std::vector<GifRgb> colours;
  for (const std::uint8_t index : IndicesOf(frame)) colours.push_back(table[index]);
  return colours;
}

TEST(OptimizeGifFrame, ShowsExactlyTheFrameOverThePixelsShown) {
  struct Case {
    PixelFormat Format;
    unsigned Used;  // indices the pictures draw from
    int Changes;    // pixels of the shown picture that the frame changes
  };
  // Changes land with repetition in an area of 61 x 36 = 2196 pixels, so 4000 must hit some twice,
  // while 40 leaves most of it untouched.
  const Case cases[] = {
      {PixelFormat::Bits8, 256, 40}, {PixelFormat::Bits8, 256, 4000}, {PixelFormat::Bits8, 12, 300},
      {PixelFormat::Bits4, 16, 50},  {PixelFormat::Bits4, 16, 3000},  {PixelFormat::Bits1, 2, 100},
      {PixelFormat::Bits8, 256, 0},
  };
  std::mt19937 random(17);
  const GifPoint origin{3, 20};
  for (const Case& c : cases) {
    const Bitmap shown = RandomFrame(random, 90, 60, c.Format, c.Used);
    Bitmap frame = shown.Clone();
    std::uniform_int_distribution<int> x(10, 70);
    std::uniform_int_distribution<int> y(5, 40);
    std::uniform_int_distribution<unsigned> index(0, c.Used - 1);
    for (int k = 0; k < c.Changes; ++k) SetIndex(frame, x(random), y(random), index(random));

    const OptimizedGifFrame cut = OptimizeGifFrame(shown, frame, origin);
    EXPECT_EQ(Drawn(shown, origin, cut), Colours(frame)) << BitsPerPixel(c.Format) << " bits, " << c.Changes;
    // A 1-bit picture keeps a 1-bit table, even though its LZW minimum code size is 2.
    EXPECT_EQ(cut.Item.TableBits, c.Format == PixelFormat::Bits1 ? 1 : BitsPerPixel(c.Format));
    if (c.Changes == 0) {
      EXPECT_EQ(cut.Item.Width * cut.Item.Height, 1);
    } else {
      // Changes fall in columns 10 to 70 and rows 5 to 40. The upper limits are one past the last
      // changed pixel, hence 71 and 41.
      EXPECT_GE(cut.Origin.Left, origin.Left + 10);
      EXPECT_LE(cut.Origin.Left + cut.Item.Width, origin.Left + 71);
      EXPECT_GE(cut.Origin.Top, origin.Top + 5);
      EXPECT_LE(cut.Origin.Top + cut.Item.Height, origin.Top + 41);
    }
  }
}

// When the changed pixels use every entry, no index is left to show through
// with: the frame is only cropped, and still shows the same.
TEST(OptimizeGifFrame, AFullTableLeavesNoTransparentIndex) {
  std::mt19937 random(2);
  const Bitmap shown = RandomFrame(random, 64, 64, PixelFormat::Bits8, 256);
  Bitmap frame = shown.Clone();
  for (int y = 0; y < 32; ++y) {
    // Four rows of 64 run through all 256 indices, so the 32 rows offer each index eight times;
    // rows 32 to 63 stay as shown.
    for (int x = 0; x < 64; ++x) SetIndex(frame, x, y, static_cast<unsigned>(x + y * 64) % 256u);
  }
  const OptimizedGifFrame cut = OptimizeGifFrame(shown, frame, {});
  EXPECT_EQ(cut.Transparent, -1);
  EXPECT_EQ(Drawn(shown, {}, cut), Colours(frame));

  // One row less than the shown picture is enough to be refused.
  EXPECT_THROW(OptimizeGifFrame(shown, RandomFrame(random, 64, 63, PixelFormat::Bits8, 256), {}), std::invalid_argument);
}

}  // namespace
}  // namespace vantel
