// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramModule.h"

#include <dlfcn.h>

#include <string>
#include <string_view>
#include <system_error>

namespace vantel {

// Finds a module's path for the running program, then loads it and resolves one symbol. The path
// follows from where the executable lies, and a failed load comes back as a result value.
std::filesystem::path ModulePath(const char* built, const char* fromBin) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The closing slash keeps a sibling folder out of the prefix test: with /src/build,
  // /src/build2/bin/tool does not match.
  const std::string buildTree = std::filesystem::weakly_canonical(VANTEL_BUILD_TREE, error).string() + "/";
  if (!error && self.string().rfind(buildTree, 0) == 0) return built;
  return self.parent_path() / fromBin;
}

ModuleEntry LoadModuleEntry(const std::filesystem::path& module, const char* entry) {
  ModuleEntry loaded;
  // RTLD_NOW resolves undefined functions here, so a missing one fails the load and not a later
  // call.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  loaded.Address = handle != nullptr ? ::dlsym(handle, entry) : nullptr;
  if (loaded.Address != nullptr) return loaded;
  const char* error = ::dlerror();
  // The loader's texts read "<file>: <cause>", the file being the module or
  // a library it needs.
  const std::string_view text(error != nullptr ? error : "cannot be loaded");
  const std::size_t colon = text.find(": ");
  loaded.Failure = colon == std::string_view::npos
                       ? FileResult::Failed(module, std::string(text))
                       : FileResult::Failed(std::string(text.substr(0, colon)), std::string(text.substr(colon + 2)));
  return loaded;
}

}  // namespace vantel
