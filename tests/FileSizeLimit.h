// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes writes past a file size fail, to show how writers handle a full
// disk: while a FileSizeLimit lives, a write that would make any file of
// this process larger than the limit fails with EFBIG (the signal that would
// otherwise end the process is ignored).

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace vantel::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes) {
    Signal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &Saved_);
    rlimit limit = Saved_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Saved_);
    std::signal(SIGXFSZ, Signal_);
  }

 private:
  rlimit Saved_{};
  void (*Signal_)(int) = nullptr;
};

}  // namespace vantel::test
