// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading back what the GIF writer produced: giflib for the pictures, a
// plain block walker for the exact bytes of the headers, and a small LZW
// reader that reports the codes of one image's data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gif/GifImage.h"
#include "support/Bitmap.h"

namespace vantel::test {

struct DecodedFrame {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  GifColorTable LocalColors;       // empty without a local table
  std::vector<std::uint8_t> Pixels;  // one index a pixel, top row first
  std::optional<int> Delay;          // hundredths, when a control block came first
  int Transparent = -1;
  int Disposal = 0;
};

struct DecodedGif {
  int Width = 0;
  int Height = 0;
  int Background = 0;
  GifColorTable GlobalColors;
  std::optional<int> LoopCount;  // from a NETSCAPE2.0 block
  std::vector<std::string> Comments;  // sub-block data of trailing comments
  std::vector<DecodedFrame> Frames;
};

// Decodes with giflib; fails the current test when giflib refuses the data.
DecodedGif DecodeWithGiflib(const std::vector<std::uint8_t>& bytes);

// The frames as a viewer shows them, each the whole logical screen (red,
// green, blue a pixel, top row first, black where nothing was drawn yet):
// every frame drawn over what its predecessors left, its transparent
// pixels letting that show, and its area restored as the disposal says.
std::vector<std::vector<GifRgb>> ComposeFrames(const DecodedGif& gif);

// The byte-level layout of a GIF file.
struct RawBlock {
  std::uint8_t Introducer = 0;           // 0x21 extension, 0x2C image
  std::uint8_t Label = 0;                // extension label
  std::vector<std::uint8_t> Descriptor;  // image: the 9 bytes after 0x2C
  std::size_t LocalTableBytes = 0;
  std::uint8_t MinCodeSize = 0;
  std::vector<std::vector<std::uint8_t>> SubBlocks;
};
struct RawGif {
  std::string Signature;
  std::vector<std::uint8_t> ScreenDescriptor;  // 7 bytes
  std::size_t GlobalTableBytes = 0;
  std::vector<RawBlock> Blocks;
  bool Trailer = false;
};
RawGif WalkBlocks(const std::vector<std::uint8_t>& bytes);

struct LzwCodes {
  std::vector<unsigned> Codes;        // as read, Clear and End included
  std::vector<std::uint8_t> Pixels;   // decoded indices
  int Clears = 0;
  int LargestCodeSize = 0;
};
// Reads codes up to the End code from the minimum code size and the data
// sub-blocks of one image.
LzwCodes ReadLzw(std::uint8_t minCodeSize, const std::vector<std::vector<std::uint8_t>>& subBlocks);

// The indices of a 1, 4 or 8-bit picture, top row first.
std::vector<std::uint8_t> IndicesOf(const Bitmap& bitmap);
GifColorTable TableOf(const Bitmap& bitmap);
// Writes an index into a 1, 4 or 8-bit picture.
void SetIndex(Bitmap& bitmap, int x, int y, unsigned index);

std::vector<std::uint8_t> SaveToBytes(TGIFImage& image);

}  // namespace vantel::test
