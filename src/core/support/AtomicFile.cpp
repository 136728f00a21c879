// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "support/FilePaths.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

std::atomic<unsigned> TemporaryCounter{0};

std::atomic<Durability> ProcessDurability{Durability::Consistent};

// How many DeferFolderFlush live on this thread.
thread_local int DeferredFolderFlushes = 0;

// Bytes written between two requests to start the write-back.
constexpr std::uint64_t kWriteBackStep = std::uint64_t{4} << 20;

// Whether the name may be replaced: it is missing or a regular file, whose
// status then is in existing.
bool MayReplace(const std::filesystem::path& name, struct ::stat& existing, bool& exists) {
  exists = ::lstat(name.c_str(), &existing) == 0;
  return !exists || S_ISREG(existing.st_mode);
}

std::filesystem::path FolderOf(const std::filesystem::path& name) {
  return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

constexpr std::string_view kTemporaryPrefix = ".vantel-";
constexpr std::string_view kTemporarySuffix = ".part";

// A short hidden name in the destination's own folder, so that the final
// rename stays on one file system and works for target names up to the
// system's limit: ".vantel-PID-N.part".
std::filesystem::path TemporaryName(const std::filesystem::path& destination) {
  return FolderOf(destination) / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                  std::to_string(TemporaryCounter.fetch_add(1)) + std::string(kTemporarySuffix));
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that named the temporary, or 0 when the name is no temporary
// of ours.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.starts_with(kTemporaryPrefix) ||
      !name.ends_with(kTemporarySuffix)) {
    return 0;
  }
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1))) {
    return 0;
  }
  pid_t owner = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, owner);
  return error == std::errc() && end == name.data() + dash ? owner : 0;
}

// A named temporary outlives its process when the process is killed while
// the file has one (where the file system has no unnamed files, and for a
// moment while a replacement is renamed into place). The first write of a
// process into a folder removes those of this user there whose process is
// gone; another user's stay, and so does any other file.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct ::stat status {};
  static std::mutex mutex;
  // The name as well as the inode: a folder removed and made again may get
  // the inode of the old one.
  static std::set<std::tuple<dev_t, ino_t, std::string>> cleared;
  {
    const std::lock_guard lock(mutex);
    if (::fstat(descriptor, &status) != 0 || !cleared.insert({status.st_dev, status.st_ino, folder.string()}).second) {
      ::close(descriptor);
      return;
    }
  }
  DIR* entries = ::fdopendir(descriptor);
  if (entries == nullptr) {
    ::close(descriptor);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    struct ::stat file {};
    if (::fstatat(::dirfd(entries), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
        file.st_uid != ::geteuid()) {
      continue;
    }
    if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(entries), entry->d_name, 0);
  }
  ::closedir(entries);
}

// The replaced file's owner, group and permissions go to the new one. Only
// root may give a file away; others keep at least the group where they
// belong to it. The set-user-ID and set-group-ID bits do not come along:
// new content does not get the rights its owner gave the old one, as the
// kernel clears them on any write to the file.
void KeepOwnerAndMode(int descriptor, const struct ::stat& existing) {
  if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0 &&
      ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Neither is allowed: the file stays the process's own.
  }
  ::fchmod(descriptor, existing.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID));
}

}  // namespace

void SetDurability(Durability durability) { ProcessDurability.store(durability); }

Durability CurrentDurability() { return ProcessDurability.load(); }

void FlushFolder(const std::filesystem::path& folder) {
  if (CurrentDurability() != Durability::Durable) return;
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

bool AtomicFile::Fail(const std::string& what, int error) {
  return FailWith(what + ": " + std::strerror(error), error);
}

bool AtomicFile::FailWith(const std::string& why, int error) {
  if (Failure_.Ok()) Failure_ = FileResult::Failed(Target_, why, error);
  return false;
}

bool AtomicFile::Open() {
  if (IsOpen()) return true;
  if (!FollowLinks(Target_, Destination_)) {
    return Fail(VANTEL_TRANSLATABLE("Failures", "cannot follow the symbolic link"), errno);
  }
  struct ::stat existing {};
  bool exists = false;
  if (!MayReplace(Destination_, existing, exists)) {
    return FailWith(VANTEL_TRANSLATABLE("Failures", "not a regular file"));
  }
  RemoveLeftoverTemporaries(FolderOf(Destination_));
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
    return Fail(VANTEL_TRANSLATABLE("Failures", "cannot create the file"), errno);
  }
  if (exists) KeepOwnerAndMode(Descriptor_, existing);
  Size_ = 0;
  WrittenBack_ = 0;
  WillFlush_ = exists || CurrentDurability() == Durability::Durable;
  Flushed_ = false;
  return true;
}

FileResult AtomicFile::CanReplace(const std::filesystem::path& target) {
  AtomicFile probe(target);
  std::filesystem::path destination;
  struct ::stat existing {};
  bool exists = false;
  if (!FollowLinks(target, destination)) {
    probe.Fail(VANTEL_TRANSLATABLE("Failures", "cannot follow the symbolic link"), errno);
  } else if (!MayReplace(destination, existing, exists)) {
    probe.FailWith(VANTEL_TRANSLATABLE("Failures", "not a regular file"));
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
    if (errno != EEXIST) return Fail(VANTEL_TRANSLATABLE("Failures", "cannot create the file"), errno);
  }
  return Fail(VANTEL_TRANSLATABLE("Failures", "cannot create the file"), EEXIST);
}

