// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/EpsPreview.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "imagefiles/MagickReader.h"
#include "support/ByteOrder.h"
#include "support/FileBytes.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// The DOS EPS binary header: the magic C5 D0 D3 C6, then little-endian
// 32-bit offset and length pairs of the PostScript, Windows metafile and TIFF
// sections, then a 16-bit checksum.
constexpr std::size_t kHeaderBytes = 30;
constexpr std::uint8_t kMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr std::size_t kTiffOffsetAt = 20;
constexpr std::size_t kTiffLengthAt = 24;

struct Section {
  std::size_t Offset = 0;
  std::size_t Length = 0;
};

bool FindTiffPreview(const std::vector<std::uint8_t>& file, Section& section, std::string& reason) {
  if (file.size() < kHeaderBytes || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin())) {
    reason = VANTEL_TRANSLATABLE("Failures", "not an EPS file with a binary header and preview");
    return false;
  }
  const std::uint64_t offset = LoadLe32(file.data() + kTiffOffsetAt);
  const std::uint64_t length = LoadLe32(file.data() + kTiffLengthAt);
  if (offset == 0 || length == 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "the EPS file has no TIFF preview");
    return false;
  }
  if (offset < kHeaderBytes || offset + length > file.size()) {
    reason = VANTEL_TRANSLATABLE("Failures", "the EPS header places its TIFF preview outside the file");
    return false;
  }
  section.Offset = static_cast<std::size_t>(offset);
  section.Length = static_cast<std::size_t>(length);
  return true;
}

}  // namespace

FileResult ReadEpsPreview(const std::filesystem::path& fileName, Bitmap& destination,
                          const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> file;
  if (FileResult read = ReadFileBytes(fileName, file); !read) return read;
  return DecodeEpsPreview(file, fileName, destination, stopRequested);
}

FileResult DecodeEpsPreview(const std::vector<std::uint8_t>& file, const std::filesystem::path& fileName,
                            Bitmap& destination, const std::function<bool()>& stopRequested) {
  Section section;
  if (std::string cause; !FindTiffPreview(file, section, cause)) return FileResult::Failed(fileName, cause);
  const auto begin = file.begin() + static_cast<std::ptrdiff_t>(section.Offset);
  const std::vector<std::uint8_t> tiff(begin, begin + static_cast<std::ptrdiff_t>(section.Length));
  return DecodeWithMagick(tiff, "TIFF", true, fileName, destination, stopRequested);
}

}  // namespace vantel
