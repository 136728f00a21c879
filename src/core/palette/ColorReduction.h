// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "palette/Palette.h"
#include "support/Bitmap.h"

namespace vantel {

// The flags of LimitBitmapColors, combined with |.
using LimitFlags = unsigned;
// Map with Floyd-Steinberg error diffusion; without it each pixel takes its
// nearest colour.
inline constexpr LimitFlags lfDither = 1;
// Turn the bitmap into a palette bitmap of 1, 4 or 8 bits a pixel holding
// the reduced picture; without it the bitmap stays 24-bit with the reduced
// colours.
inline constexpr LimitFlags lfApplyPalette = 2;
// Return the reduced picture's palette.
inline constexpr LimitFlags lfReturnPalette = 4;
// Map onto the given palette instead of making one with the octree.
inline constexpr LimitFlags lfGivenPalette = 8;

enum class ReductionKind { rkOctree, rkGivenPalette };

// How a colour count (1 to 256) is realised, worked out once for a whole
// export: the octree makes 2^OctreeBits colours, and the reduced picture is
// a palette bitmap of Format whose colour table has TableSize entries. 16
// colours give 4 octree bits and 4-bit pictures with 16-entry tables; 32
// and 64 give 5 and 6 octree bits but 8-bit pictures whose 256-entry tables
// hold their colours first and black after them.
struct ReductionSettings {
  int ColorCount = 256;
  int OctreeBits = 8;
  PixelFormat Format = PixelFormat::Bits8;
  int TableSize = 256;
};
ReductionSettings ReductionFor(int colorCount);

// Reduces the colours of the bitmap in place to at most colorCount (1 to
// 256). With lfApplyPalette the bitmap becomes 1-bit (colorCount <= 2),
// 4-bit (<= 16) or 8-bit, with the first 2, 16 or all 256 entries of the
// reduced palette as its colour table; with 8 bits the indices are those of
// the reduction, with fewer bits an index beyond the table becomes the
// nearest table entry. With lfReturnPalette the result is the reduced
// palette: 256 entries, the reduction's colours first and black after them;
// otherwise the result is empty.
//
// Flags 7 make a palette for a first frame; flags 11 map a later frame onto
// the palette returned for the first one.
//
// An empty bitmap, a colorCount out of range or an empty given palette
// leaves the bitmap unchanged (apart from the conversion to 24 bits of a
// palette bitmap in the last case) and returns an empty palette. Throws
// GIFException "Failed to allocate memory for GIF DIB" when the reduced
// picture does not fit in memory; the bitmap then keeps its pixels (a
// palette bitmap may have been converted to 24 bits already).
Palette LimitBitmapColors(Bitmap& bitmap, int colorCount, LimitFlags flags, const Palette& givenPalette = {});
// The same with the colour count already worked out.
Palette LimitBitmapColors(Bitmap& bitmap, const ReductionSettings& settings, LimitFlags flags,
                          const Palette& givenPalette = {});

// What LimitBitmapColors makes with lfApplyPalette | lfGivenPalette (and
// lfDither when dither is set) of a 24-bit picture of width x height given
// by its rows: rowAt(y) gives row y's width pixels (blue, green, red), and
// no copy of the whole picture is made. Empty for an empty picture or an
// empty given palette; throws GIFException as LimitBitmapColors does, and
// std::invalid_argument for a colour count outside 1 to 256.
Bitmap MapRowsOntoPalette(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                          const ReductionSettings& settings, bool dither, const Palette& givenPalette);

// MapRowsOntoPalette one row at a time, for a caller that passes each row
// on at once (the GIF's compression) instead of keeping the picture: each
// MapRow maps the next row, top first, and gives its indices one byte a
// pixel, as the 1, 4 or 8-bit picture of MapRowsOntoPalette holds them, with
// that picture's colour table (ColorTable). The same indices, the same
// table. Throws as MapRowsOntoPalette does; Empty() for an empty palette.
class PaletteRowMapper {
 public:
  PaletteRowMapper(int width, const ReductionSettings& settings, bool dither, const Palette& givenPalette);
  ~PaletteRowMapper();
  PaletteRowMapper(const PaletteRowMapper&) = delete;
  PaletteRowMapper& operator=(const PaletteRowMapper&) = delete;

  bool Empty() const { return Walk_ == nullptr; }
  // width pixels of blue, green, red; the result lasts until the next call.
  const std::uint8_t* MapRow(const std::uint8_t* row);
  const std::vector<PaletteEntry>& ColorTable() const { return Table_; }
  // 1, 4 or 8.
  int Bits() const { return Bits_; }

 private:
  struct Walk;
  int Width_;
  int Bits_;
  std::vector<PaletteEntry> Table_;
  // Indices beyond a smaller table go to its nearest entry; unused for 8
  // bits.
  std::array<std::uint8_t, kMaxPaletteEntries> Remap_{};
  std::vector<std::uint8_t> Row_;
  std::unique_ptr<Walk> Walk_;
};

// The two halves of flags 7, so that the palette can be had before the
// first frame is mapped onto it: MakeReductionPalette gives the octree
// palette of the bitmap (converted to 24 bits in place, not reduced; empty
// where LimitBitmapColors would change nothing), and mapping the bitmap with
// flags 11 onto that palette gives what flags 7 give. ReturnedPalette turns
// it into the palette flags 7 return: reserved bytes 0, black up to 256
// entries (an empty palette stays empty).
Palette MakeReductionPalette(Bitmap& bitmap, const ReductionSettings& settings);
Palette ReturnedPalette(Palette palette);

// An 8-bit picture of the source's size whose colour table has 256 entries:
// the palette's first (made by the octree with 2^reductionBits colours, or
// the given one), black after them. The source is first converted to 24
// bits in place. Returns an empty bitmap when the palette is empty.
// reductionBits: 1 to 8 (std::invalid_argument otherwise). Throws
// GIFException "Invalid image dimensions" for an empty source and "Failed to
// allocate memory for GIF DIB" when the picture does not fit in memory.
Bitmap CreateReducedBitmap(Bitmap& source, ReductionKind kind, bool dither, int reductionBits,
                           const Palette& givenPalette);

}  // namespace vantel
