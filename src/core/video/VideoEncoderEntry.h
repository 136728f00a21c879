// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/AtomicFile.h"
#include "video/VideoEncoder.h"
#include "video/VideoWriter.h"

// The one symbol the video module exports: a new encoder of the settings'
// kind that writes into file, owned by the caller.
extern "C" vantel::VideoEncoder* VantelMakeVideoEncoder(const vantel::VideoSettings* settings, vantel::AtomicFile* file);

// The name to look it up by.
inline constexpr const char* kVideoEncoderEntry = "VantelMakeVideoEncoder";
