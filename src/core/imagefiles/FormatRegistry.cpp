// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/FormatRegistry.h"

#include <algorithm>

#include "support/LowerCase.h"

namespace vantel {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return ToLowerAscii(a) < ToLowerAscii(b);
}

}  // namespace

void FormatRegistry::Register(std::string_view extension, std::string_view description,
                              std::shared_ptr<const ImageReader> reader) {
  if (reader == nullptr) return;
  auto family = std::find_if(Families_.begin(), Families_.end(),
                             [&](const Family& f) { return f.Reader == reader; });
  if (family == Families_.end()) {
    Families_.push_back({reader, std::string(description)});
  } else if (!description.empty()) {
    family->Description = std::string(description);
  }
  Entries_.push_back({ToLowerAscii(extension), std::move(reader)});
}

const ImageReader* FormatRegistry::ReaderFor(std::string_view extension) const {
  const std::string wanted = ToLowerAscii(extension);
  if (wanted.empty()) return nullptr;
  for (auto entry = Entries_.rbegin(); entry != Entries_.rend(); ++entry) {
    if (entry->Extension == wanted) return entry->Reader.get();
  }
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> FormatRegistry::FilterPairs() const {
  struct Pair {
    std::string Description;
    std::string Patterns;
  };
  std::vector<Pair> pairs;
  for (const Family& family : Families_) {
    std::vector<std::string> extensions;
    for (const Entry& entry : Entries_) {
      if (entry.Reader == family.Reader && !entry.Extension.empty()) extensions.push_back(entry.Extension);
    }
    if (extensions.empty()) continue;
    std::sort(extensions.begin(), extensions.end(), LessIgnoringCase);
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    std::string patterns;
    for (const std::string& extension : extensions) {
      if (!patterns.empty()) patterns += ';';
      patterns += "*." + extension;
    }
    pairs.push_back({family.Description, std::move(patterns)});
  }
  // The families of the program's table differ already in their ASCII
  // letters, so case-folded byte order gives the same order as a
  // locale-aware comparison would.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return LessIgnoringCase(a.Description, b.Description); });
  std::vector<std::pair<std::string, std::string>> result;
  result.reserve(pairs.size());
  for (Pair& pair : pairs) {
    result.emplace_back(pair.Description + " (" + pair.Patterns + ")", pair.Patterns);
  }
  return result;
}

}  // namespace vantel
