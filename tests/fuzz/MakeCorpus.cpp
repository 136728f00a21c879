// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' seed corpus: tiny files of every picture family,
// made with ImageMagick's writers or byte by byte, and the reproducers of
// faults that were mended. Run by tests/fuzz/make-corpus.
#include <Magick++.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FuzzInputs.h"
#include "core/imagefiles/ImageFixtures.h"

namespace fs = std::filesystem;
using namespace vantel::fixtures;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t FamilyIndex(const std::string& extension) {
  for (std::size_t i = 0; i < vantel::fuzz::kFamilyExtensions.size(); ++i) {
    if (extension == vantel::fuzz::kFamilyExtensions[i]) return i;
  }
  std::fprintf(stderr, "make-corpus: no family %s\n", extension.c_str());
  std::exit(1);
}

void WriteSeed(const fs::path& file, const Bytes& bytes) {
  WriteBytes(file, bytes);
  std::printf("%8zu %s\n", bytes.size(), file.filename().c_str());
}

// A load_graphic seed: the family's index byte, then the file.
void Picture(const fs::path& folder, const std::string& extension, const std::string& name, const Bytes& file) {
  Bytes seed{static_cast<std::uint8_t>(FamilyIndex(extension))};
  seed.insert(seed.end(), file.begin(), file.end());
  WriteSeed(folder / (extension + "-" + name), seed);
}

Magick::Image Small() { return Quadrants(8, 6); }

Magick::Image WithAlpha() {
  Magick::Image image = Small();
  image.matte(true);
  image.pixelColor(1, 1, Magick::Color("#00000000"));
  image.pixelColor(6, 4, Magick::Color("#00000080"));
  return image;
}

Magick::Image Prepared(const std::function<void(Magick::Image&)>& prepare) {
  Magick::Image image = Small();
  prepare(image);
  return image;
}

// Several images in one file (pages, frames).
Bytes List(std::vector<Magick::Image> images, const std::string& coder) {
  for (Magick::Image& image : images) image.magick(coder);
  Magick::Blob blob;
  Magick::writeImages(images.begin(), images.end(), &blob, true);
  const auto* data = static_cast<const std::uint8_t*>(blob.data());
  return Bytes(data, data + blob.length());
}

void Chunk(Bytes& png, const char* type, const Bytes& data, std::uint32_t claimedLength) {
  const auto put32 = [&png](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  put32(claimedLength);
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A 1 x 1 grey PNG whose zTXt chunk after the picture data claims almost
// 2 GiB, in 68 bytes.
Bytes PngTextChunkBomb() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}, 13);
  Bytes pixels(16);
  uLongf size = static_cast<uLongf>(pixels.size());
  const std::uint8_t row[] = {0, 200};
  compress(pixels.data(), &size, row, sizeof row);
  pixels.resize(size);
  Chunk(png, "IDAT", pixels, static_cast<std::uint32_t>(pixels.size()));
  Chunk(png, "zTXt", {'a'}, 0x7FFFFFF0);
  return png;
}

void LoadSeeds(const fs::path& folder) {
  const auto magick = [&](const std::string& extension, const std::string& name, Magick::Image image,
                          const std::string& coder) { Picture(folder, extension, name, EncodeMagick(image, coder)); };
  magick("bmp", "24bit", Small(), "BMP");
  magick("bmp", "rle8", Prepared([](Magick::Image& i) {
           i.type(MagickCore::PaletteType);
           i.compressType(MagickCore::RLECompression);
         }), "BMP3");
  magick("ico", "alpha", WithAlpha(), "ICO");
  Picture(folder, "wmf", "rectangles", MetafileBytes());
  magick("jpg", "colour", Small(), "JPEG");
  magick("jpg", "progressive", Prepared([](Magick::Image& i) { i.interlaceType(MagickCore::PlaneInterlace); }), "JPEG");
  magick("jpg", "grey", Prepared([](Magick::Image& i) { i.type(MagickCore::GrayscaleType); }), "JPEG");
  magick("jpg", "cmyk", Prepared([](Magick::Image& i) { i.colorSpace(MagickCore::CMYKColorspace); }), "JPEG");
  magick("tga", "24bit", Small(), "TGA");
  magick("tga", "rle", Prepared([](Magick::Image& i) { i.compressType(MagickCore::RLECompression); }), "TGA");
  Picture(folder, "tif", "two-pages", List({Small(), Small()}, "TIFF"));
  magick("tif", "g4", Prepared([](Magick::Image& i) {
           i.type(MagickCore::BilevelType);
           i.compressType(MagickCore::Group4Compression);
         }), "TIFF");
  Picture(folder, "eps", "tiff-preview", EpsBytes(EncodeMagick(Small(), "TIFF")));
  magick("pcx", "24bit", Small(), "PCX");
  magick("sgi", "24bit", Small(), "SGI");
  magick("psd", "alpha", WithAlpha(), "PSD");
  magick("ppm", "binary", Small(), "PPM");
  magick("ppm", "grey", Small(), "PGM");
  magick("ppm", "bilevel", Small(), "PBM");
  // A Photo CD holds its base picture at 768 x 512 at least (770 KB; the
  // writer keeps nothing smaller intact): the seed is its first 4 KB, the
  // headers the reader looks at first.
  Bytes photoCd = EncodeMagick(Prepared([](Magick::Image& i) { i.resize(Magick::Geometry("768x512!")); }), "PCD");
  photoCd.resize(4096);
  Picture(folder, "pcd", "base-head", photoCd);
  Picture(folder, "cut", "runs", DrHaloBytes());
  magick("png", "rgb", Small(), "PNG24");
  magick("png", "alpha", WithAlpha(), "PNG32");
  magick("png", "palette", Small(), "PNG8");
  magick("png", "deep", Small(), "PNG48");
  magick("png", "interlaced", Prepared([](Magick::Image& i) { i.interlaceType(MagickCore::LineInterlace); }), "PNG32");
  Picture(folder, "png", "repro-text-chunk-bomb", PngTextChunkBomb());
  Picture(folder, "gif", "two-frames", List({Small(), WithAlpha()}, "GIF"));
  for (const TinyFile& tiny : TinyFilesDeclaringVastPictures()) {
    Picture(folder, tiny.Extension, std::string("tiny-") + tiny.Name, tiny.Bytes);
  }
}

