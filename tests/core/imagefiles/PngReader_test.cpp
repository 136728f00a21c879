// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/PngReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <Magick++.h>

#include "AddressSanitizer.h"
#include "TestFiles.h"
#include "imagefiles/MagickReader.h"

namespace vantel {
namespace {

// A width of 37 also makes packed rows end inside a byte: at 1 bit a pixel a row takes 5 bytes and
// leaves 3 bits unused.
constexpr std::uint32_t kWidth = 37;  // odd sizes leave the interlace passes ragged
constexpr std::uint32_t kHeight = 23;

struct Variant {
  const char* Name;
  int ColorType;
  int BitDepth;
  bool Interlaced;
  bool Transparency;  // a tRNS chunk
};

// 16-bit samples that are rarely multiples of 257, so that rounding shows.
std::uint16_t Sample(std::uint32_t x, std::uint32_t y, int channel) {
  // The sum wraps as an unsigned 32-bit number and the cast keeps its low 16 bits, so a sample
  // depends on nothing but its arguments and ExpectedShown can work it out again instead of
  // storing it. Sample(1, 0, 0) is 2311 × 7 = 16177. The channel must be 0 to 3.
  static const std::uint32_t kSteps[4][2] = {{2311, 977}, {613, 4099}, {7919, 331}, {5003, 2917}};
  return static_cast<std::uint16_t>((x * kSteps[channel][0] + y * kSteps[channel][1]) * 7u);
}

// Adds one sample to a row. Depths below 16 keep the sample's top bits and take a whole byte each,
// unpacked: at depth 4, 0xABCD becomes 0x0A. Packing several into a byte is left to libpng, which
// MakePng asks for it.
void Put(std::vector<std::uint8_t>& row, std::uint16_t value, int depth) {
  if (depth == 16) {
    // PNG stores 16-bit samples high byte first.
    row.push_back(static_cast<std::uint8_t>(value >> 8));
    row.push_back(static_cast<std::uint8_t>(value));
  } else {
    row.push_back(static_cast<std::uint8_t>(value >> (16 - depth)));
  }
}

// libpng's write callback. The I/O pointer is the vector given to png_set_write_fn, which has to
// outlive the writing; each call appends, so the pieces end up in file order.
void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Writes the test picture in the variant's layout with libpng itself, so
// that every colour type, depth and interlacing is what the case says.
std::vector<std::uint8_t> MakePng(const Variant& v) {
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a value other than 0; the case then fails
  // and yields an empty file.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << v.Name;
    return {};
  }
  png_set_write_fn(png, &file, AppendToVector, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, v.BitDepth, v.ColorType,
               v.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The number of colours the depth can index, 16 at depth 4; 0 stands for "no palette" and below
  // also decides which form of tRNS is written.
  const int entries = v.ColorType == PNG_COLOR_TYPE_PALETTE ? 1 << v.BitDepth : 0;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  for (int i = 0; i < entries; ++i) {
    // The casts wrap modulo 256: entry 20 gets green 255 - 260 = -5, which is 251. ExpectedShown
    // repeats these formulas with & 255, so the two have to change together.
    palette.push_back({static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i * 13), static_cast<png_byte>(i * 29)});
    alphas.push_back(static_cast<png_byte>(255 - i * 37));
  }
  if (entries > 0) png_set_PLTE(png, info, palette.data(), entries);
  png_color_16 key{};
  // The transparent grey is the sample of pixel (3, 0), cut to the file's depth: 48531 stays as it
  // is at 16 bits and becomes 2 at 2 bits. Taking it from the picture makes sure that some pixels
  // match it.
  key.gray = static_cast<png_uint_16>(Sample(3, 0, 0) >> (16 - v.BitDepth));
  // A palette's tRNS may be shorter than the palette; the entries past its end are opaque. Here
  // the first eight at most get an alpha.
  if (v.Transparency && entries > 0) png_set_tRNS(png, info, alphas.data(), std::min(entries, 8), nullptr);
  if (v.Transparency && entries == 0) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  // Lets the rows below hold one pixel a byte at depths 1, 2 and 4; libpng packs them while
  // writing. It has to be set before the first row goes out.
  if (v.BitDepth < 8) png_set_packing(png);
  std::vector<std::vector<std::uint8_t>> rows(kHeight);
  std::vector<png_bytep> pointers;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      switch (v.ColorType) {
        // The remainder keeps each index inside the palette: with 16 entries, pixel (5, 2) has
        // index 17 % 16 = 1. ExpectedShown works out the same index.
        case PNG_COLOR_TYPE_PALETTE: rows[y].push_back(static_cast<std::uint8_t>((x * 3 + y) % static_cast<std::uint32_t>(entries))); break;
        // Four samples repeat along the row, so the transparent grey taken from (3, 0) comes back
        // in every fourth column of row 0.
        case PNG_COLOR_TYPE_GRAY: Put(rows[y], Sample(x % 4, y, 0), v.BitDepth); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          Put(rows[y], Sample(x, y, 0), v.BitDepth);
          // Alpha is channel 3 here as well as in the RGBA loop below.
          Put(rows[y], Sample(x, y, 3), v.BitDepth);
          break;
        default:
          for (int c = 0; c < (v.ColorType == PNG_COLOR_TYPE_RGBA ? 4 : 3); ++c) Put(rows[y], Sample(x, y, c), v.BitDepth);
      }
    }
    // The row is complete and the outer vector has its final size, so this pointer stays valid
    // until the image is written.
    pointers.push_back(rows[y].data());
  }
  // Takes all rows at once because an Adam7 file goes through the picture seven times;
  // png_write_image runs the passes itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// libpng's decoding matches what ImageMagick made of the same files: the
