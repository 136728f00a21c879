// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace vantel {

// The largest picture any reader decodes. Every reader checks the size that
// its file's header gives against these before it takes any pixel memory.
//
// A side may be up to 65,535 pixels, the most a GIF can hold. In all a
// picture may have 2^28 pixels (16,384 x 16,384, or a 20,000 x 12,000
// panorama): 768 MiB at 24 bits, and while the program shows it the mirror
// and the reflection take as much again and up to that once more, about
// 2.3 GiB in all; ImageMagick's pixel cache adds 8 bytes a pixel (2 GiB)
// while it decodes the formats it reads.
inline constexpr std::uint64_t kMaxPictureSide = 65535;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

// Whether a picture of this size may be decoded. When it may not, cause
// names the size and the limits.
bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height, std::string& cause);

// "65535 pixels a side, 268435456 pixels in all".
std::string DecodeLimitsText();

// The cause a reader gives when the memory for a picture of this size
// cannot be had.
std::string NoMemoryForPicture(std::uint64_t width, std::uint64_t height);

// A file may declare far more pixels than it holds: a run-length code or a
// GIF's LZW data that ends early leaves the rest of the canvas to the
// background, and a tiny file would cost gigabytes. A reader that knows the
// most pixels its format can code in the file's bytes (mostHeld) makes the
// canvas only when the file may hold them, or when the canvas, at
// bytesPerPixel of the reader's memory, fits in kUnheldCanvasBytes: any
// input costs at most that much unless it really holds its pixels.
inline constexpr std::uint64_t kUnheldCanvasBytes = std::uint64_t{256} << 20;

// Whether the canvas may be made; when not, cause says what the file holds
// at most ("the file's 120 bytes hold at most 15300 of the 65535 x 4096
// pixels its header declares").
bool CanvasHeldOrSmall(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel,
                       std::uint64_t fileBytes, std::uint64_t mostHeld, std::string& cause);

}  // namespace vantel
