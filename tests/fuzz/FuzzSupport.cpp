// SPDX-License-Identifier: GPL-3.0-or-later
#include <Magick++.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "FuzzInputs.h"
#include "imagefiles/MagickReader.h"

namespace vantel::fuzz {

namespace {

// Never destroyed, so that the exit handler below still finds it.
const std::filesystem::path* Scratch = nullptr;

void RemoveScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(*Scratch, error);
}

}  // namespace

std::filesystem::path ScratchFolder() {
  if (Scratch == nullptr) {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm, error) ? shm
                                                                                 : std::filesystem::temp_directory_path();
    Scratch = new std::filesystem::path(base / ("vantel-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*Scratch, error);
    // A run that ends normally leaves nothing behind; one that ends on a
    // finding keeps the files of the input that made it.
    std::atexit(RemoveScratchFolder);
  }
  return *Scratch;
}

void LimitImageLibrary() {
  InitialiseMagick();
  Magick::ResourceLimits::width(4096);
  Magick::ResourceLimits::height(4096);
  Magick::ResourceLimits::area(4096 * 1024);
  Magick::ResourceLimits::thread(1);
}

}  // namespace vantel::fuzz
