// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileBytes.h"
#include "support/Translatable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantel {

namespace {

// Loads a whole file into memory. ReadAll opens it, checks its type and size, fills a buffer of
// its own and hands that over only once complete; ReadFileBytes turns a failure's cause into a
// FileResult with the file's name. The limit is inclusive: a file of exactly 1 << 30 bytes is
// accepted.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

std::string SystemMessage(int error) { return std::generic_category().message(error); }

bool ReadAll(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes, std::string& cause) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever
  // and deaf to signals; what is not a regular file is refused below. A
  // regular file ignores the flag.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    cause = SystemMessage(errno);
    return false;
  }
  struct ::stat status {};
  // Asks the open descriptor, not the name, so the checks hold for the very file that is read,
  // even if the name is replaced meanwhile.
  bool ok = ::fstat(fd, &status) == 0;
  if (!ok) {
    cause = SystemMessage(errno);
  } else if (S_ISDIR(status.st_mode)) {
    ok = false;
    cause = SystemMessage(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    ok = false;
    cause = VANTEL_TRANSLATABLE("Failures", "not a regular file");
  } else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
    ok = false;
    cause = VANTEL_TRANSLATABLE("Failures", "the file is larger than 1 GiB");
  }
  std::vector<std::uint8_t> data;
  if (ok) {
    data.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    // One read may return less than asked for. An empty file skips the loop and succeeds; bytes
    // added after the fstat are not read.
    while (done < data.size()) {
      const ::ssize_t got = ::read(fd, data.data() + done, data.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ok = false;
        cause = got < 0 ? SystemMessage(errno) : VANTEL_TRANSLATABLE("Failures", "the file shrank while it was read");
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
  if (ok) bytes = std::move(data);
  return ok;
}

}  // namespace

FileResult ReadFileBytes(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes) {
  std::string cause;
  if (!ReadAll(fileName, bytes, cause)) return FileResult::Failed(fileName, cause);
  return {};
}

}  // namespace vantel
