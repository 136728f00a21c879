#include "imagefiles/ImageFileErrors.h"

#include <system_error>

namespace vantel {

std::filesystem::path FullPath(const std::filesystem::path& fileName) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(fileName, error);
  return error ? fileName : full;
}

bool FailWith(std::string* reason, const std::filesystem::path& fileName, const std::string& why) {
  if (reason != nullptr) *reason = "\"" + FullPath(fileName).string() + "\": " + why;
  return false;
}

}  // namespace vantel
