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

bool CanvasHeldOrSmall(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel,
                       std::uint64_t fileBytes, std::uint64_t mostHeld, std::string& cause) {
  // Within the decoding limits, so none of these products overflows.
  const std::uint64_t pixels = width * height;
  if (pixels <= mostHeld || pixels * bytesPerPixel <= kUnheldCanvasBytes) return true;
  cause = "the file's " + std::to_string(fileBytes) + " bytes hold at most " + std::to_string(mostHeld) + " of the " +
          std::to_string(width) + " x " + std::to_string(height) + " pixels its header declares";
  return false;
}

std::string NoMemoryForPicture(std::uint64_t width, std::uint64_t height) {
  return "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

std::string DecodeLimitsText() {
  return std::to_string(kMaxPictureSide) + " pixels a side, " + std::to_string(kMaxPicturePixels) + " pixels in all";
}

}  // namespace vantel
