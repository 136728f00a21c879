// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorReduction.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "palette/ColorLookup.h"
#include "palette/ColorQuantizer.h"
#include "palette/DitherEngine.h"
#include "palette/GIFException.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// Maps pictures onto a palette of at most 256 colours, made by the octree or given by the caller.
// Pixels are brought to 24 bits, and a walker with or without error diffusion turns them into
// one-byte indices, which stay an 8-bit picture, are packed into 1 or 4 bits, or are drawn back as
// colours. The row mapper takes the same steps one row at a time. Rows must come from the top,
// since the walker carries its direction and diffused errors from one to the next. The black
// padding to 256 entries is added after the lookup is built.
constexpr int kOctreeDepth = 8;

// Both handlers are empty on purpose of the flow: either failure falls through to the single throw
// at the end, while other exceptions pass unchanged.
Bitmap AllocateBitmap(int width, int height, PixelFormat format) {
  try {
    return Bitmap(width, height, format);
  } catch (const std::length_error&) {
  } catch (const std::bad_alloc&) {
  }
  throw GIFException(VANTEL_TRANSLATABLE("Failures", "Failed to allocate memory for GIF DIB"));
}

void ConvertTo24Bits(Bitmap& bitmap) {
  if (bitmap.Format() == PixelFormat::Bits24) return;
  Bitmap converted = AllocateBitmap(bitmap.Width(), bitmap.Height(), PixelFormat::Bits24);
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* out = converted.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, out += 3) {
      const Color c = PixelColor(bitmap, x, y);
      out[0] = ColorBlue(c);
      out[1] = ColorGreen(c);
      out[2] = ColorRed(c);
    }
  }
  // The bitmap is replaced only once the copy is complete, so a failed allocation leaves it as it
  // was.
  bitmap = std::move(converted);
}

// Calls go to the concrete walker type, so the per-pixel work is not
// dispatched through the virtual table.
template <class Walker>
void MapRow(int width, const std::uint8_t* in, std::uint8_t* out, Walker& walker) {
  if constexpr (std::is_same_v<Walker, TFloydSteinbergDitherer>) {
    // MapWholeRow covers RowWidth() pixels and ends the row itself, so the widths must match and
    // the EndRow below must not run again.
    if (walker.RowWidth() == width) return walker.MapWholeRow(in, out);
  }
  // The walker moves its own column, up to width on one row and down to -1 on the next, so both
  // ends are tested.
  for (int x = walker.Column(); x >= 0 && x < width; x = walker.Column()) {
    const std::uint8_t* pixel = in + 3 * static_cast<std::size_t>(x);
    out[x] = static_cast<std::uint8_t>(walker.MapPixel(pixel[2], pixel[1], pixel[0]));
  }
  walker.EndRow();
}

template <class RowAt, class Walker>
void MapRows(int width, int height, const RowAt& rowAt, Bitmap& result, Walker& walker) {
  for (int y = 0; y < height; ++y) MapRow(width, rowAt(y), result.Row(y), walker);
}

// The source must already be 24-bit, as the octree scan throws for other formats. The colour count
// is a power of two: 5 bits ask for 32 colours.
Palette OctreePalette(const Bitmap& source, int reductionBits) {
  return BuildOctreePalette(source, 1 << reductionBits, kOctreeDepth);
}

// For every index of the reduced picture, the index into the first
// tableSize entries whose colour is nearest by squared RGB distance (the
// lowest index among equals); indices inside the table stay as they are.
std::array<std::uint8_t, kMaxPaletteEntries> NearestInTable(const std::vector<PaletteEntry>& table,
                                                            std::size_t tableSize) {
  std::array<std::uint8_t, kMaxPaletteEntries> remap{};
  for (std::size_t i = 0; i < remap.size(); ++i) {
    if (i < tableSize) {
      remap[i] = static_cast<std::uint8_t>(i);
      continue;
    }
    // This reads beyond tableSize, so the table needs all 256 entries; the callers pass one padded
    // by ReturnedPalette.
    const PaletteEntry& colour = table[i];
    int bestDistance = -1;
    for (std::size_t k = 0; k < tableSize; ++k) {
      const int dr = table[k].Red - colour.Red;
      const int dg = table[k].Green - colour.Green;
      const int db = table[k].Blue - colour.Blue;
      const int distance = dr * dr + dg * dg + db * db;
      // The -1 lets the first entry in, and the strict comparison keeps the earlier index on a
      // tie.
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        remap[i] = static_cast<std::uint8_t>(k);
      }
    }
  }
  return remap;
}

