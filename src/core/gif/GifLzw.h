// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "support/Bitmap.h"

namespace vantel {

enum class ProgressStage { Start, Running, End };
// Called with the share of rows done so far, 0 to 100.
using LzwProgress = std::function<void(ProgressStage stage, int percent)>;

// Compresses the pixel indices of a 1, 4 or 8-bit picture, top row first,
// into GIF image data: the LZW minimum code size byte (2 for 1-bit, else
// the bit count), the data in sub-blocks of at most 255 bytes and the block
// terminator. Replaces the contents of codeStream. The progress callback
// may be empty. Throws GIFException "GIF image encoding error" for other
// pixel formats.
void LzwPack(const Bitmap& frame, std::vector<std::uint8_t>& codeStream, const LzwProgress& progress = {});

// The same for width x height indices of a picture of bits (1, 4 or 8) bits
// a pixel given row by row, one byte a pixel: rowAt(y) is called once for
// each row, top first, and its row is read before the next call, so that
// the rows can be made as they are packed. Throws GIFException "GIF image
// encoding error" for other bit counts.
void LzwPackRows(int width, int height, int bits, const std::function<const std::uint8_t*(int y)>& rowAt,
                 std::vector<std::uint8_t>& codeStream);

// The same for width x height indices of a picture of bits (1, 4 or 8) bits
// a pixel, one byte each, top row first, where a pixel whose free byte is
// not 0 may be written as the transparent index instead of its own: each
// such pixel takes the one that makes the longer strings. Throws
// GIFException "GIF image encoding error" for other bit counts.
void LzwPackFree(const std::uint8_t* pixels, const std::uint8_t* free, int width, int height, int bits,
                 unsigned transparent, std::vector<std::uint8_t>& codeStream);

}  // namespace vantel
