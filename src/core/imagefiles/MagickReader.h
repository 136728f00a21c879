#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Bitmap.h"

namespace vantel {

// Starts ImageMagick; later calls do nothing. The decoding functions below
// need it to have run.
void InitialiseMagick();

// Whether a picture of this size may be decoded, by ImageMagick's resource
// limits (the system policy's width, height and area). The reason names the
// limits when it may not.
bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height, std::string& reason);

// Reads a regular file of at most 1 GiB into memory.
bool ReadFileBytes(const std::filesystem::path& fileName, std::vector<std::uint8_t>& bytes, std::string& reason);

// Decodes the bytes with the named ImageMagick coder ("TGA", "TIFF" ...) and
// never with another: ImageMagick's own format detection is not used. With
// firstImageOnly, a file of several images (animation, pages, icon sizes)
// gives its first. A picture with transparency is composited over white.
// The destination becomes a 24-bit picture; on failure it is left alone.
// What ImageMagick's metafile delegate prints to the stream stderr is
// dropped; nothing else is hidden.
bool DecodeWithMagick(const std::vector<std::uint8_t>& bytes, const char* coder, bool firstImageOnly,
                      Bitmap& destination, std::string& reason);

// ReadFileBytes and DecodeWithMagick in one.
bool ReadWithMagick(const std::filesystem::path& fileName, const char* coder, bool firstImageOnly,
                    Bitmap& destination, std::string& reason);

}  // namespace vantel
