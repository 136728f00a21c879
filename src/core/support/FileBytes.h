// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantel {

// Reads a regular file of at most 1 GiB into memory. On failure bytes are
// left alone and cause says why, without the file's name.
bool ReadFileBytes(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes, std::string& cause);

}  // namespace vantel
