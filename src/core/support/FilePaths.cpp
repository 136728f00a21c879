// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FilePaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace vantel {

namespace {

// As many links as Linux follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;

}  // namespace

std::filesystem::path AbsolutePath(const std::filesystem::path& name) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute;
}

bool FollowLinks(const std::filesystem::path& name, std::filesystem::path& destination) {
  std::filesystem::path hop = name;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(hop, error))) {
      destination = hop;
      return true;
    }
    const std::filesystem::path next = std::filesystem::read_symlink(hop, error);
    if (error) {
      destination = hop;
      return true;
    }
    hop = next.is_absolute() ? next : hop.parent_path() / next;
  }
  errno = ELOOP;
  return false;
}

std::filesystem::path WrittenPath(const std::filesystem::path& name) {
  std::filesystem::path destination;
  if (!FollowLinks(name, destination)) destination = name;
  const std::filesystem::path absolute = AbsolutePath(destination);
  const std::filesystem::path file = absolute.filename();
  // The kernel resolves the folder's links before it goes up a "..", so
  // the folder is resolved as a whole, not cut lexically.
  const bool plainName = !file.empty() && file != "." && file != "..";
  const std::filesystem::path folder = plainName ? absolute.parent_path() : absolute;
  std::error_code error;
  std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
  if (error) real = folder.lexically_normal();
  return plainName ? real / file : real;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (WrittenPath(a) == WrittenPath(b)) return true;
  struct ::stat first {};
  struct ::stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace vantel