// The table must hold at least TableSize entries, or the end iterator would lie past it.
std::vector<PaletteEntry> FirstEntries(const std::vector<PaletteEntry>& table, const ReductionSettings& settings) {
  return std::vector<PaletteEntry>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(settings.TableSize));
}

// Indices one byte a pixel packed bits (1, 4 or 8) a pixel into a zeroed
// row, the first pixel in the top bits.
void PackRow(const std::uint8_t* in, int width, int bits, std::uint8_t* out) {
  if (bits == 8) {
    std::copy_n(in, width, out);
    return;
  }
  const int perByte = 8 / bits;
  for (int x = 0; x < width; ++x) {
    // With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0; with 1 bit, pixel 10 goes to byte 1,
    // shifted by 8 - (2 + 1) = 5.
    const int shift = 8 - bits * (x % perByte + 1);
    out[x / perByte] = static_cast<std::uint8_t>(out[x / perByte] | (in[x] << shift));
  }
}

// The 1 or 4-bit picture of the reduced one.
Bitmap ApplyReduced(const Bitmap& reduced, const ReductionSettings& settings) {
  Bitmap applied = AllocateBitmap(reduced.Width(), reduced.Height(), settings.Format);
  const std::vector<PaletteEntry>& table = reduced.ColorTable();
  applied.SetColorTable(FirstEntries(table, settings));
  // This matters for a given palette larger than the table: with 16 table entries, index 150 moves
  // to the nearest of those 16, while index 9 stays.
  const auto remap = NearestInTable(table, static_cast<std::size_t>(settings.TableSize));
  const int bits = BitsPerPixel(settings.Format);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(reduced.Width()));
  for (int y = 0; y < reduced.Height(); ++y) {
    std::transform(reduced.Row(y), reduced.Row(y) + reduced.Width(), row.begin(),
                   [&remap](std::uint8_t index) { return remap[index]; });
    PackRow(row.data(), reduced.Width(), bits, applied.Row(y));
  }
  return applied;
}

// Writes three bytes a pixel, so the bitmap must be 24-bit and of the same size;
// CreateReducedBitmap has converted it by then.
void DrawColors(const Bitmap& reduced, Bitmap& bitmap) {
  const std::vector<PaletteEntry>& table = reduced.ColorTable();
  for (int y = 0; y < reduced.Height(); ++y) {
    const std::uint8_t* in = reduced.Row(y);
    std::uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < reduced.Width(); ++x, out += 3) {
      const PaletteEntry& e = table[in[x]];
      out[0] = e.Blue;
      out[1] = e.Green;
      out[2] = e.Red;
    }
  }
}

// The 8-bit picture of the rows mapped onto the palette, with the palette
// as its colour table; empty for an empty palette.
template <class RowAt>
Bitmap MapOntoPalette(int width, int height, const RowAt& rowAt, Palette palette, bool dither) {
  if (palette.size() > kMaxPaletteEntries) palette.resize(kMaxPaletteEntries);
  TFastColorLookup lookup(palette);
  // Tested before any walker is built, because a walker needs at least one entry to choose from.
  if (lookup.EntryCount() == 0) return Bitmap();

  Bitmap result = AllocateBitmap(width, height, PixelFormat::Bits8);
  // The lookup was built before this padding, so the added black entries are not among its
  // candidates.
  result.SetColorTable(ReturnedPalette(std::move(palette)));
  if (dither) {
    TFloydSteinbergDitherer walker(width, lookup);
    MapRows(width, height, rowAt, result, walker);
  } else {
    TDitherEngine walker(width, lookup);
    MapRows(width, height, rowAt, result, walker);
  }
  return result;
}

