// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/SaveAsGif.h"

#include <exception>

#include "palette/ColorReduction.h"
#include "gif/GifImage.h"

namespace vantel {

// Saves the bitmap as the single frame of a TGIFImage; a standard exception on the way becomes a
// failure naming the file.
FileResult SaveAsGif(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  try {
    TGIFImage image;
    if (bitmap.Format() == PixelFormat::Bits24) {
      // The GIF writer takes only palette bitmaps.
      Bitmap reduced = bitmap.Clone();
      // Works on the clone because the caller's bitmap must stay unchanged; 256 entries fill a GIF
      // colour table.
      LimitBitmapColors(reduced, 256, lfDither | lfApplyPalette);
      image.AppendFrame(reduced);
    } else {
      image.AppendFrame(bitmap);
    }
    return image.SaveToFile(fileName);
  } catch (const std::exception& error) {
    return FileResult::Failed(fileName, error.what());
  }
}

}  // namespace vantel
