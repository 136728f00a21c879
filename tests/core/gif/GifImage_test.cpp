// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

#include "GifTestSupport.h"
#include "TestFiles.h"
#include "palette/ColorReduction.h"
#include "palette/GIFException.h"

namespace vantel {
namespace {

using test::DecodeWithGiflib;
using test::IndicesOf;
using test::SaveToBytes;
using test::TableOf;
using test::WalkBlocks;

// A palette bitmap with a table of distinct colours and indices that use
// the whole table.
Bitmap PaletteFrame(PixelFormat format, int width, int height, int seed) {
  Bitmap frame(width, height, format);
  // Gives 2, 16 or 256 entries for 1, 4 or 8 bits per pixel.
  const int colours = 1 << BitsPerPixel(format);
  std::vector<PaletteEntry> table;
  for (int i = 0; i < colours; ++i) {
    // The first two components already make the entries distinct. The third also depends on the
    // seed, so frames with different seeds get different tables; it wraps at 256, so entry 40 with
    // seed 1 gives 281 - 256 = 25.
    table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 7 + seed), 0});
  }
  frame.SetColorTable(table);
  for (int y = 0; y < height; ++y) {
    // Columns step by 3 and rows by 5, so swapped or shifted pixels show up as other indices.
    // Pixel (4, 2) with seed 1 and 16 colours gets 12 + 10 + 1 = 23, which is index 7.
    for (int x = 0; x < width; ++x) test::SetIndex(frame, x, y, static_cast<unsigned>((x * 3 + y * 5 + seed) % colours));
  }
  return frame;
}

// Passes when the action throws a GIFException with exactly this message. An exception of another
// type is not caught here and fails the calling test.
void ExpectGifError(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected \"" << message << "\"";
  } catch (const GIFException& error) {
    // The message is a std::string, so the two texts are compared and not their pointers.
    EXPECT_EQ(error.what(), message);
  }
}

std::vector<std::uint8_t> ControlBlock(const test::RawBlock& block) {
  // A graphic control extension holds one sub-block of four bytes: flags, the delay low byte
  // first, and the transparent index. A block without sub-blocks gives an empty list, so the
  // comparison fails instead of reading out of range.
  return block.SubBlocks.empty() ? std::vector<std::uint8_t>{} : block.SubBlocks[0];
}

