// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/MagickReader.h"

#include <Magick++.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "imagefiles/DecodeLimits.h"
#include "imagefiles/QuietStderrStream.h"
#include "support/Color.h"
#include "support/FileBytes.h"

namespace vantel {

namespace {

// ImageMagick takes the resource limits of the system's policy file as
// ceilings that no call can raise (Debian's are 16,000 pixels a side, 128
// megapixels and 256 MiB of pixel memory). A policy of our own, first on the
// configure path, puts the ceilings at our decoding limits, with the memory
// of ImageMagick's pixel cache (8 bytes a pixel) for the largest picture;
// every other rule of the system's policy stays. ImageMagick reads its
// policy while it starts, so the file is gone before any picture is read.
bool WriteScratchFile(const std::filesystem::path& name, const std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "wbx");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

void StartMagickWithOurLimits() {
  const std::uint64_t cacheBytes = 8 * kMaxPicturePixels;
  const std::string policy =
      "<policymap>\n"
      "  <policy domain=\"resource\" name=\"width\" value=\"" + std::to_string(kMaxPictureSide) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"height\" value=\"" + std::to_string(kMaxPictureSide) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"area\" value=\"" + std::to_string(kMaxPicturePixels) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"memory\" value=\"" + std::to_string(cacheBytes) + "\"/>\n"
      "  <policy domain=\"resource\" name=\"map\" value=\"" + std::to_string(2 * cacheBytes) + "\"/>\n"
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
  Magick::ResourceLimits::area(kMaxPicturePixels);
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

bool CopyPixels(Magick::Image& image, Bitmap& destination, std::string& reason) {
  const std::size_t width = image.columns();
  const std::size_t height = image.rows();
  if (width == 0 || height == 0) {
    reason = "no picture could be decoded: the file is damaged or beyond the size limits (" + DecodeLimitsText() + ")";
    return false;
  }
  if (width > INT_MAX || height > INT_MAX) {
    reason = "the picture is too large";
    return false;
  }
  // Photo CD (YCC), CMYK and linear pictures must become sRGB before their
  // channels can be taken as red, green and blue.
  image.colorSpace(MagickCore::sRGBColorspace);
  Bitmap picture;
  if (!picture.Allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bits24)) {
    reason = "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  const bool alpha = image.matte();
  std::vector<std::uint8_t> bgra(alpha ? 4 * width : 0);
  for (std::size_t y = 0; y < height; ++y) {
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

bool Decode(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly, Bitmap& destination,
            std::string& reason) {
  if (bytes.empty()) {
    reason = "the file is empty";
    return false;
  }
  // libwmf, which ImageMagick calls for metafiles, prints its complaints
  // about a damaged file to stderr; every other coder reports through
  // ImageMagick's exceptions.
  // ImageMagick starts only when a picture needs it: the files that
  // libjpeg-turbo and libpng read do not wait for it.
  InitialiseMagick();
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
  try {
    // The size comes from the header first, before any pixel memory.
    Magick::Image header;
    prepare(header);
    header.ping(blob);
    if (!PictureSizeAllowed(header.columns(), header.rows(), reason)) return false;
    Magick::Image image;
    prepare(image);
    image.read(blob);
    return CopyPixels(image, destination, reason);
  } catch (const Magick::Exception& error) {
    reason = CleanMessage(error.what());
    // ImageMagick's limits are ours: say which they are.
    if (reason.find("exceeds limit") != std::string::npos) reason += " (" + DecodeLimitsText() + ")";
  } catch (const std::exception& error) {
    reason = error.what();
  }
  return false;
}

}  // namespace

void InitialiseMagick() {
  static std::once_flag once;
  std::call_once(once, StartMagickWithOurLimits);
}

FileResult DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                            const std::filesystem::path& fileName, Bitmap& destination) {
  std::string cause;
  if (!Decode(bytes, coder, firstImageOnly, destination, cause)) return FileResult::Failed(fileName, cause);
  return {};
}

FileResult ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                          Bitmap& destination) {
  std::vector<std::uint8_t> bytes;
  if (FileResult read = ReadFileBytes(fileName, bytes); !read) return read;
  return DecodeWithMagick(bytes, coder, firstImageOnly, fileName, destination);
}

}  // namespace vantel
