// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vantel::test {

// A folder on a file system of its own that holds only so many bytes, to
// show how writers meet a full disk (ENOSPC): a tmpfs mounted over the
// folder. Tests get to mount one only in a mount namespace of their own,
// which tests/in-own-mount-namespace gives them (and says so with
// VANTEL_TEST_OWN_MOUNTS); elsewhere Mounted() is false and the test skips.
class SmallFileSystem {
 public:
  SmallFileSystem(std::filesystem::path folder, std::size_t bytes) : Folder_(std::move(folder)) {
    if (std::getenv("VANTEL_TEST_OWN_MOUNTS") == nullptr) return;
    std::filesystem::create_directories(Folder_);
    const std::string options = "size=" + std::to_string(bytes);
    Mounted_ = ::mount("tmpfs", Folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  ~SmallFileSystem() {
    if (Mounted_) ::umount2(Folder_.c_str(), MNT_DETACH);
  }

  bool Mounted() const { return Mounted_; }
  const std::filesystem::path& Folder() const { return Folder_; }

 private:
  std::filesystem::path Folder_;
  bool Mounted_ = false;
};

}  // namespace vantel::test
