// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/BmpReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "imagefiles/MagickReader.h"
#include "support/ByteOrder.h"

namespace vantel {
namespace {

using fixtures::EncodeMagick;

// A picture with many colours (few enough for a colour table where the
// layout has one), odd in both sides so that rows need padding.
Magick::Image Picture(std::size_t colours) {
  Magick::Image image(Magick::Geometry(23, 13), Magick::Color("white"));
  image.type(MagickCore::TrueColorType);
  for (std::size_t y = 0; y < 13; ++y) {
    for (std::size_t x = 0; x < 23; ++x) {
      const std::size_t c = (x / 3 + y / 2 * 7) % colours;
      const auto channel = [&](std::size_t k) { return static_cast<double>((c * k) % 256) / 255.0; };
      image.pixelColor(static_cast<::ssize_t>(x), static_cast<::ssize_t>(y),
                       Magick::ColorRGB(channel(53), channel(101), channel(197)));
    }
  }
  return image;
}

std::vector<std::uint8_t> Written(Magick::Image image, const std::string& format, MagickCore::ImageType type,
                                  MagickCore::CompressionType compression = MagickCore::NoCompression,
                                  const std::string& subtype = "") {
  image.type(type);
  image.compressType(compression);
  if (!subtype.empty()) image.defineValue("bmp", "subtype", subtype);
  return EncodeMagick(image, format);
}

// A BMP of our own making: a Windows 3 header (with masks for
// BI_BITFIELDS), or one of the longer ones with masks in it.
std::vector<std::uint8_t> HandMade(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                   std::uint32_t compression, const std::vector<std::uint8_t>& palette,
                                   const std::vector<std::uint8_t>& pixels, std::uint32_t headerBytes = 40,
                                   const std::vector<std::uint32_t>& masks = {}) {
  std::vector<std::uint8_t> info;
  AppendLe32(info, headerBytes);
  AppendLe32(info, static_cast<std::uint32_t>(width));
  AppendLe32(info, static_cast<std::uint32_t>(height));
  AppendLe16(info, 1);
  AppendLe16(info, bits);
  AppendLe32(info, compression);
  AppendLe32(info, static_cast<std::uint32_t>(pixels.size()));
  AppendLe32(info, 2835);
  AppendLe32(info, 2835);
  AppendLe32(info, static_cast<std::uint32_t>(palette.size() / 4));
  AppendLe32(info, 0);
  for (const std::uint32_t mask : masks) AppendLe32(info, mask);
  if (headerBytes > 40) info.resize(headerBytes);
  std::vector<std::uint8_t> file = {'B', 'M'};
  const std::size_t pixelsAt = 14 + info.size() + palette.size();
  AppendLe32(file, static_cast<std::uint32_t>(pixelsAt + pixels.size()));
  AppendLe32(file, 0);
  AppendLe32(file, static_cast<std::uint32_t>(pixelsAt));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Every layout this reader takes gives exactly the bytes ImageMagick's
// reader gives, which read them before.
TEST(BmpReader, EachLayoutDecodesAsImageMagickDecodesIt) {
  ASSERT_TRUE(InitialiseMagick());
  std::vector<std::uint8_t> bits555;
  std::vector<std::uint8_t> bits32;
  std::vector<std::uint8_t> topDown;
  // 5 x 6 pixels: rows of 12 and of 20 bytes.
  for (std::uint32_t i = 0; i < 6 * 6; ++i) AppendLe16(bits555, static_cast<std::uint16_t>(i * 2131u));
  for (std::uint32_t i = 0; i < 6 * 5; ++i) AppendLe32(bits32, i * 0x01030507u);
  for (std::uint8_t i = 0; i < 2 * 3 * 4; ++i) topDown.push_back(static_cast<std::uint8_t>(i * 11));
  const struct {
    const char* Name;
    std::vector<std::uint8_t> File;
  } cases[] = {
      {"24-bit", Written(Picture(200), "BMP3", MagickCore::TrueColorType)},
      {"8-bit", Written(Picture(200), "BMP3", MagickCore::PaletteType)},
      {"8-bit, run-length coded", Written(Picture(200), "BMP3", MagickCore::PaletteType, MagickCore::RLECompression)},
      {"4-bit", Written(Picture(12), "BMP3", MagickCore::PaletteType)},
      {"1-bit", Written(Picture(2), "BMP3", MagickCore::BilevelType)},
      {"Windows 2, 24-bit", Written(Picture(200), "BMP2", MagickCore::TrueColorType)},
      {"Windows 2, 8-bit", Written(Picture(200), "BMP2", MagickCore::PaletteType)},
      {"Windows 5, 24-bit", Written(Picture(200), "BMP", MagickCore::TrueColorType)},
      {"Windows 5, 16-bit 565", Written(Picture(200), "BMP", MagickCore::TrueColorType, MagickCore::NoCompression,
                                        "RGB565")},
      {"Windows 5, 16-bit 555", Written(Picture(200), "BMP", MagickCore::TrueColorType, MagickCore::NoCompression,
                                        "RGB555")},
      {"16-bit without masks", HandMade(5, 6, 16, 0, {}, bits555)},
      {"32-bit masks without alpha", HandMade(5, 6, 32, 3, {}, bits32, 124, {0xFF0000, 0xFF00, 0xFF, 0})},
      {"32-bit masks after the header", HandMade(5, 6, 32, 3, {}, bits32, 40, {0xFF00, 0xFF0000, 0xFF000000})},
      {"top-down 24-bit", HandMade(2, -3, 24, 0, {}, topDown)},
  };
  // The layouts the writer was asked for: bits a pixel and compression.
  const std::pair<int, int> layouts[] = {{24, 0}, {8, 0}, {8, 1}, {4, 0}, {1, 0}, {24, -1}, {8, -1},
                                         {24, 0}, {16, 3}, {16, 3}, {16, 0}, {32, 3}, {32, 3}, {24, 0}};
  ASSERT_EQ(std::size(layouts), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.Name);
    const bool core = LoadLe32(c.File.data() + 14) == 12;
    EXPECT_EQ(LoadLe16(c.File.data() + (core ? 24 : 28)), layouts[i].first);
    EXPECT_EQ(core ? -1 : static_cast<int>(LoadLe32(c.File.data() + 30)), layouts[i].second);
    Bitmap ours;
    Bitmap theirs;
    const BmpDecoded decoded = DecodeBmp(c.File, "ours.bmp", ours);
    ASSERT_TRUE(decoded.Result) << decoded.Result.Reason();
    ASSERT_FALSE(decoded.NotOurs);
    const FileResult reference = DecodeWithMagick(c.File, "BMP", true, "theirs.bmp", theirs);
    ASSERT_TRUE(reference) << reference.Reason();
    ASSERT_EQ(ours.Width(), theirs.Width());
    ASSERT_EQ(ours.Height(), theirs.Height());
    for (int y = 0; y < ours.Height(); ++y) {
      ASSERT_EQ(std::memcmp(ours.Row(y), theirs.Row(y), ours.RowBytes()), 0) << "row " << y;
    }
  }
}

// The layouts with alpha, and the rarer ones, go on to ImageMagick.
TEST(BmpReader, LayoutsWithAlphaAndRareCodesAreLeftToImageMagick) {
  const std::vector<std::uint8_t> pixels(4 * 2 * 2, 7);
  const struct {
    const char* Name;
    std::vector<std::uint8_t> File;
  } cases[] = {
      {"32-bit with a fourth byte", HandMade(2, 2, 32, 0, {}, pixels)},
      {"an alpha mask", HandMade(2, 2, 32, 3, {}, pixels, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})},
      {"4-bit masks", HandMade(2, 2, 16, 3, {}, pixels, 124, {0xF00, 0xF0, 0xF, 0})},
      {"embedded PNG", HandMade(2, 2, 0, 5, {}, pixels)},
      {"an OS/2 2 header", HandMade(2, 2, 24, 0, {}, pixels, 64)},
      {"no BM", {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Bitmap picture(1, 1, PixelFormat::Bits8);
    const BmpDecoded decoded = DecodeBmp(c.File, "rare.bmp", picture);
    EXPECT_TRUE(decoded.NotOurs) << c.Name << ": " << decoded.Result.Reason();
    EXPECT_EQ(picture.Format(), PixelFormat::Bits8) << c.Name;
  }
}

// A run-length code may end rows and the picture early, or move on; what
// it skips shows the colour table's first entry.
TEST(BmpReader, RunLengthEscapesSkipToTheFirstColour) {
  const std::vector<std::uint8_t> palette = {1, 2, 3, 0, 40, 50, 60, 0, 70, 80, 90, 0};
  // Bottom row: two of colour 1, then end of row; next row: one of colour
  // 2, a move 2 right and 1 up, one of colour 1; end of picture.
  const std::vector<std::uint8_t> eight = {2, 1, 0, 0, 1, 2, 0, 2, 2, 1, 1, 1, 0, 1};
  // The same in 4 bits: a run of 2 of colours 1 and 2 by turns; three
  // literal pixels 2, 1, 2 (padded to a word); end of picture.
  const std::vector<std::uint8_t> four = {2, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1};
  const struct {
    const char* Name;
    std::vector<std::uint8_t> File;
    std::vector<int> Indices;  // top row first
  } cases[] = {
      {"RLE8", HandMade(4, 4, 8, 1, palette, eight), {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1, 1, 0, 0}},
      {"RLE4", HandMade(4, 3, 4, 2, palette, four), {0, 0, 0, 0, 2, 1, 2, 0, 1, 2, 0, 0}},
      // Three literal pixels that end the file without their padding byte.
      {"RLE8 cut after a literal", HandMade(4, 2, 8, 1, palette, {0, 3, 1, 0, 1}), {0, 0, 0, 0, 1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Bitmap picture;
    const BmpDecoded decoded = DecodeBmp(c.File, "runs.bmp", picture);
    ASSERT_TRUE(decoded.Result) << decoded.Result.Reason();
    ASSERT_FALSE(decoded.NotOurs);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < 4; ++x) {
        const int index = c.Indices[static_cast<std::size_t>(y * 4 + x)];
        EXPECT_EQ(picture.Row(y)[3 * x], palette[static_cast<std::size_t>(4 * index)]) << x << ", " << y;
        EXPECT_EQ(picture.Row(y)[3 * x + 2], palette[static_cast<std::size_t>(4 * index + 2)]) << x << ", " << y;
      }
    }
  }
}

TEST(BmpReader, DamagedAndLyingFilesFailWithAReason) {
  const std::vector<std::uint8_t> palette = {1, 2, 3, 0, 4, 5, 6, 0};
  // 60 bytes of run-length code that end the picture at once, for a canvas
  // of 60000 x 4000.
  std::vector<std::uint8_t> endsAtOnce(58, 0);
  endsAtOnce.insert(endsAtOnce.end(), {0, 1});
  const struct {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Says;
  } cases[] = {
      {"empty", {}, "empty"},
      {"cut in the header", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 4}, "cut short"},
      {"cut in the pixels", HandMade(4, 4, 24, 0, {}, std::vector<std::uint8_t>(40)), "cut short"},
      {"a colour past the table", HandMade(4, 1, 8, 0, palette, {0, 1, 2, 1}), "colour 2 of a table of 2"},
      {"a literal run past the table", HandMade(4, 1, 8, 1, palette, {0, 3, 1, 0, 2, 0}), "colour 2 of a table of 2"},
      {"no width", HandMade(0, 4, 24, 0, {}, {}), "invalid size"},
      {"too large", HandMade(70000, 4, 24, 0, {}, {}), "beyond the size limits"},
      {"a tiny run-length file with a vast canvas", HandMade(60000, 4000, 8, 1, palette, endsAtOnce),
       "hold at most"},
  };
  for (const auto& c : cases) {
    Bitmap picture(1, 1, PixelFormat::Bits8);
    const BmpDecoded decoded = DecodeBmp(c.File, "bad.bmp", picture);
    EXPECT_FALSE(decoded.Result) << c.Name;
    EXPECT_FALSE(decoded.NotOurs) << c.Name;
    EXPECT_NE(decoded.Result.Cause().find(c.Says), std::string::npos) << c.Name << ": " << decoded.Result.Reason();
    EXPECT_EQ(picture.Format(), PixelFormat::Bits8) << c.Name;
  }
}

}  // namespace
}  // namespace vantel
