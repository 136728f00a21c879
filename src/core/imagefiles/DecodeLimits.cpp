// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/DecodeLimits.h"

namespace vantel {

bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height, std::string& cause) {
  // Each side is checked first, so the product cannot overflow.
  if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels) return true;
  cause = std::to_string(width) + " x " + std::to_string(height) + " pixels is beyond the size limits (" +
          DecodeLimitsText() + ")";
  return false;
}

std::string DecodeLimitsText() {
  return std::to_string(kMaxPictureSide) + " pixels a side, " + std::to_string(kMaxPicturePixels) + " pixels in all";
}

}  // namespace vantel
