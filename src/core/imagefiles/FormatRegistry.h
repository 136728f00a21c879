// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// A decoder for one family of picture files. Read() fills the destination
// with a 24-bit picture, or leaves it as it was and returns the failure.
struct ImageReader {
  std::function<FileResult(const std::filesystem::path& fileName, Bitmap& destination)> Read;
};

// The readable picture formats: extensions, each with the reader that decodes
// it, and one family description per reader.
class FormatRegistry {
 public:
  // Adds the extension (no dot, any case) for the reader. Registering an
  // extension again makes the newer reader win; a non-empty description
  // becomes the reader's family description.
  void Register(std::string_view extension, std::string_view description,
                std::shared_ptr<const ImageReader> reader);

  // The reader of the extension (no dot, any case), or null when none is
  // registered for it.
  const ImageReader* ReaderFor(std::string_view extension) const;

  // One (display text, patterns) pair per reader that has an extension:
  // "Family (*.a;*.b)" and "*.a;*.b", the extensions sorted and without
  // repeats, the pairs sorted by family description, both ignoring case.
  std::vector<std::pair<std::string, std::string>> FilterPairs() const;

  bool Empty() const { return Entries_.empty(); }

 private:
  struct Entry {
    std::string Extension;
    std::shared_ptr<const ImageReader> Reader;
  };
  struct Family {
    std::shared_ptr<const ImageReader> Reader;
    std::string Description;
  };

  std::vector<Entry> Entries_;
  std::vector<Family> Families_;
};

}  // namespace vantel