void EpsSeeds(const fs::path& folder) {
  WriteSeed(folder / "tiff-preview", EpsBytes(EncodeMagick(Small(), "TIFF")));
  WriteSeed(folder / "no-preview", EpsBytes({}));
}

// Settings bytes (see ReadExportSettings), then pixels.
void Export(const fs::path& folder, const std::string& name, Bytes settings, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) settings.push_back(static_cast<std::uint8_t>(i * 37 + i / 3));
  WriteSeed(folder / name, settings);
}

void ExportSeeds(const fs::path& folder) {
  // Width - 1, height - 1, frames - 2, percent - 30, flags, repeat/speed.
  Export(folder, "gif-16-colours", {7, 5, 3, 60, 0x09, 0}, 8 * 6 * 3);
  Export(folder, "gif-256-regular", {3, 3, 0, 70, 0x3B, 4}, 4 * 4 * 3);
  Export(folder, "avi-repeated", {5, 2, 2, 20, 0x48, 2}, 6 * 3 * 3);
  Export(folder, "bmp-reflection-only", {2, 6, 1, 0, 0x80, 0}, 3 * 7 * 3);
  Export(folder, "jpg-picture", {9, 4, 1, 40, 0xC8, 8}, 10 * 5 * 3);
  // A one-row picture at 30 %: the reflection has no rows.
  Export(folder, "repro-no-reflection-rows", {4, 0, 2, 0, 0x08, 0}, 5 * 3);
  // Two threads (bit 4 of the height byte).
  Export(folder, "gif-two-threads", {5, 0x13, 6, 50, 0x19, 1}, 6 * 4 * 3);
  // The GIF's choices (the high half of the last byte): the best palette
  // optimised on two threads, the ordered pattern in 16 colours, the nearest
  // colour for the reflection alone, and the best palette without rows.
  Export(folder, "gif-best-optimized", {7, 0x15, 4, 60, 0x19, 0x90}, 8 * 6 * 3);
  Export(folder, "gif-ordered-16-optimized", {5, 4, 3, 40, 0x08, 0xC0}, 6 * 5 * 3);
  Export(folder, "gif-none-reflection-only", {6, 5, 2, 50, 0x30, 0xA0}, 7 * 6 * 3);
  Export(folder, "gif-no-rows-best-optimized", {4, 0, 2, 0, 0x08, 0x90}, 5 * 3);
  // The compressed animations (the width byte's high bits all set), odd
  // sizes among them.
  Export(folder, "video-mp4", {0xF2, 0x0A, 1, 40, 0x09, 2}, 3 * 11 * 3);
  Export(folder, "video-webm", {0xF5, 0x13, 0, 30, 0x40, 1}, 6 * 4 * 3);
  Export(folder, "video-webp", {0xF4, 0x04, 2, 60, 0x88, 4}, 5 * 5 * 3);
  Export(folder, "video-apng", {0xF6, 0x12, 1, 20, 0xC9, 8}, 7 * 3 * 3);
  // The water settings (bit 6 of the height byte), then the line, the kind
  // and strength, the wavelength, the fade and the overlay (see
  // ReadWaterBytes): existing water at 50 %, faded, under a 9 x 13 overlay;
  // a mirror under row 7, reflection only; the regular mode at a period of
  // 39 rows under row 5, with an overlay of the dry rows only.
  Export(folder, "water-gif-existing", {9, 0x4B, 3, 50, 0x09, 0, 49, 0x87, 30, 60, 0x69}, 10 * 12 * 3);
  Export(folder, "water-bmp-mirror-reflection-only", {6, 0x4D, 2, 40, 0x80, 0, 6, 0xF0, 0, 0, 0x00}, 7 * 14 * 3);
  Export(folder, "water-avi-regular", {11, 0x49, 1, 70, 0x49, 1, 4, 0x40, 23, 25, 0x25}, 12 * 10 * 3);
  // Found by the fuzzer: libswscale read past the last row of a small MP4
  // frame (it faults only where the frame ends at an unmapped page).
  WriteSeed(folder / "repro-video-scaler-overread",
            {0xF2, 0x2A, 0x00, 0xFF, 0x31, 0x50, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0xFF, 0xFF, 0xFF,
             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA2,
             0xA0, 0xA2, 0x74, 0x70, 0x6F, 0x85, 0x3D, 0x72, 0x73, 0x6F, 0xE0, 0x05, 0x2A, 0x50});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  Magick::InitializeMagick(nullptr);
  const fs::path corpus = argv[1];
  for (const char* target : {"load_graphic", "eps_preview", "export_pipeline"}) {
    fs::remove_all(corpus / target);
    fs::create_directories(corpus / target);
  }
  LoadSeeds(corpus / "load_graphic");
  EpsSeeds(corpus / "eps_preview");
  ExportSeeds(corpus / "export_pipeline");
  return 0;
}
