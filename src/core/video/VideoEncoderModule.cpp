#include "video/VideoEncoderModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "video/VideoEncoderEntry.h"

namespace vantel {

namespace {

using MakeEncoder = decltype(&VantelMakeVideoEncoder);

// Where the module is: beside an installed program, at the same place
// relative to its bin folder as at install time; for the programs of a
// build tree, where the build put it.
std::filesystem::path FindModule() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path installed = self.parent_path() / VANTEL_VIDEO_MODULE_FROM_BIN;
    if (::access(installed.c_str(), R_OK) == 0) return installed;
  }
  return VANTEL_VIDEO_MODULE_BUILT;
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
