// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoKind.h"

#include <algorithm>
#include <cstdint>

namespace vantel {

namespace {

// CRF 23 is x264's own default and CRF 31 the value suggested for VP9 around
// 720p. WebP's 75 is libwebp's default; its 100 switches to the lossless
// coder, since lossy quality 100 still loses detail.
// x264 refuses a side over 16384 ("invalid width x height"); VP9 stores a
// side in 16 bits, but Debian's libvpx is built with a size limit of
// 16384 x 16384 (its build configuration says --size-limit=16384x16384) and
// fails larger frames at their first encode; PNG stores 31 bits.
// x264 starts a key frame every 250 frames and libvpx's VP9 every 128
// unless told otherwise; libwebp's animations and APNG have none after the
// first.
constexpr VideoKindTraits kTraits[] = {
    {VideoKind::Mp4, "MP4", "mp4", "libx264", true, 0, 51, 23, true, -1, false, true, 16384, true, 250},
    {VideoKind::WebM, "WebM", "webm", "libvpx-vp9", true, 0, 63, 31, true, -1, false, true, 16384, true, 128},
    {VideoKind::WebP, "WebP", "webp", "libwebp", true, 0, 100, 75, false, 100, true, false, kWebPMaxSide, false, 0},
    {VideoKind::Apng, "APNG", "apng", "apng", false, 0, 0, 0, false, -1, true, false, 0x7FFFFFFF, true, 0},
};

}  // namespace

const VideoKindTraits& TraitsOf(VideoKind kind) { return kTraits[static_cast<int>(kind)]; }

int FFmpegMaxRows(int width) {
  constexpr std::int64_t kLimit = 0x7FFFFFFF;
  const std::int64_t stride = 8 * std::int64_t{width} + 1024;
  return static_cast<int>(std::max<std::int64_t>(0, (kLimit - 1) / stride - 128));
}

}  // namespace vantel
