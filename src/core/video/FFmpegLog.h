// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantel {

// FFmpeg's libraries print their messages to stderr. Once this was called,
// messages below the error level are dropped and error messages are kept,
// one per thread, for the reason of a failure instead of being printed.
void CaptureFFmpegLog();

// The last error message FFmpeg gave on this thread since the last call,
// without its trailing newline; empty when there was none.
std::string TakeFFmpegMessage();

// The text of an AVERROR code, with the captured message when there is one:
// "Invalid argument (width not divisible by 2)".
std::string FFmpegReason(int code);

}  // namespace vantel
