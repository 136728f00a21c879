// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "support/FileResult.h"

namespace vantel {

// A file written unnamed (or, where the file system cannot, under a hidden
// temporary name) in its target's folder, which takes the target's place
// only when Commit() succeeds. Until then an existing file of that name stays
// as it was; an abandoned, failed or killed write leaves nothing behind.
// Only a regular file or a missing name is ever replaced: a device, a FIFO,
// a folder or a socket is refused when the file is opened. A target that is
// a symbolic link is written through (the link stays; a dangling link gets
// its file, a loop is refused). A replaced file keeps its permissions, and
// its owner and group where the process may set them. The committed file
// and its folder entry are flushed to the disk (the entry by the caller
// where a DeferFolderFlush says so). The first failure is kept, naming the
// target, in Failure().
class AtomicFile {
 public:
  // The temporary file Open() makes: an unnamed one, or a hidden named one
  // where the file system has no unnamed files; Named takes the second way
  // whatever the file system (for the tests of that way).
  enum class Temporary { Unnamed, Named };

  explicit AtomicFile(std::filesystem::path target, Temporary temporary = Temporary::Unnamed);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Abandons the file unless it was committed.
  ~AtomicFile();

  // Creates the temporary file. False when the target may not be replaced
  // or the folder does not take the file.
  bool Open();
  // Whether Open() would accept the target as things stand: it is missing
  // or a regular file, symbolic links followed. A refusal names the target.
  static FileResult CanReplace(const std::filesystem::path& target);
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

  // Flushes the file to the disk, gives it the target's name and closes it.
  // stopRequested, when given, is asked once more between the flush (which
  // takes a while for a large file) and the naming: true abandons the file,
  // the target stays as it was, and Commit fails with the reason "stopped".
  bool Commit(const std::function<bool()>& stopRequested = {});
  // Closes and removes the temporary file; does nothing when none is open.
  void Abandon() noexcept;

  const std::filesystem::path& Target() const { return Target_; }
  // The first failure; success while there was none.
  const FileResult& Failure() const { return Failure_; }

 private:
  bool Fail(const std::string& what, int error);
  bool FailWith(const std::string& why);
  bool CreateNamedTemporary();
  bool LinkUnnamed(const std::filesystem::path& name);
  bool MoveIntoPlace();
  void StartWriteBack();

  std::filesystem::path Target_;
  Temporary WantedTemporary_;
  std::filesystem::path Destination_;  // Target_ with symbolic links followed
  std::filesystem::path Temporary_;    // empty while the file has no name
  int Descriptor_ = -1;
  std::uint64_t Size_ = 0;
  std::uint64_t WrittenBack_ = 0;  // bytes handed to the disk so far
  FileResult Failure_;
};

// While one lives on a thread, the files that thread commits leave the flush
// of their folder entry to the caller, who writes many files into one folder
// and flushes it once with FlushFolder() before reporting them saved.
class DeferFolderFlush {
 public:
  DeferFolderFlush();
  DeferFolderFlush(const DeferFolderFlush&) = delete;
  DeferFolderFlush& operator=(const DeferFolderFlush&) = delete;
  ~DeferFolderFlush();
};

// Flushes the folder's entries to the disk. A failure is not reported: the
// files named in it are complete, and should an entry be lost, the older
// file of that name is what remains.
void FlushFolder(const std::filesystem::path& folder);

// Writes the bytes as the whole new content of the file through an
// AtomicFile. On failure the file is left as it was.
FileResult WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size);

}  // namespace vantel
