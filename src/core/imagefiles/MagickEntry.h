// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/Bitmap.h"

namespace vantel {

// What one decode through ImageMagick is asked to do (see DecodeWithMagick).
struct MagickDecodeRequest {
  const char* Coder = "";
  bool FirstImageOnly = true;
  // Asked between the stages of the decode; true abandons it.
  std::function<bool()> StopRequested;
};

// The functions of the ImageMagick module, which holds every use of
// Magick++ in the program (MagickReader.h says what they do).
struct MagickFunctions {
  void (*Initialise)();
  bool (*Decode)(const std::vector<std::uint8_t>& bytes, const MagickDecodeRequest& request, Bitmap& destination,
                 std::string& reason);
  bool (*Encode)(const Bitmap& bitmap, const char* coder, std::vector<std::uint8_t>& bytes, std::string& reason);
};

}  // namespace vantel

// The one symbol the module exports.
extern "C" const vantel::MagickFunctions* VantelMagickFunctions();

// The name to look it up by.
inline constexpr const char* kMagickEntry = "VantelMagickFunctions";
