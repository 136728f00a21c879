// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace vantel {

// What reading or writing one file came to: success, or the file as the
// caller named it with the cause of the failure. Every reader and writer of
// picture and export files returns one, and Reason() is the one shape of
// their failure texts: "<file>: <cause>".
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

// The failure as a text that may already start with "<file>: ", as
// AtomicFile's errors do; the file is not named twice.
inline FileResult FailedWithText(const std::filesystem::path& file, const std::string& text) {
  const std::string prefix = file.string() + ": ";
  if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
    return FileResult::Failed(file, text.substr(prefix.size()));
  }
  return FileResult::Failed(file, text);
}

}  // namespace vantel
