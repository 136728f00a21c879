// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vantel::fixtures {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value);
  Put16(out, value >> 16);
}

// One metafile record: size in 16-bit words, function number, parameters.
void Record(std::vector<std::uint8_t>& out, std::uint16_t function, std::initializer_list<std::uint16_t> words) {
  Put32(out, static_cast<std::uint32_t>(3 + words.size()));
  Put16(out, function);
  for (std::uint16_t word : words) Put16(out, word);
}

}  // namespace

Color QuadrantColor(int x, int y, int width, int height) {
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!bottom) return right ? kGreen : kRed;
  return right ? kWhite : kBlue;
}

Magick::Image Quadrants(std::size_t width, std::size_t height) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Color c = QuadrantColor(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                      static_cast<int>(height));
      rgb.insert(rgb.end(), {ColorRed(c), ColorGreen(c), ColorBlue(c)});
    }
  }
  return Magick::Image(width, height, "RGB", Magick::CharPixel, rgb.data());
}

void WriteMagick(Magick::Image image, const std::string& coder, const fs::path& file) {
  image.write(coder + ":" + file.string());
}

void WriteMagickList(std::vector<Magick::Image> images, const std::string& coder, const fs::path& file) {
  Magick::writeImages(images.begin(), images.end(), coder + ":" + file.string(), true);
}

std::vector<std::uint8_t> EncodeMagick(Magick::Image image, const std::string& coder) {
  Magick::Blob blob;
  image.write(&blob, coder);
  const auto* data = static_cast<const std::uint8_t*>(blob.data());
  return {data, data + blob.length()};
}

std::vector<std::uint8_t> MetafileBytes() {
  std::vector<std::uint8_t> records;
  Record(records, 0x020B, {0, 0});    // SetWindowOrg y, x
  Record(records, 0x020C, {40, 60});  // SetWindowExt y, x
  // CreateBrushIndirect: solid style, COLORREF red (0x000000FF), no hatch.
  Record(records, 0x02FC, {0, 0x00FF, 0x0000, 0});
  // CreatePenIndirect: PS_NULL, so the rectangles have no outline.
  Record(records, 0x02FA, {5, 0, 0, 0, 0});
  Record(records, 0x012D, {0});                // SelectObject brush
  Record(records, 0x012D, {1});                // SelectObject pen
  Record(records, 0x041B, {20, 30, 0, 0});     // Rectangle bottom, right, top, left
  Record(records, 0x041B, {40, 60, 20, 30});
  Record(records, 0x0000, {});                 // end of file

  std::vector<std::uint8_t> out;
  // Placeable header: key, handle, bounding box 0,0-60,40, 72 units an inch,
  // reserved, then the XOR of the ten words before as checksum.
  const std::uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 60, 40, 72, 0, 0};
  std::uint16_t checksum = 0;
  for (std::uint16_t word : placeable) {
    Put16(out, word);
    checksum ^= word;
  }
  Put16(out, checksum);
  // Metafile header: on disk, 9 words of header, version 3.0, total size in
  // words, 2 objects, the largest record (8 words), no parameters.
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  Put32(out, static_cast<std::uint32_t>((18 + records.size()) / 2));
  Put16(out, 2);
  Put32(out, 8);
  Put16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

std::vector<std::uint8_t> DrHaloBytes() {
  std::vector<std::uint8_t> out;
  Put16(out, 4);  // width
  Put16(out, 2);  // height
  Put16(out, 0);  // reserved
  // Each row: its byte count, then runs (count | 0x80, value) and literal
  // groups (count, values), ended by a 0 count.
  const std::vector<std::uint8_t> rows[2] = {{0x82, 10, 0x82, 200, 0}, {4, 50, 60, 70, 80, 0}};
  for (const auto& row : rows) {
    Put16(out, static_cast<std::uint32_t>(row.size()));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> EpsBytes(const std::vector<std::uint8_t>& tiff) {
  const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 32 32\nshowpage\n";
  constexpr std::uint32_t kHeader = 30;
  std::vector<std::uint8_t> out = {0xC5, 0xD0, 0xD3, 0xC6};
  Put32(out, kHeader);
  Put32(out, static_cast<std::uint32_t>(postscript.size()));
  Put32(out, 0);  // no metafile preview
  Put32(out, 0);
  Put32(out, tiff.empty() ? 0 : kHeader + static_cast<std::uint32_t>(postscript.size()));
  Put32(out, static_cast<std::uint32_t>(tiff.size()));
  Put16(out, 0xFFFF);  // no checksum
  out.insert(out.end(), postscript.begin(), postscript.end());
  out.insert(out.end(), tiff.begin(), tiff.end());
  return out;
}

void ExpectColorNear(const Bitmap& bitmap, int x, int y, Color expected, int tolerance, const std::string& what) {
  ASSERT_LT(x, bitmap.Width()) << what;
  ASSERT_LT(y, bitmap.Height()) << what;
  const Color actual = PixelColor(bitmap, x, y);
  const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  EXPECT_TRUE(near(ColorRed(actual), ColorRed(expected)) && near(ColorGreen(actual), ColorGreen(expected)) &&
              near(ColorBlue(actual), ColorBlue(expected)))
      << what << " at (" << x << ", " << y << "): got rgb(" << int(ColorRed(actual)) << ", "
      << int(ColorGreen(actual)) << ", " << int(ColorBlue(actual)) << "), wanted rgb(" << int(ColorRed(expected))
      << ", " << int(ColorGreen(expected)) << ", " << int(ColorBlue(expected)) << ") within " << tolerance;
}

}  // namespace vantel::fixtures
