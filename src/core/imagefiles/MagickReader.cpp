// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/MagickReader.h"

#include <string>

#include "imagefiles/MagickEntry.h"
#include "support/FileBytes.h"
#include "support/ProgramModule.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// ImageMagick's libraries are mapped only when a picture first needs them:
// the files that libjpeg-turbo, libpng and our own readers read, and every
// export, do without them.
const ModuleEntry& LoadedModule() {
  static const ModuleEntry module =
      LoadModuleEntry(ModulePath(VANTEL_MAGICK_MODULE_BUILT, VANTEL_MAGICK_MODULE_FROM_BIN), kMagickEntry);
  return module;
}

// The module's functions; null when it cannot be loaded.
const MagickFunctions* Functions() {
  const ModuleEntry& module = LoadedModule();
  return module.Address != nullptr ? reinterpret_cast<decltype(&VantelMagickFunctions)>(module.Address)() : nullptr;
}

// The module's functions give the cause of a failure alone; here it gets
// the file.
template <typename Call>
FileResult CallModule(const std::filesystem::path& fileName, const Call& call) {
  const MagickFunctions* functions = Functions();
  if (functions == nullptr) {
    return FileResult::Failed(fileName, VANTEL_TRANSLATABLE("Failures", "cannot load the ImageMagick readers") +
                                            (": " + LoadedModule().Failure.Reason()));
  }
  std::string cause;
  if (!call(*functions, cause)) return FileResult::Failed(fileName, cause);
  return {};
}

}  // namespace

bool InitialiseMagick() {
  const MagickFunctions* functions = Functions();
  if (functions == nullptr) return false;
  functions->Initialise();
  return true;
}

FileResult DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                            const std::filesystem::path& fileName, Bitmap& destination,
                            const std::function<bool()>& stopRequested) {
  MagickDecodeRequest request;
  request.Coder = coder;
  request.FirstImageOnly = firstImageOnly;
  request.StopRequested = stopRequested;
  return CallModule(fileName, [&](const MagickFunctions& functions, std::string& cause) {
    return functions.Decode(bytes, request, destination, cause);
  });
}

FileResult ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                          Bitmap& destination, const std::function<bool()>& stopRequested) {
  std::vector<std::uint8_t> bytes;
  if (FileResult read = ReadFileBytes(fileName, bytes); !read) return read;
  return DecodeWithMagick(bytes, coder, firstImageOnly, fileName, destination, stopRequested);
}

FileResult EncodeWithMagick(const Bitmap& bitmap, const char* coder, const std::filesystem::path& fileName,
                            std::vector<std::uint8_t>& bytes) {
  return CallModule(fileName, [&](const MagickFunctions& functions, std::string& cause) {
    return functions.Encode(bitmap, coder, bytes, cause);
  });
}

}  // namespace vantel