TEST(TGIFImage, SixteenColorFramesTakeTheGlobalThenLocalTables) {
  const Bitmap first = PaletteFrame(PixelFormat::Bits4, 10, 6, 1);
  const Bitmap second = PaletteFrame(PixelFormat::Bits4, 10, 3, 2);
  TGIFImage image;
  image.AppendFrame(first);
  image.FrameAt(image.ActiveFrame()).SetDelayMs(120);
  const int index = image.AppendFrame(second);
  // Puts the second frame right under the first, so the canvas becomes 6 + 3 = 9 rows high.
  image.FrameAt(index).SetOrigin({0, 6});
  image.FrameAt(index).SetDelayMs(120);
  image.SetLoopCount(0);
  image.SetLoopAnimation(true);
  const std::vector<std::uint8_t> bytes = SaveToBytes(image);

  const test::RawGif raw = WalkBlocks(bytes);
  EXPECT_EQ(raw.Signature, "GIF89a");
  // Width 10 and height 9, low byte first. 0xB3 is the global table flag 0x80, the colour
  // resolution 3 in bits 4 to 6, and the table size 3, which stands for 2^(3 + 1) = 16 colours.
  EXPECT_EQ(raw.ScreenDescriptor, (std::vector<std::uint8_t>{10, 0, 9, 0, 0xB3, 0, 0}));
  EXPECT_EQ(raw.GlobalTableBytes, 48u);
  EXPECT_TRUE(raw.Trailer);
  // The looping extension comes first, then a control block and an image for each of the two
  // frames.
  ASSERT_EQ(raw.Blocks.size(), 5u);
  EXPECT_EQ(raw.Blocks[0].Label, 0xFF);
  ASSERT_EQ(raw.Blocks[0].SubBlocks.size(), 2u);
  EXPECT_EQ(std::string(raw.Blocks[0].SubBlocks[0].begin(), raw.Blocks[0].SubBlocks[0].end()), "NETSCAPE2.0");
  // Sub-block id 1, then the loop count low byte first; a count of 0 repeats without end.
  EXPECT_EQ(raw.Blocks[0].SubBlocks[1], (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_EQ(raw.Blocks[1].Label, 0xF9);
  // 120 ms is written as 12 hundredths of a second.
  EXPECT_EQ(ControlBlock(raw.Blocks[1]), (std::vector<std::uint8_t>{0, 12, 0, 0}));
  EXPECT_EQ(raw.Blocks[2].Descriptor, (std::vector<std::uint8_t>{0, 0, 0, 0, 10, 0, 6, 0, 0x00}));
  EXPECT_EQ(raw.Blocks[2].LocalTableBytes, 0u);
  EXPECT_EQ(raw.Blocks[2].MinCodeSize, 4);
  EXPECT_EQ(ControlBlock(raw.Blocks[3]), (std::vector<std::uint8_t>{0, 12, 0, 0}));
  // Left 0, top 6, width 10, height 3. The flags 0x83 announce a local table of 16 colours, which
  // the first frame does without because its colours are the global table.
  EXPECT_EQ(raw.Blocks[4].Descriptor, (std::vector<std::uint8_t>{0, 0, 6, 0, 10, 0, 3, 0, 0x83}));
  EXPECT_EQ(raw.Blocks[4].LocalTableBytes, 48u);
  EXPECT_EQ(raw.Blocks[4].MinCodeSize, 4);

  // Reading the same bytes with giflib checks the compressed pixels too, which the walk over the
  // blocks does not compare.
  const test::DecodedGif gif = DecodeWithGiflib(bytes);
  EXPECT_EQ(gif.Width, 10);
  EXPECT_EQ(gif.Height, 9);
  EXPECT_EQ(gif.LoopCount, 0);
  EXPECT_EQ(gif.GlobalColors, TableOf(first));
  ASSERT_EQ(gif.Frames.size(), 2u);
  EXPECT_TRUE(gif.Frames[0].LocalColors.empty());
  EXPECT_EQ(gif.Frames[0].Pixels, IndicesOf(first));
  EXPECT_EQ(gif.Frames[0].Delay, 12);
  EXPECT_EQ(gif.Frames[1].LocalColors, TableOf(second));
  EXPECT_EQ(gif.Frames[1].Pixels, IndicesOf(second));
  EXPECT_EQ(gif.Frames[1].Top, 6);
  EXPECT_EQ(gif.Frames[1].Height, 3);
  EXPECT_EQ(gif.Frames[1].Delay, 12);
}

TEST(TGIFImage, EightBitFramesCarryFullTables) {
  TGIFImage image;
  std::vector<Bitmap> frames;
  for (int k = 0; k < 3; ++k) {
    // Seeds 0, 1 and 2 give three different tables, so a frame paired with the wrong table would
    // be noticed.
    frames.push_back(PaletteFrame(PixelFormat::Bits8, 37, 11, k));
    image.AppendFrame(frames.back());
  }
  const std::vector<std::uint8_t> bytes = SaveToBytes(image);

  const test::RawGif raw = WalkBlocks(bytes);
  // 0xF7 is the global table flag, colour resolution 7 and table size 7, so 2^8 = 256 colours of
  // three bytes, or 768 bytes.
  EXPECT_EQ(raw.ScreenDescriptor[4], 0xF7);
  EXPECT_EQ(raw.GlobalTableBytes, 768u);
  ASSERT_EQ(raw.Blocks.size(), 3u);  // no delay, no looping: only the images
  const std::uint8_t packed[] = {0x00, 0x87, 0x87};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(raw.Blocks[k].Descriptor[8], packed[k]);
    EXPECT_EQ(raw.Blocks[k].LocalTableBytes, k == 0 ? 0u : 768u);
    EXPECT_EQ(raw.Blocks[k].MinCodeSize, 8);
  }
  const test::DecodedGif gif = DecodeWithGiflib(bytes);
  ASSERT_EQ(gif.Frames.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(gif.Frames[k].Pixels, IndicesOf(frames[k]));
    // The first frame's colours are found in the global table, those of the later frames in their
    // local ones.
    EXPECT_EQ(k == 0 ? gif.GlobalColors : gif.Frames[k].LocalColors, TableOf(frames[k]));
  }
}

TEST(TGIFImage, OneFrameWithoutDelayIsPlainGif87a) {
  const Bitmap frame = PaletteFrame(PixelFormat::Bits1, 21, 4, 0);
  const PaletteEntry second = frame.ColorTable()[1];
  TGIFImage image;
  image.AppendFrame(frame);
  image.SetLoopAnimation(true);  // looping needs more than one frame
  // The background is given as a colour, and the file must hold its index in the global table,
  // here 1.
  image.SetBackColor(MakeColor(second.Red, second.Green, second.Blue));
  const std::vector<std::uint8_t> bytes = SaveToBytes(image);

  const test::RawGif raw = WalkBlocks(bytes);
  EXPECT_EQ(raw.Signature, "GIF87a");
  // The table flag with size 0, meaning 2^(0 + 1) = 2 colours and 6 bytes.
  EXPECT_EQ(raw.ScreenDescriptor[4], 0x80);
  EXPECT_EQ(raw.ScreenDescriptor[5], 1);  // background index
  EXPECT_EQ(raw.GlobalTableBytes, 6u);
  ASSERT_EQ(raw.Blocks.size(), 1u);
  // GIF sets 2 as the smallest LZW code size, even for one-bit pixels.
  EXPECT_EQ(raw.Blocks[0].MinCodeSize, 2);
  const test::DecodedGif gif = DecodeWithGiflib(bytes);
  ASSERT_EQ(gif.Frames.size(), 1u);
  EXPECT_EQ(gif.Frames[0].Pixels, IndicesOf(frame));
  // No delay was set, so there is no control block at all, which differs from a block with delay
  // 0.
  EXPECT_FALSE(gif.Frames[0].Delay.has_value());
  EXPECT_FALSE(gif.LoopCount.has_value());
}

TEST(TGIFImage, LoopCountIsCappedAndWrittenLowByteFirst) {
  struct Case {
    std::uint16_t Set;
    std::uint16_t Stored;
  };
  // 40000 is held at 30000, while 0 and 300 stay as they are. 300 is 0x012C and must appear as the
  // bytes 0x2C, 0x01.
  for (const Case c : {Case{40'000, 30'000}, Case{0, 0}, Case{300, 300}}) {
    TGIFImage image;
    image.AppendFrame(PaletteFrame(PixelFormat::Bits4, 2, 2, 0));
    // A second frame is needed, since a single one gets no looping extension.
    image.AppendFrame(PaletteFrame(PixelFormat::Bits4, 2, 2, 1));
    image.SetLoopAnimation(true);
    image.SetLoopCount(c.Set);
    EXPECT_EQ(image.LoopCount(), c.Stored);
    const test::RawGif raw = WalkBlocks(SaveToBytes(image));
    ASSERT_EQ(raw.Blocks[0].Label, 0xFF);
    EXPECT_EQ(raw.Blocks[0].SubBlocks.at(1),
              (std::vector<std::uint8_t>{1, static_cast<std::uint8_t>(c.Stored & 0xFF),
                                         static_cast<std::uint8_t>(c.Stored >> 8)}));
  }
}

TEST(TGIFImage, ControlBlockCarriesDelayTransparencyAndDisposal) {
  const Bitmap bitmap = PaletteFrame(PixelFormat::Bits4, 3, 3, 0);
  const PaletteEntry fifth = bitmap.ColorTable()[5];
  TGIFImage image;
  image.AppendFrame(bitmap);
  // Delays are kept in hundredths: 5 ms is written as 0, but still written.
  image.FrameAt(0).SetDelayMs(5);
  image.AppendFrame(bitmap);
  image.FrameAt(1).SetClearColor(MakeColor(fifth.Red, fifth.Green, fifth.Blue));
  image.FrameAt(1).SetDisposal(2);
  image.AppendFrame(bitmap);
  // In the frame's table a first component of 1 comes with a second of 254, so this colour has no
  // entry to match.
  image.FrameAt(2).SetClearColor(MakeColor(1, 2, 3));  // in no table
  image.FrameAt(2).Extensions().push_back({ExtensionKind::Comment, {}, {}});  // empty: dropped

  const std::vector<std::uint8_t> bytes = SaveToBytes(image);
  const test::RawGif raw = WalkBlocks(bytes);
  // A control block and an image for each of the three frames; the empty comment would have made a
  // seventh block.
  ASSERT_EQ(raw.Blocks.size(), 6u);
  EXPECT_EQ(raw.Signature, "GIF89a");
  EXPECT_EQ(ControlBlock(raw.Blocks[0]), (std::vector<std::uint8_t>{0x00, 0, 0, 0}));
  // 0x09 is disposal 2 shifted left by two bits, plus the transparency flag 1; the last byte is
  // the index the clear colour was found at.
  EXPECT_EQ(ControlBlock(raw.Blocks[2]), (std::vector<std::uint8_t>{0x09, 0, 0, 5}));
  // The unmatched clear colour still yields a control block, but with its transparency flag unset,
  // so the decoder reports -1.
  EXPECT_EQ(ControlBlock(raw.Blocks[4]), (std::vector<std::uint8_t>{0x00, 0, 0, 0}));
  const test::DecodedGif gif = DecodeWithGiflib(bytes);
  ASSERT_EQ(gif.Frames.size(), 3u);
  EXPECT_EQ(gif.Frames[0].Delay, 0);
  EXPECT_EQ(gif.Frames[1].Transparent, 5);
  EXPECT_EQ(gif.Frames[1].Disposal, 2);
  EXPECT_EQ(gif.Frames[2].Transparent, -1);
}

TEST(TGIFImage, CommentLinesAreCutToOneSubBlock) {
  TGIFImage image;
  image.AppendFrame(PaletteFrame(PixelFormat::Bits4, 2, 2, 0));
  // Covers a line above the 255 bytes a sub-block can hold, an empty line, which is left out, and
  // a short one.
  image.Globals().CommentLines = {std::string(300, 'c'), "", "ok"};
  const std::vector<std::uint8_t> bytes = SaveToBytes(image);

  const test::RawGif raw = WalkBlocks(bytes);
  EXPECT_EQ(raw.Signature, "GIF89a");
  // All the lines share one comment extension, which follows the image.
  ASSERT_EQ(raw.Blocks.size(), 2u);
  EXPECT_EQ(raw.Blocks[1].Label, 0xFE);
  ASSERT_EQ(raw.Blocks[1].SubBlocks.size(), 2u);
  EXPECT_EQ(raw.Blocks[1].SubBlocks[0], std::vector<std::uint8_t>(255, 'c'));
  EXPECT_EQ(raw.Blocks[1].SubBlocks[1], (std::vector<std::uint8_t>{'o', 'k'}));
  EXPECT_EQ(DecodeWithGiflib(bytes).Frames.size(), 1u);
}

TEST(TGIFImage, FailuresThrowTheirMessageAndWriteNothing) {
  const std::string noData = "No GIF Data to write";
  struct Case {
    const char* Name;
    std::function<void(TGIFImage&)> Prepare;
    std::string Message;
  };
  const Case cases[] = {
      {"no frames", [](TGIFImage&) {}, noData},
      {"empty frame", [](TGIFImage& image) { image.AppendFrame(Bitmap()); }, noData},
      {"true colour frame", [](TGIFImage& image) { image.AppendFrame(Bitmap(2, 2, PixelFormat::Bits24)); },
       "GIF image encoding error"},
      {"frame beyond 16-bit positions",
       [](TGIFImage& image) { image.FrameAt(image.AppendFrame(PaletteFrame(PixelFormat::Bits8, 2, 2, 0))).SetOrigin({65535, 0}); },
       "GIF image encoding error"},
      {"global table of 3 colours",
       [](TGIFImage& image) {
         image.AppendFrame(PaletteFrame(PixelFormat::Bits8, 2, 2, 0));
         image.Globals().GlobalColors.assign(3, GifRgb{});
       },
       "Wrong number of colors; must be a power of 2"},
  };
  // Each case gets a fresh image. The frame at 65535 would end at 65535 + 2 = 65537, above the
  // 65535 that a 16-bit field can hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGIFImage image;
    c.Prepare(image);
    // The bytes already in the stream must survive, which shows that a failed save neither clears
    // it nor appends part of a GIF.
    std::vector<std::uint8_t> stream = {1, 2, 3};
    ExpectGifError([&] { image.SaveToStream(stream); }, c.Message);
    EXPECT_EQ(stream, (std::vector<std::uint8_t>{1, 2, 3}));
  }
  TGIFImage image;
  ExpectGifError([&] { image.SetWidth(4); }, "Cannot change the Size of a GIF image");
  // The canvas of a frame placed at the int limit is measured in 64 bits
  // and refused, not wrapped around.
  TGIFImage farOut;
  farOut.FrameAt(farOut.AppendFrame(PaletteFrame(PixelFormat::Bits8, 2, 2, 0)))
      .SetOrigin({std::numeric_limits<int>::max(), 0});
  std::vector<std::uint8_t> stream;
  ExpectGifError([&] { farOut.SaveToStream(stream); }, "GIF image encoding error");
  // 2147483647 + 2 does not fit in an int, so the width has to be reported as a 64-bit number.
  EXPECT_EQ(farOut.CanvasWidth(), std::int64_t{std::numeric_limits<int>::max()} + 2);
  EXPECT_TRUE(stream.empty());
  ExpectGifError([&] { image.SetHeight(4); }, "Cannot change the Size of a GIF image");
}

