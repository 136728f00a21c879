// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifLzw.h"

#include <gtest/gtest.h>

#include <random>

#include "GifTestSupport.h"
#include "palette/GIFException.h"

namespace vantel {
namespace {

using test::IndicesOf;
using test::ReadLzw;
using test::SetIndex;

struct SplitStream {
  std::uint8_t MinCodeSize = 0;
  std::vector<std::vector<std::uint8_t>> SubBlocks;
  bool Terminated = false;
};

// Splits LzwPack's output into its parts; Terminated is true only when the
// terminator is the very last byte.
SplitStream Split(const std::vector<std::uint8_t>& stream) {
  SplitStream split;
  split.MinCodeSize = stream.at(0);
  std::size_t at = 1;
  while (at < stream.size()) {
    const std::size_t n = stream[at++];
    if (n == 0) {
      split.Terminated = at == stream.size();
      break;
    }
    split.SubBlocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                 stream.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return split;
}

Bitmap RandomFrame(PixelFormat format, int width, int height, unsigned seed) {
  Bitmap frame(width, height, format);
  std::mt19937 random(seed);
  const unsigned colours = 1u << BitsPerPixel(format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs of a repeated index mixed with noise give strings of many lengths.
      const unsigned index = (x / 5 + y) % 3 == 0 ? 1u : static_cast<unsigned>(random() % colours);
      SetIndex(frame, x, y, index);
    }
  }
  return frame;
}

// A frame whose consecutive pixels never repeat a pair, so that every pixel
// but the first hands out a new code: with 8 bits code 4094 is handed out
// at pixel 3838.
Bitmap DistinctPairsFrame(int pixels) {
  Bitmap frame(pixels, 1, PixelFormat::Bits8);
  for (int i = 0; i < pixels; ++i) {
    const int step = 2 * (i / 256) + 1;
    frame.Row(0)[i] = static_cast<std::uint8_t>(((i % 256) * step) & 0xFF);
  }
  return frame;
}

TEST(LzwPack, RoundTripsEveryBitDepth) {
  struct Case {
    PixelFormat Format;
    int Width;
    int Height;
    std::uint8_t MinCodeSize;
  };
  // The 8-bit case is long enough for several sub-blocks and one restart.
  const Case cases[] = {
      {PixelFormat::Bits1, 13, 5, 2},
      {PixelFormat::Bits4, 9, 7, 4},
      {PixelFormat::Bits8, 64, 64, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BitsPerPixel(c.Format));
    const Bitmap frame = RandomFrame(c.Format, c.Width, c.Height, 17);
    std::vector<std::uint8_t> stream = {0xAA, 0xBB};  // replaced, not appended to
    LzwPack(frame, stream);

    const SplitStream split = Split(stream);
    EXPECT_EQ(split.MinCodeSize, c.MinCodeSize);
    EXPECT_TRUE(split.Terminated);
    ASSERT_FALSE(split.SubBlocks.empty());
    for (std::size_t i = 0; i + 1 < split.SubBlocks.size(); ++i) EXPECT_EQ(split.SubBlocks[i].size(), 255u);

    const test::LzwCodes codes = ReadLzw(split.MinCodeSize, split.SubBlocks);
    ASSERT_FALSE(codes.Codes.empty());
    EXPECT_EQ(codes.Codes.front(), 1u << c.MinCodeSize);  // Clear
    EXPECT_EQ(codes.Codes.back(), (1u << c.MinCodeSize) + 1);  // End
    EXPECT_EQ(codes.Pixels, IndicesOf(frame));
  }
}

TEST(LzwPack, SingleColorPictureRestartsAfterCode4094) {
  // A run of one colour hands out one code per string of growing length:
  // code 4094 needs 3837 strings, 7,363,203 pixels. The picture is
  // compressed once, through the image, and read back both ways.
  Bitmap frame(2720, 2720, PixelFormat::Bits8);
  for (int y = 0; y < frame.Height(); ++y) std::fill_n(frame.Row(y), frame.Width(), std::uint8_t{7});
  frame.SetColorTable(std::vector<PaletteEntry>(256, PaletteEntry{1, 2, 3, 0}));
  TGIFImage image;
  image.AppendFrame(frame);
  const std::vector<std::uint8_t> bytes = test::SaveToBytes(image);

  const test::RawGif raw = test::WalkBlocks(bytes);
  ASSERT_EQ(raw.Blocks.size(), 1u);
  const test::LzwCodes codes = ReadLzw(raw.Blocks[0].MinCodeSize, raw.Blocks[0].SubBlocks);
  EXPECT_EQ(codes.Clears, 2);
  EXPECT_EQ(codes.LargestCodeSize, 12);
  ASSERT_EQ(codes.Pixels.size(), 2720u * 2720u);
  EXPECT_EQ(std::count(codes.Pixels.begin(), codes.Pixels.end(), 7), 2720 * 2720);
  // The pending pixel goes out on its own just before the second Clear, and
  // the reader had to drop back to 9-bit codes to decode what follows.
  const auto secondClear = std::find(codes.Codes.begin() + 1, codes.Codes.end(), 256u);
  ASSERT_NE(secondClear, codes.Codes.end());
  EXPECT_EQ(*(secondClear - 1), 7u);

  const test::DecodedGif decoded = test::DecodeWithGiflib(bytes);
  ASSERT_EQ(decoded.Frames.size(), 1u);
  EXPECT_EQ(decoded.Frames[0].Pixels, codes.Pixels);
}

TEST(LzwPack, RestartOnTheLastPixelSendsThatPixelOnce) {
  struct Case {
    int Pixels;
    std::vector<unsigned> (*Tail)(const Bitmap&);
  };
  // Pixel 3838 hands out code 4094; the stream must then end with that
  // pixel, Clear and End, with no second copy of the pixel after Clear.
  const Case cases[] = {
      {3838, [](const Bitmap& f) { return std::vector<unsigned>{f.Row(0)[3837], 256, 257}; }},
      {3839, [](const Bitmap& f) { return std::vector<unsigned>{f.Row(0)[3837], 256, f.Row(0)[3838], 257}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pixels);
    const Bitmap frame = DistinctPairsFrame(c.Pixels);
    std::vector<std::uint8_t> stream;
    LzwPack(frame, stream);
    const SplitStream split = Split(stream);
    const test::LzwCodes codes = ReadLzw(split.MinCodeSize, split.SubBlocks);

    const std::vector<unsigned> tail = c.Tail(frame);
    ASSERT_GE(codes.Codes.size(), tail.size());
    EXPECT_EQ(std::vector<unsigned>(codes.Codes.end() - static_cast<std::ptrdiff_t>(tail.size()), codes.Codes.end()),
              tail);
    EXPECT_EQ(codes.Pixels, IndicesOf(frame));
  }
}

TEST(LzwPack, ReportsProgressByRows) {
  Bitmap frame(4, 3, PixelFormat::Bits8);
  std::vector<std::pair<ProgressStage, int>> calls;
  std::vector<std::uint8_t> stream;
  LzwPack(frame, stream, [&](ProgressStage stage, int percent) { calls.emplace_back(stage, percent); });
  const std::vector<std::pair<ProgressStage, int>> expected = {
      {ProgressStage::Start, 0},    {ProgressStage::Running, 33}, {ProgressStage::Running, 66},
      {ProgressStage::Running, 100}, {ProgressStage::End, 100},
  };
  EXPECT_EQ(calls, expected);
}

TEST(LzwPack, RefusesTrueColorPictures) {
  std::vector<std::uint8_t> stream;
  try {
    LzwPack(Bitmap(2, 2, PixelFormat::Bits24), stream);
    FAIL() << "no error";
  } catch (const GIFException& error) {
    EXPECT_STREQ(error.what(), "GIF image encoding error");
  }
}

}  // namespace
}  // namespace vantel
