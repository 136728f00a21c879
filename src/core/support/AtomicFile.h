#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantel {

// A file written under a temporary name beside its target, which takes the
// target's place only when Commit() succeeds. Until then an existing file of
// that name stays as it was; an abandoned or failed file leaves nothing
// behind. A replaced file keeps its permissions, and a target that is a
// symbolic link is written through (the link stays). The first error is
// kept, with the target's name, in Error().
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Abandons the file unless it was committed.
  ~AtomicFile();

  // Creates the temporary file. False when the folder does not take it.
  bool Open();
  bool IsOpen() const { return Descriptor_ >= 0; }

  // Appends bytes at the end of what was written so far.
  bool Write(const void* data, std::size_t size);
  // Appends the parts in order. The array is used as scratch space: a short
  // write moves the bases and lengths of the parts it has to finish.
  bool Write(iovec* parts, std::size_t count);
  // Overwrites bytes that were already written.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Reads back up to size bytes written so far, from offset on; returns how
  // many were read (fewer at the end), or -1 after a read error.
  std::int64_t ReadAt(std::uint64_t offset, void* data, std::size_t size);
  // Bytes appended so far.
  std::uint64_t Size() const { return Size_; }

  // Closes the file and renames it onto the target.
  bool Commit();
  // Closes and removes the temporary file; does nothing when none is open.
  void Abandon() noexcept;

  const std::filesystem::path& Target() const { return Target_; }
  const std::string& Error() const { return Error_; }

 private:
  bool Fail(const std::string& what, int error);

  std::filesystem::path Target_;
  std::filesystem::path Destination_;  // Target_ with symbolic links resolved
  std::filesystem::path Temporary_;
  int Descriptor_ = -1;
  std::uint64_t Size_ = 0;
  std::string Error_;
};

// Writes the bytes as the whole new content of the file through an
// AtomicFile. On failure the error names the file and the cause, and the
// file is left as it was.
bool WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, std::string& error);

}  // namespace vantel
