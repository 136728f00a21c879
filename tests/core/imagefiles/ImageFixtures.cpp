// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "imagefiles/MagickReader.h"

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

// A placeable metafile of the records, which create 2 objects and none of
// which is longer than 8 words, in a box of width x height units at 72 an
// inch.
std::vector<std::uint8_t> PlaceableMetafile(std::uint16_t width, std::uint16_t height,
                                            const std::vector<std::uint8_t>& records) {
  std::vector<std::uint8_t> out;
  // Placeable header: key, handle, bounding box 0,0-width,height, 72 units
  // an inch, reserved, then the XOR of the ten words before as checksum.
  const std::uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, 72, 0, 0};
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

}  // namespace

Color QuadrantColor(int x, int y, int width, int height) {
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!bottom) return right ? kGreen : kRed;
  return right ? kWhite : kBlue;
}

Magick::Image Quadrants(std::size_t width, std::size_t height) {
  // ImageMagick reads its resource policy when it first starts: through the
  // program's module, so that the fixtures' Magick++ runs under the same
  // limits as the readers.
  InitialiseMagick();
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
  return PlaceableMetafile(60, 40, records);
}

namespace {

void PutBe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutBe16(out, value >> 16);
  PutBe16(out, value);
}

// Within the decoding limits, and more than the 256 MiB a tiny file may
// cost.
constexpr std::uint32_t kVastWidth = 16000;
constexpr std::uint32_t kVastHeight = 12000;

// A little-endian TIFF of one 8-bit grey strip that claims the whole vast
// picture and holds 16 bytes.
std::vector<std::uint8_t> TinyTiff(std::uint16_t compression) {
  std::vector<std::uint8_t> out = {'I', 'I', 42, 0};
  Put32(out, 8);
  const std::uint32_t entries = 9;
  const std::uint32_t dataAt = 8 + 2 + entries * 12 + 4;
  Put16(out, entries);
  const auto entry = [&out](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    Put16(out, tag);
    Put16(out, type);
    Put32(out, 1);
    Put32(out, type == 3 ? value & 0xFFFF : value);
  };
  entry(256, 4, kVastWidth);         // ImageWidth
  entry(257, 4, kVastHeight);        // ImageLength
  entry(258, 3, compression == 4 ? 1 : 8);  // BitsPerSample
  entry(259, 3, compression);        // Compression
  entry(262, 3, compression == 4 ? 0 : 1);  // PhotometricInterpretation
  entry(273, 4, dataAt);             // StripOffsets
  entry(277, 3, 1);                  // SamplesPerPixel
  entry(278, 4, kVastHeight);        // RowsPerStrip
  entry(279, 4, kVastWidth * kVastHeight);  // StripByteCounts, far past the file's end
  Put32(out, 0);
  out.insert(out.end(), 16, 0);
  return out;
}

}  // namespace

