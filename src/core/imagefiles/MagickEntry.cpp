// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/MagickEntry.h"

#include "imagefiles/MagickDecoder.h"

// The module is built with hidden symbols; only this one is seen from out
// of it.
extern "C" __attribute__((visibility("default"))) const vantel::MagickFunctions* VantelMagickFunctions() {
  static const vantel::MagickFunctions functions{vantel::StartMagick, vantel::DecodeThroughMagick,
                                                 vantel::EncodeThroughMagick};
  return &functions;
}
