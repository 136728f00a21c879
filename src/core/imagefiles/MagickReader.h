// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/Bitmap.h"
#include "support/FileResult.h"

// The picture families that ImageMagick reads (and the Targa writer). Every
// use of Magick++ lives in a module of its own, loaded on the first call
// here: ImageMagick's libraries and the dozens they bring along (X11, FFTW,
// GLib ...) are mapped only when a picture needs them.
namespace vantel {

// Starts ImageMagick with its resource limits at our decoding limits (see
// DecodeLimits.h); later calls do nothing. The functions below call it
// themselves; a test that uses Magick++ itself calls it first. False when
// the module cannot be loaded.
bool InitialiseMagick();

// Decodes the bytes with the named ImageMagick coder ("TGA", "TIFF" ...) and
// never with another: ImageMagick's own format detection is not used. With
// firstImageOnly, a file of several images (animation, pages, icon sizes)
// gives its first. A picture with transparency is composited over white.
// The size the header gives is checked against the decoding limits first.
// stopRequested, when given, is asked between the decode's stages; true
// abandons it with the cause "stopped". The destination becomes a 24-bit
// picture; on failure it is left alone. What ImageMagick's metafile
// delegate prints to the stream stderr is dropped; nothing else is hidden.
// fileName names the file the bytes came from, for the failure.
FileResult DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                            const std::filesystem::path& fileName, Bitmap& destination,
                            const std::function<bool()>& stopRequested = {});

// ReadFileBytes and DecodeWithMagick in one.
FileResult ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                          Bitmap& destination, const std::function<bool()>& stopRequested = {});

// Encodes the picture with the named coder, uncompressed true colour, into
// bytes; fileName names the file the bytes are for, for the failure.
FileResult EncodeWithMagick(const Bitmap& bitmap, const char* coder, const std::filesystem::path& fileName,
                            std::vector<std::uint8_t>& bytes);

}  // namespace vantel
