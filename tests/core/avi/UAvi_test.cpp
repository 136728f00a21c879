// SPDX-License-Identifier: GPL-3.0-or-later
#include "avi/UAvi.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "AllocationCounter.h"
#include "FileSizeLimit.h"
#include "RiffReader.h"
#include "TestFiles.h"

namespace vantel {
namespace {

using test::FileSizeLimit;
using test::ReadText;
using test::RiffChunk;
using test::RiffFile;
using test::TempFolder;
using test::WriteText;

// A 24-bit frame whose bytes depend on the seed, with rubbish in the row
// padding that must not reach the file.
Bitmap Frame(int width, int height, int seed) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) {
      // The factors make neighbouring columns, rows and seeds differ, so a shifted or swapped
      // frame shows up. Values wrap at 256: byte 2 of row 1 with seed 1 is 14 + 13 + 29 = 56.
      row[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 13 + static_cast<std::size_t>(seed) * 29);
    }
    // ExpectPixels wants zeros in these bytes, so a writer that copied whole strides would fail
    // there.
    for (std::size_t i = bitmap.RowBytes(); i < bitmap.Stride(); ++i) row[i] = 0xEE;
  }
  return bitmap;
}

// What a reader finds in a file of the writer, every index entry checked
// against the chunk it points at.
struct AviContents {
  // The members down to BitCount come from the headers of the first piece and stay zero when
  // ReadAvi finds those headers missing.
  std::uint32_t MicrosecondsPerFrame = 0, MainFlags = 0, MainFrames = 0, Streams = 0, MainBuffer = 0;
  std::uint32_t MainWidth = 0, MainHeight = 0;
  std::string StreamType;
  std::uint32_t Handler = 0, Scale = 0, Rate = 0, Length = 0, StreamBuffer = 0;
  // Left, top, right and bottom of the stream's rectangle: 0, 0, 101, 7 for a clip of 101 by 7.
  std::uint16_t Frame[4] = {};
  std::uint32_t FormatSize = 0, Width = 0, Height = 0, Compression = 0;
  std::uint16_t Planes = 0, BitCount = 0;
  std::optional<std::uint32_t> ExtendedFrames;  // "dmlh"
  // Data offsets of the frames: in file order, through idx1, through indx.
  std::vector<std::uint64_t> MoviFrames, LegacyFrames, IndexedFrames;
  // Parallel to MoviFrames: the stored size of each frame chunk, without its header.
  std::vector<std::uint32_t> FrameSizes;
};

