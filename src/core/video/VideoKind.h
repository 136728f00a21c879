// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel {

// The compressed animations: MP4 and WebM videos and APNG through FFmpeg's
// libraries, animated WebP through libwebp.
enum class VideoKind { Mp4, WebM, WebP, Apng };

// What a kind is and which quality values it takes.
struct VideoKindTraits {
  VideoKind Kind;
  const char* Name;       // "MP4", for messages and lists
  const char* Extension;  // "mp4", without the dot
  const char* Encoder;    // the library encoder that writes it
  // A kind without a quality setting (APNG) is always lossless.
  bool HasQuality;
  int MinQuality;
  int MaxQuality;
  int DefaultQuality;
  // CRF values grow as the quality falls; WebP's quality grows with it.
  bool LowerIsBetter;
  // The quality value that stores every pixel exactly, or -1 when none does.
  int LosslessQuality;
  // The file plays in an endless loop (the videos play once).
  bool LoopsForever;
  // The codec stores only even sizes: an odd width or height is padded by
  // repeating the last column or row.
  bool EvenSize;
  // The widest and highest frame the encoder takes, as stored.
  int MaxSide;
  // The encoder is one of FFmpeg's, which also limit a frame's area
  // (FFmpegMaxRows).
  bool ThroughFFmpeg;
  // Frames from one key frame to the next, as the encoder's defaults place
  // them; 0 when only the first frame is one.
  int KeyFrameInterval;
};

// libwebp's largest side (WEBP_MAX_DIMENSION).
inline constexpr int kWebPMaxSide = 16383;

const VideoKindTraits& TraitsOf(VideoKind kind);

// The most rows FFmpeg's encoders take in a frame of the width (as stored):
// they refuse one unless (8 x width + 1024) x (rows + 128) < 2^31 - 1, the
// check of libavutil's av_image_check_size2 that avcodec_open2 makes.
int FFmpegMaxRows(int width);

}  // namespace vantel