std::vector<TinyFile> TinyFilesDeclaringVastPictures() {
  std::vector<TinyFile> files;
  {
    // An 8-bit RGB header and a zlib stream of one empty row.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&png](const char* type, std::vector<std::uint8_t> data) {
      PutBe32(png, static_cast<std::uint32_t>(data.size()));
      std::vector<std::uint8_t> typed(type, type + 4);
      typed.insert(typed.end(), data.begin(), data.end());
      png.insert(png.end(), typed.begin(), typed.end());
      PutBe32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<std::uint8_t> header;
    PutBe32(header, kVastWidth);
    PutBe32(header, kVastHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk("IEND", {});
    files.push_back({"png", "vast-canvas", png});
  }
  {
    // A real JPEG of 32 x 32 whose frame header claims the vast size.
    std::vector<std::uint8_t> jpeg = EncodeMagick(Quadrants(), "JPEG");
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
      if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
        jpeg[i + 5] = kVastHeight >> 8;
        jpeg[i + 6] = kVastHeight & 0xFF;
        jpeg[i + 7] = kVastWidth >> 8;
        jpeg[i + 8] = kVastWidth & 0xFF;
        break;
      }
    }
    files.push_back({"jpg", "vast-frame", jpeg});
  }
  {
    // Run-length 8 bits, two colours, a code that ends the picture at once.
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    Put32(bmp, 14 + 40 + 8 + 2);
    Put32(bmp, 0);
    Put32(bmp, 14 + 40 + 8);
    Put32(bmp, 40);
    Put32(bmp, kVastWidth);
    Put32(bmp, kVastHeight);
    Put16(bmp, 1);
    Put16(bmp, 8);
    Put32(bmp, 1);
    Put32(bmp, 2);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 2);
    Put32(bmp, 0);
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0, 1});
    files.push_back({"bmp", "vast-runs", bmp});
  }
  {
    // Two colours, then one image whose LZW data is a clear code and the end.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(gif, kVastWidth);
    Put16(gif, kVastHeight);
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C});
    Put32(gif, 0);
    Put16(gif, kVastWidth);
    Put16(gif, kVastHeight);
    gif.insert(gif.end(), {0, 2, 1, 0x2C, 0, 0x3B});
    files.push_back({"gif", "vast-canvas", gif});
  }
  {
    // Run-length true colour, one run of 128 pixels.
    std::vector<std::uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(tga, kVastWidth);
    Put16(tga, kVastHeight);
    tga.insert(tga.end(), {24, 0x20, 0xFF, 10, 20, 30});
    files.push_back({"tga", "vast-canvas", tga});
  }
  files.push_back({"tif", "vast-strip", TinyTiff(1)});
  files.push_back({"tif", "vast-packbits-strip", TinyTiff(32773)});
  files.push_back({"tif", "vast-fax", TinyTiff(4)});
  files.push_back({"eps", "vast-tiff-preview", EpsBytes(TinyTiff(1))});
  {
    // RGB, 8 bits, no colour data, resources or layers, raw pixels: none.
    std::vector<std::uint8_t> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    PutBe32(psd, kVastHeight);
    PutBe32(psd, kVastWidth);
    psd.insert(psd.end(), {0, 8, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    files.push_back({"psd", "vast-canvas", psd});
  }
  {
    // Placeable header of 32000 x 32000 units at 72 an inch (444 inches),
    // a header and one red rectangle.
    std::vector<std::uint8_t> records;
    Record(records, 0x020B, {0, 0});
    Record(records, 0x020C, {32000, 32000});
    Record(records, 0x02FC, {0, 0x00FF, 0x0000, 0});
    Record(records, 0x02FA, {5, 0, 0, 0, 0});
    Record(records, 0x012D, {0});
    Record(records, 0x012D, {1});
    Record(records, 0x041B, {16000, 16000, 0, 0});
    Record(records, 0x0000, {});
    files.push_back({"wmf", "vast-bounds", PlaceableMetafile(32000, 32000, records), ""});
  }
  {
    // 8 bits, one plane, runs; two bytes of pixels.
    std::vector<std::uint8_t> pcx = {10, 5, 1, 8};
    Put16(pcx, 0);
    Put16(pcx, 0);
    Put16(pcx, kVastWidth - 1);
    Put16(pcx, kVastHeight - 1);
    Put16(pcx, 72);
    Put16(pcx, 72);
    pcx.insert(pcx.end(), 48 + 1, 0);
    pcx.push_back(1);
    Put16(pcx, kVastWidth);
    Put16(pcx, 1);
    pcx.insert(pcx.end(), 58, 0);
    pcx.insert(pcx.end(), {0xFF, 7});
    files.push_back({"pcx", "vast-canvas", pcx});
  }
  {
    // Verbatim RGB, 8 bits, and no pixels after the 512-byte header.
    std::vector<std::uint8_t> sgi;
    PutBe16(sgi, 474);
    sgi.insert(sgi.end(), {0, 1});
    PutBe16(sgi, 3);
    PutBe16(sgi, kVastWidth);
    PutBe16(sgi, kVastHeight);
    PutBe16(sgi, 3);
    PutBe32(sgi, 0);
    PutBe32(sgi, 255);
    sgi.resize(512);
    files.push_back({"sgi", "vast-canvas", sgi});
  }
  {
    const std::string ppm = "P6\n16000 12000\n255\n\x01\x02\x03";
    files.push_back({"ppm", "vast-canvas", std::vector<std::uint8_t>(ppm.begin(), ppm.end())});
  }
  {
    std::vector<std::uint8_t> cut;
    Put16(cut, kVastWidth);
    Put16(cut, kVastHeight);
    Put16(cut, 0);
    cut.insert(cut.end(), {2, 0, 0x81, 9, 0});
    // ImageMagick's reader refuses it from the header by itself.
    files.push_back({"cut", "vast-canvas", cut, "improper image header"});
  }
  return files;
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
