// SPDX-License-Identifier: GPL-3.0-or-later
// SaveAsTarga of BmpConvert.h, through ImageMagick's Targa coder.
#include <Magick++.h>

#include <cstdint>
#include <vector>

#include "imagefiles/BitmapRows.h"
#include "imagefiles/BmpConvert.h"
#include "imagefiles/MagickReader.h"
#include "support/AtomicFile.h"

namespace vantel {

FileResult SaveAsTarga(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  if (bitmap.Empty()) return FileResult::Failed(fileName, "the picture is empty");
  InitialiseMagick();
  Magick::Blob encoded;
  try {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(bitmap.Width());
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) CopyRowAsBgr(bitmap, y, &pixels[rowBytes * static_cast<std::size_t>(y)]);
    Magick::Image image(static_cast<std::size_t>(bitmap.Width()), static_cast<std::size_t>(bitmap.Height()), "BGR",
                        Magick::CharPixel, pixels.data());
    image.type(MagickCore::TrueColorType);
    image.compressType(MagickCore::NoCompression);
    image.write(&encoded, "TGA");
  } catch (const std::exception& error) {
    return FileResult::Failed(fileName, error.what());
  }
  return WriteFileAtomically(fileName, encoded.data(), encoded.length());
}

}  // namespace vantel
