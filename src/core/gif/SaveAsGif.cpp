#include "gif/SaveAsGif.h"

#include <exception>

#include "palette/ColorReduction.h"
#include "gif/GifImage.h"

namespace vantel {

bool SaveAsGif(const std::filesystem::path& fileName, const Bitmap& bitmap, std::string* reason) {
  try {
    TGIFImage image;
    if (bitmap.Format() == PixelFormat::Bits24) {
      // The GIF writer takes only palette bitmaps.
      Bitmap reduced = bitmap.Clone();
      LimitBitmapColors(reduced, 256, lfDither | lfApplyPalette);
      image.AppendFrame(reduced);
    } else {
      image.AppendFrame(bitmap);
    }
    image.SaveToFile(fileName);
    return true;
  } catch (const std::exception& error) {
    if (reason != nullptr) *reason = error.what();
    return false;
  }
}

}  // namespace vantel
