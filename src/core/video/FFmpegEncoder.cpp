// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "support/Settings.h"
#include "support/Translatable.h"
#include "video/AtomicFileIo.h"
#include "video/FFmpegLog.h"
#include "video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vantel {

namespace {

const char* MuxerOf(VideoKind kind) {
  switch (kind) {
    case VideoKind::Mp4: return "mp4";
    case VideoKind::WebM: return "webm";
    default: return "apng";
  }
}

// MP4, WebM and APNG through libavcodec and libavformat, written through a
// custom I/O context into the writer's AtomicFile.
class FFmpegEncoder final : public VideoEncoder {
 public:
  FFmpegEncoder(const VideoSettings& settings, AtomicFile& file) : Settings_(settings), File_(file) {
    CaptureFFmpegLog();
  }
  FFmpegEncoder(const FFmpegEncoder&) = delete;
  FFmpegEncoder& operator=(const FFmpegEncoder&) = delete;
  ~FFmpegEncoder() override;

  bool Open(int width, int height, std::string& reason) override;
  bool Encode(const Bitmap& frame, std::string& reason) override;
  bool Finish(std::string& reason) override;

 private:
  bool OpenCodec(int width, int height, std::string& reason);
  bool OpenMuxer(std::string& reason);
  bool Send(const AVFrame* frame, std::string& reason);

  static int OpenForReading(AVFormatContext* format, AVIOContext** context, const char* url, int flags,
                            AVDictionary** options);
  static int CloseReading(AVFormatContext* format, AVIOContext* context);

  VideoSettings Settings_;
  AtomicFile& File_;
  const AVCodec* Codec_ = nullptr;
  AVCodecContext* Context_ = nullptr;
  AVFormatContext* Format_ = nullptr;
  AVStream* Stream_ = nullptr;
  AVFrame* Frame_ = nullptr;
  // The frame's pixels as the scaler reads them (see Encode).
  AVFrame* Source_ = nullptr;
  AVPacket* Packet_ = nullptr;
  SwsContext* Scaler_ = nullptr;
  // The frame's duration in the codec's time base.
  std::int64_t Ticks_ = 1;
  std::int64_t NextPts_ = 0;
};

FFmpegEncoder::~FFmpegEncoder() {
  sws_freeContext(Scaler_);
  av_packet_free(&Packet_);
  av_frame_free(&Frame_);
  av_frame_free(&Source_);
  avcodec_free_context(&Context_);
  if (Format_ != nullptr) {
    CloseAtomicFileIo(Format_->pb);
    Format_->pb = nullptr;
    avformat_free_context(Format_);
  }
}

bool FFmpegEncoder::Open(int width, int height, std::string& reason) {
  return OpenCodec(width, height, reason) && OpenMuxer(reason);
}

bool FFmpegEncoder::OpenCodec(int width, int height, std::string& reason) {
  const VideoKindTraits& traits = TraitsOf(Settings_.Kind);
  const std::string name = Settings_.Encoder.empty() ? traits.Encoder : Settings_.Encoder;
  Codec_ = avcodec_find_encoder_by_name(name.c_str());
  if (Codec_ == nullptr) {
    reason = "the installed FFmpeg libraries have no " + name + " encoder";
    return false;
  }
  Context_ = avcodec_alloc_context3(Codec_);
  Frame_ = av_frame_alloc();
  Source_ = av_frame_alloc();
  Packet_ = av_packet_alloc();
  if (Context_ == nullptr || Frame_ == nullptr || Source_ == nullptr || Packet_ == nullptr) {
    reason = "not enough memory for the " + name + " encoder";
    return false;
  }

  const bool video = Settings_.Kind != VideoKind::Apng;
  Context_->width = width;
  Context_->height = height;
  Context_->pix_fmt = video ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_RGB24;
  // The videos count frames at their rate; APNG counts milliseconds, so that
  // each frame's delay is the exact interval.
  if (video) {
    const int rate = FramesPerSecond(Settings_.IntervalMs);
    Context_->time_base = AVRational{1, rate};
    Context_->framerate = AVRational{rate, 1};
    Ticks_ = 1;
  } else {
    Context_->time_base = AVRational{1, 1000};
    Context_->framerate = AVRational{1000, Settings_.IntervalMs};
    Ticks_ = Settings_.IntervalMs;
  }
  Context_->thread_count = Settings_.Threads;
  if (video) {
    // Our frames are sRGB, turned into limited-range YUV with the BT.601
    // matrix (swscale's); the tags tell players to undo exactly that.
    Context_->color_range = AVCOL_RANGE_MPEG;
    Context_->colorspace = AVCOL_SPC_SMPTE170M;
    Context_->color_primaries = AVCOL_PRI_BT709;
    Context_->color_trc = AVCOL_TRC_IEC61966_2_1;
    const std::string crf = std::to_string(Settings_.Quality);
    av_opt_set(Context_->priv_data, "crf", crf.c_str(), 0);
    if (Settings_.Kind == VideoKind::WebM) {
      // A bit rate of 0 makes libvpx's CRF a constant quality rather than a
      // cap; row-mt spreads each frame over the threads.
      Context_->bit_rate = 0;
      av_opt_set(Context_->priv_data, "row-mt", "1", 0);
      av_opt_set(Context_->priv_data, "cpu-used", "2", 0);
    }
  }
  const AVOutputFormat* muxer = av_guess_format(MuxerOf(Settings_.Kind), nullptr, nullptr);
  if (muxer == nullptr) {
    reason = "the installed FFmpeg libraries have no " + std::string(MuxerOf(Settings_.Kind)) + " muxer";
    return false;
  }
  if (avformat_query_codec(muxer, Codec_->id, FF_COMPLIANCE_NORMAL) != 1) {
    reason = "the " + name + " encoder does not write " + traits.Name + " files";
    return false;
  }
  if ((muxer->flags & AVFMT_GLOBALHEADER) != 0) Context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int code = avcodec_open2(Context_, Codec_, nullptr); code < 0) {
    reason = "cannot open the " + name + " encoder: " + FFmpegReason(code);
    return false;
  }

