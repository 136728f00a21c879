// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small picture files for the image-file tests, made at run time: with
// ImageMagick's writers where it has one, byte by byte from the format
// descriptions where it has none (Windows metafile, Dr. Halo, DOS EPS).

#include <Magick++.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Bitmap.h"
#include "support/Color.h"
#include "TestFiles.h"

namespace vantel::fixtures {

namespace fs = std::filesystem;

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kBlack = MakeColor(0, 0, 0);

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using test::WriteText;

// size × size pixels in four quadrants: red top left, green top right, blue
// bottom left, white bottom right.
Magick::Image Quadrants(std::size_t width = 32, std::size_t height = 32);
// The colour the quadrant picture has at (x, y).
Color QuadrantColor(int x, int y, int width = 32, int height = 32);

// Writes the image with the named ImageMagick coder.
void WriteMagick(Magick::Image image, const std::string& coder, const fs::path& file);
// Writes the images as one file of several images (GIF animation, TIFF pages).
void WriteMagickList(std::vector<Magick::Image> images, const std::string& coder, const fs::path& file);

// A 60 × 40 placeable Windows metafile at 72 units an inch: red rectangles in
// the top-left and bottom-right quarters, nothing drawn elsewhere.
std::vector<std::uint8_t> MetafileBytes();
// A 4 × 2 Dr. Halo picture (no palette file): row 0 is 10, 10, 200, 200
// (runs), row 1 is 50, 60, 70, 80 (literal bytes).
std::vector<std::uint8_t> DrHaloBytes();
// A DOS EPS file: binary header, a PostScript stub and the given TIFF as its
// preview (no TIFF when it is empty).
std::vector<std::uint8_t> EpsBytes(const std::vector<std::uint8_t>& tiff);
// A file of a few hundred bytes at most that declares a vast picture
// (16000 x 12000, a metafile of 32000 x 32000 units) and holds almost none
// of its pixels: the header and a run, a code or a strip that ends at once.
struct TinyFile {
  const char* Extension;  // the family's, no dot
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  // Part of the reason LoadGraphic refuses it for; empty when it loads.
  const char* Refusal = "bytes hold at most";
};
// One for each family that can declare a large size.
std::vector<TinyFile> TinyFilesDeclaringVastPictures();

// The image encoded with a coder, in memory.
std::vector<std::uint8_t> EncodeMagick(Magick::Image image, const std::string& coder);

// Fails the current test when the picture at (x, y) differs from the colour
// by more than the tolerance in any channel.
void ExpectColorNear(const Bitmap& bitmap, int x, int y, Color expected, int tolerance, const std::string& what);

}  // namespace vantel::fixtures
