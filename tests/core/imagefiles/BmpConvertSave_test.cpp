// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include "ImageFixtures.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {
namespace {

using namespace fixtures;

// Saves pictures as BMP, JPEG, Targa and GIF and checks the files from several sides: raw header
// bytes, ImageMagick, libjpeg and the program's own LoadGraphic. Most pictures are made in memory,
// by Gradient or pixel by pixel, so the expected colours are known exactly. Later tests cover what
// a failed or uncommitted write leaves in the folder. The fixture registers the image formats once
// for the suite and gives each test a folder of its own.
class ImageSavingTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterImageFormats(); }
  // GoogleTest builds a new fixture object for each test. The tests that compare Folder.Names()
  // with a full list depend on starting from an empty folder.
  TempFolder Folder;
};

// Blue rises from left to right, green from top to bottom, and red falls as blue rises. At width
// 8, x = 3 gives blue 3 * 255 / 7 = 109 and red 146. Both sides must be at least 2, since the
// divisors are width - 1 and height - 1.
Bitmap Gradient(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      p[2] = static_cast<std::uint8_t>(255 - x * 255 / (width - 1));
    }
  }
  return bitmap;
}

// The pixel as ImageMagick, a decoder independent of our writers, reads it.
// (Exported rather than taken with pixelColor(), which gives wrong colours
// for palette pictures in ImageMagick 6.9.11.)
Color MagickPixel(Magick::Image& image, int x, int y) {
  std::uint8_t rgb[3] = {};
  image.write(x, y, 1, 1, "RGB", Magick::CharPixel, rgb);
  return MakeColor(rgb[0], rgb[1], rgb[2]);
}

// Takes the highest byte first and shifts it up as lower ones follow, so the bytes 36 0C 00 00
// (hex) give 0x0C36 = 3126. There is no bounds check: at + 3 must lie inside the vector.
std::uint32_t Little32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | b[at + i];
  return value;
}

TEST_F(ImageSavingTest, WriterIsChosenByTheLowerCaseExtension) {
  struct Case {
    const char* FileName;
    std::vector<std::uint8_t> Magic;  // empty: the save must fail
    const char* ReasonPart;
  };
  const Case cases[] = {
      {"a.bmp", {'B', 'M'}, ""},
      {"b.BMP", {'B', 'M'}, ""},
      {"c.jpg", {0xFF, 0xD8, 0xFF}, ""},
      {"d.JPG", {0xFF, 0xD8, 0xFF}, ""},
      {"e.tga", {0, 0, 2}, ""},  // no id, no colour map, uncompressed true colour
      {"f.gif", {'G', 'I', 'F', '8'}, ""},
      {"g.jpeg", {}, "no picture writer for the extension \".jpeg\""},
      {"h.png", {}, "no picture writer for the extension \".png\""},
      {"noextension", {}, "no extension"},
  };
  const Bitmap frame = Gradient(8, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FileName);
    const fs::path file = Folder / c.FileName;
    FileResult result;
    // The result is kept as well as its Ok() value, so that the messages below can print the
    // reason.
    const bool saved = (result = SaveImage(file, frame)).Ok();
    EXPECT_EQ(saved, !c.Magic.empty()) << result.Reason();
    if (!saved) {
      EXPECT_NE(result.Reason().find(c.ReasonPart), std::string::npos) << result.Reason();
      // A refused extension must not leave even an empty file under the requested name.
      EXPECT_FALSE(fs::exists(file));
      continue;
    }
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // std::equal reads as many bytes from the file as Magic holds, so the length has to be
    // asserted first.
    ASSERT_GE(bytes.size(), c.Magic.size());
    EXPECT_TRUE(std::equal(c.Magic.begin(), c.Magic.end(), bytes.begin()));
  }
  EXPECT_EQ(SaveFormats[0].Extension, std::string(".bmp"));
  EXPECT_EQ(SaveFormats[3].Description, std::string("Targa"));
}

