// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/FileResult.h"

namespace vantel {

// Reads a regular file of at most 1 GiB into memory. On failure bytes are
// left alone.
FileResult ReadFileBytes(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes);

}  // namespace vantel
