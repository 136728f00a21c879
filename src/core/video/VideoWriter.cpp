// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoWriter.h"

#include <utility>

#include "support/Translatable.h"
#include "video/EvenFrame.h"
#include "video/VideoEncoder.h"
#include "video/VideoEncoderModule.h"

namespace vantel {

namespace {

// Takes an animation from its first frame to a finished file. The first frame settles the quality
// and size and opens the encoder and the file; each frame is then encoded in turn, padded first
// where the stored size is larger. Finishing flushes the encoder, then either commits the file or
// reads its size and drops it. A failure at any step ends the writer, and later calls return that
// same failure.
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

VideoWriter::VideoWriter(std::filesystem::path file, VideoSettings settings)
    : File_(std::move(file)), Settings_(std::move(settings)) {}

VideoWriter::~VideoWriter() = default;

FileResult VideoWriter::Fail(const std::string& reason) {
  // Only the first failure is stored. The file's own error wins over the reason, which is why
  // callers pass an empty one when a file operation failed.
  if (Failure_.Ok()) Failure_ = File_.Failure().Ok() ? FileResult::Failed(File_.Target(), reason) : File_.Failure();
  // The encoder goes before the file is abandoned, since it may still write to it.
  Encoder_.reset();
  File_.Abandon();
  State_ = State::Failed;
  return Failure_;
}

FileResult VideoWriter::Start(const Bitmap& frame) {
  const VideoKindTraits& traits = TraitsOf(Settings_.Kind);
  if (Settings_.IntervalMs < 1 || Settings_.IntervalMs > 1000) {
    return Fail("the frame interval " + std::to_string(Settings_.IntervalMs) + " ms is outside 1 to 1000 ms");
  }
  // Replaces the default marker -1 before the range check, so the encoder gets a real value: 23
  // for MP4, where 52 would be refused.
  if (!traits.HasQuality || Settings_.Quality == VideoSettings::kDefaultQuality) {
    Settings_.Quality = traits.DefaultQuality;
  } else if (Settings_.Quality < traits.MinQuality || Settings_.Quality > traits.MaxQuality) {
    return Fail("the " + std::string(traits.Name) + " quality " + std::to_string(Settings_.Quality) + " is outside " +
                std::to_string(traits.MinQuality) + " to " + std::to_string(traits.MaxQuality));
  }
  Width_ = frame.Width();
  Height_ = frame.Height();
  EncodedWidth_ = traits.EvenSize ? RoundUpToEven(Width_) : Width_;
  EncodedHeight_ = traits.EvenSize ? RoundUpToEven(Height_) : Height_;

  // A 641 x 480 MP4 is stored as 642 x 480 and needs the padded copy; even sizes and the kinds
  // without EvenSize skip it.
  if ((EncodedWidth_ != Width_ || EncodedHeight_ != Height_) &&
      !Padded_.Allocate(EncodedWidth_, EncodedHeight_, PixelFormat::Bits24)) {
    return Fail("not enough memory for a frame of " + SizeText(EncodedWidth_, EncodedHeight_));
  }
  std::string reason;
  // Made before the file is opened, so a module that cannot be loaded fails without opening it.
  Encoder_ = LoadVideoEncoder(Settings_, File_, reason);
  if (Encoder_ == nullptr) return Fail(reason);
  Encoder_->SetStopCheck(StopRequested_);
  if (!File_.Open()) return Fail("");
  if (!Encoder_->Open(EncodedWidth_, EncodedHeight_, reason)) return Fail(reason);
  State_ = State::Open;
  return {};
}

FileResult VideoWriter::AddFrame(const Bitmap& frame) {
  if (State_ == State::Failed) return Failure_;
  if (State_ == State::Closed || State_ == State::Measured) {
    return Fail(VANTEL_TRANSLATABLE("Failures", "the file is already complete"));
  }
  if (frame.Format() != PixelFormat::Bits24 || frame.Empty()) {
    return Fail(VANTEL_TRANSLATABLE("Failures", "a frame is not a 24-bit picture"));
  }
  if (State_ == State::Empty) {
    if (FileResult started = Start(frame); !started) return started;
  }
  if (frame.Width() != Width_ || frame.Height() != Height_) {
    // The count holds only frames already encoded, so the one at hand is one more.
    return Fail("frame " + std::to_string(FramesWritten_ + 1) + " is " + SizeText(frame.Width(), frame.Height()) +
                ", not " + SizeText(Width_, Height_) + " as the first");
  }
  std::string reason;
  bool encoded = false;
  if (EncodedWidth_ == Width_ && EncodedHeight_ == Height_) {
    encoded = Encoder_->Encode(frame, reason);
  } else {
    CopyPadded(frame, Padded_);
    encoded = Encoder_->Encode(Padded_, reason);
  }
  if (!encoded) return Fail(reason);
  ++FramesWritten_;
  return {};
}

FileResult VideoWriter::Close(const std::function<bool()>& stopRequested) {
  if (State_ == State::Failed) return Failure_;
  if (State_ == State::Closed) return {};
  if (State_ == State::Empty) return Fail(VANTEL_TRANSLATABLE("Failures", "no frame to write"));
  if (State_ == State::Measured) return Fail(VANTEL_TRANSLATABLE("Failures", "the file was measured and dropped"));
  std::string reason;
  if (!Encoder_->Finish(reason)) return Fail(reason);
  // Everything is flushed by now; the encoder lets go of the file before it is committed.
  Encoder_.reset();
  if (!File_.Commit(stopRequested)) return Fail("");
  State_ = State::Closed;
  return {};
}

FileResult VideoWriter::Measure(std::uint64_t& bytes) {
  if (State_ == State::Failed) return Failure_;
  if (State_ != State::Open) return Fail(VANTEL_TRANSLATABLE("Failures", "no frame to write"));
  std::string reason;
  if (!Encoder_->Finish(reason)) return Fail(reason);
  Encoder_.reset();
  // Read after the flush, so the last bytes count, and before the file is abandoned.
  bytes = File_.Size();
  File_.Abandon();
  State_ = State::Measured;
  return {};
}

}  // namespace vantel
