// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// Decodes a JPEG file with libjpeg at full size and with its default
// (accurate) DCT into a 24-bit picture. Greyscale, RGB, YCbCr, CMYK and YCCK
// files all become colour; progressive files read too. A file that ends
// before its picture data does is a failure, not a picture with grey rows.
// The size is checked against the decoding limits before any pixel memory is
// taken. The destination is left alone on failure.
FileResult ReadJpegFile(const std::filesystem::path& fileName, Bitmap& destination);

}  // namespace vantel
