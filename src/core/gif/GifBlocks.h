// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gif/GifImage.h"
#include "palette/ColorReduction.h"

// The pieces of a GIF file, appended to a byte vector, shared by TGIFImage,
// which writes a whole file at once, and GifStreamWriter, which writes it
// frame by frame. Sizes and positions outside 0 to 65535 throw GIFException
// "GIF image encoding error".
namespace vantel {

inline constexpr std::uint8_t kGifTrailer = 0x3B;
// Bytes 6 to 9 of the file hold the logical screen's width and height.
inline constexpr std::uint64_t kGifScreenSizeOffset = 6;
// Data sub-blocks hold at most 255 bytes after their length byte.
inline constexpr std::size_t kGifSubBlockBytes = 255;
// The widest and highest logical screen or frame: the file stores sizes in
// 16 bits.
inline constexpr int kGifMaxSide = 0xFFFF;
// The largest loop count the writers store; larger ones are lowered to it.
inline constexpr std::uint16_t kGifMaxLoopCount = 30'000;
// A graphic control block's bytes after its label: its size (the four bytes
// that follow), the packed byte, the delay (low, high), the transparent index
// and the terminator.
inline constexpr std::size_t kGifGraphicControlBytes = 6;
inline constexpr std::uint8_t kGifGraphicControlSize = 4;

// The smallest bits from 1 up whose power of two holds count colours.
int GifTableBits(std::size_t count);

// "GIF87a" for format version 1, else "GIF89a".
void PutGifSignature(std::vector<std::uint8_t>& out, int formatVersion);
// The logical screen descriptor and the global colour table. Throws
// GIFException "Wrong number of colors; must be a power of 2" for a table
// that is neither empty nor 2, 4, ... 256 colours.
void PutGifScreen(std::vector<std::uint8_t>& out, std::int64_t width, std::int64_t height, const GifColorTable& global,
                  int globalBits, std::uint8_t background, std::uint8_t aspect);
// The NETSCAPE2.0 application extension: loopCount 0 loops forever.
void PutGifLoop(std::vector<std::uint8_t>& out, std::uint16_t loopCount);
void PutGifExtension(std::vector<std::uint8_t>& out, const TExtension& extension);
// A graphic control block with nothing set: no delay, no transparent
// colour, disposal 0.
TExtension GifGraphicControl();
// Stores the delay in the block's bytes, in hundredths of a second.
void SetGifDelay(std::vector<std::uint8_t>& blockBytes, std::uint16_t delayMs);
// Sets the transparency flag and stores the index, 0 to 255; a negative
// index clears the flag and leaves the stored index as it is.
void SetGifTransparent(std::vector<std::uint8_t>& blockBytes, int index);
// Stores the disposal method, 0 to 7 (higher bits are dropped).
void SetGifDisposal(std::vector<std::uint8_t>& blockBytes, int disposal);
// The image descriptor and, with localTable, the item's colour table; the
// item's code stream follows them in the file.
void PutGifImageHead(std::vector<std::uint8_t>& out, GifPoint origin, const TGIFItem& item, bool localTable);
void PutGifComment(std::vector<std::uint8_t>& out, const std::vector<std::string>& lines);

// The colour table (2, 16 or 256 entries, black past the picture's own
// table), TableBits, size and LZW data of a 1, 4 or 8-bit picture. Throws
// GIFException "No GIF Data to write" for an empty picture and "GIF image
// encoding error" for a 24-bit one.
TGIFItem PackGifItem(const Bitmap& bitmap, const LzwProgress& progress = {});

// What PackGifItem makes of MapRowsOntoPalette's picture of the rows,
// without that picture: each row is mapped by the mapper and packed at
// once. rowAt(y) gives row y of width 24-bit pixels. Throws GIFException
// "No GIF Data to write" for an empty picture or palette, and as the
// mapping does.
//
// With RowsMapped::BesideThePacking the rows are mapped on a thread of its
// own while the calling thread packs those mapped before: the same bytes in
// about half the time of a large frame, for a second core. rowAt and the
// mapper are then used on that thread only.
enum class RowsMapped { BeforeEachRowIsPacked, BesideThePacking };
TGIFItem PackGifRows(int width, int height, const std::function<const std::uint8_t*(int y)>& rowAt,
                     PaletteRowMapper& mapper, RowsMapped mapped = RowsMapped::BeforeEachRowIsPacked);

}  // namespace vantel