TEST_F(ImageSavingTest, BmpOfAOnePixelWideFrameHasRowsOfFourBytes) {
  Bitmap frame(1, 3, PixelFormat::Bits24);
  const Color colours[3] = {kRed, kGreen, kBlue};  // top to bottom
  for (int y = 0; y < 3; ++y) {
    std::uint8_t* p = frame.Row(y);
    p[0] = ColorBlue(colours[y]);
    p[1] = ColorGreen(colours[y]);
    p[2] = ColorRed(colours[y]);
    p[3] = 0xEE;  // whatever lies in the padding must not reach the file
  }
  const fs::path file = Folder / "thin.bmp";
  FileResult result;
  ASSERT_TRUE((result = SaveAsBmp(file, frame))) << result.Reason();

  const std::vector<std::uint8_t> b = ReadBytes(file);
  // The 14-byte file header and the 40-byte information header make 54, and three rows of four
  // bytes bring the file to 66.
  ASSERT_EQ(b.size(), 54u + 3 * 4);
  EXPECT_EQ(Little32(b, 2), b.size());    // file size
  EXPECT_EQ(Little32(b, 10), 54u);        // pixel data offset
  EXPECT_EQ(Little32(b, 14), 40u);        // information header size
  EXPECT_EQ(Little32(b, 18), 1u);         // width
  EXPECT_EQ(Little32(b, 22), 3u);         // height, positive: bottom-up
  EXPECT_EQ(b[28], 24);                   // bits per pixel
  EXPECT_EQ(Little32(b, 30), 0u);         // no compression
  EXPECT_EQ(Little32(b, 34), 12u);        // image size
  EXPECT_EQ(Little32(b, 46), 0u);         // no colour table
  const std::vector<std::uint8_t> rows(b.begin() + 54, b.end());
  // Rows are stored bottom-up, so blue comes first and red last, each as blue, green, red and one
  // padding byte. That byte is 0, not the 0xEE put into the bitmap.
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0}));

  // The "BMP:" prefix makes ImageMagick use its BMP reader whatever the file is called.
  Magick::Image back("BMP:" + file.string());
  for (int y = 0; y < 3; ++y) EXPECT_EQ(MagickPixel(back, 0, y), colours[y]) << "row " << y;
}

// More rows than one gathered write takes: every row arrives in its place.
TEST_F(ImageSavingTest, TallPaddedBmpKeepsEveryRow) {
  constexpr int kWidth = 5;  // 15 bytes of pixels, 1 of padding
  constexpr int kHeight = 1500;
  Bitmap frame(kWidth, kHeight, PixelFormat::Bits24);
  for (int y = 0; y < kHeight; ++y) {
    // Each row starts 7 higher than the one above, modulo 256: row 2 holds 14 to 28 and row 40
    // starts at 280 - 256 = 24. Neighbouring rows therefore differ, and a row written one place
    // off shows up.
    for (std::size_t i = 0; i < frame.RowBytes(); ++i) frame.Row(y)[i] = static_cast<std::uint8_t>(static_cast<std::size_t>(y) * 7 + i);
    // RowBytes() counts the 15 pixel bytes without padding, so this index is the sixteenth byte of
    // the row.
    frame.Row(y)[frame.RowBytes()] = 0xEE;
  }
  const fs::path file = Folder / "tall.bmp";
  FileResult result;
  ASSERT_TRUE((result = SaveAsBmp(file, frame))) << result.Reason();
  EXPECT_EQ(fs::file_size(file), 54u + 16u * kHeight);

  Magick::Image back("BMP:" + file.string());
  ASSERT_EQ(back.rows(), static_cast<std::size_t>(kHeight));
  // The export has no row padding, so row y starts at 15 * y here, against 16 bytes a row in the
  // file.
  std::vector<std::uint8_t> bgr(std::size_t{3} * kWidth * kHeight);
  back.write(0, 0, kWidth, kHeight, "BGR", Magick::CharPixel, bgr.data());
  for (int y = 0; y < kHeight; ++y) {
    ASSERT_TRUE(std::equal(frame.Row(y), frame.Row(y) + frame.RowBytes(), bgr.begin() + 3 * kWidth * y)) << "row " << y;
  }
}

