// SPDX-License-Identifier: GPL-3.0-or-later
// SaveAsBmp, WriteAsBmp and WriteRowsAsBmp of BmpConvert.h.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "imagefiles/BmpConvert.h"
#include "support/AtomicFile.h"
#include "support/ByteOrder.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

// Where the rows start: after the headers and the colour table.
std::uint64_t PixelsAt(std::size_t colours) { return kFileHeaderBytes + kInfoHeaderBytes + 4 * colours; }

// The file of width x height pixels of the given bits, whose rows rowAt
// gives top row first, rowBytes bytes each, padded to stride in the file.
FileResult WriteBmp(AtomicFile& out, int width, int height, int bits, std::size_t rowBytes, std::size_t stride,
                    const std::vector<PaletteEntry>& table, const std::function<const std::uint8_t*(int y)>& rowAt) {
  const std::filesystem::path& fileName = out.Target();
  const std::size_t colours = bits <= 8 ? table.size() : 0;
  const std::uint64_t imageBytes = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
  const std::uint64_t pixelsAt = PixelsAt(colours);
  if (pixelsAt + imageBytes > 0xFFFFFFFFu) {
    return FileResult::Failed(fileName, VANTEL_TRANSLATABLE("Failures", "the picture is too large for a BMP file"));
  }

  std::array<std::uint8_t, kFileHeaderBytes + kInfoHeaderBytes> header{};
  std::uint8_t* file = header.data();
  file[0] = 'B';
  file[1] = 'M';
  StoreLe32(file + 2, static_cast<std::uint32_t>(pixelsAt + imageBytes));
  StoreLe32(file + 10, static_cast<std::uint32_t>(pixelsAt));
  std::uint8_t* info = file + kFileHeaderBytes;
  StoreLe32(info + 0, kInfoHeaderBytes);
  StoreLe32(info + 4, static_cast<std::uint32_t>(width));
  // A positive height: rows are stored bottom-up.
  StoreLe32(info + 8, static_cast<std::uint32_t>(height));
  StoreLe16(info + 12, 1);
  StoreLe16(info + 14, static_cast<std::uint16_t>(bits));
  // Compression 0 (none) at 16. The image size is filled in although BMP
  // allows 0 for uncompressed rows; the resolution at 24 and 28 stays 0,
  // "not given", as the program knows nothing about it.
  StoreLe32(info + 20, static_cast<std::uint32_t>(imageBytes));
  StoreLe32(info + 32, static_cast<std::uint32_t>(colours));

  // PaletteEntry is laid out as BMP's RGBQUAD: blue, green, red, 0.
  std::vector<std::uint8_t> quads;
  if (bits <= 8) {
    for (const PaletteEntry& entry : table) quads.insert(quads.end(), {entry.Blue, entry.Green, entry.Red, 0});
  }
  // The whole file goes to the kernel as one list of parts, which AtomicFile
  // hands over in as few writev calls as the system's limit of parts allows:
  // the headers, the colour table, then the rows bottom-up, each followed by
  // zeros up to the stride, whatever the rows' own storage holds after them.
  static constexpr std::uint8_t kZeros[4] = {};
  const std::size_t padding = stride - rowBytes;
  std::vector<iovec> parts;
  parts.reserve(2 + static_cast<std::size_t>(height) * (padding > 0 ? 2 : 1));
  parts.push_back({header.data(), header.size()});
  parts.push_back({quads.data(), quads.size()});
  for (int y = height - 1; y >= 0; --y) {
    // writev only reads the rows; its interface is not const.
    parts.push_back({const_cast<std::uint8_t*>(rowAt(y)), rowBytes});
    if (padding > 0) parts.push_back({const_cast<std::uint8_t*>(kZeros), padding});
  }
  if (out.Open() && out.Write(parts.data(), parts.size())) return {};
  return out.Failure();
}

FileResult Committed(AtomicFile& out, const FileResult& written) {
  if (!written) return written;
  return out.Commit() ? FileResult() : out.Failure();
}

}  // namespace

int BmpMaxRows(int width) {
  const std::uint64_t stride = Bitmap::StrideFor(width, PixelFormat::Bits24);
  return static_cast<int>((0xFFFFFFFFu - PixelsAt(0)) / stride);
}

FileResult WriteAsBmp(AtomicFile& file, const Bitmap& bitmap) {
  if (bitmap.Empty()) return FileResult::Failed(file.Target(), VANTEL_TRANSLATABLE("Failures", "the picture is empty"));
  const int bits = BitsPerPixel(bitmap.Format());
  const std::vector<PaletteEntry>& table = bitmap.ColorTable();
  if (bits <= 8 && table.empty())
    return FileResult::Failed(file.Target(),
                              VANTEL_TRANSLATABLE("Failures", "the palette picture has no colour table"));
  return WriteBmp(file, bitmap.Width(), bitmap.Height(), bits, bitmap.RowBytes(), bitmap.Stride(), table,
                  [&](int y) { return bitmap.Row(y); });
}

std::uint64_t Bmp24FileBytes(int width, int height) {
  return PixelsAt(0) + static_cast<std::uint64_t>(Bitmap::StrideFor(width, PixelFormat::Bits24)) *
                           static_cast<std::uint64_t>(height);
}

FileResult WriteRowsAsBmp(AtomicFile& file, const PictureRows& rows) {
  if (rows.Width <= 0 || rows.Height <= 0) {
    return FileResult::Failed(file.Target(), VANTEL_TRANSLATABLE("Failures", "the picture is empty"));
  }
  return WriteBmp(file, rows.Width, rows.Height, 24, Bitmap::RowBytesFor(rows.Width, PixelFormat::Bits24),
                  Bitmap::StrideFor(rows.Width, PixelFormat::Bits24), {}, rows.Row);
}

FileResult SaveAsBmp(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  AtomicFile out(fileName);
  return Committed(out, WriteAsBmp(out, bitmap));
}

}  // namespace vantel
