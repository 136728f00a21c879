// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/BmpConvert.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "gif/SaveAsGif.h"
#include "imagefiles/BmpReader.h"
#include "imagefiles/EpsPreview.h"
#include "imagefiles/JpegCodec.h"
#include "imagefiles/MagickReader.h"
#include "imagefiles/PngReader.h"
#include "support/FilePaths.h"
#include "support/LibLang.h"
#include "support/LowerCase.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

FormatRegistry& Registry() {
  static FormatRegistry registry;
  return registry;
}

std::shared_ptr<const ImageReader> MakeReader(decltype(ImageReader::Read) read) {
  return std::make_shared<const ImageReader>(ImageReader{std::move(read)});
}

// ImageMagick with the coder fixed by the registry, so that a file never
// reaches a coder we did not choose.
std::shared_ptr<const ImageReader> MagickReader(const char* coder, bool firstImageOnly = true) {
  return MakeReader([coder, firstImageOnly](const std::filesystem::path& file, Bitmap& out,
                                            const std::function<bool()>& stopRequested) {
    return ReadWithMagick(file, coder, firstImageOnly, out, stopRequested);
  });
}

void Register(FormatRegistry& registry, const char* description, std::initializer_list<const char*> extensions,
              const std::shared_ptr<const ImageReader>& reader) {
  for (const char* extension : extensions) registry.Register(extension, description, reader);
}

// The families in the order of the program's table. Left out, for want of a
// decoder here: Autodesk cel/pic, Paint Shop Pro psp/tub and the enhanced
// metafile emf (no library on the system reads them), and Alias/Wavefront
// rla/rpf (ImageMagick 6.9.11's RLA coder counts pixels across scan lines,
// so it rejects every picture taller than one row, and returns none for a
// one-row picture). The descriptions that are words rather than format
// names are shown in the interface's language.
void FillRegistry(FormatRegistry& registry) {
  Register(registry, "BMP", {"bmp", "rle", "dib"}, MakeReader(ReadBmpFile));
  Register(registry, VANTEL_TRANSLATABLE("ImageFormats", "Ic\xC3\xB4ne"), {"ico"}, MagickReader("ICO"));
  Register(registry, VANTEL_TRANSLATABLE("ImageFormats", "Metafile"), {"wmf"}, MagickReader("WMF"));
  Register(registry, "JPEG", {"jfif", "jpg", "jpe", "jpeg"}, MakeReader(ReadJpegFile));
  Register(registry, "Targa", {"win", "vst", "vda", "tga", "icb"}, MagickReader("TGA"));
  Register(registry, "TIFF", {"tiff", "tif", "fax"}, MagickReader("TIFF"));
  Register(registry, "EPS", {"eps"}, MakeReader(ReadEpsPreview));
  Register(registry, "Paintbrush", {"pcx", "pcc", "scr"}, MagickReader("PCX"));
  Register(registry, "SGI", {"sgi", "rgba", "rgb", "bw"}, MagickReader("SGI"));
  Register(registry, "Photoshop", {"psd", "pdd"}, MagickReader("PSD"));
  Register(registry, VANTEL_TRANSLATABLE("ImageFormats", "Portable map"), {"ppm", "pgm", "pbm"}, MagickReader("PNM"));
  // A Photo CD holds one picture at several resolutions, which ImageMagick
  // counts as images; reading all of them gives the base resolution.
  Register(registry, "Photo-CD", {"pcd"}, MagickReader("PCD", false));
  Register(registry, "Dr. Halo", {"cut"}, MagickReader("CUT"));
  Register(registry, "PNG", {"png"}, MakeReader(ReadPngFile));
  Register(registry, "GIF", {"gif"}, MagickReader("GIF"));
}

}  // namespace

void RegisterImageFormats() {
  static std::once_flag once;
  std::call_once(once, [] { FillRegistry(Registry()); });
}

const FormatRegistry& ImageFormats() { return Registry(); }

std::vector<std::pair<std::string, std::string>> ImageOpenFilterPairs() {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {LangCommonImages, "*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.tga;*.bmp;*.gif"},
      {LangAllImages, "*.*"},
  };
  for (auto& pair : Registry().FilterPairs()) pairs.push_back(std::move(pair));
  return pairs;
}

std::string ImageOpenFilter() {
  std::string filter;
  for (const auto& [text, patterns] : ImageOpenFilterPairs()) {
    if (!filter.empty()) filter += '|';
    filter += text + '|' + patterns;
  }
  return filter;
}

FileResult LoadGraphic(const std::filesystem::path& fileName, Bitmap& destination,
                       const std::function<bool()>& stopRequested) {
  const std::string extension = LowerCaseExtension(fileName);
  const ImageReader* reader = extension.size() > 1 ? Registry().ReaderFor(extension.substr(1)) : nullptr;
  if (reader == nullptr) {
    return FileResult::Failed(fileName, extension.empty()
                                            ? VANTEL_TRANSLATABLE("Failures", "the file name has no extension")
                                            : "no picture reader for the extension \"" + extension + "\"");
  }
  Bitmap picture;
  try {
    if (FileResult read = reader->Read(fileName, picture, stopRequested); !read) return read;
  } catch (const std::exception& error) {
    return FileResult::Failed(fileName, error.what());
  }
  destination = std::move(picture);
  return {};
}

const std::array<SaveFormat, 4> SaveFormats = {{
    {".bmp", "BMP", SaveAsBmp},
    {".jpg", "JPEG", SaveAsJpeg},
    {".gif", "GIF", SaveAsGif},
    {".tga", "Targa", SaveAsTarga},
}};

FileResult SaveImage(const std::filesystem::path& fileName, const Bitmap& bitmap) {
  const std::string extension = LowerCaseExtension(fileName);
  for (const SaveFormat& format : SaveFormats) {
    if (extension == format.Extension) return format.Writer(fileName, bitmap);
  }
  return FileResult::Failed(fileName, extension.empty()
                                          ? VANTEL_TRANSLATABLE("Failures", "the file name has no extension")
                                          : "no picture writer for the extension \"" + extension + "\"");
}

FileResult WriteImage(AtomicFile& file, const Bitmap& bitmap) {
  const std::string extension = LowerCaseExtension(file.Target());
  if (extension == ".bmp") return WriteAsBmp(file, bitmap);
  if (extension == ".jpg") return WriteAsJpeg(file, bitmap);
  return FileResult::Failed(file.Target(), "no picture writer into a file for the extension \"" + extension + "\"");
}

FileResult WriteImageRows(AtomicFile& file, const PictureRows& rows) {
  const std::string extension = LowerCaseExtension(file.Target());
  if (extension == ".bmp") return WriteRowsAsBmp(file, rows);
  if (extension == ".jpg") return WriteRowsAsJpeg(file, rows);
  return FileResult::Failed(file.Target(), "no picture writer for rows with the extension \"" + extension + "\"");
}

std::string LoadErrorText(const std::filesystem::path& fileName) {
  return FormatWithText(LangLoadError, AbsolutePath(fileName).string());
}

std::string SaveErrorText(const std::filesystem::path& fileName) {
  return FormatWithText(LangSaveError, AbsolutePath(fileName).string());
}

}  // namespace vantel
