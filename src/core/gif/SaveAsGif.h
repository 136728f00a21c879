#pragma once

#include <filesystem>
#include <string>

#include "support/Bitmap.h"

namespace vantel {

// Writes the bitmap as a one-frame GIF file. A 24-bit picture is first
// reduced to 256 colours with Floyd-Steinberg dithering; palette bitmaps
// are written as they are. Returns false on failure, with the reason in
// *reason when given; the file is then left as it was before.
bool SaveAsGif(const std::filesystem::path& fileName, const Bitmap& bitmap, std::string* reason = nullptr);

}  // namespace vantel