TEST(TGIFImage, FramesAreCopiesAndTheActiveFrameGivesTheSize) {
  TGIFImage image;
  // -1 stands for no active frame, and the size is then 0.
  EXPECT_EQ(image.ActiveFrame(), -1);
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.FormatVersion(), 0);
  Bitmap reused = PaletteFrame(PixelFormat::Bits8, 5, 4, 0);
  // Taken before the bitmap is painted anew. The saved first frame must still match these indices,
  // which it could not do if the image had kept a reference to the bitmap.
  const std::vector<std::uint8_t> firstIndices = IndicesOf(reused);
  image.AppendFrame(reused);
  EXPECT_EQ(image.FormatVersion(), 1);
  reused = PaletteFrame(PixelFormat::Bits8, 3, 2, 1);
  image.AppendFrame(reused);
  EXPECT_EQ(image.FormatVersion(), 2);
  // Appending makes the new frame the active one, so the size changes to 3 x 2.
  EXPECT_EQ(image.ActiveFrame(), 1);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 2);

  // An index past the end is held at the last frame, here 1, and one below -1 is held at -1, which
  // selects no frame.
  image.SetActiveFrame(7);
  EXPECT_EQ(image.ActiveFrame(), 1);
  image.SetActiveFrame(-5);
  EXPECT_EQ(image.ActiveFrame(), -1);
  EXPECT_EQ(image.Width(), 0);
  image.SetActiveFrame(0);
  EXPECT_EQ(image.Width(), 5);
  // Unlike SetActiveFrame, which adjusts the index, FrameAt throws for one out of range.
  EXPECT_THROW(image.FrameAt(2), std::out_of_range);

  image.FrameAt(1).SetOrigin({4, 9});
  const test::DecodedGif gif = DecodeWithGiflib(SaveToBytes(image));
  // The canvas covers both frames whichever is active: the wider of 5 and 4 + 3 = 7, and the
  // higher of 4 and 9 + 2 = 11.
  EXPECT_EQ(gif.Width, 7);
  EXPECT_EQ(gif.Height, 11);
  ASSERT_EQ(gif.Frames.size(), 2u);
  EXPECT_EQ(gif.Frames[0].Pixels, firstIndices);
  EXPECT_EQ(gif.Frames[1].Left, 4);
  EXPECT_EQ(gif.Frames[1].Top, 9);
}