bool InRange(int colorCount) { return colorCount >= 1 && colorCount <= kMaxPaletteEntries; }

}  // namespace

// The lookup and the walk of one PaletteRowMapper; the walk refers to the
// lookup, so both live here together.
struct PaletteRowMapper::Walk {
  // Declared first so that it is built before the walkers that refer to it and destroyed after
  // them.
  TFastColorLookup Lookup;
  // Just one of the two walkers is filled, and MapRow tests this one to learn which.
  std::optional<TFloydSteinbergDitherer> Diffusing;
  std::optional<TDitherEngine> Plain;

  Walk(const Palette& palette, int width, bool dither) : Lookup(palette) {
    if (dither) {
      Diffusing.emplace(width, Lookup);
    } else {
      Plain.emplace(width, Lookup);
    }
  }
};

// A width of 0 or less, or an empty palette, returns early with Walk_ still null, which is what
// Empty() reports; a bad colour count throws even then.
PaletteRowMapper::PaletteRowMapper(int width, const ReductionSettings& settings, bool dither,
                                   const Palette& givenPalette)
    : Width_(width), Bits_(BitsPerPixel(settings.Format)) {
  if (!InRange(settings.ColorCount)) throw std::invalid_argument("colour count must be 1 to 256");
  if (width <= 0) return;
  Palette palette = givenPalette;
  if (palette.size() > kMaxPaletteEntries) palette.resize(kMaxPaletteEntries);
  auto walk = std::make_unique<Walk>(palette, width, dither);
  if (walk->Lookup.EntryCount() == 0) return;
  const Palette table = ReturnedPalette(std::move(palette));
  if (settings.Format == PixelFormat::Bits8) {
    Table_ = table;
  } else {
    Table_ = FirstEntries(table, settings);
    // Built from the padded 256-entry table, not from the shortened Table_, since the indices to
    // redirect lie beyond the latter.
    Remap_ = NearestInTable(table, static_cast<std::size_t>(settings.TableSize));
  }
  Row_.resize(static_cast<std::size_t>(width));
  Walk_ = std::move(walk);
}

// Defined here because the unique_ptr can only delete Walk where that type is complete.
PaletteRowMapper::~PaletteRowMapper() = default;

// Must not be called while Empty() is true, as Walk_ is dereferenced untested. Each call also
// turns the scan direction, so no row may be skipped or repeated.
const std::uint8_t* PaletteRowMapper::MapRow(const std::uint8_t* row) {
  if (Walk_->Diffusing) {
    // The qualified name is needed: plain MapRow would find this member function instead of the
    // template.
    vantel::MapRow(Width_, row, Row_.data(), *Walk_->Diffusing);
  } else {
    vantel::MapRow(Width_, row, Row_.data(), *Walk_->Plain);
  }
  // For 8 bits Remap_ was never filled and still holds zeros, so applying it would turn every
  // index into 0.
  if (Bits_ != 8) {
    for (std::uint8_t& index : Row_) index = Remap_[index];
  }
  return Row_.data();
}

// The count is stored unchecked; a value below 1 takes the first branch and is turned down later
// by the InRange tests.
ReductionSettings ReductionFor(int colorCount) {
  ReductionSettings settings;
  settings.ColorCount = colorCount;
  if (colorCount <= 2) {
    settings.OctreeBits = 1;
    settings.Format = PixelFormat::Bits1;
  } else if (colorCount <= 16) {
    settings.OctreeBits = 4;
    settings.Format = PixelFormat::Bits4;
  } else {
    // Counts above 16 need at least 5 bits, so the search starts there: for 40 colours, 32 is too
    // few and 6 bits give 64.
    settings.OctreeBits = 5;
    while ((1 << settings.OctreeBits) < colorCount) ++settings.OctreeBits;
    settings.Format = PixelFormat::Bits8;
  }
  settings.TableSize = 1 << BitsPerPixel(settings.Format);
  return settings;
}

