// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OverlayPicture.h"

#include <new>
#include <utility>

namespace vantel {

namespace {

// The same bound as a bitmap's: no overlay of this program comes near it.
constexpr std::uint64_t kMaxOverlayBytes = std::uint64_t{1} << 40;

}  // namespace

bool OverlayPicture::Allocate(int width, int height) noexcept {
  if (width < 0 || height < 0) return false;
  const std::uint64_t bytes = 4 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (bytes > kMaxOverlayBytes) return false;
  try {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bytes), 0);
    Pixels_ = std::move(pixels);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Width_ = width;
  Height_ = height;
  return true;
}

}  // namespace vantel
