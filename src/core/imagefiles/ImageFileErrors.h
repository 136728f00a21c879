#pragma once

#include <filesystem>
#include <string>

namespace vantel {

// The file's absolute path, or the name as given when it cannot be had.
std::filesystem::path FullPath(const std::filesystem::path& fileName);

// Sets *reason (when asked for) to the quoted full path, ": " and why;
// returns false for the caller to return.
bool FailWith(std::string* reason, const std::filesystem::path& fileName, const std::string& why);

}  // namespace vantel
