// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "imagefiles/DecodeLimits.h"
#include "imagefiles/MagickReader.h"
#include "support/ByteOrder.h"
#include "support/FileBytes.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
// The information headers by their size: Windows 2 (and OS/2 1), then
// Windows 3, its two extensions with masks, and Windows 4 and 5.
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeaders[] = {40, 52, 56, 108, 124};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Rows between two questions whether to stop.
constexpr int kRowsBetweenStopChecks = 256;

// One colour channel of a 16 or 32-bit pixel: where its bits are and how
// they widen to 8 bits, by repeating their top bits below them.
struct Channel {
  int Shift = 0;
  int Bits = 0;

  std::uint8_t From(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel >> Shift) & ((1u << Bits) - 1);
    return static_cast<std::uint8_t>(value << (8 - Bits) | value >> (2 * Bits - 8));
  }
};

// ImageMagick widens masks of 5, 6 and 8 contiguous bits as Channel does;
// any other mask is left to it.
bool ChannelOf(std::uint32_t mask, Channel& channel) {
  if (mask == 0) return false;
  channel.Shift = std::countr_zero(mask);
  channel.Bits = std::popcount(mask);
  const bool contiguous = (mask >> channel.Shift) == (1u << channel.Bits) - 1;
  return contiguous && (channel.Bits == 5 || channel.Bits == 6 || channel.Bits == 8);
}

struct Layout {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // negative: rows from the top down
  unsigned BitsPerPixel = 0;
  std::uint32_t Compression = kRgb;
  std::size_t PixelsAt = 0;
  std::vector<PaletteEntry> Palette;
  std::array<Channel, 3> Channels{};  // red, green, blue of 16 and 32-bit pixels
};

// What ReadLayout found.
enum class LayoutRead {
  Ours,     // a layout this reader decodes
  Failed,   // the file is damaged or too large; the cause says why
  NotOurs,  // a layout left to ImageMagick
};

// Reads the headers and the colour table.
LayoutRead ReadLayout(const std::vector<std::uint8_t>& file, Layout& layout, std::string& cause) {
  if (file.size() < kFileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M') return LayoutRead::NotOurs;
  const std::uint8_t* header = file.data() + kFileHeaderBytes;
  const std::uint32_t headerBytes = LoadLe32(header);
  const bool core = headerBytes == kCoreHeader;
  if (!core && std::find(std::begin(kInfoHeaders), std::end(kInfoHeaders), headerBytes) == std::end(kInfoHeaders)) {
    return LayoutRead::NotOurs;
  }
  if (file.size() < kFileHeaderBytes + headerBytes) {
    cause = VANTEL_TRANSLATABLE("Failures", "the file is cut short in its header");
    return LayoutRead::Failed;
  }
  layout.PixelsAt = LoadLe32(file.data() + 10);
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {};
  std::size_t paletteAt = kFileHeaderBytes + headerBytes;
  if (core) {
    layout.Width = LoadLe16(header + 4);
    layout.Height = LoadLe16(header + 6);
    layout.BitsPerPixel = LoadLe16(header + 10);
  } else {
    layout.Width = static_cast<std::int32_t>(LoadLe32(header + 4));
    layout.Height = static_cast<std::int32_t>(LoadLe32(header + 8));
    layout.BitsPerPixel = LoadLe16(header + 14);
    layout.Compression = LoadLe32(header + 16);
    colorsUsed = LoadLe32(header + 32);
    if (headerBytes == 40 && layout.Compression == kBitFields) {
      // The three masks follow the Windows 3 header.
      if (file.size() < paletteAt + 12) {
        cause = VANTEL_TRANSLATABLE("Failures", "the file is cut short in its header");
        return LayoutRead::Failed;
      }
      for (int i = 0; i < 3; ++i) masks[i] = LoadLe32(file.data() + paletteAt + 4 * i);
      paletteAt += 12;
    } else {
      for (std::uint32_t i = 0; i < 4 && 40 + 4 * i < headerBytes; ++i) masks[i] = LoadLe32(header + 40 + 4 * i);
    }
  }
  const unsigned bits = layout.BitsPerPixel;
  // 16 and 32-bit pixels with a mask for alpha, 32-bit pixels with a fourth
  // byte (which ImageMagick takes as alpha) and the rarer codes are left to
  // ImageMagick.
  if ((bits == 16 || bits == 32) && masks[3] != 0) return LayoutRead::NotOurs;
  switch (layout.Compression) {
    case kRgb:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) return LayoutRead::NotOurs;
      if (bits == 16 && (masks[0] | masks[1] | masks[2]) != 0 &&
          (masks[0] != 0x7C00 || masks[1] != 0x03E0 || masks[2] != 0x001F)) {
        return LayoutRead::NotOurs;
      }
      if (bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
      }
      break;
    case kRle8:
      if (bits != 8 || layout.Height < 0) return LayoutRead::NotOurs;
      break;
    case kRle4:
      if (bits != 4 || layout.Height < 0) return LayoutRead::NotOurs;
      break;
    case kBitFields:
      if (bits != 16 && bits != 32) return LayoutRead::NotOurs;
      break;
    default: return LayoutRead::NotOurs;
  }
  if (bits == 16 || bits == 32) {
    for (int i = 0; i < 3; ++i) {
      if (!ChannelOf(masks[i], layout.Channels[static_cast<std::size_t>(i)])) return LayoutRead::NotOurs;
    }
  }
  if (layout.Width <= 0 || layout.Height == 0) {
    cause = "the header gives the invalid size " + std::to_string(layout.Width) + " x " + std::to_string(layout.Height);
    return LayoutRead::Failed;
  }
  if (!PictureSizeAllowed(static_cast<std::uint64_t>(layout.Width),
                          static_cast<std::uint64_t>(layout.Height < 0 ? -layout.Height : layout.Height), cause)) {
    return LayoutRead::Failed;
  }
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    const std::uint32_t entries = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    const std::size_t entryBytes = core ? 3 : 4;
    if (file.size() < paletteAt + entries * entryBytes) {
      cause = VANTEL_TRANSLATABLE("Failures", "the file is cut short in its colour table");
      return LayoutRead::Failed;
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint8_t* entry = file.data() + paletteAt + i * entryBytes;
      layout.Palette.push_back({entry[0], entry[1], entry[2], 0});
    }
  }
  if (layout.PixelsAt > file.size()) {
    cause = VANTEL_TRANSLATABLE("Failures", "the header places the pixels outside the file");
    return LayoutRead::Failed;
  }
  return LayoutRead::Ours;
}

