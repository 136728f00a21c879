// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imagefiles/FormatRegistry.h"
#include "support/AtomicFile.h"
#include "support/Bitmap.h"
#include "support/FileResult.h"

// Reading picture files of every registered format into a bitmap, and
// writing a bitmap to a file whose type follows its extension. Nothing here
// shows a message or throws: each function returns a FileResult whose
// failure names the file as given and the cause (for a log, the tool's
// stderr or the detail of a message). The texts for the user come from
// LoadErrorText and SaveErrorText.
namespace vantel {

// Fills the format registry (ImageMagick starts when a picture first needs
// it). Called once at start-up; further calls do nothing.
void RegisterImageFormats();

// The program's registry; empty until RegisterImageFormats has run.
const FormatRegistry& ImageFormats();

// The open dialog's filter as (display text, patterns) pairs: "Common images"
// and "All images" from the text table, then one pair per reader of the
// registry as it is at the moment of the call.
std::vector<std::pair<std::string, std::string>> ImageOpenFilterPairs();

// The same pairs as one text, every part separated by "|".
std::string ImageOpenFilter();

// Reads the file into destination, which becomes a 24-bit picture. The
// reader is chosen by the file name's extension (any case), never by the
// content. stopRequested, when given, is asked between the stages of the
// decode (every few rows, between passes) where the reader allows it: true
// abandons the decode, with the cause "stopped". On failure destination is
// left exactly as it was.
FileResult LoadGraphic(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested = {});

// Writes the bitmap with the writer of the file name's extension, compared
// in lower case (see SaveFormats); other extensions, ".jpeg" among them,
// fail. Every writer replaces an existing file only with a complete one.
FileResult SaveImage(const std::filesystem::path& fileName, const Bitmap& bitmap);

// A 24-bit picture given row by row: Row(y), for y from 0 (the top) to
// Height - 1, gives Width pixels of blue, green and red. The writers below
// read the rows where they lie, so that a frame made of rows of other
// pictures needs no copy of its own.
struct PictureRows {
  int Width = 0;
  int Height = 0;
  std::function<const std::uint8_t*(int y)> Row;
};

// The bytes SaveImage writes as BMP or JPEG (by the extension of the file's
// target; other extensions fail), of the bitmap or of the 24-bit bitmap of
// the rows, written into the file, which they open, without putting it in
// place: the caller commits it, or drops it and leaves nothing behind.
FileResult WriteImage(AtomicFile& file, const Bitmap& bitmap);
FileResult WriteImageRows(AtomicFile& file, const PictureRows& rows);
FileResult WriteAsBmp(AtomicFile& file, const Bitmap& bitmap);
FileResult WriteRowsAsBmp(AtomicFile& file, const PictureRows& rows);
FileResult WriteAsJpeg(AtomicFile& file, const Bitmap& bitmap);
FileResult WriteRowsAsJpeg(AtomicFile& file, const PictureRows& rows);
// What WriteRowsAsBmp and WriteRowsAsJpeg would write, without writing it:
// the bytes of the BMP file of width x height pixels, from its layout; the
// bytes of the JPEG file of the rows, encoded in memory (false, with the
// encoder's reason, when the rows cannot be encoded).
std::uint64_t Bmp24FileBytes(int width, int height);
bool JpegFileBytes(const PictureRows& rows, std::uint64_t& bytes, std::string& reason);

// An uncompressed Windows BMP: 14-byte file header, 40-byte information
// header, a colour table only for 1, 4 and 8-bit pictures, rows bottom-up
// padded to 4 bytes.
FileResult SaveAsBmp(const std::filesystem::path& fileName, const Bitmap& bitmap);

// The most rows a 24-bit BMP file of that width holds: the file's size
// field has 32 bits.
int BmpMaxRows(int width);

// The widest and highest JPEG libjpeg writes.
inline constexpr int kJpegMaxSide = 65500;

// A baseline colour JFIF file, quality 90, libjpeg's defaults otherwise.
FileResult SaveAsJpeg(const std::filesystem::path& fileName, const Bitmap& bitmap);

// An uncompressed 24-bit Targa file.
FileResult SaveAsTarga(const std::filesystem::path& fileName, const Bitmap& bitmap);

using ImageWriter = FileResult (*)(const std::filesystem::path& fileName, const Bitmap& bitmap);

struct SaveFormat {
  const char* Extension;    // with its dot, at most 4 characters
  const char* Description;  // at most 100 characters
  ImageWriter Writer;       // null: no writer in this build
};

// The writable formats, in the order of the save dialog.
extern const std::array<SaveFormat, 4> SaveFormats;

// The user's failure messages: LangLoadError / LangSaveError with the
// file's full path.
std::string LoadErrorText(const std::filesystem::path& fileName);
std::string SaveErrorText(const std::filesystem::path& fileName);

}  // namespace vantel
