// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoEncoderModule.h"

#include <string>

#include "support/ProgramModule.h"
#include "video/VideoEncoderEntry.h"

namespace vantel {

namespace {

using MakeEncoder = decltype(&VantelMakeVideoEncoder);

struct Module {
  MakeEncoder Make = nullptr;
  std::string Failure;
};

const Module& LoadedModule() {
  static const Module module = [] {
    Module loaded;
    loaded.Make = reinterpret_cast<MakeEncoder>(
        LoadModuleEntry(ModulePath(VANTEL_VIDEO_MODULE_BUILT, VANTEL_VIDEO_MODULE_FROM_BIN), kVideoEncoderEntry,
                        "the video encoders", loaded.Failure));
    return loaded;
  }();
  return module;
}

}  // namespace

std::unique_ptr<VideoEncoder> LoadVideoEncoder(const VideoSettings& settings, AtomicFile& file, std::string& reason) {
  const Module& module = LoadedModule();
  if (module.Make == nullptr) {
    reason = module.Failure;
    return nullptr;
  }
  return std::unique_ptr<VideoEncoder>(module.Make(&settings, &file));
}

}  // namespace vantel