// Works in three passes: the headers of the first piece, the movi chunks of each piece in file
// order, then the two kinds of index, whose entries are followed back to the chunks. A mismatch is
// recorded as a test failure and the walk goes on, while missing headers end it early with the
// defaults. There must be at least one piece, as at(0) throws otherwise.
AviContents ReadAvi(const RiffFile& file) {
  AviContents avi;
  const RiffChunk& first = file.Pieces.at(0);
  const RiffChunk* hdrl = first.Find("hdrl");
  const RiffChunk* avih = hdrl ? hdrl->Find("avih") : nullptr;
  const RiffChunk* strl = hdrl ? hdrl->Find("strl") : nullptr;
  const RiffChunk* strh = strl ? strl->Find("strh") : nullptr;
  const RiffChunk* strf = strl ? strl->Find("strf") : nullptr;
  // These three can only be found through hdrl and strl, so both are used below without another
  // check.
  if (!avih || !strh || !strf) {
    ADD_FAILURE() << "hdrl, avih, strl, strh or strf missing";
    return avi;
  }
  // The fixed offsets below rest on these sizes. They are expectations, not assertions, so the
  // fields are still read when a size is wrong.
  EXPECT_EQ(avih->Size, 56u);
  EXPECT_EQ(strh->Size, 56u);
  EXPECT_EQ(strf->Size, 40u);
  std::uint64_t at = avih->DataOffset();
  avi.MicrosecondsPerFrame = file.U32(at);
  avi.MainFlags = file.U32(at + 12);
  avi.MainFrames = file.U32(at + 16);
  avi.Streams = file.U32(at + 24);
  avi.MainBuffer = file.U32(at + 28);
  avi.MainWidth = file.U32(at + 32);
  avi.MainHeight = file.U32(at + 36);
  at = strh->DataOffset();
  avi.StreamType = file.FourCC(at);
  avi.Handler = file.U32(at + 4);
  avi.Scale = file.U32(at + 20);
  avi.Rate = file.U32(at + 24);
  avi.Length = file.U32(at + 32);
  avi.StreamBuffer = file.U32(at + 36);
  // Four 16-bit values from byte 48 end at byte 56, the end of strh.
  for (int i = 0; i < 4; ++i) avi.Frame[i] = file.U16(at + 48 + 2 * static_cast<std::uint64_t>(i));
  at = strf->DataOffset();
  avi.FormatSize = file.U32(at);
  avi.Width = file.U32(at + 4);
  avi.Height = file.U32(at + 8);
  avi.Planes = file.U16(at + 12);
  avi.BitCount = file.U16(at + 14);
  avi.Compression = file.U32(at + 16);
  if (const RiffChunk* odml = hdrl->Find("odml")) {
    if (const RiffChunk* dmlh = odml->Find("dmlh")) avi.ExtendedFrames = file.U32(dmlh->DataOffset());
  }

  // Collected over all pieces first, so that each indx entry can be checked against a real ix00
  // chunk.
  std::set<std::uint64_t> standardIndexes;
  for (std::size_t p = 0; p < file.Pieces.size(); ++p) {
    const RiffChunk& piece = file.Pieces[p];
    EXPECT_EQ(piece.Form, p == 0 ? "AVI " : "AVIX") << "piece " << p;
    const RiffChunk* movi = piece.Find("movi");
    if (!movi) {
      ADD_FAILURE() << "piece " << p << " has no movi list";
      continue;
    }
    for (const RiffChunk& chunk : movi->Children) {
      if (chunk.Id == "00db") {
        // The offset of the data, not of the chunk. Both index walks convert their entries to the
        // same form, so the three vectors can be compared directly.
        avi.MoviFrames.push_back(chunk.DataOffset());
        avi.FrameSizes.push_back(chunk.Size);
      } else if (chunk.Id == "ix00") {
        standardIndexes.insert(chunk.Offset);
      } else {
        ADD_FAILURE() << "unexpected chunk " << chunk.Id << " in movi";
      }
    }
  }

  // A frame reached through an index must be a "00db" chunk of that size.
  const auto checkFrame = [&](std::uint64_t chunkStart, std::uint32_t size, const char* index) {
    // Past the end of the file FourCC gives an empty string, so an entry pointing there fails this
    // check.
    EXPECT_EQ(file.FourCC(chunkStart), "00db") << index << " entry at " << chunkStart;
    EXPECT_EQ(file.U32(chunkStart + 4), size) << index << " entry at " << chunkStart;
  };
  if (const RiffChunk* idx1 = first.Find("idx1")) {
    // idx1 offsets count from the list type, 8 bytes into movi. A frame that opens the list thus
    // has offset 4, and if it holds 2128 bytes the next one has 4 + 8 + 2128 = 2140.
    const std::uint64_t base = first.Find("movi")->Offset + 8;
    for (std::uint32_t i = 0; i < idx1->Size / 16; ++i) {
      const std::uint64_t entry = idx1->DataOffset() + 16 * std::uint64_t{i};
      EXPECT_EQ(file.FourCC(entry), "00db");
      EXPECT_EQ(file.U32(entry + 4), 0x10u) << "idx1 entry " << i << " is not a key frame";
      checkFrame(base + file.U32(entry + 8), file.U32(entry + 12), "idx1");
      avi.LegacyFrames.push_back(base + file.U32(entry + 8) + 8);
    }
  }
  if (const RiffChunk* indx = strl->Find("indx")) {
    at = indx->DataOffset();
    // Four 32-bit words per entry, which are the 16 bytes the loop steps by. An ix00 entry has two
    // words, hence the step of 8 further down.
    EXPECT_EQ(file.U16(at), 4u);
    EXPECT_EQ(file.Bytes[at + 3], 0x00) << "indx must be an index of indexes";
    EXPECT_EQ(file.FourCC(at + 8), "00db");
    const std::uint32_t entries = file.U32(at + 4);
    // The entries follow a 24-byte index header. The chunk may be larger than they need, so space
    // reserved for more entries is accepted.
    EXPECT_LE(24 + 16 * std::uint64_t{entries}, indx->Size);
    for (std::uint32_t e = 0; e < entries; ++e) {
      const std::uint64_t entry = at + 24 + 16 * std::uint64_t{e};
      const std::uint64_t ix = file.U64(entry);
      EXPECT_EQ(standardIndexes.count(ix), 1u) << "indx entry " << e << " points at no ix00 chunk";
      // The super index counts the 8-byte header of the ix00 chunk in its size, while the chunk's
      // own size field leaves it out.
      EXPECT_EQ(file.U32(entry + 8), file.U32(ix + 4) + 8) << "indx entry " << e;
      // For this video stream the duration is the number of frames the ix00 chunk covers, one per
      // entry, so it also bounds the inner loop.
      const std::uint32_t duration = file.U32(entry + 12);
      EXPECT_EQ(file.U16(ix + 8), 2u);
      EXPECT_EQ(file.Bytes[ix + 11], 0x01) << "ix00 must be an index of chunks";
      EXPECT_EQ(file.U32(ix + 12), duration) << "ix00 entries against the super index's duration";
      EXPECT_EQ(file.FourCC(ix + 16), "00db");
      // A 64-bit base with 32-bit offsets lets entries reach frames beyond 4 GiB. The entries
      // begin at ix + 32, after the base and 4 further bytes.
      const std::uint64_t base = file.U64(ix + 20);
      for (std::uint32_t i = 0; i < duration; ++i) {
        const std::uint64_t data = base + file.U32(ix + 32 + 8 * std::uint64_t{i});
        const std::uint32_t size = file.U32(ix + 36 + 8 * std::uint64_t{i});
        // The top bit flags a frame that is not a key frame, and the low 31 bits are the size.
        EXPECT_EQ(size & 0x80000000u, 0u) << "ix00 entry " << i << " is not a key frame";
        // An ix00 entry points at the data, whereas idx1 points at the chunk header, so only here
        // are 8 bytes taken off.
        checkFrame(data - 8, size & 0x7FFFFFFFu, "ix00");
        avi.IndexedFrames.push_back(data);
      }
    }
  }
  return avi;
}

