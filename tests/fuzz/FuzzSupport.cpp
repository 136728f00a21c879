#include <Magick++.h>
#include <unistd.h>

#include <system_error>

#include "FuzzInputs.h"
#include "imagefiles/MagickReader.h"

namespace vantel::fuzz {

std::filesystem::path ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm, error) ? shm
                                                                                 : std::filesystem::temp_directory_path();
    std::filesystem::path made = base / ("vantel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made, error);
    return made;
  }();
  return folder;
}

void LimitImageLibrary() {
  InitialiseMagick();
  Magick::ResourceLimits::width(4096);
  Magick::ResourceLimits::height(4096);
  Magick::ResourceLimits::area(4096 * 1024);
  Magick::ResourceLimits::thread(1);
}

}  // namespace vantel::fuzz
