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

}  // namespace vantel
