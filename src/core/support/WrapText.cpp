// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WrapText.h"

namespace vantel {

// Wraps greedily, word by word, turning the blank before an overflowing word into the line break.
std::string WrapText(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t lineStart = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // The line's length includes its trailing blank: at width 10, "hello " takes "big" (9) but not
    // "four" (10).
    if (start > lineStart && wrapped.size() - lineStart + (end - start) >= width) {
      wrapped.back() = '\n';
      lineStart = wrapped.size();
    }
    wrapped.append(text.substr(start, end - start));
    if (end < text.size()) wrapped += ' ';
    start = end + 1;
  }
  return wrapped;
}

}  // namespace vantel
