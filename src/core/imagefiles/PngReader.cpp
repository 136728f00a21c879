// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/PngReader.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "imagefiles/DecodeLimits.h"
#include "support/Color.h"
#include "support/FileBytes.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// The largest buffer a single chunk may claim. The chunks that are read
// (palette, transparency) need at most 768 bytes; every other ancillary
// chunk is skipped, so this only stops a header that lies.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{1} << 20;
// How many ancillary chunks libpng may keep in memory.
constexpr png_uint_32 kMaxCachedChunks = 32;

constexpr std::size_t kSignatureBytes = 8;
// Signature, then the IHDR chunk's length and type, then its width, height,
// bit depth and colour type.
constexpr std::size_t kHeaderBytes = kSignatureBytes + 8 + 10;
// deflate's largest ratio of output to input.
constexpr std::uint64_t kMostInflation = 1032;
// What the decode keeps of each pixel at most: the picture, and an
// interlaced picture with transparency before it is blended.
constexpr std::uint64_t kDecodeBytesAPixel = 3 + 4;

// The bits of one pixel for the IHDR's bit depth and colour type (at least
// 1, whatever a damaged header says).
std::uint64_t BitsAPixel(std::uint8_t depth, std::uint8_t colorType) {
  const std::uint64_t samples = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
  return std::max<std::uint64_t>(1, samples * depth);
}

// The file gammas libpng's gamma handling takes (0.01 to 100, times 100000).
constexpr std::uint32_t kLowestGamma = 1000;
constexpr std::uint32_t kHighestGamma = 10000000;

// What the callbacks share: the file in memory and the first error.
struct PngInput {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Offset;
  const std::function<bool()>* StopRequested;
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

// Called after each row of each pass.
void AskWhetherToStop(png_structp png, png_uint_32, int) {
  const auto* input = static_cast<const PngInput*>(png_get_io_ptr(png));
  if ((*input->StopRequested)()) png_error(png, VANTEL_TRANSLATABLE("Failures", "stopped"));
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (input->Size - input->Offset < count) png_error(png, VANTEL_TRANSLATABLE("Failures", "the file is cut short"));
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

// The gamma the file gives for its samples (gAMA, times 100000) when it gives
// no colour space (sRGB or iCCP), which would say more than the gamma; 0
// otherwise. Those chunks count only before PLTE and IDAT, and only with a
// sound CRC and a value libpng accepts, as libpng itself has it; libpng is
// told to skip them unread, so they are looked up here.
png_fixed_point GammaWithoutColourSpace(const std::vector<std::uint8_t>& data) {
  png_fixed_point gamma = 0;
  for (std::size_t at = kSignatureBytes; data.size() - at >= 12;) {
    const std::uint32_t length = BigEndian32(data.data() + at);
    const std::uint8_t* type = data.data() + at + 4;
    if (length > data.size() - at - 12) break;
    if (std::memcmp(type, "PLTE", 4) == 0 || std::memcmp(type, "IDAT", 4) == 0) break;
    if (std::memcmp(type, "sRGB", 4) == 0 || std::memcmp(type, "iCCP", 4) == 0) return 0;
    const std::uint32_t crc = BigEndian32(type + 4 + length);
    if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && gamma == 0 &&
        crc == crc32(crc32(0, nullptr, 0), type, 8)) {
      const std::uint32_t value = BigEndian32(type + 4);
      if (value >= kLowestGamma && value <= kHighestGamma) gamma = static_cast<png_fixed_point>(value);
    }
    at += 12 + std::size_t{length};
  }
  return gamma;
}

// Memory that must outlive a jump out of libpng lives in the caller's frame.
struct PngBuffers {
  std::vector<std::uint8_t> Pixels;
  std::vector<png_bytep> Rows;
};

// The picture as the program shows it: transparent parts over white.
bool ReadPixels(png_structp png, int passes, bool alpha, std::uint32_t width, std::uint32_t height,
                PngBuffers& buffers, Bitmap& picture, std::string& reason) {
  if (!picture.Allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bits24)) {
    reason = NoMemoryForPicture(width, height);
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
  return true;
}

// An overlay keeps its alpha; a picture without one is refused.
bool ReadPixels(png_structp png, int /*passes*/, bool alpha, std::uint32_t width, std::uint32_t height,
                PngBuffers& buffers, OverlayPicture& overlay, std::string& reason) {
  if (!alpha) {
    reason = VANTEL_TRANSLATABLE("Failures", "the picture has no alpha channel (no transparent parts)");
    return false;
  }
  if (!overlay.Allocate(static_cast<int>(width), static_cast<int>(height))) {
    reason = NoMemoryForPicture(width, height);
    return false;
  }
  buffers.Rows.resize(height);
  for (std::uint32_t y = 0; y < height; ++y) buffers.Rows[y] = overlay.Row(static_cast<int>(y));
  png_read_image(png, buffers.Rows.data());
  return true;
}

// Only trivially destructible locals between the setjmp and the codec
// calls, so the jump skips no destructor.
template <class Picture>
bool RunDecoder(PngInput& input, std::uint32_t width, std::uint32_t height, png_fixed_point fileGamma,
                PngBuffers& buffers, Picture& picture, std::string& reason) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    reason = VANTEL_TRANSLATABLE("Failures", "not enough memory to decode the picture");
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
  if (*input.StopRequested) png_set_read_status_fn(png, AskWhetherToStop);

