// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/BmpConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <zlib.h>

#include "AddressSanitizer.h"
#include "ImageFixtures.h"
#include "gif/SaveAsGif.h"
#include "support/LowerCase.h"
#include "imagefiles/DecodeLimits.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

using namespace fixtures;

class ImageFilesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterImageFormats();
    SetEnglishTexts();
  }
  TempFolder Folder;
};

TEST_F(ImageFilesTest, OpenFilterListsTheFamiliesThatStayInTheRegistry) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Common images", "*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.tga;*.bmp;*.gif"},
      {"All images", "*.*"},
      {"BMP (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle"},
      {"Dr. Halo (*.cut)", "*.cut"},
      {"EPS (*.eps)", "*.eps"},
      {"GIF (*.gif)", "*.gif"},
      {"Ic\xC3\xB4ne (*.ico)", "*.ico"},
      {"JPEG (*.jfif;*.jpe;*.jpeg;*.jpg)", "*.jfif;*.jpe;*.jpeg;*.jpg"},
      {"Metafile (*.wmf)", "*.wmf"},
      {"Paintbrush (*.pcc;*.pcx;*.scr)", "*.pcc;*.pcx;*.scr"},
      {"Photo-CD (*.pcd)", "*.pcd"},
      {"Photoshop (*.pdd;*.psd)", "*.pdd;*.psd"},
      {"PNG (*.png)", "*.png"},
      {"Portable map (*.pbm;*.pgm;*.ppm)", "*.pbm;*.pgm;*.ppm"},
      {"SGI (*.bw;*.rgb;*.rgba;*.sgi)", "*.bw;*.rgb;*.rgba;*.sgi"},
      {"Targa (*.icb;*.tga;*.vda;*.vst;*.win)", "*.icb;*.tga;*.vda;*.vst;*.win"},
      {"TIFF (*.fax;*.tif;*.tiff)", "*.fax;*.tif;*.tiff"},
  };
  EXPECT_EQ(ImageOpenFilterPairs(), expected);

  std::string joined;
  for (const auto& [text, patterns] : expected) joined += (joined.empty() ? "" : "|") + text + "|" + patterns;
  EXPECT_EQ(ImageOpenFilter(), joined);

  // The two fixed names come from the text table at the moment of the call.
  RestoreDefaultTexts();
  const auto french = ImageOpenFilterPairs();
  SetEnglishTexts();
  EXPECT_EQ(french[0].first, "Images les plus courantes");
  EXPECT_EQ(french[1].first, "Toutes les images");
}

struct Probe {
  int X;
  int Y;
  Color Expected;
};

struct FamilyCase {
  const char* FileName;
  std::function<void(const fs::path&)> Make;
  int Width;
  int Height;
  std::vector<Probe> Probes;
  int Tolerance;
};

// The quadrant centres of a 32 × 32 quadrant picture.
std::vector<Probe> QuadrantProbes(int width = 32, int height = 32) {
  std::vector<Probe> probes;
  for (int y : {height / 4, 3 * height / 4}) {
    for (int x : {width / 4, 3 * width / 4}) probes.push_back({x, y, QuadrantColor(x, y, width, height)});
  }
  return probes;
}

Magick::Image Solid(const char* colour) { return Magick::Image(Magick::Geometry(32, 32), Magick::Color(colour)); }

// Quadrants whose top-right quarter is fully transparent over black and whose
// bottom-right quarter is black at half opacity.
Magick::Image QuadrantsWithAlpha() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Color c = QuadrantColor(x, y);
      if (x < 16) {
        rgba.insert(rgba.end(), {ColorRed(c), ColorGreen(c), ColorBlue(c), 255});
      } else {
        rgba.insert(rgba.end(), {0, 0, 0, static_cast<std::uint8_t>(y < 16 ? 0 : 128)});
      }
    }
  }
  return Magick::Image(32, 32, "RGBA", Magick::CharPixel, rgba.data());
}

// Black where the quadrant picture is red or blue (left half), white on the right.
Magick::Image Bilevel() {
  std::vector<std::uint8_t> grey;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) grey.push_back(x < 16 ? 0 : 255);
  }
  Magick::Image image(32, 32, "I", Magick::CharPixel, grey.data());
  image.type(MagickCore::BilevelType);
  return image;
}

