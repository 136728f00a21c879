// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoEncoderModule.h"

#include <string>

#include "support/ProgramModule.h"
#include "support/Translatable.h"
#include "video/VideoEncoderEntry.h"

namespace vantel {

namespace {

using MakeEncoder = decltype(&VantelMakeVideoEncoder);

// The static is initialised once, even when threads arrive together: the others wait for the first
// load. A result with a null address is kept too, so later calls give the same reason without
// trying again.
const ModuleEntry& LoadedModule() {
  static const ModuleEntry module =
      LoadModuleEntry(ModulePath(VANTEL_VIDEO_MODULE_BUILT, VANTEL_VIDEO_MODULE_FROM_BIN), kVideoEncoderEntry);
  return module;
}

}  // namespace

void PreloadVideoEncoders() { LoadedModule(); }

std::unique_ptr<VideoEncoder> LoadVideoEncoder(const VideoSettings& settings, AtomicFile& file, std::string& reason) {
  const ModuleEntry& module = LoadedModule();
  if (module.Address == nullptr) {
    reason = VANTEL_TRANSLATABLE("Failures", "cannot load the video encoders") + (": " + module.Failure.Reason());
    return nullptr;
  }
  const auto make = reinterpret_cast<MakeEncoder>(module.Address);
  // The entry gives up ownership of a raw pointer; wrapping it here makes the caller its owner.
  return std::unique_ptr<VideoEncoder>(make(&settings, &file));
}

}  // namespace vantel