// The flow of an animated export: the first frame makes the palette, the
// later ones are mapped onto it and placed under the picture.
TEST(TGIFImage, AnimationSharesTheFirstFramesPalette) {
  const int width = 24;
  const int pictureHeight = 10;
  const int reflectionHeight = 6;
  // The phase changes two of the three channels, so later frames bring colours that the first
  // frame's palette was not made from. The row term wraps at 256: row 15 gives 300 - 256 = 44.
  auto paint = [](Bitmap& bitmap, int phase) {
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        std::uint8_t* p = bitmap.Row(y) + 3 * x;
        p[0] = static_cast<std::uint8_t>(x * 10 + phase);
        p[1] = static_cast<std::uint8_t>(y * 20);
        p[2] = static_cast<std::uint8_t>(255 - x * 5 - phase);
      }
    }
  };
  TGIFImage image;
  Bitmap frame(width, pictureHeight + reflectionHeight, PixelFormat::Bits24);
  paint(frame, 0);
  const Palette shared = LimitBitmapColors(frame, 16, lfDither | lfApplyPalette | lfReturnPalette);
  // The palette has 256 entries although 16 colours were asked for; the comparison further down
  // uses the first 16.
  ASSERT_EQ(shared.size(), 256u);
  // Reducing has replaced the true colour pixels by palette indices, and these are kept now
  // because the bitmap is reused for the next frame.
  std::vector<std::vector<std::uint8_t>> indices = {IndicesOf(frame)};
  image.FrameAt(image.AppendFrame(frame)).SetDelayMs(120);
  for (int k = 2; k <= 3; ++k) {
    // The reduced bitmap holds indices, so a new 24-bit one is needed for painting.
    frame = Bitmap(width, reflectionHeight, PixelFormat::Bits24);
    paint(frame, 7 * k);
    // Maps the frame onto the first frame's palette instead of making its own, so the colours stay
    // the same from frame to frame.
    LimitBitmapColors(frame, 16, lfDither | lfApplyPalette | lfGivenPalette, shared);
    indices.push_back(IndicesOf(frame));
    TGIFFrame& added = image.FrameAt(image.AppendFrame(frame));
    added.SetOrigin({0, pictureHeight});
    added.SetDelayMs(120);
  }
  image.SetLoopCount(0);
  image.SetLoopAnimation(true);

  const test::DecodedGif gif = DecodeWithGiflib(SaveToBytes(image));
  EXPECT_EQ(gif.Width, width);
  EXPECT_EQ(gif.Height, pictureHeight + reflectionHeight);
  EXPECT_EQ(gif.LoopCount, 0);
  const GifColorTable expectedTable = [&] {
    GifColorTable table;
    for (std::size_t i = 0; i < 16; ++i) table.push_back({shared[i].Red, shared[i].Green, shared[i].Blue});
    return table;
  }();
  EXPECT_EQ(gif.GlobalColors, expectedTable);
  ASSERT_EQ(gif.Frames.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(gif.Frames[k].Delay, 12);
    EXPECT_EQ(gif.Frames[k].Top, k == 0 ? 0 : pictureHeight);
    EXPECT_EQ(gif.Frames[k].Height, k == 0 ? pictureHeight + reflectionHeight : reflectionHeight);
    EXPECT_EQ(gif.Frames[k].Pixels, indices[k]);
    if (k > 0) {
      // Sharing the palette does not drop the local tables: each later frame still carries one,
      // equal to the global table.
      EXPECT_EQ(gif.Frames[k].LocalColors, expectedTable);
    }
  }
}

