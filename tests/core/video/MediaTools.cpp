// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <sys/wait.h>
#include <webp/demux.h>

#include "TestFiles.h"

namespace vantel::test {

namespace {

// Written media is turned back into plain values that tests can compare: stream fields, durations,
// bitmaps, box names and play counts. The ffprobe and ffmpeg readers go through RunTool, which
// builds a shell command and collects its standard output, and then parse that text or raw pixel
// data. Animated WebP is decoded in-process with libwebp, while MP4 and APNG structure is read
// straight from the file's bytes. Failures show up in the results, as an empty container, a
// cleared Ok flag or -1.
std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before shifting, as a top byte of 128 or more shifted as an
  // int would run into the sign bit. The caller makes sure four bytes are there.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

std::string RunTool(const std::vector<std::string>& arguments, int& exitCode) {
  std::string command;
  for (const std::string& argument : arguments) command += Quoted(argument) + " ";
  // Added unquoted so that the shell acts on it: error messages stay out of the returned output.
  command += "2>/dev/null";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    exitCode = -1;
    return output;
  }
  char buffer[1 << 16];
  // Appending by length keeps zero bytes, which raw video frames are full of.
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int status = ::pclose(pipe);
  // A program ended by a signal has no exit status and is reported as -1, like a pipe that could
  // not be opened.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

std::map<std::string, std::string> ProbeStream(const std::filesystem::path& file) {
  int exitCode = 0;
  const std::string output =
      RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
               "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", "-of", "default=nw=1", file.string()},
              exitCode);
  std::map<std::string, std::string> fields;
  if (exitCode != 0) return fields;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    // Splits at the first equals sign, so a value may contain others.
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

std::vector<double> ProbeFrameDurations(const std::filesystem::path& file) {
  int exitCode = 0;
  const std::string output = RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                      "frame=pkt_duration_time", "-of", "csv=p=0", file.string()},
                                     exitCode);
  std::vector<double> durations;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) durations.push_back(std::stod(line));
  }
  return durations;
}

std::vector<Bitmap> DecodeWithFFmpeg(const std::filesystem::path& file, int width, int height) {
  int exitCode = 0;
  // Passthrough stops ffmpeg from repeating or dropping frames to even out the rate, so the count
  // matches what the file holds.
  const std::string raw =
      RunTool({"ffmpeg", "-v", "error", "-i", file.string(), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
               "bgr24", "-"},
              exitCode);
  std::vector<Bitmap> frames;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  const std::size_t frameBytes = rowBytes * static_cast<std::size_t>(height);
  // A zero frame size would keep the loop below from ever advancing.
  if (exitCode != 0 || frameBytes == 0) return frames;
  // Raw video has no headers, so frames are cut by size alone: 4 x 2 pixels make 24 bytes each.
  // The given width and height must therefore be the file's own. An incomplete frame at the end is
  // left out.
  for (std::size_t offset = 0; offset + frameBytes <= raw.size(); offset += frameBytes) {
    Bitmap& frame = frames.emplace_back(width, height, PixelFormat::Bits24);
    for (int y = 0; y < height; ++y) {
      std::memcpy(frame.Row(y), raw.data() + offset + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
  }
  return frames;
}

DecodedWebP DecodeWebPAnimation(const std::filesystem::path& file) {
  DecodedWebP decoded;
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  // This only points at the bytes, which must outlive the decoder.
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return decoded;
  options.color_mode = MODE_BGRA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) return decoded;
  WebPAnimInfo info;
  if (WebPAnimDecoderGetInfo(decoder, &info)) {
    decoded.Width = static_cast<int>(info.canvas_width);
    decoded.Height = static_cast<int>(info.canvas_height);
    decoded.LoopCount = static_cast<int>(info.loop_count);
    decoded.Ok = true;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
      std::uint8_t* pixels = nullptr;
      int timestamp = 0;
      // On failure the frames decoded so far are kept, but Ok turns false.
      if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
        decoded.Ok = false;
        break;
      }
      Bitmap& frame = decoded.Frames.emplace_back(decoded.Width, decoded.Height, PixelFormat::Bits24);
      for (int y = 0; y < decoded.Height; ++y) {
        const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded.Width) * 4;
        // The pixel buffer belongs to the decoder and is reused for the next frame, so it is
        // copied now. BGRA begins with the three bytes a 24-bit pixel needs, and alpha is skipped.
        for (int x = 0; x < decoded.Width; ++x) std::memcpy(frame.Row(y) + 3 * x, source + 4 * x, 3);
      }
      decoded.TimestampsMs.push_back(timestamp);
    }
  }
  WebPAnimDecoderDelete(decoder);
  return decoded;
}

double Psnr(const Bitmap& a, const Bitmap& b) {
  double squares = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (std::size_t i = 0; i < a.RowBytes(); ++i) {
      const int difference = int{a.Row(y)[i]} - int{b.Row(y)[i]};
      squares += static_cast<double>(difference * difference);
    }
  }
  // Equal pictures would divide by zero below. For scale, a difference of 1 in every byte gives
  // about 48.1 dB.
  if (squares == 0) return 99;
  const double mean = squares / (static_cast<double>(a.RowBytes()) * a.Height());
  return 10 * std::log10(255.0 * 255.0 / mean);
}

std::vector<std::string> Mp4TopLevelBoxes(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  std::vector<std::string> boxes;
  std::uint64_t offset = 0;
  while (offset + 8 <= bytes.size()) {
    std::uint64_t size = BigEndian32(bytes.data() + offset);
    boxes.emplace_back(reinterpret_cast<const char*>(bytes.data() + offset + 4), 4);
    // A size of 1 means that the real size follows the name as a 64-bit number.
    if (size == 1 && offset + 16 <= bytes.size()) {
      size = std::uint64_t{BigEndian32(bytes.data() + offset + 8)} << 32 | BigEndian32(bytes.data() + offset + 12);
    }
    // Sizes include the 8-byte header. A smaller one, such as 0 for a box running to the end of
    // the file, gives no next position, so the walk ends with that box's name already listed.
    if (size < 8) break;
    offset += size;
  }
  return boxes;
}

int ApngPlays(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  // Starts after the 8-byte PNG signature. Each chunk has 12 bytes around its data: length, name
  // and checksum.
  for (std::size_t offset = 8; offset + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian32(bytes.data() + offset);
    if (std::memcmp(bytes.data() + offset + 4, "acTL", 4) == 0 && length >= 8 && offset + 16 <= bytes.size()) {
      // The frame count comes first in the chunk's data, at offset 8, and the play count follows
      // at 12.
      return static_cast<int>(BigEndian32(bytes.data() + offset + 12));
    }
    offset += 12 + std::size_t{length};
  }
  return -1;
}

}  // namespace vantel::test
