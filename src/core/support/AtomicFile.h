#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vantel {

// Writes a file so that the target is only ever replaced by a complete one:
// the bytes go to a temporary file in the target's folder, and Commit()
// renames it over the target. A temporary that was not committed is removed
// when the object goes away, so a failed write leaves the old file (or no
// file) behind, never a damaged one.
//
//   AtomicFile file(path);
//   file.Write(header, sizeof header);
//   ...
//   if (!file.Commit()) report(file.Error());
class AtomicFile {
 public:
  // Creates the temporary file at once; IsOpen() tells whether that worked.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return Stream_ != nullptr; }
  const std::filesystem::path& Target() const { return Target_; }

  // The open temporary file, for libraries that write through stdio; null
  // when it could not be created or has been closed. A write error on it is
  // found and reported by Commit().
  std::FILE* Stream() { return Stream_; }

  // Appends the bytes. After the first failure nothing more is written and
  // every call returns false; the first error is the one kept.
  bool Write(const void* data, std::size_t size);

  // Flushes the data to disk, closes the temporary and renames it over the
  // target. Returns false (and removes the temporary) when any write failed
  // or one of these steps fails. Call it once.
  bool Commit();

  // The first error, naming the file and the system's reason; empty while
  // everything has worked.
  const std::string& Error() const { return Error_; }

 private:
  void Fail(const std::string& what, int error);
  void Discard();

  std::filesystem::path Target_;
  std::filesystem::path Temporary_;
  std::FILE* Stream_ = nullptr;
  std::string Error_;
  bool Committed_ = false;
};

// Writes the bytes as the whole new content of the file through an
// AtomicFile. On failure the error names the file and the cause.
bool WriteFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, std::string& error);

}  // namespace vantel
