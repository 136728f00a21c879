// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gif/GifLzw.h"
#include "support/Bitmap.h"
#include "support/Color.h"
#include "support/FileResult.h"

namespace vantel {

class TGIFImage;

// One colour of a GIF colour table, in the file's order.
struct GifRgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;

  friend bool operator==(const GifRgb&, const GifRgb&) = default;
};
// At most 256 colours; the file needs a power of two from 2 to 256.
using GifColorTable = std::vector<GifRgb>;

struct GifPoint {
  int Left = 0;
  int Top = 0;

  friend bool operator==(const GifPoint&, const GifPoint&) = default;
};

// What the file holds once for the whole image.
struct TGIFData {
  // Written as one comment extension after the last frame.
  std::vector<std::string> CommentLines;
  std::uint8_t AspectByte = 0;
  int GlobalBits = 0;
  // Filled from the first frame compressed while it is empty.
  GifColorTable GlobalColors;
};

enum class ExtensionKind : std::uint8_t {
  GraphicControl = 0xF9,
  PlainText = 0x01,
  Application = 0xFF,
  Comment = 0xFE,
};

// One extension block written before a frame: 0x21, the kind's label, the
// BlockBytes as they are (for a graphic control block: 4, packed byte,
// delay low, delay high, transparent index, 0; 13 bytes for plain text, 12
// for an application) and then, except for graphic control, the Lines as
// data sub-blocks.
struct TExtension {
  ExtensionKind Kind = ExtensionKind::Comment;
  std::vector<std::uint8_t> BlockBytes;
  std::vector<std::string> Lines;
};

// A frame as it goes into the file.
struct TGIFItem {
  // The LZW minimum code size, the data sub-blocks and the terminator.
  std::vector<std::uint8_t> CodeStream;
  int Width = 0;
  int Height = 0;
  int TableBits = 0;
  GifColorTable ColorTable;
};

// One frame of a TGIFImage, owned by it.
class TGIFFrame {
 public:
  explicit TGIFFrame(TGIFImage& owner) : Owner_(owner) {}
  TGIFFrame(const TGIFFrame&) = delete;
  TGIFFrame& operator=(const TGIFFrame&) = delete;

  // The frame's own copy of the picture; empty for an empty frame.
  const Bitmap& FrameBitmap() const { return FrameBitmap_; }
  const TGIFItem& Encoded() const { return Encoded_; }
  std::vector<TExtension>& Extensions() { return Extensions_; }
  const std::vector<TExtension>& Extensions() const { return Extensions_; }

  GifPoint Origin() const { return Origin_; }
  // Also widens the image's logical screen to hold the frame once it is
  // compressed.
  void SetOrigin(GifPoint origin);
  // The delay after the frame in milliseconds; the file keeps hundredths of
  // a second, truncated.
  std::uint16_t DelayMs() const { return DelayMs_; }
  void SetDelayMs(std::uint16_t delayMs);
  // The transparent colour (low 24 bits used): written as the transparent
  // index when it is one of the frame's table colours.
  std::optional<Color> ClearColor() const { return ClearColor_; }
  void SetClearColor(std::optional<Color> colour) { ClearColor_ = colour; }
  // GIF disposal method, 0 to 7.
  int Disposal() const { return Disposal_; }
  void SetDisposal(int disposal) { Disposal_ = disposal & 7; }
  // True when the frame is written with a local colour table.
  bool OwnColors() const { return OwnColors_; }

 private:
  friend class TGIFImage;

  TGIFImage& Owner_;
  Bitmap FrameBitmap_;
  TGIFItem Encoded_;
  std::vector<TExtension> Extensions_;
  GifPoint Origin_;
  std::optional<Color> ClearColor_;
  std::uint16_t DelayMs_ = 0;
  int Disposal_ = 0;
  bool OwnColors_ = false;
};

// An animated GIF being put together: frames of 1, 4 or 8 bits a pixel are
// appended, placed and timed, and the whole file is written at once. The
// first frame compressed provides the global colour table; every later one
// carries a local table. Errors in the GIF data throw GIFException with a
// fixed message; the image stays intact.
class TGIFImage {
 public:
  TGIFImage() = default;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // Appends a copy of the picture (an empty one makes an empty frame, which
  // fails at saving) and makes it the active frame. Returns its index.
  int AppendFrame(const Bitmap& graphic);
  // Throws std::out_of_range for an index outside 0 to FrameCount() - 1.
  TGIFFrame& FrameAt(int index);
  int FrameCount() const { return static_cast<int>(FrameList_.size()); }

  // -1 when there is no frame; setting clamps to -1 .. FrameCount() - 1.
  int ActiveFrame() const { return ActiveFrame_; }
  void SetActiveFrame(int index);
  // The size of the active frame's picture, 0 without one. Setting it
  // throws GIFException "Cannot change the Size of a GIF image".
  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);

  // Looping is written only for more than one frame. LoopCount 0 loops
  // forever; larger values than 30,000 are stored as 30,000.
  bool LoopAnimation() const { return LoopAnimation_; }
  void SetLoopAnimation(bool loop) { LoopAnimation_ = loop; }
  std::uint16_t LoopCount() const { return LoopCount_; }
  void SetLoopCount(std::uint16_t count);
  // The background colour: its first match in the global table is written
  // as background index, 0 without a match.
  std::optional<Color> BackColor() const { return BackColor_; }
  void SetBackColor(std::optional<Color> colour) { BackColor_ = colour; }

  TGIFData& Globals() { return Globals_; }
  // 0 while there are no frames, 1 for "87a", 2 for "89a".
  int FormatVersion() const { return FormatVersion_; }
  std::int64_t CanvasWidth() const { return CanvasWidth_; }
  std::int64_t CanvasHeight() const { return CanvasHeight_; }
  // Told about the compression of each frame; may be empty.
  void SetOnProgress(LzwProgress progress) { OnProgress_ = std::move(progress); }

  // Compresses the frames not compressed yet and appends the whole file to
  // stream, or nothing when it fails. Throws GIFException "No GIF Data to
  // write" without frames or for an empty frame, "GIF image encoding error"
  // for a frame that is not 1, 4 or 8 bits a pixel or does not fit the
  // 16-bit sizes of the file, "Wrong number of colors; must be a power of 2"
  // for a global table that is not 2, 4, ... 256 colours.
  void SaveToStream(std::vector<std::uint8_t>& stream);
  // Writes the file through a temporary file in the same folder that
  // replaces fileName only once complete; on failure nothing is left
  // behind and an existing file is untouched. Throws what SaveToStream
  // throws (before anything is written); returns the failure to write the
  // file.
  FileResult SaveToFile(const std::filesystem::path& fileName);

 private:
  friend class TGIFFrame;

  void RecomputeCanvas();
  void RaiseCanvas(const TGIFFrame& frame);
  void PackFrame(TGIFFrame& frame);
  void UpdateControlBlock(TGIFFrame& frame);

  TGIFData Globals_;
  int FormatVersion_ = 0;
  std::vector<std::unique_ptr<TGIFFrame>> FrameList_;
  int ActiveFrame_ = -1;
  std::int64_t CanvasWidth_ = 0;
  std::int64_t CanvasHeight_ = 0;
  std::optional<Color> BackColor_;
  bool LoopAnimation_ = false;
  std::uint16_t LoopCount_ = 1;
  LzwProgress OnProgress_;
};

}  // namespace vantel