// same rounding of 16-bit samples, the same blending over white.
TEST(PngReader, EveryLayoutDecodesAsImageMagickDecodesIt) {
  InitialiseMagick();
  // The cases cover the five PNG colour types and the depths 1, 2, 4, 8 and 16. The keyed greys
  // and the tRNS palettes bring transparency without an alpha channel.
  const Variant variants[] = {
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey2 keyed", PNG_COLOR_TYPE_GRAY, 2, false, true},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey16 keyed", PNG_COLOR_TYPE_GRAY, 16, false, true},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"grey-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
      {"palette8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"interlaced rgb16", PNG_COLOR_TYPE_RGB, 16, true, false},
      {"interlaced rgba8", PNG_COLOR_TYPE_RGBA, 8, true, false},
      {"interlaced palette2 with tRNS", PNG_COLOR_TYPE_PALETTE, 2, true, true},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.Name);
    const std::vector<std::uint8_t> file = MakePng(v);
    Bitmap ours;
    Bitmap theirs;
    const FileResult decoded = DecodePng(file, "ours.png", ours);
    ASSERT_TRUE(decoded) << decoded.Reason();
    const FileResult reference = DecodeWithMagick(file, "PNG", true, "theirs.png", theirs);
    ASSERT_TRUE(reference) << reference.Reason();
    // Format and size are settled first, so that a mismatch is reported as such and not as
    // differing bytes in some row.
    ASSERT_EQ(ours.Format(), PixelFormat::Bits24);
    ASSERT_EQ(ours.Width(), static_cast<int>(kWidth));
    ASSERT_EQ(ours.Height(), static_cast<int>(kHeight));
    for (int y = 0; y < ours.Height(); ++y) {
      ASSERT_EQ(std::memcmp(ours.Row(y), theirs.Row(y), ours.RowBytes()), 0) << "row " << y;
    }
  }
}

