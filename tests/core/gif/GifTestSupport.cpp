// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifTestSupport.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace vantel::test {

namespace {

// Takes finished GIF data apart again so that tests can check what the writers produced.
// DecodeWithGiflib gives giflib's view of a file, and ComposeFrames plays that result onto a
// screen frame by frame. Independently of giflib, WalkBlocks cuts the bytes into raw blocks, whose
// minimum code size and sub-blocks ReadLzw turns into codes and pixels. IndicesOf and SetIndex
// address packed pixels with the same arithmetic and must be changed together.
struct MemoryReader {
  const std::vector<std::uint8_t>* Bytes;
  std::size_t Position = 0;
};

// giflib calls this for its input. Near the end it copies what is left and returns the smaller
// count, which giflib takes as a failed read.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t left = reader->Bytes->size() - reader->Position;
  const std::size_t n = std::min(left, static_cast<std::size_t>(length));
  std::memcpy(buffer, reader->Bytes->data() + reader->Position, n);
  reader->Position += n;
  return static_cast<int>(n);
}

// A missing map gives an empty table, which ComposeFrames reads as "use the global one".
GifColorTable ToTable(const ColorMapObject* map) {
  GifColorTable table;
  if (map == nullptr) return table;
  for (int i = 0; i < map->ColorCount; ++i) table.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  return table;
}

}  // namespace