const std::vector<Probe> kAlphaProbes = {{8, 8, kRed}, {24, 8, kWhite}, {8, 24, kBlue}, {24, 24, MakeColor(127, 127, 127)}};
const std::vector<Probe> kBilevelProbes = {{8, 8, kBlack}, {24, 8, kWhite}, {8, 24, kBlack}, {24, 24, kWhite}};

std::vector<FamilyCase> FamilyCases() {
  const auto magick = [](const char* coder) {
    return [coder](const fs::path& file) { WriteMagick(Quadrants(), coder, file); };
  };
  return {
      {"pic.bmp", magick("BMP"), 32, 32, QuadrantProbes(), 0},
      {"pic.rle",
       [](const fs::path& file) {
         Magick::Image image = Quadrants();
         image.type(MagickCore::PaletteType);
         image.compressType(MagickCore::RLECompression);
         WriteMagick(image, "BMP3", file);
         ASSERT_EQ(ReadBytes(file).at(30), 1) << "the fixture is not RLE8-compressed";
       },
       32, 32, QuadrantProbes(), 0},
      {"pic.ico", [](const fs::path& file) { WriteMagick(QuadrantsWithAlpha(), "ICO", file); }, 32, 32, kAlphaProbes, 1},
      // 60 x 40 units at 72 an inch, drawn at 96 dots an inch.
      {"pic.wmf", [](const fs::path& file) { WriteBytes(file, MetafileBytes()); }, 80, 54,
       {{13, 13, kRed}, {60, 13, kWhite}, {13, 40, kWhite}, {60, 40, kRed}}, 0},
      {"pic.jpg", magick("JPEG"), 32, 32, QuadrantProbes(), 4},
      {"pic.tga", magick("TGA"), 32, 32, QuadrantProbes(), 0},
      {"pic.tif",
       [](const fs::path& file) { WriteMagickList({Quadrants(), Solid("black")}, "TIFF", file); },
       32, 32, QuadrantProbes(), 0},
      {"pic.fax",
       [](const fs::path& file) {
         Magick::Image first = Bilevel();
         first.compressType(MagickCore::Group4Compression);
         Magick::Image second = Solid("black");
         second.type(MagickCore::BilevelType);
         second.compressType(MagickCore::Group4Compression);
         WriteMagickList({first, second}, "TIFF", file);
       },
       32, 32, kBilevelProbes, 0},
      {"pic.eps", [](const fs::path& file) { WriteBytes(file, EpsBytes(EncodeMagick(Quadrants(), "TIFF"))); }, 32, 32,
       QuadrantProbes(), 0},
      {"pic.pcx", magick("PCX"), 32, 32, QuadrantProbes(), 0},
      {"pic.sgi", magick("SGI"), 32, 32, QuadrantProbes(), 0},
      {"pic.psd", magick("PSD"), 32, 32, QuadrantProbes(), 0},
      {"pic.ppm", magick("PPM"), 32, 32, QuadrantProbes(), 0},
      {"pic.pgm",
       [](const fs::path& file) {
         Magick::Image image = Quadrants();
         image.type(MagickCore::GrayscaleType);
         WriteMagick(image, "PGM", file);
       },
       32, 32, {{8, 8, MakeColor(54, 54, 54)}, {24, 24, kWhite}}, 2},
      {"pic.pbm", [](const fs::path& file) { WriteMagick(Bilevel(), "PBM", file); }, 32, 32, kBilevelProbes, 0},
      // ImageMagick's Photo CD writer only keeps pictures of the base size
      // intact, and its YCC round trip shifts colours a lot.
      {"pic.pcd", [](const fs::path& file) { WriteMagick(Quadrants(768, 512), "PCD", file); }, 768, 512,
       QuadrantProbes(768, 512), 64},
      {"pic.cut", [](const fs::path& file) { WriteBytes(file, DrHaloBytes()); }, 4, 2,
       {{0, 0, MakeColor(10, 10, 10)}, {3, 0, MakeColor(200, 200, 200)}, {1, 1, MakeColor(60, 60, 60)}}, 0},
      {"pic.png", [](const fs::path& file) { WriteMagick(QuadrantsWithAlpha(), "PNG", file); }, 32, 32, kAlphaProbes, 1},
      {"pic.gif",
       [](const fs::path& file) { WriteMagickList({Quadrants(), Solid("black")}, "GIF", file); },
       32, 32, QuadrantProbes(), 0},
  };
}

