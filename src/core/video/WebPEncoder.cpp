// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include <webp/encode.h>
#include <webp/mux.h>

#include "support/Translatable.h"
#include "video/VideoEncoder.h"

namespace vantel {

namespace {

// Animated WebP through libwebp's own animation encoder: it takes each
// frame's timestamp in milliseconds, so every frame, the last one included,
// keeps the exact interval, and it writes the loop count itself.
class WebPEncoder final : public VideoEncoder {
 public:
  WebPEncoder(const VideoSettings& settings, AtomicFile& file) : Settings_(settings), File_(file) {}
  WebPEncoder(const WebPEncoder&) = delete;
  WebPEncoder& operator=(const WebPEncoder&) = delete;
  ~WebPEncoder() override { WebPAnimEncoderDelete(Encoder_); }

  bool Open(int width, int height, std::string& reason) override;
  bool Encode(const Bitmap& frame, std::string& reason) override;
  bool Finish(std::string& reason) override;

 private:
  std::string LibraryError() const;

  VideoSettings Settings_;
  AtomicFile& File_;
  WebPAnimEncoder* Encoder_ = nullptr;
  WebPConfig Config_{};
  int TimestampMs_ = 0;
  // The progress hook was told to stop.
  bool Stopped_ = false;
};

std::string WebPEncoder::LibraryError() const {
  const char* error = Encoder_ != nullptr ? WebPAnimEncoderGetError(Encoder_) : nullptr;
  return error != nullptr && *error != '\0' ? error : VANTEL_TRANSLATABLE("Failures", "libwebp failed");
}

static_assert(kWebPMaxSide == WEBP_MAX_DIMENSION, "the WebP side limit is libwebp's");

bool WebPEncoder::Open(int width, int height, std::string& reason) {
  if (width > kWebPMaxSide || height > kWebPMaxSide) {
    reason = "WebP stores at most " + std::to_string(kWebPMaxSide) + " x " + std::to_string(kWebPMaxSide) +
             " pixels, not " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&Config_)) {
    reason = VANTEL_TRANSLATABLE("Failures", "the installed libwebp does not match its headers");
    return false;
  }
  options.anim_params.loop_count = 0;  // endless, like the GIF
  const bool lossless = Settings_.Quality == TraitsOf(VideoKind::WebP).LosslessQuality;
  Config_.lossless = lossless ? 1 : 0;
  // The lossless coder reads "quality" as its effort; 75 is its default.
  Config_.quality = lossless ? 75.0f : static_cast<float>(Settings_.Quality);
  Encoder_ = WebPAnimEncoderNew(width, height, &options);
  if (Encoder_ == nullptr) {
    reason = "libwebp cannot start an animation of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  return true;
}

bool WebPEncoder::Encode(const Bitmap& frame, std::string& reason) {
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) {
    reason = VANTEL_TRANSLATABLE("Failures", "the installed libwebp does not match its headers");
    return false;
  }
  picture.use_argb = 1;
  picture.width = frame.Width();
  picture.height = frame.Height();
  // libwebp asks the hook as it goes through the frame (the animation
  // encoder works on its copies of the frame with the same hook); a 0
  // ends the frame's work at once.
  picture.user_data = this;
  picture.progress_hook = [](int, const WebPPicture* working) {
    auto* self = static_cast<WebPEncoder*>(working->user_data);
    self->Stopped_ = self->Stopped_ || self->StopNow();
    return self->Stopped_ ? 0 : 1;
  };
  const bool imported = WebPPictureImportBGR(&picture, frame.Row(0), static_cast<int>(frame.Stride())) != 0;
  const bool added = imported && WebPAnimEncoderAdd(Encoder_, &picture, TimestampMs_, &Config_) != 0;
  WebPPictureFree(&picture);
  if (!imported) {
    reason = VANTEL_TRANSLATABLE("Failures", "not enough memory for a WebP frame");
    return false;
  }
  if (!added) {
    reason = Stopped_ ? kStoppedReason
                      : VANTEL_TRANSLATABLE("Failures", "libwebp cannot encode a frame") + (": " + LibraryError());
    return false;
  }
  TimestampMs_ += Settings_.IntervalMs;
  return true;
}

bool WebPEncoder::Finish(std::string& reason) {
  // The closing timestamp gives the last frame its duration.
  WebPData data;
  WebPDataInit(&data);
  const bool assembled =
      WebPAnimEncoderAdd(Encoder_, nullptr, TimestampMs_, nullptr) != 0 && WebPAnimEncoderAssemble(Encoder_, &data) != 0;
  if (!assembled) {
    reason = Stopped_
                 ? kStoppedReason
                 : VANTEL_TRANSLATABLE("Failures", "libwebp cannot complete the animation") + (": " + LibraryError());
    return false;
  }
  const bool written = File_.Write(data.bytes, data.size);
  WebPDataClear(&data);
  return written;
}

}  // namespace

std::unique_ptr<VideoEncoder> MakeWebPEncoder(const VideoSettings& settings, AtomicFile& file) {
  return std::make_unique<WebPEncoder>(settings, file);
}

}  // namespace vantel