bool AtomicFile::Write(const void* data, std::size_t size) {
  iovec part{const_cast<void*>(data), size};
  return Write(&part, 1);
}

bool AtomicFile::Write(iovec* parts, std::size_t count) {
  if (!IsOpen()) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), EBADF);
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
      return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), errno);
    }
    if (written == 0) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), EIO);
    Size_ += static_cast<std::uint64_t>(written);
    Flushed_ = false;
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
  if (!IsOpen()) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), EBADF);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(Descriptor_, bytes, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), errno);
    }
    if (written == 0) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), EIO);
    Flushed_ = false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

std::int64_t AtomicFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
  if (!IsOpen()) {
    Fail(VANTEL_TRANSLATABLE("Failures", "read failed"), EBADF);
    return -1;
  }
  char* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size && offset + done < Size_) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, Size_ - offset - done));
    const ssize_t read = ::pread(Descriptor_, bytes + done, wanted, static_cast<off_t>(offset + done));
    if (read < 0) {
      if (errno == EINTR) continue;
      Fail(VANTEL_TRANSLATABLE("Failures", "read failed"), errno);
      return -1;
    }
    if (read == 0) break;
    done += static_cast<std::size_t>(read);
  }
  return static_cast<std::int64_t>(done);
}

// The disk starts on what was written while the rest is still being made,
// so that the flush of Commit() has less left to wait for. A file that will
// not be flushed is left to the kernel's own write-back, as cp's copies are.
void AtomicFile::StartWriteBack() {
  if (!WillFlush_ || Size_ - WrittenBack_ < kWriteBackStep) return;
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
// linked at once (no moment with a temporary name at all), an existing
// file is replaced by a rename over it. madeNewName tells whether the name
// was free.
bool AtomicFile::MoveIntoPlace(bool exists, bool& madeNewName) {
  madeNewName = !exists;
  if (Temporary_.empty()) {
    if (!exists && LinkUnnamed(Destination_)) return true;
    if (!exists && errno != EEXIST) return Fail(VANTEL_TRANSLATABLE("Failures", "cannot create the file"), errno);
    // The name was taken while the file was written: a replacement after
    // all, which is flushed like any other.
    if (!exists && !WillFlush_ && !FlushNow()) return false;
    madeNewName = false;
    for (int attempt = 0; Temporary_.empty(); ++attempt) {
      std::filesystem::path temporary = TemporaryName(Destination_);
      if (LinkUnnamed(temporary)) {
        Temporary_ = std::move(temporary);
      } else if (errno != EEXIST || attempt == 100) {
        return Fail(VANTEL_TRANSLATABLE("Failures", "cannot create the file"), errno);
      }
    }
  }
  if (::rename(Temporary_.c_str(), Destination_.c_str()) != 0) {
    return Fail(VANTEL_TRANSLATABLE("Failures", "cannot replace the file"), errno);
  }
  Temporary_.clear();
  return true;
}

// fdatasync is where some file systems report a delayed write error, and
// the data must be on the disk before a name that held an older file
// points at it.
bool AtomicFile::FlushNow() {
  if (Flushed_) return true;
  if (::fdatasync(Descriptor_) != 0) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), errno);
  WillFlush_ = true;
  Flushed_ = true;
  return true;
}

bool AtomicFile::Flush() {
  if (!IsOpen()) return Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), EBADF);
  return !WillFlush_ || FlushNow();
}

bool AtomicFile::Commit(const std::function<bool()>& stopRequested) {
  if (!IsOpen()) return Fail(VANTEL_TRANSLATABLE("Failures", "cannot complete the file"), EBADF);
  struct ::stat existing {};
  bool exists = false;
  // Checked again: something else may have taken the name during the write.
  bool ok =
      MayReplace(Destination_, existing, exists) || FailWith(VANTEL_TRANSLATABLE("Failures", "not a regular file"));
  const bool durable = CurrentDurability() == Durability::Durable;
  if (ok && (exists || durable)) ok = FlushNow();
  if (ok && stopRequested && stopRequested()) ok = FailWith(VANTEL_TRANSLATABLE("Failures", "stopped"));
  bool madeNewName = false;
  ok = ok && MoveIntoPlace(exists, madeNewName);
  // close is where a network file system reports what it could not write;
  // a new name must then not keep the damaged file.
  if (::close(std::exchange(Descriptor_, -1)) != 0 && ok) {
    ok = Fail(VANTEL_TRANSLATABLE("Failures", "write failed"), errno);
    if (madeNewName) ::unlink(Destination_.c_str());
  }
  if (!Temporary_.empty()) ::unlink(std::exchange(Temporary_, {}).c_str());
  if (ok && durable && DeferredFolderFlushes == 0) FlushFolder(FolderOf(Destination_));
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
