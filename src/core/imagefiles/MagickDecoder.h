// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagefiles/MagickEntry.h"
#include "support/Bitmap.h"

// The ImageMagick module's side of MagickReader.h.
namespace vantel {

// Runs the setup once per process; both functions below call it themselves.
void StartMagick();
// Decodes take turns under one mutex, since the resource limits are process-wide; destination is
// replaced only on success.
bool DecodeThroughMagick(const std::vector<std::uint8_t>& bytes, const MagickDecodeRequest& request,
                         Bitmap& destination, std::string& reason);
// Hands over uncompressed 24-bit rows; bytes stays untouched if encoding throws.
bool EncodeThroughMagick(const Bitmap& bitmap, const char* coder, std::vector<std::uint8_t>& bytes,
                         std::string& reason);

}  // namespace vantel
