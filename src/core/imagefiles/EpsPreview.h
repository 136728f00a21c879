// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Bitmap.h"

namespace vantel {

// Reads the TIFF preview of an EPS file with the DOS binary header into a
// 24-bit picture; the PostScript itself is never interpreted. Fails when the
// binary header is missing, names sections outside the file, or has no TIFF
// preview. The destination is left alone on failure.
// stopRequested is asked as DecodeWithMagick asks it.
bool ReadEpsPreview(const std::filesystem::path& fileName, Bitmap& destination, std::string& reason,
                    const std::function<bool()>& stopRequested = {});

// The same for an EPS file already in memory.
bool DecodeEpsPreview(const std::vector<std::uint8_t>& file, Bitmap& destination, std::string& reason,
                      const std::function<bool()>& stopRequested = {});

}  // namespace vantel
