// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

namespace vantel {

// What reading or writing one file came to: success, or the file as the
// caller named it with the cause of the failure, kept apart. The readers and
// writers of the core return one (the exports an ExportResult that holds
// one), and Reason() is the one shape of their failure texts:
// "<file>: <cause>".
class [[nodiscard]] FileResult {
 public:
  // Success.
  FileResult() = default;
  // error: the system's error number behind the failure, 0 when none.
  static FileResult Failed(std::filesystem::path file, std::string cause, int error = 0) {
    FileResult result;
    result.Failed_ = true;
    result.File_ = std::move(file);
    result.Cause_ = std::move(cause);
    result.Error_ = error;
    return result;
  }

  bool Ok() const { return !Failed_; }
  explicit operator bool() const { return Ok(); }

  // The file as given to the reader or writer; empty on success.
  const std::filesystem::path& File() const { return File_; }
  // Why it failed, without the file's name; empty on success.
  const std::string& Cause() const { return Cause_; }
  // "<file>: <cause>"; empty on success.
  std::string Reason() const { return Failed_ ? File_.string() + ": " + Cause_ : std::string(); }
  // The system's error number behind the failure; 0 when none was given.
  int Error() const { return Error_; }
  // The disk, or the user's quota on it, had no room for the file (ENOSPC,
  // EDQUOT): every further file there fails the same way, so a run of many
  // files stops at this one.
  bool IsOutOfSpace() const { return Error_ == ENOSPC || Error_ == EDQUOT; }

 private:
  bool Failed_ = false;
  std::filesystem::path File_;
  std::string Cause_;
  int Error_ = 0;
};

}  // namespace vantel
