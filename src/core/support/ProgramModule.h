// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace vantel {

// Where one of the program's modules is: for the programs of the build tree,
// where the build put it (built); for an installed program, at the place
// relative to its bin folder that the install gave it (fromBin).
std::filesystem::path ModulePath(const char* built, const char* fromBin);

// Loads the module and returns the address of its entry point, or null with
// the reason ("cannot load <what>: ..."). A loaded module stays loaded.
void* LoadModuleEntry(const std::filesystem::path& module, const char* entry, const std::string& what,
                      std::string& failure);

}  // namespace vantel
