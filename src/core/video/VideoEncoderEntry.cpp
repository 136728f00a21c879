// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoEncoderEntry.h"

// The module is built with hidden symbols; only this one is seen from out
// of it.
extern "C" __attribute__((visibility("default"))) vantel::VideoEncoder* VantelMakeVideoEncoder(
    const vantel::VideoSettings* settings, vantel::AtomicFile* file) {
  return (settings->Kind == vantel::VideoKind::WebP ? vantel::MakeWebPEncoder(*settings, *file)
                                                    : vantel::MakeFFmpegEncoder(*settings, *file))
      .release();
}
