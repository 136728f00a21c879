// SPDX-License-Identifier: GPL-3.0-or-later
// The header block and the indexes of the AVI writer.
#include "avi/UAvi.h"

#include <algorithm>
#include <limits>

#include "avi/UAvi_Layout.h"

namespace vantel {

namespace {

// Index entries are written in batches of this many, so that a long video of
// small frames does not need its whole index in memory.
constexpr std::int32_t kEntriesPerBatch = 8192;

std::uint32_t ClampToU32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t Size32(std::uint64_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

std::vector<std::uint8_t> TCreateAvi::HeaderBlock() const {
  using namespace avi;
  const Piece& first = Pieces_.front();
  const bool openDml = Pieces_.size() > 1;
  const auto scale = static_cast<std::uint64_t>(Scale_);
  const auto rate = static_cast<std::uint64_t>(Rate_);

  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBlockBytes);
  PutFourCC(out, "RIFF");
  AppendLe32(out, first.End != 0 ? Size32(first.End - 8) : 0);
  PutFourCC(out, "AVI ");

  PutFourCC(out, "LIST");
  AppendLe32(out, Size32(kFirstMoviStart - kHdrlStart - 8));
  PutFourCC(out, "hdrl");

  PutFourCC(out, "avih");
  AppendLe32(out, kMainHeaderBytes);
  AppendLe32(out, ClampToU32((1000000 * scale + rate / 2) / rate));  // microseconds a frame
  AppendLe32(out, ClampToU32((ImageSize_ * rate + scale - 1) / scale));  // bytes a second
  AppendLe32(out, 0);  // padding granularity
  AppendLe32(out, kAvifHasIndex);
  // An OpenDML file counts here the frames of the first piece only, the ones
  // that an AVI 1.0 reader finds through "idx1"; "dmlh" holds the total.
  AppendLe32(out, static_cast<std::uint32_t>(first.Frames));
  AppendLe32(out, 0);  // initial frames
  AppendLe32(out, 1);  // streams
  AppendLe32(out, ImageSize_);
  AppendLe32(out, static_cast<std::uint32_t>(Width_));
  AppendLe32(out, static_cast<std::uint32_t>(Height_));
  PutZeros(out, 16);

  PutFourCC(out, "LIST");
  AppendLe32(out, Size32(kOdmlStart - kStrlStart - 8));
  PutFourCC(out, "strl");

  PutFourCC(out, "strh");
  AppendLe32(out, kStreamHeaderBytes);
  PutFourCC(out, "vids");
  AppendLe32(out, 0);  // handler: none, the frames are uncompressed
  AppendLe32(out, 0);  // flags
  AppendLe16(out, 0);  // priority
  AppendLe16(out, 0);  // language
  AppendLe32(out, 0);  // initial frames
  AppendLe32(out, static_cast<std::uint32_t>(Scale_));
  AppendLe32(out, static_cast<std::uint32_t>(Rate_));
  AppendLe32(out, 0);  // start
  AppendLe32(out, static_cast<std::uint32_t>(FramesWritten_));
  AppendLe32(out, ImageSize_);
  AppendLe32(out, 0);  // quality
  AppendLe32(out, 0);  // sample size
  // The frame rectangle has 16-bit fields; the format below holds the true
  // size of wider frames.
  AppendLe16(out, 0);
  AppendLe16(out, 0);
  AppendLe16(out, static_cast<std::uint16_t>(std::min(Width_, 0x7FFF)));
  AppendLe16(out, static_cast<std::uint16_t>(std::min(Height_, 0x7FFF)));

  // BITMAPINFOHEADER: a positive height means rows from the bottom up.
  PutFourCC(out, "strf");
  AppendLe32(out, HeaderSize_);
  AppendLe32(out, HeaderSize_);
  AppendLe32(out, static_cast<std::uint32_t>(Width_));
  AppendLe32(out, static_cast<std::uint32_t>(Height_));
  AppendLe16(out, 1);   // planes
  AppendLe16(out, 24);  // bits a pixel
  AppendLe32(out, 0);   // BI_RGB
  AppendLe32(out, ImageSize_);
  PutZeros(out, 16);  // resolution and colour counts

  if (openDml) {
    PutFourCC(out, "indx");
    AppendLe32(out, kSuperIndexBytes);
    AppendLe16(out, 4);  // longs an entry
    PutU8(out, 0);
    PutU8(out, kIndexOfIndexes);
    AppendLe32(out, static_cast<std::uint32_t>(Pieces_.size()));
    PutFourCC(out, "00db");
    PutZeros(out, 12);
    for (const Piece& piece : Pieces_) {
      AppendLe64(out, piece.IndexStart);
      AppendLe32(out, piece.IndexBytes);
      AppendLe32(out, static_cast<std::uint32_t>(piece.Frames));
    }
    PutZeros(out, 16 * (kSuperIndexEntries - Pieces_.size()));

    PutFourCC(out, "LIST");
    AppendLe32(out, kOdmlListBytes);
    PutFourCC(out, "odml");
    PutFourCC(out, "dmlh");
    AppendLe32(out, kDmlhBytes);
    AppendLe32(out, static_cast<std::uint32_t>(FramesWritten_));
    PutZeros(out, kDmlhBytes - 4);
  } else {
    PutFourCC(out, "JUNK");
    AppendLe32(out, kSuperIndexBytes);
    PutZeros(out, kSuperIndexBytes);
    PutFourCC(out, "JUNK");
    AppendLe32(out, kOdmlListBytes);
    PutZeros(out, kOdmlListBytes);
  }

  PutFourCC(out, "LIST");
  AppendLe32(out, first.MoviEnd != 0 ? Size32(first.MoviEnd - first.MoviStart - 8) : 0);
  PutFourCC(out, "movi");
  return out;
}

bool TCreateAvi::WriteStandardIndex(Piece& piece) {
  using namespace avi;
  piece.IndexStart = File_.Size();
  piece.IndexBytes = Size32(kStandardIndexBytes + static_cast<std::uint64_t>(piece.Frames) * kStandardEntryBytes);
  std::vector<std::uint8_t> out;
  PutFourCC(out, "ix00");
  AppendLe32(out, piece.IndexBytes - 8);
  AppendLe16(out, 2);  // longs an entry
  PutU8(out, 0);
  PutU8(out, kIndexOfChunks);
  AppendLe32(out, static_cast<std::uint32_t>(piece.Frames));
  PutFourCC(out, "00db");
  AppendLe64(out, piece.MoviStart);
  AppendLe32(out, 0);
  for (std::int32_t frame = 0; frame < piece.Frames; ++frame) {
    // Offsets point at the frame's pixels, past its chunk header; a clear
    // top bit of the size marks a key frame.
    AppendLe32(out, Size32(FramePosition(piece, frame) + 8 - piece.MoviStart));
    AppendLe32(out, ImageSize_);
    if ((frame + 1) % kEntriesPerBatch == 0) {
      if (!File_.Write(out.data(), out.size())) return false;
      out.clear();
    }
  }
  return File_.Write(out.data(), out.size());
}

bool TCreateAvi::WriteLegacyIndex(const Piece& piece) {
  using namespace avi;
  std::vector<std::uint8_t> out;
  PutFourCC(out, "idx1");
  AppendLe32(out, Size32(static_cast<std::uint64_t>(piece.Frames) * kLegacyEntryBytes));
  // Offsets count from the "movi" list type, the usual choice of AVI 1.0
  // writers, and point at the chunk header.
  const std::uint64_t base = piece.MoviStart + 8;
  for (std::int32_t frame = 0; frame < piece.Frames; ++frame) {
    PutFourCC(out, "00db");
    AppendLe32(out, kAviifKeyframe);
    AppendLe32(out, Size32(FramePosition(piece, frame) - base));
    AppendLe32(out, ImageSize_);
    if ((frame + 1) % kEntriesPerBatch == 0) {
      if (!File_.Write(out.data(), out.size())) return false;
      out.clear();
    }
  }
  return File_.Write(out.data(), out.size());
}

bool TCreateAvi::EndPiece(Piece& piece, bool withStandardIndex) {
  if (withStandardIndex && !WriteStandardIndex(piece)) return false;
  piece.MoviEnd = File_.Size();
  if (&piece == &Pieces_.front() && !WriteLegacyIndex(piece)) return false;
  piece.End = File_.Size();
  return true;
}

bool TCreateAvi::PatchSizes() {
  const std::vector<std::uint8_t> header = HeaderBlock();
  if (!File_.WriteAt(0, header.data(), header.size())) return false;
  for (std::size_t i = 1; i < Pieces_.size(); ++i) {
    const Piece& piece = Pieces_[i];
    std::uint8_t size[4];
    StoreLe32(size, Size32(piece.End - piece.Start - 8));
    if (!File_.WriteAt(piece.Start + 4, size, sizeof size)) return false;
    StoreLe32(size, Size32(piece.MoviEnd - piece.MoviStart - 8));
    if (!File_.WriteAt(piece.MoviStart + 4, size, sizeof size)) return false;
  }
  return true;
}

}  // namespace vantel
