// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FilePaths.h"

#include <sys/stat.h>

#include <system_error>

namespace vantel {

// Tells whether two names lead to one file, first by their normalised absolute spelling, then by
// the identity the system reports for each.
std::filesystem::path AbsolutePath(const std::filesystem::path& name) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (AbsolutePath(a).lexically_normal() == AbsolutePath(b).lexically_normal()) return true;
  struct ::stat first {};
  struct ::stat second {};
  // A stat that fails on either side means different files, so missing files can match by name
  // only.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace vantel
