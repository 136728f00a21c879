// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "support/FileResult.h"

namespace vantel {

// Where one of the program's modules is: for the programs of the build tree,
// where the build put it (built); for an installed program, at the place
// relative to its bin folder that the install gave it (fromBin).
std::filesystem::path ModulePath(const char* built, const char* fromBin);

// A module's entry point: its address, or null and the failure, which names
// the module (or the library it needs that cannot be loaded) with the
// loader's cause.
struct ModuleEntry {
  void* Address = nullptr;
  FileResult Failure;
};

// Loads the module and looks up its entry point. A loaded module stays
// loaded.
ModuleEntry LoadModuleEntry(const std::filesystem::path& module, const char* entry);

}  // namespace vantel
