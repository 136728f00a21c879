// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "palette/Palette.h"

namespace vantel {

// The palette entry nearest to a colour by squared RGB distance, the lowest
// index among equals. Each 24-bit colour is searched once and its answer
// kept; several threads may ask at once and always get the same answers.
class NearestColor {
 public:
  // Takes the first entries of the palette, at most 256; the palette must
  // not be empty (std::invalid_argument). The answers take 32 MiB of
  // address space, touched only where colours are asked for.
  explicit NearestColor(const Palette& palette);
  // The same for colours rounded to 8 - droppedBits bits a channel (1 to
  // 4): each cell of colours gets the entry nearest to its centre. Not the
  // export's mapping, which it may miss by an entry near a tie: a size
  // estimate's, with far fewer searches and a small table.
  NearestColor(const Palette& palette, int droppedBits);

  // Channels 0 to 255.
  int Index(int red, int green, int blue) const;

  int EntryCount() const { return EntryCount_; }
  const PaletteEntry& Entry(int index) const { return Entries_[static_cast<std::size_t>(index)]; }

 private:
  int Search(int red, int green, int blue) const;

  struct FreeMemory {
    void operator()(std::uint16_t* cells) const { std::free(cells); }
  };
  Palette Entries_;
  int EntryCount_ = 0;
  // The entries sorted by green, so that a search can start at the colour's
  // green and stop once the green alone is farther than the best so far.
  struct Sorted {
    std::int32_t Green;
    std::int32_t Red;
    std::int32_t Blue;
    std::int32_t Index;
  };
  Sorted ByGreen_[kMaxPaletteEntries] = {};
  // The low bits of each channel that the cells do not tell apart.
  int Dropped_ = 0;
  // One cell a colour (red << 16 | green << 8 | blue, of the channels'
  // kept bits): 0 while not searched, otherwise the index + 1.
  std::unique_ptr<std::uint16_t, FreeMemory> Cells_;
};

}  // namespace vantel
