// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace vantel {

// The name as an absolute path, or as given when none can be had (the
// current folder is gone).
std::filesystem::path AbsolutePath(const std::filesystem::path& name);

// The name a write to name goes under: a symbolic link is followed to the
// name it points at, hop by hop, even one that does not exist yet (a
// dangling link gets its file, as editors do). False with ELOOP for a loop.
bool FollowLinks(const std::filesystem::path& name, std::filesystem::path& destination);

// Where a write to name lands, as one absolute path: its links followed
// (FollowLinks), then the folder it lands in taken as it really is, every
// link on the way resolved as far as the folders exist. A name that ends in
// a loop stays as it is.
std::filesystem::path WrittenPath(const std::filesystem::path& name);

// Whether writing the file a would replace the file b: both land on the
// same name (WrittenPath, so that also names that do not exist yet compare
// through the links that lead to them), or name the same existing file (the
// same device and inode, so hard links count).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vantel
