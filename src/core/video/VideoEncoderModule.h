// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "support/AtomicFile.h"
#include "video/VideoEncoder.h"
#include "video/VideoWriter.h"

namespace vantel {

// Loads the module now, so that the first encoder made later does not wait
// for it (the export dialog does this beside the window). Thread-safe.
void PreloadVideoEncoders();

// The encoders of the video kinds, from the module that holds them and
// FFmpeg's and libwebp's libraries. The module is loaded on the first call
// and stays: the program and the tool do not pay for loading those
// libraries (most of their start-up) unless they write a video. Null, with
// the reason, when the module cannot be loaded.
std::unique_ptr<VideoEncoder> LoadVideoEncoder(const VideoSettings& settings, AtomicFile& file, std::string& reason);

}  // namespace vantel
