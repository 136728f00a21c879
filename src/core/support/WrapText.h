// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantel {

// The text broken at blanks into lines of fewer than width characters (a
// longer word stands on a line of its own), joined by "\n"; for help texts.
std::string WrapText(std::string_view text, std::size_t width);

}  // namespace vantel
