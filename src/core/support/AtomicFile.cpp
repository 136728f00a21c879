// SPDX-License-Identifier: GPL-3.0-or-later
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

// How many DeferFolderFlush live on this thread.
thread_local int DeferredFolderFlushes = 0;

// Bytes written between two requests to start the write-back.
constexpr std::uint64_t kWriteBackStep = std::uint64_t{4} << 20;

// As many links as Linux follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;

// The name the file goes under: a symbolic link is followed to the name it
// points at, even one that does not exist yet (a dangling link gets its
// file, as editors do). False with ELOOP for a loop.
bool FollowLinks(const std::filesystem::path& target, std::filesystem::path& destination) {
  std::filesystem::path name = target;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) {
      destination = name;
      return true;
    }
    const std::filesystem::path next = std::filesystem::read_symlink(name, error);
    if (error) {
      destination = name;
      return true;
    }
    name = next.is_absolute() ? next : name.parent_path() / next;
  }
  errno = ELOOP;
  return false;
}

// Whether the name may be replaced: it is missing or a regular file, whose
// status then is in existing.
bool MayReplace(const std::filesystem::path& name, struct ::stat& existing, bool& exists) {
  exists = ::lstat(name.c_str(), &existing) == 0;
  return !exists || S_ISREG(existing.st_mode);
}

std::filesystem::path FolderOf(const std::filesystem::path& name) {
  return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

// A short hidden name in the destination's own folder, so that the final
// rename stays on one file system and works for target names up to the
// system's limit.
std::filesystem::path TemporaryName(const std::filesystem::path& destination) {
  return FolderOf(destination) / (".vantel-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(TemporaryCounter.fetch_add(1)) + ".part");
}

// The replaced file's owner, group and permissions go to the new one. Only
// root may give a file away; others keep at least the group where they
// belong to it. The mode comes last, since a change of owner clears the
// set-user-ID and set-group-ID bits.
void KeepOwnerAndMode(int descriptor, const struct ::stat& existing) {
  if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0 &&
      ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Neither is allowed: the file stays the process's own.
  }
  ::fchmod(descriptor, existing.st_mode & 07777);
}

}  // namespace

void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

DeferFolderFlush::DeferFolderFlush() { ++DeferredFolderFlushes; }

DeferFolderFlush::~DeferFolderFlush() { --DeferredFolderFlushes; }

AtomicFile::AtomicFile(std::filesystem::path target, Temporary temporary)
    : Target_(std::move(target)), WantedTemporary_(temporary) {}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Fail(const std::string& what, int error) { return FailWith(what + ": " + std::strerror(error)); }

bool AtomicFile::FailWith(const std::string& why) {
  if (Failure_.Ok()) Failure_ = FileResult::Failed(Target_, why);
  return false;
}

bool AtomicFile::Open() {
  if (IsOpen()) return true;
  if (!FollowLinks(Target_, Destination_)) return Fail("cannot follow the symbolic link", errno);
  struct ::stat existing {};
  bool exists = false;
  if (!MayReplace(Destination_, existing, exists)) return FailWith("not a regular file");
  // An unnamed file: whatever ends the process, nothing is left in the folder.
  Temporary_.clear();
  const int descriptor = WantedTemporary_ == Temporary::Unnamed
                             ? ::open(FolderOf(Destination_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)
                             : -1;
  if (descriptor >= 0) {
    Descriptor_ = descriptor;
  } else if (WantedTemporary_ == Temporary::Named || errno == EOPNOTSUPP || errno == EISDIR) {
    // The file system has no unnamed files (EOPNOTSUPP), or the kernel does
    // not know O_TMPFILE and took the folder for a file (EISDIR).
    if (!CreateNamedTemporary()) return false;
  } else {
    return Fail("cannot create the file", errno);
  }
  if (exists) KeepOwnerAndMode(Descriptor_, existing);
  Size_ = 0;
  WrittenBack_ = 0;
  return true;
}

FileResult AtomicFile::CanReplace(const std::filesystem::path& target) {
  AtomicFile probe(target);
  std::filesystem::path destination;
  struct ::stat existing {};
  bool exists = false;
  if (!FollowLinks(target, destination)) {
    probe.Fail("cannot follow the symbolic link", errno);
  } else if (!MayReplace(destination, existing, exists)) {
    probe.FailWith("not a regular file");
  }
  return probe.Failure();
}

bool AtomicFile::CreateNamedTemporary() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temporary = TemporaryName(Destination_);
    const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      Descriptor_ = descriptor;
      Temporary_ = std::move(temporary);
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
    StartWriteBack();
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

// The disk starts on what was written while the rest is still being made,
// so that the fsync of Commit() has less left to wait for.
void AtomicFile::StartWriteBack() {
  if (Size_ - WrittenBack_ < kWriteBackStep) return;
  ::sync_file_range(Descriptor_, static_cast<off_t>(WrittenBack_), static_cast<off_t>(Size_ - WrittenBack_),
                    SYNC_FILE_RANGE_WRITE);
  WrittenBack_ = Size_;
}

bool AtomicFile::LinkUnnamed(const std::filesystem::path& name) {
  // The documented way to name an O_TMPFILE file without privileges goes
  // through /proc; AT_EMPTY_PATH serves where /proc is not mounted.
  const std::string self = "/proc/self/fd/" + std::to_string(Descriptor_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return ::linkat(Descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Puts the complete file under the destination's name: a free name is
// linked at once, an existing file is replaced by a rename over it.
bool AtomicFile::MoveIntoPlace() {
  struct ::stat existing {};
  bool exists = false;
  // Checked again: something else may have taken the name during the write.
  if (!MayReplace(Destination_, existing, exists)) return FailWith("not a regular file");
  if (Temporary_.empty()) {
    if (!exists && LinkUnnamed(Destination_)) return true;
    if (!exists && errno != EEXIST) return Fail("cannot create the file", errno);
    for (int attempt = 0; Temporary_.empty(); ++attempt) {
      std::filesystem::path temporary = TemporaryName(Destination_);
      if (LinkUnnamed(temporary)) {
        Temporary_ = std::move(temporary);
      } else if (errno != EEXIST || attempt == 100) {
        return Fail("cannot create the file", errno);
      }
    }
  }
  if (::rename(Temporary_.c_str(), Destination_.c_str()) != 0) return Fail("cannot replace the file", errno);
  Temporary_.clear();
  return true;
}

bool AtomicFile::Commit(const std::function<bool()>& stopRequested) {
  if (!IsOpen()) return Fail("cannot complete the file", EBADF);
  // fsync and close are where some file systems report a delayed write
  // error, and the data must be on the disk before a name points at it.
  bool ok = ::fsync(Descriptor_) == 0 || Fail("write failed", errno);
  if (ok && stopRequested && stopRequested()) ok = FailWith("stopped");
  ok = ok && MoveIntoPlace();
  if (::close(std::exchange(Descriptor_, -1)) != 0 && ok) ok = Fail("write failed", errno);
  if (!Temporary_.empty()) ::unlink(std::exchange(Temporary_, {}).c_str());
  if (ok && DeferredFolderFlushes == 0) FlushFolder(FolderOf(Destination_));
  return ok;
}

void AtomicFile::Abandon() noexcept {
  if (!IsOpen()) return;
  ::close(std::exchange(Descriptor_, -1));
  if (!Temporary_.empty()) ::unlink(std::exchange(Temporary_, {}).c_str());
}

FileResult WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size) {
  AtomicFile file(target);
  if (file.Open() && file.Write(data, size) && file.Commit()) return {};
  return file.Failure();
}

}  // namespace vantel