// An overlay keeps each pixel's alpha as ImageMagick reads it, a
// transparent colour (tRNS) included; a picture without transparency, or a
// file that is no PNG, is refused and the overlay left as it was.
TEST(PngReader, OverlaysKeepTheirAlphaAndNeedOne) {
  InitialiseMagick();
  const test::TempFolder folder;
  const std::filesystem::path file = folder / "overlay.png";
  // Two of these have no alpha channel of their own: the keyed grey and the palette get their
  // alpha from tRNS.
  const Variant kept[] = {
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"grey16 keyed", PNG_COLOR_TYPE_GRAY, 16, false, true},
      {"palette8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"interlaced rgba8", PNG_COLOR_TYPE_RGBA, 8, true, false},
  };
  for (const Variant& v : kept) {
    SCOPED_TRACE(v.Name);
    const std::vector<std::uint8_t> bytes = MakePng(v);
    test::WriteBytes(file, bytes);
    OverlayPicture overlay;
    const FileResult read = ReadPngOverlay(file, overlay);
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(overlay.Width(), static_cast<int>(kWidth));
    ASSERT_EQ(overlay.Height(), static_cast<int>(kHeight));
    Magick::Image reference;
    // Names the format, as a blob has no file name to tell it by.
    reference.magick("PNG");
    reference.read(Magick::Blob(bytes.data(), bytes.size()));
    reference.colorSpace(MagickCore::sRGBColorspace);
    std::vector<std::uint8_t> row(overlay.RowBytes());
    for (int y = 0; y < overlay.Height(); ++y) {
      // The overlay's rows hold blue, green, red, alpha, a byte each, so the reference is exported
      // in that order: 37 pixels fill 148 bytes of the row.
      reference.write(0, y, kWidth, 1, "BGRA", Magick::CharPixel, row.data());
      ASSERT_EQ(std::memcmp(overlay.Row(y), row.data(), row.size()), 0) << "row " << y;
    }
  }

  struct Refused {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    // Text that the cause has to contain; the rest of the message is free to change.
    const char* Says;
  };
  const Refused refused[] = {
      {"rgb8", MakePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false}), "no alpha channel"},
      {"grey8", MakePng({"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false}), "no alpha channel"},
      {"palette4", MakePng({"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false}), "no alpha channel"},
      {"text", {'b', 'o', 'a', 't'}, "not a PNG file"},
  };
  for (const Refused& c : refused) {
    test::WriteBytes(file, c.Bytes);
    OverlayPicture overlay;
    // A size that none of the files has. The PNG files are 23 rows high, so a height of 3
    // afterwards shows that the refusal did not replace the overlay.
    ASSERT_TRUE(overlay.Allocate(2, 3));
    const FileResult read = ReadPngOverlay(file, overlay);
    EXPECT_EQ(read.File(), file) << c.Name;
    EXPECT_NE(read.Cause().find(c.Says), std::string::npos) << c.Name << ": " << read.Reason();
    EXPECT_EQ(overlay.Height(), 3) << c.Name;
  }
  OverlayPicture missing;
  // A file that cannot be opened is named in the result too.
  EXPECT_EQ(ReadPngOverlay(folder / "no-such.png", missing).File(), folder / "no-such.png");
}

TEST(PngReader, SixteenBitSamplesRoundToTheNearest) {
  // Output k covers the inputs from (k - 0.5) × 257 to (k + 0.5) × 257.
  const std::uint16_t values[] = {0, 128, 129, 32767, 32768, 65406, 65407, 65535};
  // The pairs sit on both sides of a rounding limit: 0.5 × 257 = 128.5 parts 128 from 129, and
  // 254.5 × 257 = 65406.5 parts 65406 from 65407. Keeping just the high byte would fail here,
  // giving 0 for 129 and 255 for 65406.
  const std::uint8_t expected[] = {0, 0, 1, 127, 128, 254, 255, 255};
  // One row of grey16, built byte by byte.
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in any libpng call below comes back to this line and fails the test.
  ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
  png_set_write_fn(png, &file, AppendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(std::size(values)), 1, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row;
  for (std::uint16_t v : values) Put(row, v, 16);
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);

  Bitmap picture;
  const FileResult decoded = DecodePng(file, "deep.png", picture);
  ASSERT_TRUE(decoded) << decoded.Reason();
  for (std::size_t x = 0; x < std::size(values); ++x) {
    // Grey is spread over three bytes a pixel in the 24-bit picture; the first of them is
    // compared.
    EXPECT_EQ(picture.Row(0)[3 * x], expected[x]) << values[x];
  }
}

// A chunk: length, type, data, CRC over type and data.
void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                 std::uint32_t claimedLength) {
  // PNG numbers are big-endian, so the top byte goes first: 13 is written as 0, 0, 0, 13.
  const auto put32 = [&png](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // The claimed length is written as given and never compared with the data, so a caller can make
  // a chunk that promises more than it holds. The CRC covers the bytes that are really there.
  put32(claimedLength);
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A 1 × 1 grey picture without its IEND.
std::vector<std::uint8_t> TinyPngBody() {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width 1, height 1, 8 bits, colour type 0 (grey), then the default compression and filter
  // methods and no interlacing.
  AppendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}, 13);
  std::vector<std::uint8_t> pixels(16);
  uLongf size = static_cast<uLongf>(pixels.size());
  // A row starts with its filter type, 0 for none; the single grey sample follows.
  const std::uint8_t row[] = {0, 200};
  compress(pixels.data(), &size, row, sizeof row);
  // compress has put the real length into size; without the cut the unused zeros would become part
  // of the IDAT.
  pixels.resize(size);
  AppendChunk(png, "IDAT", pixels, static_cast<std::uint32_t>(pixels.size()));
  return png;
}

// A text chunk after the picture data that claims almost 2 GiB, in 68 bytes.
std::vector<std::uint8_t> TextChunkBomb() {
  std::vector<std::uint8_t> png = TinyPngBody();
  // 0x7FFFFFF0 is still below the largest length PNG allows, 2^31 - 1, so the claim cannot be
  // turned down as malformed. One byte of data follows it.
  AppendChunk(png, "zTXt", {'a'}, 0x7FFFFFF0);
  return png;
}

// A complete, valid text chunk that inflates from 400 KB to 400 MB.
std::vector<std::uint8_t> InflatingTextChunk() {
  // The zeroed stream makes zlib use its own allocation functions.
  z_stream stream{};
  deflateInit(&stream, Z_BEST_SPEED);
  const std::vector<std::uint8_t> zeros(1 << 20);
  // A zTXt chunk starts with its keyword, a zero that ends it and the compression method 0; the
  // deflated text comes after.
  std::vector<std::uint8_t> data = {'b', 'o', 'm', 'b', 0, 0};
  std::vector<std::uint8_t> out(1 << 16);
  for (int block = 0; block < 400; ++block) {
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    // Just the last of the 400 blocks of 1 MiB ends the stream; finishing earlier would cut the
    // text there.
    const int flush = block == 399 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled buffer means deflate may have more to hand out, so it is called again
    // until some room is left; by then the block's input is used up.
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      data.insert(data.end(), out.data(), out.data() + (out.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  std::vector<std::uint8_t> png = TinyPngBody();
  AppendChunk(png, "zTXt", data, static_cast<std::uint32_t>(data.size()));
  AppendChunk(png, "IEND", {}, 0);
  return png;
}

TEST(PngReader, DamagedFilesFailWithAReason) {
  std::vector<std::uint8_t> badCrc = TinyPngBody();
  AppendChunk(badCrc, "IEND", {}, 0);
  // The CRC starts at offset 29: 8 bytes of signature, 8 of length and type, 13 of data. One
  // changed bit is enough for a mismatch.
  badCrc[29] ^= 1;  // inside the IHDR's CRC
  std::vector<std::uint8_t> cutInData = TinyPngBody();
  // Takes away the IDAT's CRC (4 bytes) and the last 2 bytes of its data.
  cutInData.resize(cutInData.size() - 6);
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Says;
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG file"},
      {"bad CRC", badCrc, "CRC"},
      {"cut in the data", cutInData, "cut short"},
      {"text chunk claiming 2 GiB", TextChunkBomb(), "cut short"},
  };
  for (const Case& c : cases) {
    // The damaged files declare a width of 1 at most, so a width of 2 after the call shows that
    // the failed decoding left the picture alone.
    Bitmap picture(2, 2, PixelFormat::Bits24);
    const FileResult decoded = DecodePng(c.Bytes, "bad.png", picture);
    EXPECT_EQ(decoded.File(), "bad.png") << c.Name;
    EXPECT_NE(decoded.Cause().find(c.Says), std::string::npos) << c.Name << ": " << decoded.Reason();
    EXPECT_EQ(picture.Width(), 2) << c.Name;
  }
  // 8 bytes of signature, 25 of IHDR, 22 of IDAT and 13 of zTXt.
  EXPECT_EQ(TextChunkBomb().size(), 68u);
}

// The file with the chunks put right after its IHDR, where gAMA, sRGB and
// iCCP stand.
std::vector<std::uint8_t> WithChunksAfterHeader(const std::vector<std::uint8_t>& file,
                                                const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& chunks) {
  // The signature, the 12 bytes of length, type and CRC around any chunk's data, and the 13 bytes
  // of the IHDR. The file has to be at least these 33 bytes long.
  constexpr std::size_t kAfterHeader = 8 + 12 + 13;
  std::vector<std::uint8_t> out(file.begin(), file.begin() + kAfterHeader);
  for (const auto& [type, data] : chunks) AppendChunk(out, type, data, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), file.begin() + kAfterHeader, file.end());
  return out;
}

// The data of a gAMA chunk: the gamma times 100000, big-endian. 45455, for 1/2.2, becomes 0, 0,
// 0xB1, 0x8F.
std::vector<std::uint8_t> Gama(std::uint32_t gamma) {
  return {static_cast<std::uint8_t>(gamma >> 24), static_cast<std::uint8_t>(gamma >> 16),
          static_cast<std::uint8_t>(gamma >> 8), static_cast<std::uint8_t>(gamma)};
}

// What a sample of the file (0 to 1) shows on an sRGB screen (gamma 2.2)
// when the file's gamma is fileGamma, in 8 bits.
double OnScreen(double sample, double fileGamma) { return 255.0 * std::pow(sample, 1.0 / (fileGamma * 2.2)); }

// The colour the variant's picture shows at (x, y), channel c (0 red, 1
// green, 2 blue), gamma applied and blended over white, and how far off
// libpng may be: a level, and for 16-bit samples what one step of their
// high byte changes (libpng's tables that go from 16 to 8 bits through the
// gamma are indexed by it; that step is large near black).
struct Shown {
  double Value;
  // In levels of the 0 to 255 scale, like the value.
  double Tolerance;
};

// Works out the pixel again from the formulas in MakePng, so a change to the test picture has to
// be made in both. Grey with alpha and tRNS are not handled; the gamma test uses neither.
Shown ExpectedShown(const Variant& v, std::uint32_t x, std::uint32_t y, int c, double fileGamma) {
  // Brings a sample to 0 to 1 at the precision the file keeps: at 8 bits the high byte over 255,
  // at 16 the whole value over 65535.
  const auto scaled = [&](std::uint16_t value) {
    return v.BitDepth == 16 ? value / 65535.0 : static_cast<double>(value >> (16 - v.BitDepth)) / ((1 << v.BitDepth) - 1);
  };
  double sample = 0;
  switch (v.ColorType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const int i = static_cast<int>((x * 3 + y) % (1u << v.BitDepth));
      const int entry[3] = {(i * 7) & 255, (255 - i * 13) & 255, (i * 29) & 255};
      sample = entry[c] / 255.0;
      break;
    }
    case PNG_COLOR_TYPE_GRAY: sample = scaled(Sample(x % 4, y, 0)); break;
    default: sample = scaled(Sample(x, y, c));
  }
  // Gamma comes before blending, and its result is rounded to a whole level first. A sample of 0.5
  // in a file of gamma 1.0 shows as 255 × 0.5^(1/2.2), about 186.
  const double shown = std::round(OnScreen(sample, fileGamma));
  // At 16 bits a sample of 1/255 with gamma 1.0 shows as about 20.5 and the step below it as 0, so
  // some 21.5 levels are allowed there. The max keeps pow from getting a negative base.
  const double tolerance =
      1 + (v.BitDepth == 16 ? OnScreen(sample, fileGamma) - OnScreen(std::max(0.0, sample - 1.0 / 255), fileGamma) : 0);
  if (v.ColorType != PNG_COLOR_TYPE_RGBA) return {shown, tolerance};
  const std::uint16_t alpha16 = Sample(x, y, 3);
  // 16-bit alpha is rounded to the nearest of 256 levels (128 gives 0, 129 gives 1); 8-bit alpha
  // is the high byte that Put wrote.
  const unsigned alpha = v.BitDepth == 16 ? (alpha16 + 128u) / 257u : alpha16 >> 8;
  // Adding 127 before the floor rounds the division by 255. Level 100 at alpha 128 gives (12800 +
  // 32385 + 127) / 255, so 177; alpha 0 gives white, 255.
  return {std::floor((shown * alpha + 255.0 * (255 - alpha) + 127) / 255), tolerance};
}

// A file that says its gamma and no colour space is shown as a browser
// shows it on an sRGB screen; every other file keeps its bytes exactly.
TEST(PngReader, TheFilesGammaIsAppliedForAnSrgbScreenWhenNoColourSpaceIsGiven) {
  const Variant variants[] = {
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
      {"interlaced rgb16", PNG_COLOR_TYPE_RGB, 16, true, false},
  };
  const std::vector<std::uint8_t> iccp = {'i', 'c', 'c', 0, 0, 0x78, 0x9C, 0x03, 0, 0, 0, 0, 1};
  for (const Variant& v : variants) {
    const std::vector<std::uint8_t> plain = MakePng(v);
    Bitmap unchanged;
    const FileResult plainRead = DecodePng(plain, "plain.png", unchanged);
    ASSERT_TRUE(plainRead) << plainRead.Reason();
    // Gamma 1.0 brightens the middle tones and 0.25 darkens them: a sample of 0.5 shows as about
    // 186 and 72.
    for (const std::uint32_t gamma : {100000u, 25000u}) {
      SCOPED_TRACE(std::string(v.Name) + ", gAMA " + std::to_string(gamma));
      Bitmap shown;
      const FileResult shownRead = DecodePng(WithChunksAfterHeader(plain, {{"gAMA", Gama(gamma)}}), "gamma.png", shown);
      ASSERT_TRUE(shownRead) << shownRead.Reason();
      int differing = 0;
      for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
          for (int c = 0; c < 3; ++c) {
            // Pixels are stored blue first, so channel 0, red, is at offset 2.
            const int got = shown.Row(static_cast<int>(y))[3 * x + 2 - static_cast<std::uint32_t>(c)];
            const Shown expected = ExpectedShown(v, x, y, c, gamma / 100000.0);
            ASSERT_NEAR(got, expected.Value, expected.Tolerance) << x << ", " << y << ", channel " << c;
            differing += got != unchanged.Row(static_cast<int>(y))[3 * x + 2 - static_cast<std::uint32_t>(c)];
          }
        }
      }
      // The tolerance alone could let a picture through that ignored the gamma; at least one
      // channel has to differ from the plain decoding.
      EXPECT_GT(differing, 0);
    }
    // Files that have to decode like the one without gAMA: 1/2.2 makes the exponent 1, sRGB and
    // iCCP take precedence over gAMA, and an unusable gamma is ignored without failing the file.
    const struct {
      const char* Name;
      std::vector<std::pair<const char*, std::vector<std::uint8_t>>> Chunks;
    } alike[] = {
        {"gAMA of 1/2.2", {{"gAMA", Gama(45455)}}},
        {"gAMA and sRGB", {{"gAMA", Gama(100000)}, {"sRGB", {0}}}},
        {"gAMA and iCCP", {{"gAMA", Gama(100000)}, {"iCCP", iccp}}},
        {"gAMA of 0", {{"gAMA", Gama(0)}}},
        {"gAMA out of range", {{"gAMA", Gama(1)}}},
    };
    for (const auto& c : alike) {
      SCOPED_TRACE(std::string(v.Name) + ", " + c.Name);
      Bitmap same;
      const FileResult sameRead = DecodePng(WithChunksAfterHeader(plain, c.Chunks), "alike.png", same);
      ASSERT_TRUE(sameRead) << sameRead.Reason();
      for (int y = 0; y < same.Height(); ++y) {
        ASSERT_EQ(std::memcmp(same.Row(y), unchanged.Row(y), same.RowBytes()), 0) << "row " << y;
      }
    }
  }
}

std::uint64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line gives kilobytes; stoull skips the blanks after the colon and stops before the unit.
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}

