// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/MagickDecoder.h"

#include <Magick++.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "imagefiles/BitmapRows.h"
#include "imagefiles/DecodeLimits.h"
#include "imagefiles/QuietStderrStream.h"
#include "support/Color.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// ImageMagick takes the resource limits of the system's policy file as
// ceilings that no call can raise (Debian's are 16,000 pixels a side, 128
// megapixels and 256 MiB of pixel memory). A policy of our own, first on the
// configure path, puts the ceilings at our decoding limits, with the memory
// of ImageMagick's pixel cache for the largest picture in every coder;
// every other rule of the system's policy stays. ImageMagick reads its
// policy while it starts, so the file is gone before any picture is read.
bool WriteScratchFile(const std::filesystem::path& name, const std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "wbx");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// The pixel cache of ImageMagick's Q16 build: four 16-bit channels, and a
// 16-bit colour index for palette, CMYK and grey pictures.
constexpr std::uint64_t kCacheBytesAPixel = 4 * 2 + 2;
// ImageMagick keeps a picture's pixels in memory only while the caches open
// at once stay within its area and memory limits, and goes to the disk (a
// limit of its own, the system's) beyond them; a coder may hold two (a
// layer and the picture). Our own check of the header keeps each picture
// within the decoding limits.
constexpr std::uint64_t kCachesAtOnce = 2;

void StartMagickWithOurLimits() {
  const std::uint64_t cacheBytes = kCachesAtOnce * kCacheBytesAPixel * kMaxPicturePixels;
  const std::string policy =
      "<policymap>\n"
      "  <policy domain=\"resource\" name=\"width\" value=\"" + std::to_string(kMaxPictureSide) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"height\" value=\"" + std::to_string(kMaxPictureSide) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"area\" value=\"" + std::to_string(kCachesAtOnce * kMaxPicturePixels) +
      "\"/>\n"
      "  <policy domain=\"resource\" name=\"memory\" value=\"" + std::to_string(cacheBytes) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"map\" value=\"" + std::to_string(cacheBytes) + "\"/>\n"
      "</policymap>\n";
  std::error_code error;
  std::string folder = (std::filesystem::temp_directory_path(error) / "vantel-magick-XXXXXX").string();
  // A scratch file in a folder of our own, gone in a moment: it needs no
  // flush to the disk.
  const bool written = !error && ::mkdtemp(folder.data()) != nullptr &&
                       WriteScratchFile(std::filesystem::path(folder) / "policy.xml", policy);
  const char* previous = std::getenv("MAGICK_CONFIGURE_PATH");
  const std::string saved = previous != nullptr ? previous : "";
  if (written) {
    const std::string path = saved.empty() ? folder : folder + ":" + saved;
    ::setenv("MAGICK_CONFIGURE_PATH", path.c_str(), 1);
  }
  Magick::InitializeMagick(nullptr);
  if (previous != nullptr) {
    ::setenv("MAGICK_CONFIGURE_PATH", saved.c_str(), 1);
  } else {
    ::unsetenv("MAGICK_CONFIGURE_PATH");
  }
  std::filesystem::remove_all(folder, error);
  // Within the ceilings, the limits are ours exactly.
  Magick::ResourceLimits::width(kMaxPictureSide);
  Magick::ResourceLimits::height(kMaxPictureSide);
  Magick::ResourceLimits::area(kCachesAtOnce * kMaxPicturePixels);
}

// ImageMagick's messages read "client: reason `file' @ error/coder.c/Func/line";
// the reason is what a user or a log wants.
std::string CleanMessage(const std::string& message) {
  std::string text = message;
  if (const std::size_t tail = text.find(" `"); tail != std::string::npos) text.resize(tail);
  if (const std::size_t tail = text.find(" @ "); tail != std::string::npos) text.resize(tail);
  if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
  return text.empty() ? message : text;
}

// What a decode keeps of each pixel at most: ImageMagick's pixel cache and
// our picture.
constexpr std::uint64_t kDecodeBytesAPixel = kCacheBytesAPixel + 3;

// Vector pictures are drawn at the size they state, at the screen's 96 dots
// an inch, and at most this many pixels a side (scaled down to fit).
constexpr double kVectorDotsAnInch = 96;
constexpr double kMostVectorSide = 8192;

