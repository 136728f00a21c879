// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoEncoderModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

#include "video/VideoEncoderEntry.h"

namespace vantel {

namespace {

using MakeEncoder = decltype(&VantelMakeVideoEncoder);

// Where the module is: for the programs of the build tree, where the build
// put it; for an installed program, at the place relative to its bin folder
// that the install gave it.
std::filesystem::path FindModule() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string buildTree = std::filesystem::weakly_canonical(VANTEL_BUILD_TREE, error).string() + "/";
  if (!error && self.string().rfind(buildTree, 0) == 0) return VANTEL_VIDEO_MODULE_BUILT;
  return self.parent_path() / VANTEL_VIDEO_MODULE_FROM_BIN;
}

struct Module {
  MakeEncoder Make = nullptr;
  std::string Failure;
};

const Module& LoadedModule() {
  static const Module module = [] {
    Module loaded;
    const std::filesystem::path path = FindModule();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) loaded.Make = reinterpret_cast<MakeEncoder>(::dlsym(handle, kVideoEncoderEntry));
    if (loaded.Make == nullptr) {
      const char* why = ::dlerror();
      loaded.Failure = std::string("cannot load the video encoders: ") + (why != nullptr ? why : path.c_str());
    }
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