// Decodes in a child whose address space may grow by at most 300 MB. The
// child's exit status says whether it decoded (0), failed for the reason
// given (1) or for another (2): a decoder that tries to take more memory
// fails for another reason.
int DecodeWithin300MB(const std::vector<std::uint8_t>& file, const std::string& expectedFailure = "-") {
  // The limit is set in a child so that the test program itself keeps its full address space.
  const pid_t child = ::fork();
  if (child == 0) {
    // RLIMIT_AS counts everything mapped, including what the child inherited, so the 300 MB are
    // added to what is in use at this moment.
    const rlim_t limit = AddressSpaceInUse() + (rlim_t{300} << 20);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
    Bitmap picture;
    // The child leaves with _exit right after this, so that it neither runs the exit handlers
    // inherited from the test program nor writes out its buffered output a second time.
    const FileResult decoded = DecodePng(file, "claims.png", picture);
    ::_exit(decoded ? 0 : decoded.Cause().find(expectedFailure) != std::string::npos ? 1 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that a signal ended gives 3, which none of its own verdicts uses.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(PngReader, ChunksThatClaimMuchTakeLittleMemory) {
#ifdef VANTEL_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  // Done before the fork, so that the memory this takes is part of the child's starting size and
  // not of its 300 MB.
  InitialiseMagick();
  // Reserving the claimed 2 GiB would break the limit and fail for another reason; the file has to
  // be found short first.
  EXPECT_EQ(DecodeWithin300MB(TextChunkBomb(), "cut short"), 1);
  // The text inflates to 400 MB, more than the child may take, so decoding succeeds only if the
  // text is never held whole.
  EXPECT_EQ(DecodeWithin300MB(InflatingTextChunk()), 0);
}

}  // namespace
}  // namespace vantel