// The frame's pixels at data: rows bottom-up, padded with zeros.
void ExpectPixels(const RiffFile& file, std::uint64_t data, const Bitmap& frame, int number) {
  // data runs on across the rows, so taking a full stride for each row checks the padding and the
  // row length together. The first wrong byte ends the comparison, which keeps one bad frame from
  // flooding the log.
  for (int y = frame.Height() - 1; y >= 0; --y) {
    const std::uint8_t* row = frame.Row(y);
    for (std::size_t i = 0; i < frame.Stride(); ++i, ++data) {
      const std::uint8_t expected = i < frame.RowBytes() ? row[i] : 0;
      if (file.Bytes.at(data) != expected) {
        ADD_FAILURE() << "frame " << number << ", row " << y << ", byte " << i;
        return;
      }
    }
  }
}

TEST(TCreateAvi, WritesAPlainAviFileOfKeyFrames) {
  TempFolder folder;
  // Five frames shown three times at 120 ms, 101 pixels wide: rows of 304 bytes.
  std::vector<Bitmap> frames;
  for (int seed = 0; seed < 5; ++seed) frames.push_back(Frame(101, 7, seed));
  {
    TCreateAvi writer(folder / "clip.avi");
    // Integer division makes 1000 / 120 equal 8, so the clip runs at 8 frames per second and a
    // frame lasts 125000 microseconds, not 120000.
    writer.SetRate(1, 1000 / 120);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(writer.AddFrame(frames[static_cast<std::size_t>(i % 5)]), AviResult::Ok) << i;
    // 101 pixels take 303 bytes, padded to 304, and 7 such rows make the 2128 expected of the
    // buffer and chunk sizes below.
    EXPECT_EQ(writer.ImageSize(), 7u * 304u);
    EXPECT_EQ(writer.FramesWritten(), 15);
    ASSERT_EQ(writer.Close(), AviResult::Ok) << writer.Failure().Reason();
    EXPECT_EQ(writer.PieceCount(), 1);
  }
  const RiffFile file = test::ReadRiff(folder / "clip.avi");
  ASSERT_EQ(file.Error, "");
  ASSERT_EQ(file.Pieces.size(), 1u);
  const AviContents avi = ReadAvi(file);

  EXPECT_EQ(avi.MicrosecondsPerFrame, 125000u);
  EXPECT_NE(avi.MainFlags & 0x10u, 0u) << "AVIF_HASINDEX";
  EXPECT_EQ(avi.MainFrames, 15u);
  EXPECT_EQ(avi.Streams, 1u);
  EXPECT_EQ(avi.MainBuffer, 2128u);
  EXPECT_EQ(avi.MainWidth, 101u);
  EXPECT_EQ(avi.MainHeight, 7u);
  EXPECT_EQ(avi.StreamType, "vids");
  EXPECT_EQ(avi.Handler, 0u);
  EXPECT_EQ(avi.Scale, 1u);
  EXPECT_EQ(avi.Rate, 8u);
  EXPECT_EQ(avi.Length, 15u);
  EXPECT_EQ(avi.StreamBuffer, 2128u);
  EXPECT_EQ(avi.Frame[0], 0u);
  EXPECT_EQ(avi.Frame[1], 0u);
  EXPECT_EQ(avi.Frame[2], 101u);
  EXPECT_EQ(avi.Frame[3], 7u);
  EXPECT_EQ(avi.FormatSize, 40u);
  EXPECT_EQ(avi.Width, 101u);
  EXPECT_EQ(avi.Height, 7u) << "a positive height: rows bottom-up";
  EXPECT_EQ(avi.Planes, 1u);
  EXPECT_EQ(avi.BitCount, 24u);
  EXPECT_EQ(avi.Compression, 0u);
  EXPECT_FALSE(avi.ExtendedFrames.has_value()) << "a small file is plain AVI 1.0";
  EXPECT_TRUE(avi.IndexedFrames.empty());

  ASSERT_EQ(avi.MoviFrames.size(), 15u);
  EXPECT_EQ(avi.LegacyFrames, avi.MoviFrames);
  for (std::uint32_t size : avi.FrameSizes) EXPECT_EQ(size, 2128u);
  for (std::size_t i = 0; i < 15; ++i) ExpectPixels(file, avi.MoviFrames[i], frames[i % 5], static_cast<int>(i));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"clip.avi"});
  // The predicted size must match to the byte, headers and index included.
  EXPECT_EQ(TCreateAvi::FileBytesFor(101, 7, 15), std::filesystem::file_size(folder / "clip.avi"));
}

