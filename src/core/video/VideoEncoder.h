// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/AtomicFile.h"
#include "support/Bitmap.h"
#include "support/Translatable.h"
#include "video/VideoWriter.h"

namespace vantel {

// One library's encoder behind VideoWriter. It writes into the writer's open
// AtomicFile and reports a failure as a reason without the file's name; the
// writer adds that, or takes the file's own error when a write failed.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Asked between the library's own steps while a frame is encoded or the
  // file finished; true ends the step, which then fails with the reason
  // kStoppedReason. Empty: never.
  void SetStopCheck(std::function<bool()> stopRequested) { StopRequested_ = std::move(stopRequested); }
  static constexpr const char* kStoppedReason = VANTEL_TRANSLATABLE("Failures", "stopped");

  // Prepares for frames of width × height (the stored size, already even
  // where the codec needs it).
  virtual bool Open(int width, int height, std::string& reason) = 0;
  // Encodes the next frame, of the stored size.
  virtual bool Encode(const Bitmap& frame, std::string& reason) = 0;
  // Encodes what is still buffered and writes the file's last bytes.
  virtual bool Finish(std::string& reason) = 0;

 protected:
  bool StopNow() const { return StopRequested_ && StopRequested_(); }

 private:
  std::function<bool()> StopRequested_;
};

// Settings already checked: the quality is in the kind's range.
std::unique_ptr<VideoEncoder> MakeFFmpegEncoder(const VideoSettings& settings, AtomicFile& file);
std::unique_ptr<VideoEncoder> MakeWebPEncoder(const VideoSettings& settings, AtomicFile& file);

}  // namespace vantel