// The picture's rows, from the file's first row on: the bottom row first
// unless the height is negative.
class RowWriter {
 public:
  RowWriter(Bitmap& picture, bool topDown) : Picture_(picture), TopDown_(topDown) {}
  std::uint8_t* Row(std::int64_t fileRow) {
    const int y = static_cast<int>(TopDown_ ? fileRow : Picture_.Height() - 1 - fileRow);
    return Picture_.Row(y);
  }

 private:
  Bitmap& Picture_;
  bool TopDown_;
};

bool PutIndex(const Layout& layout, std::uint8_t* pixel, unsigned index, std::string& cause) {
  if (index >= layout.Palette.size()) {
    cause = "a pixel names colour " + std::to_string(index) + " of a table of " + std::to_string(layout.Palette.size());
    return false;
  }
  const PaletteEntry& entry = layout.Palette[index];
  pixel[0] = entry.Blue;
  pixel[1] = entry.Green;
  pixel[2] = entry.Red;
  return true;
}

bool Stopped(const std::function<bool()>& stopRequested, std::int64_t row, std::string& cause) {
  if (row % kRowsBetweenStopChecks != 0 || !stopRequested || !stopRequested()) return false;
  cause = VANTEL_TRANSLATABLE("Failures", "stopped");
  return true;
}

bool DecodeUncompressed(const std::vector<std::uint8_t>& file, const Layout& layout, Bitmap& picture,
                        std::string& cause, const std::function<bool()>& stopRequested) {
  const std::uint64_t width = static_cast<std::uint64_t>(layout.Width);
  const std::uint64_t stride = (width * layout.BitsPerPixel + 31) / 32 * 4;
  const std::int64_t rows = picture.Height();
  if ((file.size() - layout.PixelsAt) / stride < static_cast<std::uint64_t>(rows)) {
    cause = VANTEL_TRANSLATABLE("Failures", "the file is cut short in its pixels");
    return false;
  }
  RowWriter out(picture, layout.Height < 0);
  for (std::int64_t row = 0; row < rows; ++row) {
    if (Stopped(stopRequested, row, cause)) return false;
    const std::uint8_t* in = file.data() + layout.PixelsAt + static_cast<std::size_t>(row) * stride;
    std::uint8_t* pixel = out.Row(row);
    for (std::uint64_t x = 0; x < width; ++x, pixel += 3) {
      switch (layout.BitsPerPixel) {
        case 1:
        case 4:
        case 8: {
          const unsigned bits = layout.BitsPerPixel;
          const std::uint64_t bit = x * bits;
          const unsigned index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          if (!PutIndex(layout, pixel, index, cause)) return false;
          break;
        }
        case 24:
          pixel[0] = in[3 * x];
          pixel[1] = in[3 * x + 1];
          pixel[2] = in[3 * x + 2];
          break;
        default: {
          const std::uint32_t value = layout.BitsPerPixel == 16 ? LoadLe16(in + 2 * x) : LoadLe32(in + 4 * x);
          pixel[0] = layout.Channels[2].From(value);
          pixel[1] = layout.Channels[1].From(value);
          pixel[2] = layout.Channels[0].From(value);
        }
      }
    }
  }
  return true;
}

