// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"
#include "support/OverlayPicture.h"

namespace vantel {

// Decodes a PNG file with libpng into a 24-bit picture: palette, grey and
// interlaced files included, 16-bit samples rounded to the nearest 8-bit
// value, transparent parts composited over white. A file that gives its
// gamma (gAMA) but no colour space (sRGB, iCCP) is shown for an sRGB screen
// through libpng's gamma handling, as browsers show it; every other file's
// samples are taken as they stand. The size in the header is
// checked against the decoding limits before any pixel memory is taken, and
// no chunk may claim more than a small buffer (text, profiles and the other
// chunks that do not change the pixels are skipped unread). The destination
// is left alone on failure.
// A file too small to hold its declared size is refused before it costs
// more than kUnheldCanvasBytes. stopRequested, when given, is asked after
// every row; true abandons the decode with the cause "stopped".
FileResult ReadPngFile(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested = {});

// The same for the bytes of the PNG file fileName already in memory.
FileResult DecodePng(const std::vector<std::uint8_t>& data, const std::filesystem::path& fileName,
                     Bitmap& destination, const std::function<bool()>& stopRequested = {});

// Reads a PNG file with an alpha channel (or a transparent colour, tRNS) as
// an overlay, under the same checks, its alpha kept as it is. A picture
// without transparency is refused. The destination is left alone on
// failure.
FileResult ReadPngOverlay(const std::filesystem::path& fileName, OverlayPicture& destination);

}  // namespace vantel
