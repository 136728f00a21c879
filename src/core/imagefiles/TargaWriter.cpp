// SPDX-License-Identifier: GPL-3.0-or-later
// SaveAsTarga of BmpConvert.h, through ImageMagick's Targa coder.
#include <cstdint>
#include <vector>

#include "imagefiles/BmpConvert.h"
#include "imagefiles/MagickReader.h"
#include "support/AtomicFile.h"
#include "support/Translatable.h"

namespace vantel {

// Encodes the whole picture in memory first, so an empty picture or a failed encoding returns its
// failure before WriteFileAtomically is reached.
FileResult SaveAsTarga(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  if (bitmap.Empty()) return FileResult::Failed(fileName, VANTEL_TRANSLATABLE("Failures", "the picture is empty"));
  std::vector<std::uint8_t> encoded;
  // The encoder's own failure is passed on unchanged, and whatever encoded holds by then is
  // dropped unwritten.
  if (FileResult made = EncodeWithMagick(bitmap, "TGA", fileName, encoded); !made) return made;
  return WriteFileAtomically(fileName, encoded.data(), encoded.size());
}

}  // namespace vantel
