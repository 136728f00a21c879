// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
  static FileResult Failed(std::filesystem::path file, std::string cause) {
    FileResult result;
    result.Failed_ = true;
    result.File_ = std::move(file);
    result.Cause_ = std::move(cause);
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

 private:
  bool Failed_ = false;
  std::filesystem::path File_;
  std::string Cause_;
};

}  // namespace vantel
