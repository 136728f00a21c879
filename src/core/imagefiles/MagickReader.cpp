// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/MagickReader.h"

#include <string>

#include "imagefiles/MagickEntry.h"
#include "support/FileBytes.h"
#include "support/ProgramModule.h"

namespace vantel {

namespace {

struct Module {
  const MagickFunctions* Functions = nullptr;
  std::string Failure;
};

// ImageMagick's libraries are mapped only when a picture first needs them:
// the files that libjpeg-turbo, libpng and our own readers read, and every
// export, do without them.
const Module& LoadedModule() {
  static const Module module = [] {
    Module loaded;
    const auto entry = reinterpret_cast<decltype(&VantelMagickFunctions)>(
        LoadModuleEntry(ModulePath(VANTEL_MAGICK_MODULE_BUILT, VANTEL_MAGICK_MODULE_FROM_BIN), kMagickEntry,
                        "the ImageMagick readers", loaded.Failure));
    if (entry != nullptr) loaded.Functions = entry();
    return loaded;
  }();
  return module;
}

}  // namespace

bool InitialiseMagick() {
  const Module& module = LoadedModule();
  if (module.Functions == nullptr) return false;
  module.Functions->Initialise();
  return true;
}

bool DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                      Bitmap& destination, std::string& reason, const std::function<bool()>& stopRequested) {
  const Module& module = LoadedModule();
  if (module.Functions == nullptr) {
    reason = module.Failure;
    return false;
  }
  MagickDecodeRequest request;
  request.Coder = coder;
  request.FirstImageOnly = firstImageOnly;
  request.StopRequested = stopRequested;
  return module.Functions->Decode(bytes, request, destination, reason);
}

bool ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                    Bitmap& destination, std::string& reason, const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> bytes;
  return ReadFileBytes(fileName, bytes, reason) &&
         DecodeWithMagick(bytes, coder, firstImageOnly, destination, reason, stopRequested);
}

bool EncodeWithMagick(const Bitmap& bitmap, const char* coder, std::vector<std::uint8_t>& bytes, std::string& reason) {
  const Module& module = LoadedModule();
  if (module.Functions == nullptr) {
    reason = module.Failure;
    return false;
  }
  return module.Functions->Encode(bitmap, coder, bytes, reason);
}

}  // namespace vantel