// Run-length coded 8 and 4-bit pixels: a count and a value make a run
// (for 4 bits, of the value's two pixels by turns); a 0 escapes to the end
// of a row (0), of the picture (1), a move right and up (2, then the two
// distances), or that many literal pixels, padded to a 16-bit boundary.
bool DecodeRunLengths(const std::vector<std::uint8_t>& file, const Layout& layout, Bitmap& picture, std::string& cause,
                      const std::function<bool()>& stopRequested) {
  const bool fourBits = layout.Compression == kRle4;
  const std::int64_t width = layout.Width;
  const std::int64_t rows = picture.Height();
  RowWriter out(picture, false);
  // What a skipped pixel shows: the colour table's first entry.
  for (std::int64_t row = 0; row < rows; ++row) {
    std::uint8_t* pixel = out.Row(row);
    for (std::int64_t x = 0; x < width; ++x) {
      if (!PutIndex(layout, pixel + 3 * x, 0, cause)) return false;
    }
  }
  std::size_t at = layout.PixelsAt;
  std::int64_t x = 0;
  std::int64_t row = 0;
  const auto put = [&](unsigned index) {
    if (x < width && row < rows && !PutIndex(layout, out.Row(row) + 3 * x, index, cause)) return false;
    ++x;
    return true;
  };
  while (row < rows && file.size() - at >= 2) {
    const unsigned count = file[at];
    const unsigned value = file[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        if (!put(fourBits ? (i % 2 == 0 ? value >> 4 : value & 15) : value)) return false;
      }
      continue;
    }
    if (value == 0 || value == 2) {
      const std::int64_t before = row;
      if (value == 0) {
        x = 0;
        ++row;
      } else {
        if (file.size() - at < 2) break;
        x += file[at];
        row += file[at + 1];
        at += 2;
      }
      for (std::int64_t passed = before + 1; passed <= row; ++passed) {
        if (Stopped(stopRequested, passed, cause)) return false;
      }
      continue;
    }
    if (value == 1) break;
    const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
    if (file.size() - at < bytes) break;
    for (unsigned i = 0; i < value; ++i) {
      const unsigned byte = file[at + (fourBits ? i / 2 : i)];
      if (!put(fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte)) return false;
    }
    // The padding byte may be missing at the end of the file.
    at = std::min(file.size(), at + bytes + bytes % 2);
  }
  return true;
}

// Our decode, with its cause on failure.
LayoutRead Decode(const std::vector<std::uint8_t>& file, Bitmap& destination, std::string& cause,
                  const std::function<bool()>& stopRequested) {
  if (file.empty()) {
    cause = VANTEL_TRANSLATABLE("Failures", "the file is empty");
    return LayoutRead::Failed;
  }
  Layout layout;
  if (const LayoutRead read = ReadLayout(file, layout, cause); read != LayoutRead::Ours) return read;
  const std::uint64_t width = static_cast<std::uint64_t>(layout.Width);
  const std::uint64_t height = static_cast<std::uint64_t>(layout.Height < 0 ? -layout.Height : layout.Height);
  const bool runLengths = layout.Compression == kRle8 || layout.Compression == kRle4;
  // A run of two bytes codes at most 255 pixels; the escapes that skip
  // pixels hold none.
  if (runLengths &&
      !CanvasHeldOrSmall(width, height, 3, file.size(), (file.size() - layout.PixelsAt) / 2 * 255, cause)) {
    return LayoutRead::Failed;
  }
  Bitmap picture;
  if (!picture.Allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bits24)) {
    cause = NoMemoryForPicture(width, height);
    return LayoutRead::Failed;
  }
  const bool decoded = runLengths ? DecodeRunLengths(file, layout, picture, cause, stopRequested)
                                  : DecodeUncompressed(file, layout, picture, cause, stopRequested);
  if (!decoded) return LayoutRead::Failed;
  destination = std::move(picture);
  return LayoutRead::Ours;
}

}  // namespace

BmpDecoded DecodeBmp(const std::vector<std::uint8_t>& file, const std::filesystem::path& fileName, Bitmap& destination,
                     const std::function<bool()>& stopRequested) {
  std::string cause;
  BmpDecoded decoded;
  switch (Decode(file, destination, cause, stopRequested)) {
    case LayoutRead::Ours: break;
    case LayoutRead::Failed: decoded.Result = FileResult::Failed(fileName, cause); break;
    case LayoutRead::NotOurs: decoded.NotOurs = true; break;
  }
  return decoded;
}

FileResult ReadBmpFile(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> file;
  if (FileResult read = ReadFileBytes(fileName, file); !read) return read;
  BmpDecoded decoded = DecodeBmp(file, fileName, destination, stopRequested);
  if (!decoded.NotOurs) return std::move(decoded.Result);
  return DecodeWithMagick(file, "BMP", true, fileName, destination, stopRequested);
}

}  // namespace vantel
