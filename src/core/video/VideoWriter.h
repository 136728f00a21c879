// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/AtomicFile.h"
#include "support/Bitmap.h"
#include "video/VideoKind.h"

namespace vantel {

class VideoEncoder;

struct VideoSettings {
  VideoKind Kind = VideoKind::Mp4;
  // Milliseconds a frame, 1 to 1000: the exact frame duration of WebP and
  // APNG; the videos run at FramesPerSecond(IntervalMs) (support/Settings.h).
  int IntervalMs = 120;
  // In the kind's range (VideoKindTraits), or kDefaultQuality for the kind's
  // default. Kinds without a quality setting ignore it.
  int Quality = kDefaultQuality;
  // The FFmpeg encoder of MP4, WebM or APNG; empty for the kind's own
  // (VideoKindTraits). WebP is always written by libwebp.
  std::string Encoder;
  // Threads of an FFmpeg encoder: 0 for the encoder's own choice (every
  // core), as files are written; 1 for clips encoded side by side, each on
  // a thread of its own. libwebp works on the calling thread.
  int Threads = 0;

  static constexpr int kDefaultQuality = -1;
};

// Writes one animation of 24-bit frames as a file of one of the video kinds.
//
// Use: construct with the file and settings, AddFrame() for every frame in
// order, then Close(). The first frame fixes the size; the videos pad an odd
// width or height by repeating the last column or row. The file is written
// under a temporary name beside the target and takes the target's place only
// when Close() succeeds; a writer destroyed before that, or one that failed,
// leaves nothing behind and an existing file of that name untouched.
//
// After a failure every later call fails with it too; it names the file and
// the reason, with the library's own message where it gave one.
class VideoWriter {
 public:
  VideoWriter(std::filesystem::path file, VideoSettings settings);
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;
  ~VideoWriter();

  // Asked between the encoder's own steps during AddFrame() and Close()
  // (libwebp's work on a frame, the videos' last frames); true ends the
  // step, and the writer fails with the cause "stopped". Set before the
  // first frame.
  void SetStopCheck(std::function<bool()> stopRequested) { StopRequested_ = std::move(stopRequested); }

  FileResult AddFrame(const Bitmap& frame);
  // Flushes the encoder, completes the file and puts it in place. A writer
  // that got no frame fails and writes nothing. stopRequested is asked
  // between the file's flush and its naming, as AtomicFile::Commit does.
  FileResult Close(const std::function<bool()>& stopRequested = {});
  // Flushes the encoder and completes the file as Close does, then gives
  // its size in bytes instead of putting it in place: the file is dropped,
  // and nothing is left at the target. For measuring what a file of these
  // frames comes to.
  FileResult Measure(std::uint64_t& bytes);

  const std::filesystem::path& FileName() const { return File_.Target(); }
  const VideoSettings& Settings() const { return Settings_; }
  int FramesWritten() const { return FramesWritten_; }
  // The stored size: the frames' size, rounded up to even for the videos.
  int EncodedWidth() const { return EncodedWidth_; }
  int EncodedHeight() const { return EncodedHeight_; }

 private:
  enum class State { Empty, Open, Closed, Measured, Failed };

  FileResult Start(const Bitmap& frame);
  // The first failure: the file's own when a write failed, otherwise the
  // reason.
  FileResult Fail(const std::string& reason);

  AtomicFile File_;
  VideoSettings Settings_;
  // Declared after File_: the encoder, which may still write to the file, is
  // destroyed first.
  std::unique_ptr<VideoEncoder> Encoder_;
  State State_ = State::Empty;
  int Width_ = 0;
  int Height_ = 0;
  int EncodedWidth_ = 0;
  int EncodedHeight_ = 0;
  int FramesWritten_ = 0;
  // The frame grown to the stored size, when that is larger.
  Bitmap Padded_;
  FileResult Failure_;
  std::function<bool()> StopRequested_;
};

}  // namespace vantel
