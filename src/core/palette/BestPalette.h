// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "palette/Palette.h"

namespace vantel {

// The colours of everything a palette will have to show, each counted as
// often as it is shown, and the palette libimagequant makes for them.
class BestPaletteHistogram {
 public:
  // Throws std::bad_alloc when libimagequant cannot start. forSize: for a
  // size estimate alone, libimagequant at its fastest speed, 10: a palette
  // made 3 to 6 times faster whose GIF comes within 1 % of the export's
  // size on photos.
  explicit BestPaletteHistogram(bool forSize = false);
  ~BestPaletteHistogram();
  BestPaletteHistogram(const BestPaletteHistogram&) = delete;
  BestPaletteHistogram& operator=(const BestPaletteHistogram&) = delete;

  // Counts the width pixels of a 24-bit row (blue, green, red) weight times
  // each; a weight of 0 adds nothing.
  void AddRow(const std::uint8_t* row, int width, std::uint32_t weight);

  // At most colorCount colours (1 to 256, std::invalid_argument otherwise)
  // chosen for the colours counted so far; empty when nothing was counted.
  // Throws std::bad_alloc when libimagequant runs out of memory.
  Palette MakePalette(int colorCount);

 private:
  struct Library;
  std::unique_ptr<Library> Library_;
  bool Counted_ = false;
};

}  // namespace vantel
