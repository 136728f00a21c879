// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/uio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/AtomicFile.h"
#include "support/Bitmap.h"
#include "support/FileResult.h"

namespace vantel {

// What AddFrame() and Close() come to, with the values of the writer's
// designed codes: 0 success, -1 the file could not be created, -2 the
// stream headers could not be written, -3 the frame format is not one the
// writer takes (not 24-bit, empty, larger than kMaxImageSize), -4 a frame
// could not be written (a write error, a frame of another size than the
// first, a video past the limits below, or a failure while completing the
// file in Close()).
enum class AviResult {
  Ok = 0,
  FileNotCreated = -1,
  HeadersNotWritten = -2,
  FormatRefused = -3,
  FrameNotWritten = -4,
};

// Writes one uncompressed 24-bit video stream of key frames as an AVI file.
// Up to the piece limit the file is a plain AVI 1.0 file; a longer video
// becomes an OpenDML (AVI 2.0) file whose first RIFF piece is still readable
// as AVI 1.0.
//
// Use: construct with the file name, SetRate(1, 1000 / interval in ms), then
// AddFrame() for every frame and Close(). The file is written under a
// temporary name beside the target and takes the target's place only when
// Close() succeeds; a writer destroyed without Close(), or one that failed,
// removes what it wrote and leaves an existing file of that name untouched.
//
// After a failure (see AviResult) the writer is closed for good and answers
// every later call with the same result; Failure() then names the file, the
// reason and the code.
class TCreateAvi {
 public:
  // The size at which a RIFF piece is ended and the next one begun, about
  // where mainstream writers switch to OpenDML.
  static constexpr std::uint64_t kDefaultPieceLimit = std::uint64_t{1} << 30;
  // Largest piece limit taken; larger values are lowered to it so that every
  // 32-bit size and offset of the file stays below 2 GiB.
  static constexpr std::uint64_t kMaxPieceLimit = (std::uint64_t{1} << 31) - (std::uint64_t{1} << 24);
  // Largest frame, in bytes of pixels.
  static constexpr std::uint32_t kMaxImageSize = std::uint32_t{1} << 30;
  // The most rows a frame of that width may have (kMaxImageSize).
  static int MaxRowsFor(int width);
  // Most RIFF pieces a file can have: the room kept in the header for the
  // OpenDML super index.
  static constexpr int kMaxPieces = 256;

  // Stores the name and sets Scale 1, Rate 25; opens nothing.
  explicit TCreateAvi(std::filesystem::path fileName, std::uint64_t pieceLimit = kDefaultPieceLimit);
  TCreateAvi(const TCreateAvi&) = delete;
  TCreateAvi& operator=(const TCreateAvi&) = delete;
  ~TCreateAvi() = default;

  // Each value above 0 replaces the current one; 0 or less keeps it. Frames
  // play at rate / scale a second. No effect once the first frame is written.
  void SetRate(int scale, int rate);

  // Appends one frame: a 24-bit picture of the first frame's size, stored
  // bottom-up straight from its rows. The first frame fixes the format and
  // creates the file.
  AviResult AddFrame(const Bitmap& bitmap);

  // Writes the indexes and header sizes and puts the file in place. Returns
  // Ok, or the result of an earlier failure, or FrameNotWritten when
  // completing the file fails (nothing then replaces the target). A writer
  // that never got a frame writes nothing and returns Ok. Later calls return
  // the same result. stopRequested is asked between the file's flush and its
  // naming, as AtomicFile::Commit does; a stop then fails with
  // FrameNotWritten.
  AviResult Close(const std::function<bool()>& stopRequested = {});

  // The bytes of the file that frameCount frames of width x height pixels
  // make, from the layout alone: what Close() leaves when every frame was
  // written. 0 for no frames.
  static std::uint64_t FileBytesFor(int width, int height, std::int64_t frameCount,
                                    std::uint64_t pieceLimit = kDefaultPieceLimit);

  const std::filesystem::path& FileName() const { return FileName_; }
  int Scale() const { return Scale_; }
  int Rate() const { return Rate_; }
  // Bytes of one frame's pixels (height × row bytes rounded up to 4); 0
  // before the first frame.
  std::uint32_t ImageSize() const { return ImageSize_; }
  int FramesWritten() const { return FramesWritten_; }
  // Pieces written so far: 1 for a plain AVI file.
  int PieceCount() const { return static_cast<int>(Pieces_.size()); }
  // The failure as "<file>: <reason> (AVI writer code <code>)"; success
  // while there was none.
  FileResult Failure() const;

 private:
  enum class State { Empty, Open, Closed, Failed };

  // One RIFF piece: "AVI " for the first, "AVIX" for the others.
  struct Piece {
    std::uint64_t Start = 0;       // its RIFF header
    std::uint64_t MoviStart = 0;   // its "movi" LIST header
    std::uint64_t IndexStart = 0;  // its "ix00" chunk once written
    std::uint32_t IndexBytes = 0;  // that chunk with its header
    std::uint64_t MoviEnd = 0;     // end of the "movi" list, once the piece is ended
    std::uint64_t End = 0;         // end of the piece, once it is ended
    std::int32_t FirstFrame = 0;
    std::int32_t Frames = 0;
  };

  AviResult OpenStream(const Bitmap& bitmap);
  AviResult Fail(AviResult code, const std::string& reason);
  bool FitsInPiece(const Piece& piece) const;
  // A piece from its RIFF header to its end, holding frames frames of
  // imageSize bytes: its headers (the first piece's are the header block),
  // the frames, its "ix00" when withStandardIndex, and "idx1" after the
  // first piece.
  static std::uint64_t PieceBytes(bool first, std::uint64_t frames, std::uint32_t imageSize, bool withStandardIndex);
  bool StartPiece();
  bool WriteFrame(const Bitmap& bitmap);
  std::uint64_t FramePosition(const Piece& piece, std::int32_t frame) const;

  // In UAvi_Index.cpp: the header block and the indexes.
  std::vector<std::uint8_t> HeaderBlock() const;
  // Writes the indexes that close the piece: its "ix00" when asked (every
  // piece of an OpenDML file), and "idx1" after the first piece's "movi".
  bool EndPiece(Piece& piece, bool withStandardIndex);
  bool WriteStandardIndex(Piece& piece);
  bool WriteLegacyIndex(const Piece& piece);
  bool PatchSizes();

  std::filesystem::path FileName_;
  std::uint64_t PieceLimit_;
  int Scale_ = 1;
  int Rate_ = 25;
  int Width_ = 0;
  int Height_ = 0;
  std::uint32_t HeaderSize_ = 0;
  std::uint32_t ImageSize_ = 0;
  int FramesWritten_ = 0;
  State State_ = State::Empty;
  AviResult Result_ = AviResult::Ok;
  // Why the writer failed, without the file's name.
  std::string Cause_;
  AtomicFile File_;
  std::vector<Piece> Pieces_;
  // One frame's chunk header and rows, refilled for every frame.
  std::vector<iovec> Parts_;
  std::uint8_t ChunkHeader_[8] = {};
};

}  // namespace vantel
