// SPDX-License-Identifier: GPL-3.0-or-later
#include "avi/UAvi.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "avi/UAvi_Layout.h"
#include "support/Translatable.h"

namespace vantel {

static_assert(TCreateAvi::kMaxPieces == avi::kSuperIndexEntries);

namespace {

// Source of the zero bytes that pad every row to a multiple of 4, whatever
// the bitmap holds in its own padding.
constexpr std::uint8_t kRowPadding[4] = {};

}  // namespace

TCreateAvi::TCreateAvi(std::filesystem::path fileName, std::uint64_t pieceLimit)
    : FileName_(std::move(fileName)), PieceLimit_(std::min(pieceLimit, kMaxPieceLimit)), File_(FileName_) {}

void TCreateAvi::SetRate(int scale, int rate) {
  if (State_ != State::Empty) return;
  if (scale > 0) Scale_ = scale;
  if (rate > 0) Rate_ = rate;
}

AviResult TCreateAvi::Fail(AviResult code, const std::string& reason) {
  File_.Abandon();
  State_ = State::Failed;
  Result_ = code;
  Cause_ = reason;
  return code;
}

FileResult TCreateAvi::Failure() const {
  if (Result_ == AviResult::Ok) return {};
  return FileResult::Failed(
      FileName_,
      (Cause_.empty() ? std::string(VANTEL_TRANSLATABLE("Failures", "cannot write the file")) : Cause_) +
          " (AVI writer code " + std::to_string(static_cast<int>(Result_)) + ")",
      File_.Failure().Error());
}

AviResult TCreateAvi::AddFrame(const Bitmap& bitmap) {
  if (State_ == State::Failed) return Result_;
  if (State_ == State::Closed) {
    // The complete file stays; only this call fails.
    Result_ = AviResult::FrameNotWritten;
    Cause_ = VANTEL_TRANSLATABLE("Failures", "the file is already closed");
    return Result_;
  }
  if (State_ == State::Empty) {
    if (const AviResult code = OpenStream(bitmap); code != AviResult::Ok) return code;
    State_ = State::Open;
  } else if (bitmap.Format() != PixelFormat::Bits24 || bitmap.Width() != Width_ || bitmap.Height() != Height_) {
    return Fail(AviResult::FrameNotWritten, "a frame of " + std::to_string(bitmap.Width()) + " x " +
                                                std::to_string(bitmap.Height()) + " pixels does not match the first frame of " +
                                                std::to_string(Width_) + " x " + std::to_string(Height_) + " pixels");
  }
  if (FramesWritten_ == std::numeric_limits<int>::max()) {
    return Fail(AviResult::FrameNotWritten, VANTEL_TRANSLATABLE("Failures", "too many frames for one file"));
  }
  if (!FitsInPiece(Pieces_.back()) && !StartPiece()) return Result_;
  if (!WriteFrame(bitmap)) return Fail(AviResult::FrameNotWritten, File_.Failure().Cause());
  ++FramesWritten_;
  ++Pieces_.back().Frames;
  return AviResult::Ok;
}

int TCreateAvi::MaxRowsFor(int width) {
  return static_cast<int>(kMaxImageSize / Bitmap::StrideFor(width, PixelFormat::Bits24));
}

AviResult TCreateAvi::OpenStream(const Bitmap& bitmap) {
  if (bitmap.Format() != PixelFormat::Bits24 || bitmap.Empty()) {
    return Fail(AviResult::FormatRefused, VANTEL_TRANSLATABLE("Failures", "frames must be non-empty 24-bit pictures"));
  }
  const std::uint64_t imageSize = static_cast<std::uint64_t>(bitmap.Stride()) * static_cast<std::uint64_t>(bitmap.Height());
  if (imageSize > kMaxImageSize) {
    return Fail(AviResult::FormatRefused, "a frame of " + std::to_string(bitmap.Width()) + " x " +
                                              std::to_string(bitmap.Height()) + " pixels is too large for the file");
  }
  Width_ = bitmap.Width();
  Height_ = bitmap.Height();
  HeaderSize_ = avi::kFormatBytes;
  ImageSize_ = static_cast<std::uint32_t>(imageSize);

  if (!File_.Open()) return Fail(AviResult::FileNotCreated, File_.Failure().Cause());

  // Everything a frame needs is set up here once, so that AddFrame() does
  // not allocate: the chunk header, one part per row and its padding, and
  // room for every piece the super index can name.
  const char chunkId[4] = {'0', '0', 'd', 'b'};
  std::copy(chunkId, chunkId + 4, ChunkHeader_);
  StoreLe32(ChunkHeader_ + 4, ImageSize_);
  Parts_.resize(1 + 2 * static_cast<std::size_t>(Height_));
  Pieces_.reserve(kMaxPieces);
  Piece first;
  first.MoviStart = avi::kFirstMoviStart;
  Pieces_.push_back(first);

  const std::vector<std::uint8_t> header = HeaderBlock();
  if (!File_.Write(header.data(), header.size())) return Fail(AviResult::HeadersNotWritten, File_.Failure().Cause());
  return AviResult::Ok;
}

std::uint64_t TCreateAvi::FramePosition(const Piece& piece, std::int32_t frame) const {
  // Frames follow each other in the piece's "movi" list without padding:
  // ImageSize is a multiple of 4, so no chunk has an odd size.
  return piece.MoviStart + 12 + static_cast<std::uint64_t>(frame) * (8 + std::uint64_t{ImageSize_});
}

std::uint64_t TCreateAvi::PieceBytes(bool first, std::uint64_t frames, std::uint32_t imageSize,
                                     bool withStandardIndex) {
  // The frames start after the "movi" list's header, which follows the
  // header block in the first piece and the RIFF header in the others.
  std::uint64_t bytes = (first ? avi::kFirstMoviStart : 12) + 12 + frames * (8 + std::uint64_t{imageSize});
  if (withStandardIndex) bytes += avi::kStandardIndexBytes + frames * avi::kStandardEntryBytes;
  if (first) bytes += avi::kLegacyIndexBytes + frames * avi::kLegacyEntryBytes;
  return bytes;
}

bool TCreateAvi::FitsInPiece(const Piece& piece) const {
  // A piece always takes at least one frame, even one larger than the limit.
  if (piece.Frames == 0) return true;
  const auto frames = static_cast<std::uint64_t>(piece.Frames) + 1;
  return PieceBytes(&piece == &Pieces_.front(), frames, ImageSize_, true) <= PieceLimit_;
}

std::uint64_t TCreateAvi::FileBytesFor(int width, int height, std::int64_t frameCount, std::uint64_t pieceLimit) {
  if (frameCount <= 0 || width <= 0 || height <= 0) return 0;
  const std::uint64_t limit = std::min(pieceLimit, kMaxPieceLimit);
  const auto imageSize = static_cast<std::uint32_t>(Bitmap::StrideFor(width, PixelFormat::Bits24) *
                                                    static_cast<std::uint64_t>(height));
  auto left = static_cast<std::uint64_t>(frameCount);
  std::uint64_t bytes = 0;
  bool first = true;
  // Each piece takes frames as AddFrame gives them to it; every piece of a
  // file of more than one has its standard index.
  while (left > 0) {
    std::uint64_t frames = 1;
    while (frames < left && PieceBytes(first, frames + 1, imageSize, true) <= limit) ++frames;
    left -= frames;
    bytes += PieceBytes(first, frames, imageSize, !(first && left == 0));
    first = false;
  }
  return bytes;
}

bool TCreateAvi::StartPiece() {
  if (Pieces_.size() >= static_cast<std::size_t>(kMaxPieces)) {
    Fail(AviResult::FrameNotWritten, "the video needs more than " + std::to_string(kMaxPieces) + " RIFF pieces");
    return false;
  }
  if (!EndPiece(Pieces_.back(), true)) {
    Fail(AviResult::FrameNotWritten, File_.Failure().Cause());
    return false;
  }
  Piece next;
  next.Start = File_.Size();
  next.MoviStart = next.Start + 12;
  next.FirstFrame = FramesWritten_;
  // The sizes stay 0 until Close() has written every index.
  std::vector<std::uint8_t> header;
  // Its six words at once: growing it insert by insert leads GCC 12's -O3
  // to a false -Wstringop-overflow in the resize that follows an insert.
  header.reserve(24);
  avi::PutFourCC(header, "RIFF");
  AppendLe32(header, 0);
  avi::PutFourCC(header, "AVIX");
  avi::PutFourCC(header, "LIST");
  AppendLe32(header, 0);
  avi::PutFourCC(header, "movi");
  if (!File_.Write(header.data(), header.size())) {
    Fail(AviResult::FrameNotWritten, File_.Failure().Cause());
    return false;
  }
  Pieces_.push_back(next);
  return true;
}

bool TCreateAvi::WriteFrame(const Bitmap& bitmap) {
  // Rows go bottom-up, as a positive height in the format says, straight
  // from the bitmap's memory.
  const std::size_t rowBytes = bitmap.RowBytes();
  const std::size_t padding = bitmap.Stride() - rowBytes;
  std::size_t count = 0;
  Parts_[count++] = {ChunkHeader_, sizeof ChunkHeader_};
  for (int y = Height_ - 1; y >= 0; --y) {
    Parts_[count++] = {const_cast<std::uint8_t*>(bitmap.Row(y)), rowBytes};
    if (padding > 0) Parts_[count++] = {const_cast<std::uint8_t*>(kRowPadding), padding};
  }
  return File_.Write(Parts_.data(), count);
}

AviResult TCreateAvi::Close(const std::function<bool()>& stopRequested) {
  switch (State_) {
    case State::Failed:
      return Result_;
    case State::Closed:
      return AviResult::Ok;
    case State::Empty:
      State_ = State::Closed;
      return AviResult::Ok;
    case State::Open:
      break;
  }
  if (!EndPiece(Pieces_.back(), Pieces_.size() > 1) || !PatchSizes() || !File_.Commit(stopRequested)) {
    return Fail(AviResult::FrameNotWritten, File_.Failure().Cause());
  }
  State_ = State::Closed;
  return AviResult::Ok;
}

}  // namespace vantel