// One real read per family; several-image files give their first image and
// transparent parts show white.
TEST_F(ImageFilesTest, EveryFamilyReadsItsFixture) {
  for (const FamilyCase& c : FamilyCases()) {
    SCOPED_TRACE(c.FileName);
    const fs::path file = Folder / c.FileName;
    c.Make(file);
    Bitmap picture(1, 1, PixelFormat::Bits8);
    FileResult result;
    ASSERT_TRUE((result = LoadGraphic(file, picture))) << result.Reason();
    EXPECT_EQ(picture.Format(), PixelFormat::Bits24);
    EXPECT_EQ(picture.Width(), c.Width);
    EXPECT_EQ(picture.Height(), c.Height);
    for (const Probe& p : c.Probes) ExpectColorNear(picture, p.X, p.Y, p.Expected, c.Tolerance, c.FileName);
  }
}

TEST_F(ImageFilesTest, JpegVariantsAllBecomeColorPictures) {
  struct Case {
    const char* FileName;
    std::function<void(Magick::Image&)> Prepare;
    std::vector<Probe> Probes;
    int Tolerance;
    std::string MustContain;  // bytes that show the fixture is of its kind
  };
  const Case cases[] = {
      {"photo.JPG", [](Magick::Image&) {}, QuadrantProbes(), 4, ""},
      {"progressive.jpg", [](Magick::Image& image) { image.interlaceType(MagickCore::PlaneInterlace); },
       QuadrantProbes(), 4, "\xFF\xC2"},
      {"grey.jpeg", [](Magick::Image& image) { image.type(MagickCore::GrayscaleType); },
       {{8, 8, MakeColor(54, 54, 54)}, {24, 24, kWhite}}, 4, ""},
      // ImageMagick writes CMYK with the Adobe marker, inverted.
      {"cmyk.jpe", [](Magick::Image& image) { image.colorSpace(MagickCore::CMYKColorspace); }, QuadrantProbes(), 6,
       "Adobe"},
  };
  // No decoder prints its complaints.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FileName);
    Magick::Image image = Quadrants();
    c.Prepare(image);
    const fs::path file = Folder / c.FileName;
    WriteMagick(image, "JPEG", file);
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    const std::vector<std::uint8_t> marker(c.MustContain.begin(), c.MustContain.end());
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()), bytes.end());
    Bitmap picture;
    FileResult result;
    ASSERT_TRUE((result = LoadGraphic(file, picture))) << result.Reason();
    EXPECT_EQ(picture.Format(), PixelFormat::Bits24);
    ASSERT_EQ(picture.Width(), 32);
    for (const Probe& p : c.Probes) ExpectColorNear(picture, p.X, p.Y, p.Expected, c.Tolerance, c.FileName);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A PNG whose header claims the given size, with almost no pixel data.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&png](const char* type, std::vector<std::uint8_t> data) {
    const auto put32 = [&png](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  chunk("IEND", {});
  return png;
}

// A real JPEG whose frame header is changed to claim the given size.
std::vector<std::uint8_t> JpegClaiming(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> jpeg = EncodeMagick(Quadrants(), "JPEG");
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// The largest picture the limits allow loads in the families ImageMagick
// reads too, whatever its coder's pixel cache takes (a GIF's holds a colour
// index beside the colours). A picture of 2^28 pixels takes some 3.5 GB, so
// AddressSanitizer's shadow of it is left out.
TEST_F(ImageFilesTest, TheLargestPictureLoadsAsAGif) {
#ifdef VANTEL_ASAN
  GTEST_SKIP() << "AddressSanitizer would shadow gigabytes";
#endif
  const fs::path file = Folder / "largest.gif";
  {
    // Blue, with a red bottom-right quarter.
    Bitmap picture(16384, 16384, PixelFormat::Bits8);
    picture.SetColorTable({{255, 0, 0, 0}, {0, 0, 255, 0}});
    for (int y = 8192; y < picture.Height(); ++y) std::memset(picture.Row(y) + 8192, 1, 8192);
    FileResult saved;
    ASSERT_TRUE((saved = SaveAsGif(file, picture))) << saved.Reason();
  }
  Bitmap loaded;
  FileResult result;
  ASSERT_TRUE((result = LoadGraphic(file, loaded))) << result.Reason();
  EXPECT_EQ(loaded.Width(), 16384);
  EXPECT_EQ(loaded.Height(), 16384);
  EXPECT_EQ(static_cast<std::uint64_t>(loaded.Width()) * static_cast<std::uint64_t>(loaded.Height()),
            kMaxPicturePixels);
  ExpectColorNear(loaded, 0, 0, kBlue, 0, "top left");
  ExpectColorNear(loaded, 16383, 16383, kRed, 0, "bottom right");
}

// A stop asked for while a picture is decoded ends the decode at the next
// stage the reader allows (a few rows, a pass, a progress report), and the
// destination keeps its picture.
TEST_F(ImageFilesTest, AStopRequestEndsTheDecodeBetweenItsStages) {
  Magick::Image tall = Quadrants(64, 1200);
  for (const char* coder : {"BMP3", "JPEG", "PNG", "TIFF", "GIF", "TGA", "PCX"}) {
    SCOPED_TRACE(coder);
    std::string extension = ToLowerAscii(coder);
    if (extension == "bmp3") extension = "bmp";
    if (extension == "jpeg") extension = "jpg";
    const fs::path file = Folder / ("tall." + extension);
    WriteMagick(tall, coder, file);
    int asked = 0;
    Bitmap picture(1, 1, PixelFormat::Bits8);
    FileResult loaded = LoadGraphic(file, picture, [&] { return ++asked > 1; });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.Cause(), "stopped");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(picture.Format(), PixelFormat::Bits8);
    asked = 0;
    ASSERT_TRUE((loaded = LoadGraphic(file, picture, [&] { return ++asked < 0; }))) << loaded.Reason();
    EXPECT_GE(asked, 2);
    EXPECT_EQ(picture.Height(), 1200);
  }
}

// A tiny file that declares a vast picture is refused from its header, for
// what its bytes can hold, before the canvas is made; a metafile is drawn
// at its stated size at 96 dots an inch, at most 8192 pixels a side.
// (bench/decode-memory measures what each costs.)
TEST_F(ImageFilesTest, TinyFilesThatDeclareVastPicturesAreRefusedFromTheirHeader) {
  for (const TinyFile& tiny : TinyFilesDeclaringVastPictures()) {
    SCOPED_TRACE(std::string(tiny.Extension) + " " + tiny.Name);
    const fs::path file = Folder / (std::string(tiny.Name) + "." + tiny.Extension);
    WriteBytes(file, tiny.Bytes);
    EXPECT_LT(tiny.Bytes.size(), 600u);
    Bitmap picture(1, 1, PixelFormat::Bits8);
    const FileResult loaded = LoadGraphic(file, picture);
    if (std::string(tiny.Refusal).empty()) {
      ASSERT_TRUE(loaded) << loaded.Reason();
      EXPECT_EQ(picture.Width(), 8192);
      EXPECT_EQ(picture.Height(), 8192);
      continue;
    }
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Cause().find(tiny.Refusal), std::string::npos) << loaded.Cause();
    if (std::string(tiny.Refusal) == "bytes hold at most") {
      EXPECT_NE(loaded.Cause().find("16000 x 12000 pixels its header declares"), std::string::npos) << loaded.Cause();
    }
    EXPECT_EQ(picture.Format(), PixelFormat::Bits8);
  }
}