// A decoding error is recorded as a test failure but does not stop the test: the caller gets a
// result without frames and should check the count before indexing.
DecodedGif DecodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
  DecodedGif decoded;
  // giflib keeps a pointer to this reader, so it has to live until DGifCloseFile.
  MemoryReader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) {
    ADD_FAILURE() << "giflib cannot open the data: " << GifErrorString(error);
    return decoded;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot decode the data: " << GifErrorString(gif->Error);
    // The handle is open even though decoding failed, so it is closed on this path too.
    DGifCloseFile(gif, &error);
    return decoded;
  }
  decoded.Width = gif->SWidth;
  decoded.Height = gif->SHeight;
  decoded.Background = gif->SBackGroundColor;
  decoded.GlobalColors = ToTable(gif->SColorMap);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    DecodedFrame frame;
    frame.Left = image.ImageDesc.Left;
    frame.Top = image.ImageDesc.Top;
    frame.Width = image.ImageDesc.Width;
    frame.Height = image.ImageDesc.Height;
    frame.LocalColors = ToTable(image.ImageDesc.ColorMap);
    // Copied because the raster belongs to giflib and is freed by DGifCloseFile.
    frame.Pixels.assign(image.RasterBits, image.RasterBits + frame.Width * frame.Height);
    for (int k = 0; k < image.ExtensionBlockCount; ++k) {
      const ExtensionBlock& block = image.ExtensionBlocks[k];
      // giflib stores the application name and its data as separate blocks, so the loop count is
      // looked for in the block after the name.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && k + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& data = image.ExtensionBlocks[k + 1];
        // The count is little-endian after an id byte of 1: bytes 1, 5, 1 give 5 + 256 = 261.
        if (data.ByteCount == 3 && data.Bytes[0] == 1) decoded.LoopCount = data.Bytes[1] | (data.Bytes[2] << 8);
      }
    }
    GraphicsControlBlock control;
    // Fails when the frame has no graphics control block; the frame then keeps its default delay,
    // transparency and disposal.
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.Delay = control.DelayTime;
      frame.Transparent = control.TransparentColor;
      frame.Disposal = control.DisposalMode;
    }
    decoded.Frames.push_back(std::move(frame));
  }
  // The blocks held by the file itself are those after the last image, so comments placed before
  // an image are not collected.
  for (int k = 0; k < gif->ExtensionBlockCount; ++k) {
    const ExtensionBlock& block = gif->ExtensionBlocks[k];
    if (block.Function == COMMENT_EXT_FUNC_CODE) decoded.Comments.emplace_back(block.Bytes, block.Bytes + block.ByteCount);
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

std::vector<std::vector<GifRgb>> ComposeFrames(const DecodedGif& gif) {
  std::vector<std::vector<GifRgb>> shown;
  std::vector<GifRgb> screen(static_cast<std::size_t>(gif.Width) * static_cast<std::size_t>(gif.Height));
  for (const DecodedFrame& frame : gif.Frames) {
    const GifColorTable& table = frame.LocalColors.empty() ? gif.GlobalColors : frame.LocalColors;
    // Kept for DISPOSE_PREVIOUS, which has to bring back the screen as it was before this frame.
    const std::vector<GifRgb> before = screen;
    for (int y = 0; y < frame.Height; ++y) {
      for (int x = 0; x < frame.Width; ++x) {
        const int index = frame.Pixels[static_cast<std::size_t>(y * frame.Width + x)];
        const int sx = frame.Left + x;
        const int sy = frame.Top + y;
        // Transparent pixels leave the screen as it is, and parts beyond the right or bottom edge
        // are clipped.
        if (index == frame.Transparent || sx >= gif.Width || sy >= gif.Height) continue;
        EXPECT_LT(static_cast<std::size_t>(index), table.size());
        screen[static_cast<std::size_t>(sy * gif.Width + sx)] = table.at(static_cast<std::size_t>(index));
      }
    }
    // Recorded before disposal, since disposal affects what the next frame is drawn over, not what
    // this one shows.
    shown.push_back(screen);
    if (frame.Disposal == DISPOSE_PREVIOUS) screen = before;
    if (frame.Disposal == DISPOSE_BACKGROUND) {
      for (int y = frame.Top; y < frame.Top + frame.Height && y < gif.Height; ++y) {
        for (int x = frame.Left; x < frame.Left + frame.Width && x < gif.Width; ++x) {
          // Clears the frame's own area to a default GifRgb, not to the file's background colour.
          screen[static_cast<std::size_t>(y * gif.Width + x)] = {};
        }
      }
    }
  }
  return shown;
}

// Throws std::runtime_error when the data ends inside a block or a block has an unknown
// introducer.
RawGif WalkBlocks(const std::vector<std::uint8_t>& bytes) {
  RawGif raw;
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    if (at + n > bytes.size()) throw std::runtime_error("GIF data ends early");
    std::vector<std::uint8_t> part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return part;
  };
  auto subBlocks = [&](RawBlock& block) {
    for (;;) {
      const std::size_t n = take(1)[0];
      if (n == 0) return;
      block.SubBlocks.push_back(take(n));
    }
  };
  const auto signature = take(6);
  raw.Signature.assign(signature.begin(), signature.end());
  raw.ScreenDescriptor = take(7);
  // The low three bits hold the table size as a power of two less one: 7 gives 3 << 8 = 768 bytes,
  // or 256 colours.
  if (raw.ScreenDescriptor[4] & 0x80) raw.GlobalTableBytes = 3u << ((raw.ScreenDescriptor[4] & 7) + 1);
  take(raw.GlobalTableBytes);
  while (at < bytes.size()) {
    RawBlock block;
    block.Introducer = take(1)[0];
    if (block.Introducer == 0x3B) {
      // Bytes after the trailer leave this false, as does data that stops without one.
      raw.Trailer = at == bytes.size();
      break;
    }
    if (block.Introducer == 0x21) {
      block.Label = take(1)[0];
    } else if (block.Introducer == 0x2C) {
      block.Descriptor = take(9);
      if (block.Descriptor[8] & 0x80) block.LocalTableBytes = 3u << ((block.Descriptor[8] & 7) + 1);
      take(block.LocalTableBytes);
      block.MinCodeSize = take(1)[0];
    } else {
      throw std::runtime_error("unknown GIF block");
    }
    // Extensions and images both end in a chain of sub-blocks closed by a zero length, so one
    // reader serves both.
    subBlocks(block);
    raw.Blocks.push_back(std::move(block));
  }
  return raw;
}

