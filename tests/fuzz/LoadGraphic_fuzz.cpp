// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture family through LoadGraphic, as a user's file would come.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzInputs.h"
#include "imagefiles/BmpConvert.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vantel::RegisterImageFormats();
  vantel::fuzz::LimitImageLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char* extension = vantel::fuzz::kFamilyExtensions[data[0] % vantel::fuzz::kFamilyExtensions.size()];
  const fs::path file = vantel::fuzz::ScratchFolder() / (std::string("picture.") + extension);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  vantel::Bitmap picture(3, 2, vantel::PixelFormat::Bits8);
  const vantel::FileResult loaded = vantel::LoadGraphic(file, picture);
  if (loaded) {
    // A loaded picture is a non-empty 24-bit one.
    if (picture.Format() != vantel::PixelFormat::Bits24 || picture.Width() < 1 || picture.Height() < 1) std::abort();
  } else {
    // A failure names the file and leaves the destination alone.
    if (loaded.Reason().find(file.string()) == std::string::npos) std::abort();
    if (picture.Width() != 3 || picture.Height() != 2 || picture.Format() != vantel::PixelFormat::Bits8) std::abort();
  }
  return 0;
}
