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

// Starts ImageMagick with its resource limits at our decoding limits (see
// DecodeLimits.h); later calls do nothing. The decoding functions below
// call it themselves; other users of Magick++ call it first.
void InitialiseMagick();

// Decodes the bytes with the named ImageMagick coder ("TGA", "TIFF" ...) and
// never with another: ImageMagick's own format detection is not used. With
// firstImageOnly, a file of several images (animation, pages, icon sizes)
// gives its first. A picture with transparency is composited over white.
// The size the header gives is checked against the decoding limits first.
// The destination becomes a 24-bit picture; on failure it is left alone.
// What ImageMagick's metafile delegate prints to the stream stderr is
// dropped; nothing else is hidden.
// fileName names the file the bytes came from, for the failure.
FileResult DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                            const std::filesystem::path& fileName, Bitmap& destination);

// ReadFileBytes and DecodeWithMagick in one.
FileResult ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                          Bitmap& destination);

}  // namespace vantel
