// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// Reads the TIFF preview of an EPS file with the DOS binary header into a
// 24-bit picture; the PostScript itself is never interpreted. Fails when the
// binary header is missing, names sections outside the file, or has no TIFF
// preview. The destination is left alone on failure.
FileResult ReadEpsPreview(const std::filesystem::path& fileName, Bitmap& destination);

// The same for the bytes of the EPS file fileName already in memory.
FileResult DecodeEpsPreview(const std::vector<std::uint8_t>& file, const std::filesystem::path& fileName,
                            Bitmap& destination);

}  // namespace vantel
