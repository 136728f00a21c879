// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoKind.h"

namespace vantel {

namespace {

// CRF 23 is x264's own default and CRF 31 the value suggested for VP9 around
// 720p. WebP's 75 is libwebp's default; its 100 switches to the lossless
// coder, since lossy quality 100 still loses detail. x264 starts a key
// frame every 250 frames and libvpx's VP9 every 128 unless told otherwise;
// libwebp's animations and APNG have none after the first.
constexpr VideoKindTraits kTraits[] = {
    {VideoKind::Mp4, "MP4", "mp4", "libx264", true, 0, 51, 23, true, -1, false, true, 250},
    {VideoKind::WebM, "WebM", "webm", "libvpx-vp9", true, 0, 63, 31, true, -1, false, true, 128},
    {VideoKind::WebP, "WebP", "webp", "libwebp", true, 0, 100, 75, false, 100, true, false, 0},
    {VideoKind::Apng, "APNG", "apng", "apng", false, 0, 0, 0, false, -1, true, false, 0},
};

}  // namespace

const VideoKindTraits& TraitsOf(VideoKind kind) { return kTraits[static_cast<int>(kind)]; }

}  // namespace vantel