  // Palette and low-bit grey become 8-bit samples, tRNS an alpha channel;
  // 16-bit samples are rounded to the nearest of v × 255 / 65535.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // For an sRGB screen, as browsers show the file. libpng leaves the
  // samples as they are when the file's gamma is that of the screen.
  if (fileGamma != 0) png_set_gamma_fixed(png, PNG_DEFAULT_sRGB, fileGamma);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const bool alpha = png_get_channels(png, info) == 4;
  if (!ReadPixels(png, passes, alpha, width, height, buffers, picture, reason)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

template <class Picture>
bool Decode(const std::vector<std::uint8_t>& data, Picture& destination, std::string& reason,
            const std::function<bool()>& stopRequested) {
  if (data.empty()) {
    reason = VANTEL_TRANSLATABLE("Failures", "the file is empty");
    return false;
  }
  if (data.size() < kHeaderBytes || png_sig_cmp(data.data(), 0, kSignatureBytes) != 0 ||
      std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "not a PNG file");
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
  // Deflate codes at most 1032 bytes in one, of samples of up to 64 bits a
  // pixel and down to 1.
  const std::uint64_t mostHeld = std::uint64_t{data.size()} * kMostInflation * 8 / BitsAPixel(data[24], data[25]);
  if (!PictureSizeAllowed(width, height, reason) ||
      !CanvasHeldOrSmall(width, height, kDecodeBytesAPixel, data.size(), mostHeld, reason)) {
    return false;
  }
  PngInput input{data.data(), data.size(), 0, &stopRequested, {}};
  PngBuffers buffers;
  Picture picture;
  if (!RunDecoder(input, width, height, GammaWithoutColourSpace(data), buffers, picture, reason)) return false;
  destination = std::move(picture);
  return true;
}

}  // namespace

FileResult DecodePng(const std::vector<std::uint8_t>& data, const std::filesystem::path& fileName,
                     Bitmap& destination, const std::function<bool()>& stopRequested) {
  std::string cause;
  if (!Decode(data, destination, cause, stopRequested)) return FileResult::Failed(fileName, cause);
  return {};
}

FileResult ReadPngFile(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> data;
  if (FileResult read = ReadFileBytes(fileName, data); !read) return read;
  return DecodePng(data, fileName, destination, stopRequested);
}

FileResult ReadPngOverlay(const std::filesystem::path& fileName, OverlayPicture& destination) {
  std::vector<std::uint8_t> data;
  if (FileResult read = ReadFileBytes(fileName, data); !read) return read;
  std::string cause;
  if (!Decode(data, destination, cause, {})) return FileResult::Failed(fileName, cause);
  destination.SetFile(fileName);
  return {};
}

}  // namespace vantel