// A decode that cannot know how many pixels its file holds (a vector
// picture, a TIFF of a rare code) gets kUnheldCanvasBytes, and this long: a
// bound for a slow machine, well above what a picture of the sizes allowed
// takes here (an 8192 x 8192 metafile draws in about 1.3 s).
constexpr std::chrono::seconds kUnheldDecodeTime{10};
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// The most pixels a file of this coder can code in each of its bytes, from
// its strongest compression: kUnbounded where nothing bounds it.
std::uint64_t MostPixelsAByte(std::string_view coder, const Magick::Image& header) {
  // LZW's codes of 12 bits stand for at most 4096 pixels (a shorter code
  // for fewer); deflate inflates at most 1032 times, of 1-bit pixels at
  // most; PackBits, Targa's, SGI's and Dr. Halo's runs give at most 128
  // pixels for 2 bytes (PCX's at most 63 bytes of 1-bit pixels).
  constexpr std::uint64_t kLzw = 4096 * 8 / 12;
  constexpr std::uint64_t kDeflate = 1032 * 8;
  constexpr std::uint64_t kRuns = 128 / 2;
  if (coder == "GIF") return kLzw;
  if (coder == "TGA" || coder == "SGI" || coder == "CUT") return kRuns;
  if (coder == "PCX") return 63 * 8 / 2;
  if (coder == "PNM") return 8;
  if (coder == "PSD" || coder == "BMP" || coder == "ICO") return kDeflate;
  // A Photo CD's pictures have the format's fixed sizes, 6144 x 4096 at most.
  if (coder == "PCD") return kMaxPicturePixels;
  if (coder == "TIFF") {
    switch (header.compressType()) {
      case MagickCore::NoCompression: return 8;
      case MagickCore::RLECompression:
      case MagickCore::JPEGCompression: return kRuns * 8;
      case MagickCore::LZWCompression: return kLzw * 8;
      case MagickCore::ZipCompression: return kDeflate;
      // A fax codes a blank row in one bit.
      case MagickCore::FaxCompression:
      case MagickCore::Group4Compression: return 8 * header.columns();
      default: return kUnbounded;
    }
  }
  return kUnbounded;
}

// Asked by ImageMagick's coders as they go (most of them after each row):
// false ends the decode, and the coder returns what it has, so the reason
// is kept here.
struct DecodeWatch {
  const std::function<bool()>* StopRequested = nullptr;
  std::optional<std::chrono::steady_clock::time_point> Deadline;
  const char* Ended = nullptr;
};

MagickCore::MagickBooleanType WatchDecode(const char*, const MagickCore::MagickOffsetType,
                                          const MagickCore::MagickSizeType, void* data) {
  auto* watch = static_cast<DecodeWatch*>(data);
  if (*watch->StopRequested && (*watch->StopRequested)()) {
    watch->Ended = VANTEL_TRANSLATABLE("Failures", "stopped");
  } else if (watch->Deadline && std::chrono::steady_clock::now() > *watch->Deadline) {
    watch->Ended = VANTEL_TRANSLATABLE("Failures", "the picture takes longer to decode than a file of its size may");
  }
  return watch->Ended == nullptr ? MagickCore::MagickTrue : MagickCore::MagickFalse;
}

// The resolution a vector picture is drawn at, in dots an inch (Magick++'s
// Geometry would round it to whole dots).
void SetDensity(Magick::Image& image, double dots) {
  char density[64];
  std::snprintf(density, sizeof density, "%.4fx%.4f", dots, dots);
  MagickCore::CloneString(&image.imageInfo()->density, density);
}

// Only one decode at a time: the resource limits set for one hold for the
// whole process.
std::mutex DecodeMutex;

// Rows copied between two questions whether to stop.
constexpr std::size_t kRowsBetweenStopChecks = 256;

bool CopyPixels(Magick::Image& image, Bitmap& destination, std::string& reason,
                const std::function<bool()>& stopRequested) {
  const std::size_t width = image.columns();
  const std::size_t height = image.rows();
  if (width == 0 || height == 0) {
    reason = VANTEL_TRANSLATABLE("Failures", "no picture could be decoded");
    reason.append(": ").append(VANTEL_TRANSLATABLE("Failures", "the file is damaged or beyond the size limits"));
    reason.append(" (").append(DecodeLimitsText()).append(")");
    return false;
  }
  if (width > INT_MAX || height > INT_MAX) {
    reason = VANTEL_TRANSLATABLE("Failures", "the picture is too large");
    return false;
  }
  // Photo CD (YCC), CMYK and linear pictures must become sRGB before their
  // channels can be taken as red, green and blue.
  image.colorSpace(MagickCore::sRGBColorspace);
  Bitmap picture;
  if (!picture.Allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bits24)) {
    reason = NoMemoryForPicture(width, height);
    return false;
  }
  const bool alpha = image.matte();
  std::vector<std::uint8_t> bgra(alpha ? 4 * width : 0);
  for (std::size_t y = 0; y < height; ++y) {
    if (y % kRowsBetweenStopChecks == 0 && stopRequested && stopRequested()) {
      reason = VANTEL_TRANSLATABLE("Failures", "stopped");
      return false;
    }
    std::uint8_t* row = picture.Row(static_cast<int>(y));
    const auto top = static_cast<::ssize_t>(y);
    if (!alpha) {
      image.write(0, top, width, 1, "BGR", Magick::CharPixel, row);
      continue;
    }
    image.write(0, top, width, 1, "BGRA", Magick::CharPixel, bgra.data());
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &bgra[4 * x];
      for (std::size_t c = 0; c < 3; ++c) row[3 * x + c] = OverWhite(p[c], p[3]);
    }
  }
  destination = std::move(picture);
  return true;
}

}  // namespace