TEST(TGIFImage, SavingReplacesTheFileOnlyWhenComplete) {
  const test::TempFolder folder;
  const std::filesystem::path target = folder.Path() / "out.gif";
  { std::ofstream(target) << "old"; }

  TGIFImage empty;
  // Missing image data is reported by an exception, not by the returned result, and the old file
  // must be left as it was.
  ExpectGifError([&] { static_cast<void>(empty.SaveToFile(target)); }, "No GIF Data to write");
  EXPECT_EQ(test::ReadBytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

  TGIFImage image;
  image.AppendFrame(PaletteFrame(PixelFormat::Bits4, 4, 4, 0));
  EXPECT_TRUE(image.SaveToFile(target));
  EXPECT_EQ(test::ReadBytes(target), SaveToBytes(image));
  // No temporary file may stay beside the target after a successful save.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.gif"});

  // A folder in the way of the rename: the temporary file goes again.
  const std::filesystem::path blocked = folder.Path() / "blocked.gif";
  // The folder inside keeps the blocking one from being empty, so a rename cannot replace it.
  std::filesystem::create_directories(blocked / "inside");
  const FileResult saved = image.SaveToFile(blocked);
  EXPECT_FALSE(saved);
  // The reason has to begin with the path of the target, not that of the temporary file.
  EXPECT_EQ(saved.Reason().find(blocked.string() + ": "), 0u) << saved.Reason();
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"blocked.gif", "out.gif"}));

  // A missing folder is not created; the save returns a failed result and does not throw.
  EXPECT_FALSE(image.SaveToFile(folder.Path() / "missing" / "out.gif"));
}

}  // namespace
}  // namespace vantel
