// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/FFmpegLog.h"

#include <cstdarg>
#include <mutex>
#include <utility>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace vantel {

namespace {

// Keeps FFmpeg's latest error message for each thread, so that a failed call's code can be
// explained with what the library logged on that thread. A later error replaces an earlier one,
// and taking the message empties the slot.
thread_local std::string LastMessage;

void KeepErrors(void* context, int level, const char* format, va_list arguments) {
  // FFmpeg's levels fall as severity rises, so a larger number is a milder message.
  if (level > AV_LOG_ERROR) return;
  char line[1024];
  int prefix = 1;
  // Cuts a longer message to 1023 characters and a terminating null.
  av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) LastMessage = std::move(text);
}

}  // namespace

void CaptureFFmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(KeepErrors); });
}

std::string TakeFFmpegMessage() { return std::exchange(LastMessage, std::string()); }

std::string FFmpegReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  std::string reason(text);
  const std::string message = TakeFFmpegMessage();
  if (!message.empty()) reason += " (" + message + ")";
  return reason;
}

}  // namespace vantel
