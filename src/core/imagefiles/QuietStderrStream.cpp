// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/QuietStderrStream.h"

#include <cstdio>
#include <mutex>

namespace vantel {

namespace {

std::mutex Lock;
int Depth = 0;
std::FILE* Saved = nullptr;

// Opened once and kept for the life of the process: a library may hold on
// to the stream it found in stderr after the scope has ended.
std::FILE* NullStream() {
  static std::FILE* const stream = std::fopen("/dev/null", "w");
  return stream;
}

}  // namespace

// glibc declares stdin, stdout and stderr as ordinary variables that a
// program may set; only the stream stderr names is swapped here.
QuietStderrStream::QuietStderrStream() {
  const std::lock_guard<std::mutex> guard(Lock);
  std::FILE* null = NullStream();
  if (Depth++ > 0 || null == nullptr) return;
  std::fflush(stderr);
  Saved = stderr;
  stderr = null;
}

QuietStderrStream::~QuietStderrStream() {
  const std::lock_guard<std::mutex> guard(Lock);
  if (--Depth > 0 || Saved == nullptr) return;
  std::fflush(stderr);
  stderr = Saved;
  Saved = nullptr;
}

}  // namespace vantel
