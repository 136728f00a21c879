// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// Decodes a PNG file with libpng into a 24-bit picture: palette, grey and
// interlaced files included, 16-bit samples rounded to the nearest 8-bit
// value, transparent parts composited over white. The size in the header is
// checked against the decoding limits before any pixel memory is taken, and
// no chunk may claim more than a small buffer (text, profiles and the other
// chunks that do not change the pixels are skipped unread). The destination
// is left alone on failure.
FileResult ReadPngFile(const std::filesystem::path& fileName, Bitmap& destination);

// The same for the bytes of the PNG file fileName already in memory.
FileResult DecodePng(const std::vector<std::uint8_t>& data, const std::filesystem::path& fileName,
                     Bitmap& destination);

}  // namespace vantel
