// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/Bitmap.h"

namespace vantel::test {

// Reading written media back with independent readers: the ffprobe and
// ffmpeg command-line tools, and libwebp's animation decoder for animated
// WebP, which this generation of FFmpeg does not decode.

// Runs the program with the arguments (no shell is involved in their
// meaning: each is quoted) and returns what it printed on stdout; exitCode
// receives its exit status.
std::string RunTool(const std::vector<std::string>& arguments, int& exitCode);

// The first video stream's fields as ffprobe shows them (codec_name, width,
// height, pix_fmt, r_frame_rate, nb_read_frames, ...); empty when ffprobe
// cannot read the file.
std::map<std::string, std::string> ProbeStream(const std::filesystem::path& file);

// Each frame's duration in seconds, as ffprobe reads it.
std::vector<double> ProbeFrameDurations(const std::filesystem::path& file);

// Every frame decoded by ffmpeg into 24-bit bitmaps of width × height.
std::vector<Bitmap> DecodeWithFFmpeg(const std::filesystem::path& file, int width, int height);

struct DecodedWebP {
  bool Ok = false;
  int Width = 0;
  int Height = 0;
  int LoopCount = -1;
  std::vector<Bitmap> Frames;
  std::vector<int> TimestampsMs;  // the end of each frame, as libwebp gives them
};
DecodedWebP DecodeWebPAnimation(const std::filesystem::path& file);

// PSNR in dB of b against a over a's size (b may be larger), all channels;
// 99 for equal pictures.
double Psnr(const Bitmap& a, const Bitmap& b);

// The top-level boxes of an MP4 file, in order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> Mp4TopLevelBoxes(const std::filesystem::path& file);

// The play count of an APNG's "acTL" chunk (0 loops forever), or -1 when the
// file has none.
int ApngPlays(const std::filesystem::path& file);

}  // namespace vantel::test