void StartMagick() {
  static std::once_flag once;
  std::call_once(once, StartMagickWithOurLimits);
}

bool DecodeThroughMagick(const std::vector<std::uint8_t>& bytes, const MagickDecodeRequest& request,
                         Bitmap& destination, std::string& reason) {
  const char* coder = request.Coder;
  const bool firstImageOnly = request.FirstImageOnly;
  if (bytes.empty()) {
    reason = VANTEL_TRANSLATABLE("Failures", "the file is empty");
    return false;
  }
  StartMagick();
  // libwmf, which ImageMagick calls for metafiles, prints its complaints
  // about a damaged file to stderr; every other coder reports through
  // ImageMagick's exceptions.
  std::optional<QuietStderrStream> quiet;
  if (std::string_view(coder) == "WMF") quiet.emplace();
  const Magick::Blob blob(bytes.data(), bytes.size());
  const auto prepare = [&](Magick::Image& image) {
    // Warnings are not thrown; a picture that decodes with a warning is kept.
    image.quiet(true);
    if (firstImageOnly) {
      image.subImage(0);
      image.subRange(1);
    }
    // Naming the coder before reading the blob is what keeps ImageMagick from
    // guessing the format from the content.
    image.magick(coder);
  };
  const bool vector = std::string_view(coder) == "WMF";
  const std::lock_guard lock(DecodeMutex);
  try {
    // The size comes from the header first, before any pixel memory.
    Magick::Image header;
    prepare(header);
    if (vector) SetDensity(header, kVectorDotsAnInch);
    header.ping(blob);
    // A vector picture's stated size is only the size it is drawn at.
    if (!vector && !PictureSizeAllowed(header.columns(), header.rows(), reason)) return false;
    Magick::Image image;
    prepare(image);
    DecodeWatch watch;
    watch.StopRequested = &request.StopRequested;
    const std::uint64_t mostAByte = MostPixelsAByte(coder, header);
    if (vector) {
      const double side = static_cast<double>(std::max(header.columns(), header.rows()));
      const double dots = kVectorDotsAnInch * std::min(1.0, kMostVectorSide / side);
      SetDensity(image, dots);
    } else if (mostAByte != kUnbounded &&
               !CanvasHeldOrSmall(header.columns(), header.rows(), kDecodeBytesAPixel, bytes.size(),
                                  bytes.size() * mostAByte, reason)) {
      return false;
    }
    // What the file holds is unknown: the decode gets what a small canvas
    // takes, and no longer than a small picture takes.
    const std::uint64_t memory =
        mostAByte == kUnbounded && !vector ? kUnheldCanvasBytes : kCachesAtOnce * kCacheBytesAPixel * kMaxPicturePixels;
    Magick::ResourceLimits::memory(memory);
    Magick::ResourceLimits::map(memory);
    if (mostAByte == kUnbounded) watch.Deadline = std::chrono::steady_clock::now() + kUnheldDecodeTime;
    MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), WatchDecode, &watch);
    image.read(blob);
    // Some coders (GIF's among them) report no progress while they decode:
    // the end of the decode is a stage too.
    if (watch.Ended == nullptr && request.StopRequested && request.StopRequested()) {
      watch.Ended = VANTEL_TRANSLATABLE("Failures", "stopped");
    }
    if (watch.Ended != nullptr) {
      reason = watch.Ended;
      return false;
    }
    return CopyPixels(image, destination, reason, request.StopRequested);
  } catch (const Magick::Exception& error) {
    reason = CleanMessage(error.what());
    // ImageMagick's limits are ours: say which they are.
    if (reason.find("exceeds limit") != std::string::npos) reason += " (" + DecodeLimitsText() + ")";
  } catch (const std::exception& error) {
    reason = error.what();
  }
  return false;
}

bool EncodeThroughMagick(const Bitmap& bitmap, const char* coder, std::vector<std::uint8_t>& bytes,
                         std::string& reason) {
  StartMagick();
  try {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(bitmap.Width());
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) CopyRowAsBgr(bitmap, y, &pixels[rowBytes * static_cast<std::size_t>(y)]);
    Magick::Image image(static_cast<std::size_t>(bitmap.Width()), static_cast<std::size_t>(bitmap.Height()), "BGR",
                        Magick::CharPixel, pixels.data());
    image.type(MagickCore::TrueColorType);
    image.compressType(MagickCore::NoCompression);
    Magick::Blob encoded;
    image.write(&encoded, coder);
    const auto* data = static_cast<const std::uint8_t*>(encoded.data());
    bytes.assign(data, data + encoded.length());
    return true;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  return false;
}

}  // namespace vantel