LzwCodes ReadLzw(std::uint8_t minCodeSize, const std::vector<std::vector<std::uint8_t>>& subBlocks) {
  std::vector<std::uint8_t> data;
  for (const auto& block : subBlocks) data.insert(data.end(), block.begin(), block.end());
  LzwCodes result;
  const unsigned clear = 1u << minCodeSize;
  const unsigned end = clear + 1;
  std::vector<std::vector<std::uint8_t>> table;
  auto reset = [&] {
    // Clear and End occupy two empty slots so that the first added string gets the right number,
    // 258 for 8 bits.
    table.assign(clear + 2, {});
    for (unsigned i = 0; i < clear; ++i) table[i] = {static_cast<std::uint8_t>(i)};
  };
  reset();
  int size = minCodeSize + 1;
  std::size_t bit = 0;
  constexpr unsigned kNone = ~0u;
  unsigned previous = kNone;
  // Without an End code, reading stops once too few bits remain for a whole code.
  while (bit + static_cast<std::size_t>(size) <= data.size() * 8) {
    unsigned code = 0;
    // Codes are packed from the lowest bit up: the 9-bit code 256 is a zero byte followed by a 1
    // in the lowest bit of the next.
    for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1u) << i;
    result.Codes.push_back(code);
    result.LargestCodeSize = std::max(result.LargestCodeSize, size);
    if (code == clear) {
      ++result.Clears;
      reset();
      size = minCodeSize + 1;
      previous = kNone;
      continue;
    }
    if (code == end) break;
    std::vector<std::uint8_t> string;
    if (code < table.size()) {
      string = table[code];
      // The first code after a Clear has no predecessor and adds no string.
      if (previous != kNone) {
        auto added = table[previous];
        added.push_back(string[0]);
        table.push_back(std::move(added));
      }
    } else if (previous != kNone && code == table.size()) {
      // The code names the string being added right now, so it must be the previous string plus
      // its own first pixel. In a run of 7s, code 7 followed by 258 yields 7, then 7 7.
      string = table[previous];
      string.push_back(string[0]);
      table.push_back(string);
    } else {
      ADD_FAILURE() << "LZW code " << code << " is not in the table";
      break;
    }
    result.Pixels.insert(result.Pixels.end(), string.begin(), string.end());
    previous = code;
    // With 512 entries the next code may already be 512, the entry not added yet, so it is read
    // with 10 bits. Growth stops at 12.
    if (table.size() == (1u << size) && size < 12) ++size;
  }
  return result;
}

// The leftmost pixel sits in the highest bits: with 4 bits, x = 0 is shifted by 4 and x = 1 by 0.
// Expects at most 8 bits per pixel, as the shift would otherwise go negative.
std::vector<std::uint8_t> IndicesOf(const Bitmap& bitmap) {
  const int bits = BitsPerPixel(bitmap.Format());
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::size_t bitOffset = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
      const int shift = 8 - bits - static_cast<int>(bitOffset % 8);
      indices.push_back(static_cast<std::uint8_t>((bitmap.Row(y)[bitOffset / 8] >> shift) & ((1 << bits) - 1)));
    }
  }
  return indices;
}

GifColorTable TableOf(const Bitmap& bitmap) {
  GifColorTable table;
  for (const PaletteEntry& e : bitmap.ColorTable()) table.push_back({e.Red, e.Green, e.Blue});
  return table;
}

void SetIndex(Bitmap& bitmap, int x, int y, unsigned index) {
  const int bits = BitsPerPixel(bitmap.Format());
  const std::size_t bitOffset = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  const int shift = 8 - bits - static_cast<int>(bitOffset % 8);
  std::uint8_t& byte = bitmap.Row(y)[bitOffset / 8];
  // Limits the write to this pixel's bits, so neighbours in the byte survive and excess index bits
  // are dropped: index 5 in a 1-bit picture stores 1.
  const unsigned mask = ((1u << bits) - 1u) << shift;
  byte = static_cast<std::uint8_t>((byte & ~mask) | ((index << shift) & mask));
}

std::vector<std::uint8_t> SaveToBytes(TGIFImage& image) {
  std::vector<std::uint8_t> bytes;
  image.SaveToStream(bytes);
  return bytes;
}

}  // namespace vantel::test
