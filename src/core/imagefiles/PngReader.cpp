// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/PngReader.h"

#include <png.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "imagefiles/DecodeLimits.h"
#include "support/Color.h"
#include "support/FileBytes.h"

namespace vantel {

namespace {

// The largest buffer a single chunk may claim. The chunks that are read
// (palette, transparency) need at most 768 bytes; every other ancillary
// chunk is skipped, so this only stops a header that lies.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{1} << 20;
// How many ancillary chunks libpng may keep in memory.
constexpr png_uint_32 kMaxCachedChunks = 32;

constexpr std::size_t kSignatureBytes = 8;
// Signature, then the IHDR chunk's length and type, then its width and height.
constexpr std::size_t kHeaderBytes = kSignatureBytes + 8 + 8;

// What the callbacks share: the file in memory and the first error.
struct PngInput {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Offset;
  char Message[200];
};

// libpng reports a fatal error through this callback, which must not return:
// it jumps back to the setjmp in RunDecoder. Warnings are dropped.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
  std::snprintf(input->Message, sizeof input->Message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (input->Size - input->Offset < count) png_error(png, "the file is cut short");
  std::memcpy(out, input->Data + input->Offset, count);
  input->Offset += count;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void CompositeRow(const std::uint8_t* bgra, std::uint8_t* bgr, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    for (std::size_t c = 0; c < 3; ++c) bgr[c] = OverWhite(bgra[c], bgra[3]);
  }
}

// Memory that must outlive a jump out of libpng lives in the caller's frame.
struct PngBuffers {
  std::vector<std::uint8_t> Pixels;
  std::vector<png_bytep> Rows;
};

// Only trivially destructible locals between the setjmp and the codec
// calls, so the jump skips no destructor.
bool RunDecoder(PngInput& input, std::uint32_t width, std::uint32_t height, PngBuffers& buffers, Bitmap& picture,
                std::string& reason) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    reason = "not enough memory to decode the picture";
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    reason = input.Message;
    return false;
  }
  png_set_read_fn(png, &input, ReadFromMemory);
  png_set_user_limits(png, width, height);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is discarded unread:
  // text, profiles and the rest do not change the pixels we take.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  // Palette and low-bit grey become 8-bit samples, tRNS an alpha channel;
  // 16-bit samples are rounded to the nearest of v × 255 / 65535.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const bool alpha = png_get_channels(png, info) == 4;
  if (!picture.Allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bits24)) {
    png_destroy_read_struct(&png, &info, nullptr);
    reason = "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels";
    return false;
  }
  if (!alpha) {
    // Straight into the picture's rows.
    buffers.Rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) buffers.Rows[y] = picture.Row(static_cast<int>(y));
    png_read_image(png, buffers.Rows.data());
  } else if (passes == 1) {
    // Through one row to blend.
    buffers.Pixels.resize(std::size_t{4} * width);
    for (std::uint32_t y = 0; y < height; ++y) {
      png_read_row(png, buffers.Pixels.data(), nullptr);
      CompositeRow(buffers.Pixels.data(), picture.Row(static_cast<int>(y)), width);
    }
  } else {
    // An interlaced picture with transparency is read whole before blending.
    buffers.Pixels.resize(std::size_t{4} * width * height);
    buffers.Rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) buffers.Rows[y] = buffers.Pixels.data() + std::size_t{4} * width * y;
    png_read_image(png, buffers.Rows.data());
    for (std::uint32_t y = 0; y < height; ++y) CompositeRow(buffers.Rows[y], picture.Row(static_cast<int>(y)), width);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool Decode(const std::vector<std::uint8_t>& data, Bitmap& destination, std::string& reason) {
  if (data.empty()) {
    reason = "the file is empty";
    return false;
  }
  if (data.size() < kHeaderBytes || png_sig_cmp(data.data(), 0, kSignatureBytes) != 0 ||
      std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    reason = "not a PNG file";
    return false;
  }
  // The size is checked before libpng sees the file; libpng's own limits
  // then hold it to that size.
  const std::uint32_t width = BigEndian32(data.data() + 16);
  const std::uint32_t height = BigEndian32(data.data() + 20);
  if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
    reason = "the header gives the invalid size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  if (!PictureSizeAllowed(width, height, reason)) return false;
  PngInput input{data.data(), data.size(), 0, {}};
  PngBuffers buffers;
  Bitmap picture;
  if (!RunDecoder(input, width, height, buffers, picture, reason)) return false;
  destination = std::move(picture);
  return true;
}

}  // namespace

FileResult DecodePng(const std::vector<std::uint8_t>& data, const std::filesystem::path& fileName,
                     Bitmap& destination) {
  std::string cause;
  if (!Decode(data, destination, cause)) return FileResult::Failed(fileName, cause);
  return {};
}

FileResult ReadPngFile(const std::filesystem::path& fileName, Bitmap& destination) {
  std::vector<std::uint8_t> data;
  if (FileResult read = ReadFileBytes(fileName, data); !read) return read;
  return DecodePng(data, fileName, destination);
}

}  // namespace vantel
