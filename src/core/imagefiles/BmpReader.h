// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// How DecodeBmp came out: the picture is in the destination (Result
// succeeds and NotOurs is false), the file is damaged or too large (Result
// names the file and says why), or the layout is left to ImageMagick's
// reader (NotOurs).
struct [[nodiscard]] BmpDecoded {
  FileResult Result;
  bool NotOurs = false;
};

// Decodes the BMP layouts that Windows and the common programs write into a
// 24-bit picture, exactly as ImageMagick's reader decodes them, so that a
// BMP picture needs none of ImageMagick's libraries: the Windows 2 (OS/2 1)
// and the Windows 3 to 5 headers, 1, 4 and 8-bit colour tables, run-length
// coded 4 and 8-bit pictures, 24-bit pixels, and 16 and 32-bit pixels whose
// masks (the standard ones, or BI_BITFIELDS of 5, 6 or 8 bits) give no
// alpha. Pixels that a run-length code skips take the colour table's first
// entry. Every other layout (alpha, other mask widths, OS/2 2 headers,
// embedded JPEG or PNG) is NotOurs. The size is checked against the
// decoding limits, and against what the file can hold, before any pixel
// memory is taken; stopRequested, when given, is asked every few rows. The
// destination is left alone unless the picture is in it. fileName names the
// file the bytes came from, for the failure.
BmpDecoded DecodeBmp(const std::vector<std::uint8_t>& file, const std::filesystem::path& fileName, Bitmap& destination,
                     const std::function<bool()>& stopRequested = {});

// Reads a BMP file: DecodeBmp, and ImageMagick's reader for the layouts
// that are not ours.
FileResult ReadBmpFile(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested = {});

}  // namespace vantel