  Frame_->format = Context_->pix_fmt;
  Frame_->width = width;
  Frame_->height = height;
  Source_->format = AV_PIX_FMT_BGR24;
  Source_->width = width;
  Source_->height = height;
  for (AVFrame* frame : {Frame_, Source_}) {
    if (const int code = av_frame_get_buffer(frame, 0); code < 0) {
      reason = VANTEL_TRANSLATABLE("Failures", "cannot allocate a frame") + (": " + FFmpegReason(code));
      return false;
    }
  }
  Scaler_ = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, Context_->pix_fmt,
                           SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (Scaler_ == nullptr) {
    reason = "cannot convert the frames to " + std::string(av_get_pix_fmt_name(Context_->pix_fmt));
    return false;
  }
  return true;
}

bool FFmpegEncoder::OpenMuxer(std::string& reason) {
  const char* muxer = MuxerOf(Settings_.Kind);
  if (const int code = avformat_alloc_output_context2(&Format_, nullptr, muxer, File_.Target().c_str()); code < 0) {
    reason = "cannot start the " + std::string(muxer) + " muxer: " + FFmpegReason(code);
    return false;
  }
  Stream_ = avformat_new_stream(Format_, nullptr);
  Format_->pb = OpenAtomicFileIo(File_, true);
  if (Stream_ == nullptr || Format_->pb == nullptr) {
    reason = "not enough memory for the " + std::string(muxer) + " muxer";
    return false;
  }
  // Bit-exact: the same frames give the same bytes (the WebM muxer would
  // otherwise put a random segment UID into every file).
  Format_->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
  Format_->opaque = this;
  Format_->io_open = OpenForReading;
  Format_->io_close2 = CloseReading;
  if (const int code = avcodec_parameters_from_context(Stream_->codecpar, Context_); code < 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "cannot set up the stream") + (": " + FFmpegReason(code));
    return false;
  }
  Stream_->time_base = Context_->time_base;
  Stream_->avg_frame_rate = Context_->framerate;

  AVDictionary* options = nullptr;
  // +faststart puts the index before the frames, so that a browser can start
  // playing before it has the whole file; plays=0 loops an APNG forever.
  if (Settings_.Kind == VideoKind::Mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  if (Settings_.Kind == VideoKind::Apng) av_dict_set(&options, "plays", "0", 0);
  const int code = avformat_write_header(Format_, &options);
  av_dict_free(&options);
  if (code < 0) {
    reason = "cannot write the " + std::string(muxer) + " header: " + FFmpegReason(code);
    return false;
  }
  return true;
}

