// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/PngReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imagefiles/MagickReader.h"

namespace vantel {
namespace {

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
  static const std::uint32_t kSteps[4][2] = {{2311, 977}, {613, 4099}, {7919, 331}, {5003, 2917}};
  return static_cast<std::uint16_t>((x * kSteps[channel][0] + y * kSteps[channel][1]) * 7u);
}

void Put(std::vector<std::uint8_t>& row, std::uint16_t value, int depth) {
  if (depth == 16) {
    row.push_back(static_cast<std::uint8_t>(value >> 8));
    row.push_back(static_cast<std::uint8_t>(value));
  } else {
    row.push_back(static_cast<std::uint8_t>(value >> (16 - depth)));
  }
}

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
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << v.Name;
    return {};
  }
  png_set_write_fn(png, &file, AppendToVector, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, v.BitDepth, v.ColorType,
               v.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int entries = v.ColorType == PNG_COLOR_TYPE_PALETTE ? 1 << v.BitDepth : 0;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  for (int i = 0; i < entries; ++i) {
    palette.push_back({static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i * 13), static_cast<png_byte>(i * 29)});
    alphas.push_back(static_cast<png_byte>(255 - i * 37));
  }
  if (entries > 0) png_set_PLTE(png, info, palette.data(), entries);
  png_color_16 key{};
  key.gray = static_cast<png_uint_16>(Sample(3, 0, 0) >> (16 - v.BitDepth));
  if (v.Transparency && entries > 0) png_set_tRNS(png, info, alphas.data(), std::min(entries, 8), nullptr);
  if (v.Transparency && entries == 0) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  if (v.BitDepth < 8) png_set_packing(png);
  std::vector<std::vector<std::uint8_t>> rows(kHeight);
  std::vector<png_bytep> pointers;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      switch (v.ColorType) {
        case PNG_COLOR_TYPE_PALETTE: rows[y].push_back(static_cast<std::uint8_t>((x * 3 + y) % static_cast<std::uint32_t>(entries))); break;
        case PNG_COLOR_TYPE_GRAY: Put(rows[y], Sample(x % 4, y, 0), v.BitDepth); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          Put(rows[y], Sample(x, y, 0), v.BitDepth);
          Put(rows[y], Sample(x, y, 3), v.BitDepth);
          break;
        default:
          for (int c = 0; c < (v.ColorType == PNG_COLOR_TYPE_RGBA ? 4 : 3); ++c) Put(rows[y], Sample(x, y, c), v.BitDepth);
      }
    }
    pointers.push_back(rows[y].data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// libpng's decoding matches what ImageMagick made of the same files: the
// same rounding of 16-bit samples, the same blending over white.
TEST(PngReader, EveryLayoutDecodesAsImageMagickDecodesIt) {
  InitialiseMagick();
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
    ASSERT_EQ(ours.Format(), PixelFormat::Bits24);
    ASSERT_EQ(ours.Width(), static_cast<int>(kWidth));
    ASSERT_EQ(ours.Height(), static_cast<int>(kHeight));
    for (int y = 0; y < ours.Height(); ++y) {
      ASSERT_EQ(std::memcmp(ours.Row(y), theirs.Row(y), ours.RowBytes()), 0) << "row " << y;
    }
  }
}

TEST(PngReader, SixteenBitSamplesRoundToTheNearest) {
  // Output k covers the inputs from (k - 0.5) × 257 to (k + 0.5) × 257.
  const std::uint16_t values[] = {0, 128, 129, 32767, 32768, 65406, 65407, 65535};
  const std::uint8_t expected[] = {0, 0, 1, 127, 128, 254, 255, 255};
  // One row of grey16, built byte by byte.
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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
    EXPECT_EQ(picture.Row(0)[3 * x], expected[x]) << values[x];
  }
}

// A chunk: length, type, data, CRC over type and data.
void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                 std::uint32_t claimedLength) {
  const auto put32 = [&png](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  put32(claimedLength);
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A 1 × 1 grey picture without its IEND.
std::vector<std::uint8_t> TinyPngBody() {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}, 13);
  std::vector<std::uint8_t> pixels(16);
  uLongf size = static_cast<uLongf>(pixels.size());
  const std::uint8_t row[] = {0, 200};
  compress(pixels.data(), &size, row, sizeof row);
  pixels.resize(size);
  AppendChunk(png, "IDAT", pixels, static_cast<std::uint32_t>(pixels.size()));
  return png;
}

// A text chunk after the picture data that claims almost 2 GiB, in 68 bytes.
std::vector<std::uint8_t> TextChunkBomb() {
  std::vector<std::uint8_t> png = TinyPngBody();
  AppendChunk(png, "zTXt", {'a'}, 0x7FFFFFF0);
  return png;
}

// A complete, valid text chunk that inflates from 400 KB to 400 MB.
std::vector<std::uint8_t> InflatingTextChunk() {
  z_stream stream{};
  deflateInit(&stream, Z_BEST_SPEED);
  const std::vector<std::uint8_t> zeros(1 << 20);
  std::vector<std::uint8_t> data = {'b', 'o', 'm', 'b', 0, 0};
  std::vector<std::uint8_t> out(1 << 16);
  for (int block = 0; block < 400; ++block) {
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    const int flush = block == 399 ? Z_FINISH : Z_NO_FLUSH;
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
  badCrc[29] ^= 1;  // inside the IHDR's CRC
  std::vector<std::uint8_t> cutInData = TinyPngBody();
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
    Bitmap picture(2, 2, PixelFormat::Bits24);
    const FileResult decoded = DecodePng(c.Bytes, "bad.png", picture);
    EXPECT_EQ(decoded.File(), "bad.png") << c.Name;
    EXPECT_NE(decoded.Cause().find(c.Says), std::string::npos) << c.Name << ": " << decoded.Reason();
    EXPECT_EQ(picture.Width(), 2) << c.Name;
  }
  EXPECT_EQ(TextChunkBomb().size(), 68u);
}

#if defined(__SANITIZE_ADDRESS__)
#define VANTEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTEL_ASAN 1
#endif
#endif

std::uint64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}

// Decodes in a child whose address space may grow by at most 300 MB. The
// child's exit status says whether it decoded (0), failed for the reason
// given (1) or for another (2): a decoder that tries to take more memory
// fails for another reason.
int DecodeWithin300MB(const std::vector<std::uint8_t>& file, const std::string& expectedFailure = "-") {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlim_t limit = AddressSpaceInUse() + (rlim_t{300} << 20);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
    Bitmap picture;
    const FileResult decoded = DecodePng(file, "claims.png", picture);
    ::_exit(decoded ? 0 : decoded.Cause().find(expectedFailure) != std::string::npos ? 1 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(PngReader, ChunksThatClaimMuchTakeLittleMemory) {
#ifdef VANTEL_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  InitialiseMagick();
  EXPECT_EQ(DecodeWithin300MB(TextChunkBomb(), "cut short"), 1);
  EXPECT_EQ(DecodeWithin300MB(InflatingTextChunk()), 0);
}

}  // namespace
}  // namespace vantel
