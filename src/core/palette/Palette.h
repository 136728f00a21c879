// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "support/Bitmap.h"

namespace vantel {

// An ordered list of colours as the palette reduction makes and takes them:
// at most kMaxPaletteEntries entries (longer lists are read up to that
// many), each with a Reserved byte of 0. Empty stands for "no palette".
using Palette = std::vector<PaletteEntry>;

}  // namespace vantel