TEST_F(ImageSavingTest, PalettePicturesKeepTheirColorTable) {
  const std::vector<PaletteEntry> table = {{0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};  // red, blue, green
  for (PixelFormat format : {PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8}) {
    const int bits = BitsPerPixel(format);
    SCOPED_TRACE(std::to_string(bits) + " bits");
    // One bit can select only two entries, so that depth uses red and blue and the deeper ones use
    // all three.
    const int colours = bits == 1 ? 2 : 3;
    Bitmap picture(9, 2, format);
    picture.SetColorTable({table.begin(), table.begin() + colours});
    // Pixel x of row y takes the colour (x + y) mod the number of colours.
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 9; ++x) {
        const unsigned index = static_cast<unsigned>((x + y) % colours);
        const int bit = x * bits;
        // The leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 0 shifts by 4
        // and x = 1 by 0; with 1 bit, x = 8 goes to byte 1 with a shift of 7. Since the index is
        // ORed in, the bitmap has to start out zeroed.
        picture.Row(y)[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
      }
    }
    const fs::path file = Folder / ("palette" + std::to_string(bits) + ".bmp");
    FileResult result;
    ASSERT_TRUE((result = SaveAsBmp(file, picture))) << result.Reason();
    const std::vector<std::uint8_t> b = ReadBytes(file);
    EXPECT_EQ(b[28], bits);
    // The header states the 2 or 3 colours actually in the table, not the 16 or 256 the depth
    // could address.
    EXPECT_EQ(Little32(b, 46), static_cast<std::uint32_t>(colours));
    Magick::Image back("BMP:" + file.string());
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 9; ++x) EXPECT_EQ(MagickPixel(back, x, y), PixelColor(picture, x, y)) << x << ", " << y;
    }
  }
}

// Read with libjpeg itself: the settings show in the file's headers.
TEST_F(ImageSavingTest, JpegIsBaselineColorJfifAtQuality90) {
  const Bitmap frame = Gradient(64, 48);
  const fs::path file = Folder / "frame.jpg";
  FileResult result;
  ASSERT_TRUE((result = SaveAsJpeg(file, frame))) << result.Reason();
  const std::vector<std::uint8_t> data = ReadBytes(file);

  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_decompress, which may already report
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  // libjpeg reads straight from this buffer, so data must stay alive and unchanged until
  // decompression ends.
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
  EXPECT_TRUE(info.saw_JFIF_marker);
  EXPECT_FALSE(info.progressive_mode);
  EXPECT_FALSE(info.arith_code);
  EXPECT_EQ(info.num_components, 3);
  EXPECT_EQ(info.jpeg_color_space, JCS_YCbCr);
  // Quality 90 scales the standard tables by 20 %: luminance 16 and 11
  // become 3 and 2, chrominance 17 becomes 3 (libjpeg's default 75 gives 8).
  ASSERT_NE(info.quant_tbl_ptrs[0], nullptr);
  ASSERT_NE(info.quant_tbl_ptrs[1], nullptr);
  // Scaling rounds to nearest: (16 * 20 + 50) / 100 = 3 and (11 * 20 + 50) / 100 = 2. Table 0 is
  // the luminance one, table 1 the chrominance one.
  EXPECT_EQ(info.quant_tbl_ptrs[0]->quantval[0], 3);
  EXPECT_EQ(info.quant_tbl_ptrs[0]->quantval[1], 2);
  EXPECT_EQ(info.quant_tbl_ptrs[1]->quantval[0], 3);

  // jpeg_read_header sets a default output space, so this has to come after it and before
  // jpeg_start_decompress. Blue, green, red is the bitmap's own byte order, which lets rows be
  // compared byte for byte.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  ASSERT_EQ(info.output_width, 64u);
  ASSERT_EQ(info.output_height, 48u);
  std::vector<std::uint8_t> row(64 * 3);
  int worst = 0;
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t i = 0; i < row.size(); ++i) worst = std::max(worst, std::abs(row[i] - frame.Row(y)[i]));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // JPEG is lossy, so the test bounds the largest error of any single channel byte instead of
  // asking for equality.
  EXPECT_LE(worst, 8);
}

TEST_F(ImageSavingTest, PalettePicturesAreWrittenInTheirColors) {
  Bitmap picture(16, 16, PixelFormat::Bits8);
  picture.SetColorTable({{40, 160, 220, 0}});  // every pixel is index 0: orange
  const Color orange = MakeColor(220, 160, 40);
  for (const char* name : {"palette.jpg", "palette.tga"}) {
    SCOPED_TRACE(name);
    const fs::path file = Folder / name;
    FileResult result;
    ASSERT_TRUE((result = SaveImage(file, picture))) << result.Reason();
    Bitmap back;
    ASSERT_TRUE((result = LoadGraphic(file, back))) << result.Reason();
    // One tolerance serves both formats; it is there for the JPEG, whose colours may shift
    // slightly.
    ExpectColorNear(back, 8, 8, orange, 3, name);
  }
}

