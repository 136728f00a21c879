// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramModule.h"

#include <dlfcn.h>

#include <system_error>

namespace vantel {

std::filesystem::path ModulePath(const char* built, const char* fromBin) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string buildTree = std::filesystem::weakly_canonical(VANTEL_BUILD_TREE, error).string() + "/";
  if (!error && self.string().rfind(buildTree, 0) == 0) return built;
  return self.parent_path() / fromBin;
}

void* LoadModuleEntry(const std::filesystem::path& module, const char* entry, const std::string& what,
                      std::string& failure) {
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = handle != nullptr ? ::dlsym(handle, entry) : nullptr;
  if (address == nullptr) {
    const char* why = ::dlerror();
    failure = "cannot load " + what + ": " + (why != nullptr ? why : module.string());
  }
  return address;
}

}  // namespace vantel