bool FFmpegEncoder::Encode(const Bitmap& frame, std::string& reason) {
  if (StopNow()) {
    reason = kStoppedReason;
    return false;
  }
  if (const int code = av_frame_make_writable(Frame_); code < 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "cannot allocate a frame") + (": " + FFmpegReason(code));
    return false;
  }
  // libswscale's converters read whole blocks of pixels, past the end of a
  // row and of the picture; FFmpeg's own frame buffers are padded for that,
  // a Bitmap is not, so the pixels are copied into one first.
  av_image_copy_plane(Source_->data[0], Source_->linesize[0], frame.Row(0), static_cast<int>(frame.Stride()),
                      av_image_get_linesize(AV_PIX_FMT_BGR24, frame.Width(), 0), frame.Height());
  sws_scale(Scaler_, Source_->data, Source_->linesize, 0, frame.Height(), Frame_->data, Frame_->linesize);
  Frame_->pts = NextPts_;
  NextPts_ += Ticks_;
  return Send(Frame_, reason);
}

bool FFmpegEncoder::Send(const AVFrame* frame, std::string& reason) {
  if (const int code = avcodec_send_frame(Context_, frame); code < 0) {
    reason = "the " + std::string(Codec_->name) + " encoder failed: " + FFmpegReason(code);
    return false;
  }
  for (;;) {
    // Once the frames are all sent, each packet is the work on one of the
    // frames the encoder still holds.
    if (frame == nullptr && StopNow()) {
      reason = kStoppedReason;
      return false;
    }
    const int code = avcodec_receive_packet(Context_, Packet_);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) {
      reason = "the " + std::string(Codec_->name) + " encoder failed: " + FFmpegReason(code);
      return false;
    }
    if (Packet_->duration == 0) Packet_->duration = Ticks_;
    av_packet_rescale_ts(Packet_, Context_->time_base, Stream_->time_base);
    Packet_->stream_index = Stream_->index;
    if (const int written = av_interleaved_write_frame(Format_, Packet_); written < 0) {
      reason = VANTEL_TRANSLATABLE("Failures", "cannot write a frame") + (": " + FFmpegReason(written));
      return false;
    }
  }
}

bool FFmpegEncoder::Finish(std::string& reason) {
  if (!Send(nullptr, reason)) return false;
  if (const int code = av_write_trailer(Format_); code < 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "cannot complete the file") + (": " + FFmpegReason(code));
    return false;
  }
  avio_flush(Format_->pb);
  if (Format_->pb->error < 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "cannot complete the file") + (": " + FFmpegReason(Format_->pb->error));
    return false;
  }
  return true;
}

// The muxers open only their own output again, to read back what they wrote.
int FFmpegEncoder::OpenForReading(AVFormatContext* format, AVIOContext** context, const char* url, int flags,
                                  AVDictionary**) {
  auto* self = static_cast<FFmpegEncoder*>(format->opaque);
  if (self == nullptr || (flags & AVIO_FLAG_WRITE) != 0 || std::string(url) != self->File_.Target().string()) {
    return AVERROR(EPERM);
  }
  *context = OpenAtomicFileIo(self->File_, false);
  return *context != nullptr ? 0 : AVERROR(ENOMEM);
}

int FFmpegEncoder::CloseReading(AVFormatContext*, AVIOContext* context) {
  CloseAtomicFileIo(context);
  return 0;
}

}  // namespace

std::unique_ptr<VideoEncoder> MakeFFmpegEncoder(const VideoSettings& settings, AtomicFile& file) {
  return std::make_unique<FFmpegEncoder>(settings, file);
}

}  // namespace vantel
