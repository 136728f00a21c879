// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// Writes the bitmap as a one-frame GIF file. A 24-bit picture is first
// reduced to 256 colours with Floyd-Steinberg dithering; palette bitmaps
// are written as they are. On failure the file is left as it was before;
// the palette reduction's and the writer's errors give their fixed message
// as the cause ("No GIF Data to write").
FileResult SaveAsGif(const std::filesystem::path& fileName, const Bitmap& bitmap);

}  // namespace vantel
