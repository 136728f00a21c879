#include "support/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vantel {

namespace {

std::atomic<unsigned> TemporaryCounter{0};

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : Target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Fail(const std::string& what, int error) {
  if (Error_.empty()) Error_ = Target_.string() + ": " + what + ": " + std::strerror(error);
  return false;
}

namespace {

// A target that is a symbolic link is written through: the file it points
// at gets the new content and the link stays.
std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  std::filesystem::path resolved = std::filesystem::canonical(target, error);
  return error ? target : resolved;
}

}  // namespace

bool AtomicFile::Open() {
  if (IsOpen()) return true;
  Destination_ = ResolveLinks(Target_);
  // A short hidden name in the destination's own folder, so that the final
  // rename stays on one file system, cannot be seen half-done, and works
  // for target names up to the system's limit.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = ".vantel-" + std::to_string(::getpid()) + "-" +
                             std::to_string(TemporaryCounter.fetch_add(1)) + ".part";
    std::filesystem::path temporary = Destination_.parent_path() / name;
    const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      // A replaced file keeps its permissions.
      struct ::stat existing {};
      if (::stat(Destination_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(descriptor, existing.st_mode & 07777);
      }
      Descriptor_ = descriptor;
      Temporary_ = std::move(temporary);
      Size_ = 0;
      return true;
    }
    if (errno != EEXIST) return Fail("cannot create the file", errno);
  }
  return Fail("cannot create the file", EEXIST);
}

bool AtomicFile::Write(const void* data, std::size_t size) {
  iovec part{const_cast<void*>(data), size};
  return Write(&part, 1);
}

bool AtomicFile::Write(iovec* parts, std::size_t count) {
  if (!IsOpen()) return Fail("write failed", EBADF);
  while (count > 0) {
    if (parts->iov_len == 0) {
      ++parts;
      --count;
      continue;
    }
    const int batch = static_cast<int>(std::min<std::size_t>(count, IOV_MAX));
    const ssize_t written = ::writev(Descriptor_, parts, batch);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail("write failed", errno);
    }
    if (written == 0) return Fail("write failed", EIO);
    Size_ += static_cast<std::uint64_t>(written);
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (left > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
  return true;
}

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (!IsOpen()) return Fail("write failed", EBADF);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(Descriptor_, bytes, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail("write failed", errno);
    }
    if (written == 0) return Fail("write failed", EIO);
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

std::int64_t AtomicFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
  if (!IsOpen()) {
    Fail("read failed", EBADF);
    return -1;
  }
  char* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size && offset + done < Size_) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, Size_ - offset - done));
    const ssize_t read = ::pread(Descriptor_, bytes + done, wanted, static_cast<off_t>(offset + done));
    if (read < 0) {
      if (errno == EINTR) continue;
      Fail("read failed", errno);
      return -1;
    }
    if (read == 0) break;
    done += static_cast<std::size_t>(read);
  }
  return static_cast<std::int64_t>(done);
}

bool AtomicFile::Commit() {
  if (!IsOpen()) return Fail("cannot complete the file", EBADF);
  const int descriptor = std::exchange(Descriptor_, -1);
  // close() is where some file systems report a delayed write error.
  if (::close(descriptor) != 0) {
    Fail("write failed", errno);
    ::unlink(Temporary_.c_str());
    return false;
  }
  if (::rename(Temporary_.c_str(), Destination_.c_str()) != 0) {
    Fail("cannot replace the file", errno);
    ::unlink(Temporary_.c_str());
    return false;
  }
  return true;
}

void AtomicFile::Abandon() noexcept {
  if (!IsOpen()) return;
  ::close(std::exchange(Descriptor_, -1));
  ::unlink(Temporary_.c_str());
}

bool WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, std::string& error) {
  AtomicFile file(target);
  if (file.Open() && file.Write(data, size) && file.Commit()) return true;
  error = file.Error();
  return false;
}

}  // namespace vantel