TEST(TCreateAvi, SwitchesToOpenDmlPastThePieceLimit) {
  TempFolder folder;
  // Small enough to force several pieces with little data: 40 frames of 2016 + 8 bytes come to
  // 80960, which needs at least five pieces of 16384.
  constexpr std::uint64_t kLimit = 16384;
  constexpr int kFrames = 40;
  std::vector<Bitmap> frames;
  for (int seed = 0; seed < kFrames; ++seed) frames.push_back(Frame(23, 28, seed));  // 2016 bytes each
  {
    TCreateAvi writer(folder / "long.avi", kLimit);
    writer.SetRate(1, 20);
    for (const Bitmap& frame : frames) ASSERT_EQ(writer.AddFrame(frame), AviResult::Ok) << writer.Failure().Reason();
    ASSERT_EQ(writer.Close(), AviResult::Ok) << writer.Failure().Reason();
    EXPECT_GT(writer.PieceCount(), 2);
  }
  const RiffFile file = test::ReadRiff(folder / "long.avi");
  ASSERT_EQ(file.Error, "");
  ASSERT_GT(file.Pieces.size(), 2u);
  // Size leaves out the 8-byte RIFF header, but the limit covers it.
  for (const RiffChunk& piece : file.Pieces) EXPECT_LE(piece.Size + 8u, kLimit) << "piece at " << piece.Offset;
  const AviContents avi = ReadAvi(file);

  EXPECT_EQ(avi.Length, static_cast<std::uint32_t>(kFrames));
  // strh and dmlh hold the total over all pieces, while avih, checked further down, counts only
  // the frames of the first piece.
  EXPECT_EQ(avi.ExtendedFrames, static_cast<std::uint32_t>(kFrames));
  EXPECT_EQ(avi.Rate, 20u);
  EXPECT_EQ(avi.Height, 28u);
  ASSERT_EQ(avi.MoviFrames.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(avi.IndexedFrames, avi.MoviFrames) << "the standard indexes name every frame in order";
  // The first piece stays an AVI 1.0 file of its own frames.
  const std::vector<std::uint64_t> firstPiece(avi.MoviFrames.begin(),
                                              avi.MoviFrames.begin() + static_cast<std::ptrdiff_t>(avi.LegacyFrames.size()));
  EXPECT_EQ(avi.LegacyFrames, firstPiece);
  EXPECT_EQ(avi.MainFrames, avi.LegacyFrames.size());
  EXPECT_GT(avi.LegacyFrames.size(), 0u);
  // idx1 must stop inside the first piece, so its last frame lies before the second piece begins.
  EXPECT_LT(avi.LegacyFrames.back(), file.Pieces[1].Offset);
  for (std::size_t i = 0; i < frames.size(); ++i) ExpectPixels(file, avi.MoviFrames[i], frames[i], static_cast<int>(i));
  EXPECT_EQ(TCreateAvi::FileBytesFor(23, 28, kFrames, kLimit), std::filesystem::file_size(folder / "long.avi"));
}

TEST(TCreateAvi, AnIndexCanEndOnAFullBatch) {
  // The indexes are written in batches of 8192 entries: a file of exactly
  // that many frames ends on a full batch.
  TempFolder folder;
  // One pixel is 3 bytes padded to 4, or 12 with the chunk header, so 8192 frames take only 98304
  // bytes.
  const Bitmap frame = Frame(1, 1, 3);
  TCreateAvi writer(folder / "tiny.avi");
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(writer.AddFrame(frame), AviResult::Ok) << writer.Failure().Reason();
  ASSERT_EQ(writer.Close(), AviResult::Ok) << writer.Failure().Reason();
  const RiffFile file = test::ReadRiff(folder / "tiny.avi");
  ASSERT_EQ(file.Error, "");
  const AviContents avi = ReadAvi(file);
  EXPECT_EQ(avi.LegacyFrames.size(), 8192u);
  // A batch that is lost, repeated or written out of order would break the match with movi.
  EXPECT_EQ(avi.LegacyFrames, avi.MoviFrames);
}

TEST(TCreateAvi, SetRateTakesValuesAboveZeroBeforeTheFirstFrame) {
  TempFolder folder;
  TCreateAvi writer(folder / "rate.avi");
  EXPECT_EQ(writer.Scale(), 1);
  EXPECT_EQ(writer.Rate(), 25);
  struct Case {
    int Scale, Rate, ExpectedScale, ExpectedRate;
  };
  // The order matters, as each case starts from the result of the one before. Each value is judged
  // alone and one that is not above zero keeps its old setting: {2, 0} changes only the scale,
  // {-1, 15} only the rate, and {0, 0} leaves 3 and 40.
  const Case cases[] = {{0, -3, 1, 25}, {2, 0, 2, 25}, {-1, 15, 2, 15}, {3, 40, 3, 40}, {0, 0, 3, 40}};
  for (const Case& c : cases) {
    writer.SetRate(c.Scale, c.Rate);
    EXPECT_EQ(writer.Scale(), c.ExpectedScale) << c.Scale << "/" << c.Rate;
    EXPECT_EQ(writer.Rate(), c.ExpectedRate) << c.Scale << "/" << c.Rate;
  }
  ASSERT_EQ(writer.AddFrame(Frame(4, 4, 0)), AviResult::Ok);
  // Valid values, but a frame has been added, so they must be ignored.
  writer.SetRate(7, 7);
  EXPECT_EQ(writer.Scale(), 3);
  EXPECT_EQ(writer.Rate(), 40);
  ASSERT_EQ(writer.Close(), AviResult::Ok);
  const AviContents avi = ReadAvi(test::ReadRiff(folder / "rate.avi"));
  EXPECT_EQ(avi.Scale, 3u);
  EXPECT_EQ(avi.Rate, 40u);
  // 1000000 * 3 / 40 = 75000.
  EXPECT_EQ(avi.MicrosecondsPerFrame, 75000u);
}

struct FrameSpec {
  int Width, Height;
  PixelFormat Format;
};

// Where the file size limit falls. Tiny is 100 bytes, less than the headers need. Half and
// AllButTheEnd are worked out from the size of a complete file with the same frames.
enum class Limit { None, Tiny, Half, AllButTheEnd };

// The writer's result as the design's number.
int DesignedCode(AviResult result) { return static_cast<int>(result); }

// One scenario: the frames go in until one is refused, and Code is the result expected from the
// failing call and from the calls after it.
struct FailureCase {
  const char* Name;
  bool MissingFolder;
  Limit SizeLimit;
  std::vector<FrameSpec> Frames;
  int Code;
  bool AtClose;  // the frames go in, Close() fails
};

TEST(TCreateAvi, FailuresAreFinalAndLeaveAnOlderFileAsItWas) {
  const FrameSpec good{10, 4, PixelFormat::Bits24};
  // Each frame is 192 * 32 = 6144 bytes, so half of the complete file still has room for several
  // frames.
  const std::vector<FrameSpec> twenty(20, FrameSpec{64, 32, PixelFormat::Bits24});
  const FailureCase cases[] = {
      {"folder missing", true, Limit::None, {good, good}, -1, false},
      {"headers cannot be written", false, Limit::Tiny, {good, good}, -2, false},
      {"8-bit first frame", false, Limit::None, {{10, 4, PixelFormat::Bits8}, good}, -3, false},
      {"empty first frame", false, Limit::None, {{0, 0, PixelFormat::Bits24}, good}, -3, false},
      {"second frame of another size", false, Limit::None, {good, {10, 5, PixelFormat::Bits24}, good}, -4, false},
      {"second frame 8-bit", false, Limit::None, {good, {10, 4, PixelFormat::Bits8}}, -4, false},
      {"disk full while writing frames", false, Limit::Half, twenty, -4, false},
      {"disk full while writing the index", false, Limit::AllButTheEnd, twenty, -4, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    const auto target = c.MissingFolder ? folder / "missing" / "clip.avi" : folder / "clip.avi";
    if (!c.MissingFolder) WriteText(target, "old");

    // Set only after the old file and the reference are written, since the limit would hit those
    // too, and lifted before the folder is examined.
    std::optional<FileSizeLimit> limit;
    if (c.SizeLimit == Limit::Tiny) limit.emplace(100);
    if (c.SizeLimit == Limit::Half || c.SizeLimit == Limit::AllButTheEnd) {
      // Aimed at the size of the complete file.
      TCreateAvi reference(folder / "reference.avi");
      for (const FrameSpec& spec : c.Frames) reference.AddFrame(Frame(spec.Width, spec.Height, 0));
      ASSERT_EQ(reference.Close(), AviResult::Ok);
      const std::uint64_t completeSize = std::filesystem::file_size(folder / "reference.avi");
      // Removed so that the listing at the end holds clip.avi alone.
      std::filesystem::remove(folder / "reference.avi");
      // One byte short lets the frames in and makes the end of the file fail, inside Close().
      limit.emplace(c.SizeLimit == Limit::Half ? completeSize / 2 : completeSize - 1);
    }

    TCreateAvi writer(target);
    int code = 0;
    std::size_t added = 0;
    for (const FrameSpec& spec : c.Frames) {
      Bitmap frame(spec.Width, spec.Height, spec.Format);
      code = DesignedCode(writer.AddFrame(frame));
      if (code != 0) break;
      ++added;
    }
    if (c.AtClose) {
      EXPECT_EQ(code, 0);
      code = DesignedCode(writer.Close());
    } else if (c.SizeLimit == Limit::Half) {
      // With no frame accepted, this would merely repeat the case of the headers failing.
      EXPECT_GT(added, 0u);
    }
    EXPECT_EQ(code, c.Code) << writer.Failure().Reason();
    EXPECT_NE(writer.Failure().Reason().find("clip.avi"), std::string::npos) << writer.Failure().Reason();
    // A 24-bit frame of the first size. In the 8-bit case it equals the good frame, which a new
    // writer accepts, so -3 here can only be the kept result.
    EXPECT_EQ(DesignedCode(writer.AddFrame(Frame(c.Frames[0].Width, c.Frames[0].Height, 1))), c.Code)
        << "closed for good";
    EXPECT_EQ(DesignedCode(writer.Close()), c.Code);
    EXPECT_NE(writer.Failure().Cause().find("(AVI writer code " + std::to_string(c.Code) + ")"), std::string::npos)
        << writer.Failure().Reason();
    limit.reset();

    if (c.MissingFolder) {
      // The writer must not create the missing folder either.
      EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"clip.avi"}) << "no temporary file left";
      EXPECT_EQ(ReadText(target), "old");
    }
  }
}