// Bad input of every kind is a clear false result that names the file, and
// the destination keeps its picture.
TEST_F(ImageFilesTest, BadInputFailsAndLeavesTheDestinationAlone) {
  struct Case {
    const char* FileName;
    std::function<void(const fs::path&)> Make;
    const char* ReasonPart;
  };
  const auto bytes = [](std::vector<std::uint8_t> content) {
    return [content](const fs::path& file) { WriteBytes(file, content); };
  };
  Magick::Image noisy = Quadrants(256, 256);
  noisy.addNoise(MagickCore::GaussianNoise);
  const std::vector<std::uint8_t> metafile = MetafileBytes();
  const Case cases[] = {
      {"notes.png", [](const fs::path& file) { WriteText(file, "Shopping: milk, bread.\n"); }, ""},
      {"empty.png", bytes({}), "empty"},
      {"empty.jpg", bytes({}), "empty"},
      {"truncated.png", bytes(Truncated(EncodeMagick(noisy, "PNG"))), ""},
      {"truncated.jpg", bytes(Truncated(EncodeMagick(noisy, "JPEG"))), ""},
      {"notes.txt", [](const fs::path& file) { WriteText(file, "text"); }, "no picture reader for the extension \".txt\""},
      {"no extension", [](const fs::path& file) { WriteText(file, "text"); }, "no extension"},
      {"missing.png", [](const fs::path&) {}, "No such file or directory"},
      {"folder.png", [](const fs::path& file) { fs::create_directory(file); }, "Is a directory"},
      // Opening a FIFO must not wait for a writer that never comes.
      {"pipe.png", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }, "not a regular file"},
      {"pipe.jpg", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }, "not a regular file"},
      {"pipe.eps", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }, "not a regular file"},
      {"zero.bmp", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
      {"huge.png", bytes(PngHeaderClaiming(20000, 20000)), "size limits"},
      {"huge.jpg", bytes(JpegClaiming(20000, 20000)), "size limits"},
      // A header alone, refused at once with the limits it breaks.
      {"huge.ppm", [](const fs::path& file) { WriteText(file, "P6\n100000 100000\n255\n"); },
       "100000 x 100000 pixels is beyond the size limits (65535 pixels a side, 268435456 pixels in all)"},
      // The registry picks the coder by extension: a PNG named .tga is a
      // broken Targa file, never sniffed and read as PNG.
      {"disguised.tga", bytes(EncodeMagick(Quadrants(), "PNG")), ""},
      {"no-preview.eps", bytes(EpsBytes({})), "no TIFF preview"},
      {"plain.eps", [](const fs::path& file) { WriteText(file, "%!PS-Adobe-3.0 EPSF-3.0\n"); }, "binary header"},
      {"outside.eps",
       [](const fs::path& file) {
         std::vector<std::uint8_t> eps = EpsBytes(EncodeMagick(Quadrants(), "TIFF"));
         eps.resize(eps.size() - 10);
         WriteBytes(file, eps);
       },
       "outside the file"},
      {"broken.wmf", bytes({metafile.begin(), metafile.begin() + 40}), ""},
  };
  // No decoder prints its complaints.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FileName);
    const fs::path file = Folder / c.FileName;
    c.Make(file);
    Bitmap picture(3, 2, PixelFormat::Bits24);
    picture.Row(1)[5] = 77;
    FileResult result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE((result = LoadGraphic(file, picture)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Row(1)[5], 77);
    EXPECT_EQ(result.Reason().find(file.string() + ": "), 0u) << result.Reason();
    EXPECT_EQ(result.Reason().find(file.string(), 1), std::string::npos) << "named once: " << result.Reason();
    EXPECT_NE(result.Reason().find(c.ReasonPart), std::string::npos) << result.Reason();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageFilesTest, PicturesUpToOurLimitsOpenWhateverTheSystemPolicySays) {
  // Wider than the 16,000 pixels of Debian's ImageMagick policy, through
  // ImageMagick's portable map coder.
  const fs::path file = Folder / "wide.ppm";
  std::string ppm = "P6\n20000 2\n255\n";
  ppm.append(std::size_t{3} * 20000 * 2, '\x40');
  WriteText(file, ppm);
  Bitmap picture;
  const FileResult loaded = LoadGraphic(file, picture);
  ASSERT_TRUE(loaded) << loaded.Reason();
  EXPECT_EQ(picture.Width(), 20000);
  EXPECT_EQ(picture.Row(1)[3 * 19999], 0x40);
}

TEST(DecodeLimits, SidesUpToTheGifLimitAndAreasUpTo2To28Pixels) {
  struct Case {
    std::uint64_t Width;
    std::uint64_t Height;
    bool Allowed;
  };
  const Case cases[] = {{65535, 4096, true},  {65536, 1, false},      {1, 65536, false},
                        {16384, 16384, true}, {16385, 16384, false},  {20000, 12000, true},
                        {65535, 65535, false}, {UINT32_MAX, UINT32_MAX, false}};
  for (const Case& c : cases) {
    std::string cause;
    EXPECT_EQ(PictureSizeAllowed(c.Width, c.Height, cause), c.Allowed) << c.Width << " x " << c.Height;
    EXPECT_EQ(cause.empty(), c.Allowed) << cause;
  }
}

TEST_F(ImageFilesTest, MessagesNameTheFullPath) {
  const fs::path full = fs::current_path() / "sub" / "pic.png";
  EXPECT_EQ(LoadErrorText("sub/pic.png"), "Unable to load image in file \"" + full.string() + "\" !");
  EXPECT_EQ(SaveErrorText("sub/pic.png"), "Unable to save image in file \"" + full.string() + "\" !");
}

}  // namespace
}  // namespace vantel
