// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantel {

// ASCII lower case; other bytes (UTF-8 sequences included) are kept.
std::string ToLowerAscii(std::string_view text);

// The file name's extension with its dot, in lower case: the part of the
// last path component from its last dot on ("photo.JPG" gives ".jpg",
// "archive" gives "").
std::string LowerCaseExtension(const std::filesystem::path& fileName);

}  // namespace vantel
