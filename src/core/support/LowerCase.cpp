// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LowerCase.h"

namespace vantel {

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string LowerCaseExtension(const std::filesystem::path& fileName) {
  // Taken by hand: path::extension() gives nothing for ".png", which is a
  // PNG file to the user who picked it.
  const std::string name = fileName.filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return ToLowerAscii(std::string_view(name).substr(dot));
}

}  // namespace vantel