// A write that fails leaves the file that was there, and no temporary.
TEST_F(ImageSavingTest, FailedWritesKeepTheOldFile) {
  const fs::path file = Folder / "keep.jpg";
  FileResult result;
  ASSERT_TRUE((result = SaveImage(file, Gradient(8, 8)))) << result.Reason();
  ASSERT_TRUE((result = SaveImage(file, Gradient(16, 16)))) << result.Reason();  // the same name again replaces it
  const std::vector<std::uint8_t> good = ReadBytes(file);
  Bitmap check;
  ASSERT_TRUE((result = LoadGraphic(file, check))) << result.Reason();
  // The two saves differ in size, so a width of 16 shows that the second one replaced the first.
  EXPECT_EQ(check.Width(), 16);

  EXPECT_FALSE((result = SaveImage(file, Bitmap())));
  EXPECT_NE(result.Reason().find("empty"), std::string::npos) << result.Reason();
  EXPECT_EQ(ReadBytes(file), good);

  const fs::path folderTarget = Folder / "frames.bmp";
  fs::create_directory(folderTarget);
  // The target name belongs to a folder, which the save must neither replace nor remove.
  EXPECT_FALSE((result = SaveImage(folderTarget, Gradient(8, 8))));
  EXPECT_NE(result.Reason().find("frames.bmp"), std::string::npos) << result.Reason();
  EXPECT_TRUE(fs::is_directory(folderTarget));

  EXPECT_FALSE((result = SaveImage(Folder / "missing" / "frame00.jpg", Gradient(8, 8))));
  EXPECT_NE(result.Reason().find("missing"), std::string::npos) << result.Reason();
  EXPECT_NE(result.Reason().find("No such file or directory"), std::string::npos) << result.Reason();

  // The full listing shows that none of the three failed saves left a temporary file behind.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"frames.bmp", "keep.jpg"}));
}

// WriteImage and WriteImageRows write what SaveImage writes into a file
// that takes its name only when the caller commits it; a file dropped
// uncommitted leaves nothing behind and the older one as it was.
TEST_F(ImageSavingTest, WrittenImagesTakeTheirNameOnlyWhenCommitted) {
  const Bitmap picture = Gradient(9, 7);
  // The callback captures picture by reference and hands out its row pointers, so picture must
  // outlive rows.
  const PictureRows rows{9, 7, [&](int y) { return picture.Row(y); }};
  for (const char* name : {"frame.bmp", "frame.jpg"}) {
    SCOPED_TRACE(name);
    const fs::path saved = Folder / (std::string("saved-") + name);
    ASSERT_TRUE(SaveImage(saved, picture));
    const fs::path target = Folder / name;
    test::WriteText(target, "older");
    for (const bool byRows : {false, true}) {
      {
        // Goes out of scope without Commit, so the complete image written to it is discarded.
        AtomicFile dropped(target);
        ASSERT_TRUE(byRows ? WriteImageRows(dropped, rows) : WriteImage(dropped, picture));
      }
      EXPECT_EQ(test::ReadText(target), "older");
      AtomicFile file(target);
      ASSERT_TRUE(byRows ? WriteImageRows(file, rows) : WriteImage(file, picture));
      ASSERT_TRUE(file.Flush());
      // Flushing alone must not touch the target; only Commit below swaps the new content in.
      EXPECT_EQ(test::ReadText(target), "older");
      ASSERT_TRUE(file.Commit()) << file.Failure().Reason();
      EXPECT_EQ(ReadBytes(target), ReadBytes(saved));
      // Puts the old text back so that the pass through WriteImageRows starts from the same state
      // as the one through WriteImage.
      test::WriteText(target, "older");
    }
  }
  AtomicFile other(Folder / "frame.gif");
  // SaveImage accepts .gif, but WriteImage has no writer for it. The refused, uncommitted file
  // must add no name to the listing below.
  EXPECT_EQ(WriteImage(other, picture).Cause(), "no picture writer into a file for the extension \".gif\"");
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"frame.bmp", "frame.jpg", "saved-frame.bmp", "saved-frame.jpg"}));
}

}  // namespace
}  // namespace vantel