Bitmap CreateReducedBitmap(Bitmap& source, ReductionKind kind, bool dither, int reductionBits,
                           const Palette& givenPalette) {
  if (reductionBits < 1 || reductionBits > 8) throw std::invalid_argument("reduction bits must be 1 to 8");
  if (source.Empty()) throw GIFException(VANTEL_TRANSLATABLE("Failures", "Invalid image dimensions"));
  ConvertTo24Bits(source);

  // Runs after the conversion, which the octree depends on. The given palette is ignored for
  // rkOctree.
  Palette palette = kind == ReductionKind::rkOctree ? OctreePalette(source, reductionBits) : givenPalette;
  return MapOntoPalette(
      source.Width(), source.Height(), [&](int y) { return source.Row(y); }, std::move(palette), dither);
}

Bitmap MapRowsOntoPalette(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                          const ReductionSettings& settings, bool dither, const Palette& givenPalette) {
  if (!InRange(settings.ColorCount)) throw std::invalid_argument("colour count must be 1 to 256");
  if (width <= 0 || height <= 0) return Bitmap();
  PaletteRowMapper mapper(width, settings, dither, givenPalette);
  if (mapper.Empty()) return Bitmap();
  Bitmap result = AllocateBitmap(width, height, settings.Format);
  result.SetColorTable(mapper.ColorTable());
  // The mapper reuses its row buffer, so each row is packed before the next one is mapped.
  for (int y = 0; y < height; ++y) PackRow(mapper.MapRow(rowAt(y)), width, mapper.Bits(), result.Row(y));
  return result;
}

// The early return comes before the conversion, so a refused bitmap keeps its format. The palette
// has 2^OctreeBits entries and is not yet padded to 256.
Palette MakeReductionPalette(Bitmap& bitmap, const ReductionSettings& settings) {
  if (bitmap.Empty() || !InRange(settings.ColorCount)) return {};
  ConvertTo24Bits(bitmap);
  Palette palette = OctreePalette(bitmap, settings.OctreeBits);
  if (palette.size() > kMaxPaletteEntries) palette.resize(kMaxPaletteEntries);
  return palette;
}

Palette ReturnedPalette(Palette palette) {
  // An empty palette must not be padded, or callers could no longer tell it from an all-black one.
  if (palette.empty()) return palette;
  // The colour table's fourth byte is reserved and always 0, whatever a
  // given palette carried there.
  for (PaletteEntry& entry : palette) entry.Reserved = 0;
  palette.resize(kMaxPaletteEntries);
  return palette;
}

Palette LimitBitmapColors(Bitmap& bitmap, int colorCount, LimitFlags flags, const Palette& givenPalette) {
  return LimitBitmapColors(bitmap, ReductionFor(colorCount), flags, givenPalette);
}

Palette LimitBitmapColors(Bitmap& bitmap, const ReductionSettings& settings, LimitFlags flags,
                          const Palette& givenPalette) {
  if (bitmap.Empty() || !InRange(settings.ColorCount)) return {};
  const ReductionKind kind = (flags & lfGivenPalette) ? ReductionKind::rkGivenPalette : ReductionKind::rkOctree;
  Bitmap reduced = CreateReducedBitmap(bitmap, kind, (flags & lfDither) != 0, settings.OctreeBits, givenPalette);
  if (reduced.Empty()) return {};

  // Copied before the branch below, which may move the reduced picture away together with its
  // table.
  Palette palette = (flags & lfReturnPalette) ? reduced.ColorTable() : Palette{};
  if (flags & lfApplyPalette) {
    // The reduced picture already is the 8-bit result with its 256 entries.
    bitmap = settings.Format == PixelFormat::Bits8 ? std::move(reduced) : ApplyReduced(reduced, settings);
  } else {
    // Relies on CreateReducedBitmap having left the bitmap in 24 bits, and overwrites its pixels
    // in place.
    DrawColors(reduced, bitmap);
  }
  return palette;
}

}  // namespace vantel