TEST(TCreateAvi, ReplacesAFileOnlyWhenClosed) {
  TempFolder folder;
  const auto target = folder / "clip.avi";
  WriteText(target, "old");
  {
    // Destroyed without Close(), the writer must drop its frames and its temporary file and leave
    // the target alone.
    TCreateAvi abandoned(target);
    ASSERT_EQ(abandoned.AddFrame(Frame(6, 3, 0)), AviResult::Ok);
    ASSERT_EQ(abandoned.AddFrame(Frame(6, 3, 1)), AviResult::Ok);
    EXPECT_EQ(ReadText(target), "old") << "nothing replaced before Close()";
  }
  EXPECT_EQ(ReadText(target), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"clip.avi"});

  {
    // Neither this writer nor the one closed without frames may leave a file, which the next
    // listing checks.
    TCreateAvi unused(folder / "never.avi");
  }
  TCreateAvi empty(folder / "empty.avi");
  EXPECT_EQ(empty.Close(), AviResult::Ok);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"clip.avi"}) << "a writer without frames writes nothing";

  TCreateAvi writer(target);
  ASSERT_EQ(writer.AddFrame(Frame(6, 3, 2)), AviResult::Ok);
  ASSERT_EQ(writer.Close(), AviResult::Ok);
  // The three bytes of "old" are too short for a chunk header and would set Error, so an empty
  // Error shows that the file was replaced.
  const RiffFile file = test::ReadRiff(target);
  ASSERT_EQ(file.Error, "");
  EXPECT_EQ(ReadAvi(file).MoviFrames.size(), 1u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"clip.avi"});
}

TEST(TCreateAvi, WritingAFrameAllocatesNothing) {
  TempFolder folder;
  const Bitmap frame = Frame(64, 48, 0);
  TCreateAvi writer(folder / "clip.avi");
  ASSERT_EQ(writer.AddFrame(frame), AviResult::Ok);  // the first frame sets everything up
  // The count covers the whole program, so the loop holds nothing but AddFrame and its assertion.
  // The frame is built beforehand for the same reason.
  const long before = test::AllocationCount();
  for (int i = 0; i < 50; ++i) ASSERT_EQ(writer.AddFrame(frame), AviResult::Ok);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(writer.Close(), AviResult::Ok);
}

}  // namespace
}  // namespace vantel
