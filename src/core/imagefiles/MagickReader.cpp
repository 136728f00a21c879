#include "imagefiles/MagickReader.h"

#include <Magick++.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "imagefiles/QuietStderrStream.h"

namespace vantel {

namespace {

constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

std::string SystemMessage(int error) { return std::generic_category().message(error); }

// ImageMagick's messages read "client: reason `file' @ error/coder.c/Func/line";
// the reason is what a user or a log wants.
std::string CleanMessage(const std::string& message) {
  std::string text = message;
  if (const std::size_t tail = text.find(" `"); tail != std::string::npos) text.resize(tail);
  if (const std::size_t tail = text.find(" @ "); tail != std::string::npos) text.resize(tail);
  if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
  return text.empty() ? message : text;
}

std::string LimitsText() {
  return std::to_string(Magick::ResourceLimits::width()) + " x " +
         std::to_string(Magick::ResourceLimits::height()) + " pixels, " +
         std::to_string(Magick::ResourceLimits::area()) + " pixels in all";
}

// Blends a pixel over white: what shows through transparent parts is white,
// not whatever colour the file kept under them.
std::uint8_t OverWhite(unsigned colour, unsigned alpha) {
  return static_cast<std::uint8_t>((colour * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

bool CopyPixels(Magick::Image& image, Bitmap& destination, std::string& reason) {
  const std::size_t width = image.columns();
  const std::size_t height = image.rows();
  if (width == 0 || height == 0) {
    reason = "no picture could be decoded: the file is damaged or beyond the size limits (" + LimitsText() + ")";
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

}  // namespace

void InitialiseMagick() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height, std::string& reason) {
  InitialiseMagick();
  // Below 2^32 each, so the product cannot overflow.
  const bool fits = width <= Magick::ResourceLimits::width() && height <= Magick::ResourceLimits::height() &&
                    width * height <= Magick::ResourceLimits::area();
  if (!fits) {
    reason = std::to_string(width) + " x " + std::to_string(height) + " pixels is beyond the size limits (" +
             LimitsText() + ")";
  }
  return fits;
}

bool ReadFileBytes(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes, std::string& reason) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever
  // and deaf to signals; what is not a regular file is refused below. A
  // regular file ignores the flag.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = SystemMessage(errno);
    return false;
  }
  struct ::stat status {};
  bool ok = ::fstat(fd, &status) == 0;
  if (!ok) {
    reason = SystemMessage(errno);
  } else if (S_ISDIR(status.st_mode)) {
    ok = false;
    reason = SystemMessage(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    ok = false;
    reason = "not a regular file";
  } else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
    ok = false;
    reason = "the file is larger than 1 GiB";
  }
  std::vector<std::uint8_t> data;
  if (ok) {
    data.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
      const ::ssize_t got = ::read(fd, data.data() + done, data.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ok = false;
        reason = got < 0 ? SystemMessage(errno) : "the file shrank while it was read";
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
  if (ok) bytes = std::move(data);
  return ok;
}

bool DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                      Bitmap& destination, std::string& reason) {
  if (bytes.empty()) {
    reason = "the file is empty";
    return false;
  }
  // libwmf, which ImageMagick calls for metafiles, prints its complaints
  // about a damaged file to stderr; every other coder reports through
  // ImageMagick's exceptions.
  std::optional<QuietStderrStream> quiet;
  if (std::string_view(coder) == "WMF") quiet.emplace();
  try {
    Magick::Image image;
    // Warnings are not thrown; a picture that decodes with a warning is kept.
    image.quiet(true);
    if (firstImageOnly) {
      image.subImage(0);
      image.subRange(1);
    }
    // Naming the coder before reading the blob is what keeps ImageMagick from
    // guessing the format from the content.
    image.magick(coder);
    image.read(Magick::Blob(bytes.data(), bytes.size()));
    return CopyPixels(image, destination, reason);
  } catch (const Magick::Exception& error) {
    reason = CleanMessage(error.what());
  } catch (const std::exception& error) {
    reason = error.what();
  }
  return false;
}

bool ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                    Bitmap& destination, std::string& reason) {
  std::vector<std::uint8_t> bytes;
  return ReadFileBytes(fileName, bytes, reason) && DecodeWithMagick(bytes, coder, firstImageOnly, destination, reason);
}

}  // namespace vantel
