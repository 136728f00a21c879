// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace vantel {

// The name as an absolute path, or as given when none can be had (the
// current folder is gone).
std::filesystem::path AbsolutePath(const std::filesystem::path& name);

// Whether writing the file a would replace the file b: both name the same
// file (the same device and inode, symbolic links followed, so hard and
// symbolic links count), or the same name, compared absolute and normalised
// (for a file that does not exist yet).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vantel
