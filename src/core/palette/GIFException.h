// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace vantel {

// The one error of the palette reduction and the GIF writer. Its message is
// one of their fixed English texts, such as "No GIF Data to write"; the code
// that shows errors to the user catches it. It lives here, with the lower of
// the two, so that gif/ may include it and palette/ need not include gif/.
class GIFException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vantel
