#include "support/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

namespace vantel {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Opens a new file beside the target under a name nobody else uses. open()
// with O_EXCL instead of mkstemp(): mkstemp creates the file with mode 0600,
// and the renamed file would then keep that instead of the usual umask mode.
int CreateTemporary(const std::filesystem::path& folder, std::filesystem::path& created) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::minstd_rand random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  constexpr int kAttempts = 100;
  int error = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
    std::string name = ".vantel-";
    for (int i = 0; i < 8; ++i) name += kLetters[pick(random)];
    name += ".tmp";
    const std::filesystem::path candidate = folder / name;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = candidate;
      return fd;
    }
    error = errno;
  }
  errno = error;
  return -1;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : Target_(std::move(target)) {
  std::filesystem::path folder = Target_.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = CreateTemporary(folder, Temporary_);
  if (fd < 0) {
    Fail("cannot create a temporary file in " + Quoted(folder) + " to write " + Quoted(Target_), errno);
    return;
  }
  Stream_ = ::fdopen(fd, "wb");
  if (Stream_ == nullptr) {
    const int error = errno;
    ::close(fd);
    Fail("cannot write " + Quoted(Target_), error);
    Discard();
  }
}

AtomicFile::~AtomicFile() {
  if (!Committed_) Discard();
}

bool AtomicFile::Write(const void* data, std::size_t size) {
  if (Stream_ == nullptr || !Error_.empty()) return false;
  if (size == 0) return true;
  if (std::fwrite(data, 1, size, Stream_) != size) {
    Fail("cannot write " + Quoted(Target_), errno);
    return false;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (Committed_) return false;
  if (Stream_ == nullptr || !Error_.empty()) {
    Discard();
    return false;
  }
  // A write that failed through Stream() shows only in the stream's error flag.
  if (std::ferror(Stream_) != 0) {
    Fail("cannot write " + Quoted(Target_), EIO);
  } else if (std::fflush(Stream_) != 0) {
    Fail("cannot write " + Quoted(Target_), errno);
  } else if (::fsync(::fileno(Stream_)) != 0) {
    // The data must be on disk before the rename makes it the target;
    // otherwise a crash right after could leave an empty target.
    Fail("cannot write " + Quoted(Target_), errno);
  }
  std::FILE* stream = std::exchange(Stream_, nullptr);
  if (std::fclose(stream) != 0 && Error_.empty()) Fail("cannot write " + Quoted(Target_), errno);
  if (Error_.empty() && std::rename(Temporary_.c_str(), Target_.c_str()) != 0) {
    Fail("cannot replace " + Quoted(Target_), errno);
  }
  if (!Error_.empty()) {
    Discard();
    return false;
  }
  Committed_ = true;
  return true;
}

void AtomicFile::Fail(const std::string& what, int error) {
  if (Error_.empty()) Error_ = what + ": " + std::generic_category().message(error);
}

void AtomicFile::Discard() {
  if (Stream_ != nullptr) {
    std::fclose(Stream_);
    Stream_ = nullptr;
  }
  if (!Temporary_.empty()) {
    ::unlink(Temporary_.c_str());
    Temporary_.clear();
  }
}

bool WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, std::string& error) {
  AtomicFile file(target);
  if (file.Write(data, size) && file.Commit()) return true;
  error = file.Error();
  return false;
}

}  // namespace vantel
