// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifImage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gif/GifBlocks.h"
#include "palette/GIFException.h"
#include "support/AtomicFile.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// Collects frames in a list owned by the image and turns them into one GIF byte sequence at
// saving. Appending clones the picture and sizes the canvas, but compression waits for the save,
// which packs the frames not packed yet, updates their control blocks and then writes signature,
// screen, frames and trailer in that order. Frames reach back into their image: moving one can
// widen the canvas, and giving one a delay raises the format version, which is never lowered.
// Packing must precede the control blocks, because transparent colours are looked up in the packed
// frame's table.
bool SameRgb(const GifRgb& entry, Color colour) {
  return entry.Red == ColorRed(colour) && entry.Green == ColorGreen(colour) && entry.Blue == ColorBlue(colour);
}

}  // namespace

void TGIFFrame::SetOrigin(GifPoint origin) {
  if (origin == Origin_) return;
  Origin_ = origin;
  // The canvas only grows here. A packed frame 100 wide moved to Left 50 makes it at least 150,
  // and moving the frame back to 0 leaves that until the next RecomputeCanvas.
  Owner_.RaiseCanvas(*this);
}

void TGIFFrame::SetDelayMs(std::uint16_t delayMs) {
  if (delayMs == DelayMs_) return;
  DelayMs_ = delayMs;
  // Delays live in the graphic control extension, which only 89a has.
  if (delayMs != 0) Owner_.FormatVersion_ = 2;
}

int TGIFImage::AppendFrame(const Bitmap& graphic) {
  auto frame = std::make_unique<TGIFFrame>(*this);
  if (!graphic.Empty()) frame->FrameBitmap_ = graphic.Clone();
  FrameList_.push_back(std::move(frame));
  ActiveFrame_ = FrameCount() - 1;
  if (FormatVersion_ == 0) FormatVersion_ = 1;
  if (FrameCount() > 1) FormatVersion_ = 2;
  RecomputeCanvas();
  return ActiveFrame_;
}

TGIFFrame& TGIFImage::FrameAt(int index) {
  if (index < 0 || index >= FrameCount()) throw std::out_of_range("no GIF frame " + std::to_string(index));
  return *FrameList_[static_cast<std::size_t>(index)];
}

// Without frames both bounds are -1, so any index gives -1.
void TGIFImage::SetActiveFrame(int index) { ActiveFrame_ = std::clamp(index, -1, FrameCount() - 1); }

int TGIFImage::Width() const {
  return ActiveFrame_ < 0 ? 0 : FrameList_[static_cast<std::size_t>(ActiveFrame_)]->FrameBitmap_.Width();
}

int TGIFImage::Height() const {
  return ActiveFrame_ < 0 ? 0 : FrameList_[static_cast<std::size_t>(ActiveFrame_)]->FrameBitmap_.Height();
}

void TGIFImage::SetWidth(int) {
  throw GIFException(VANTEL_TRANSLATABLE("Failures", "Cannot change the Size of a GIF image"));
}

void TGIFImage::SetHeight(int) {
  throw GIFException(VANTEL_TRANSLATABLE("Failures", "Cannot change the Size of a GIF image"));
}

void TGIFImage::SetLoopCount(std::uint16_t count) { LoopCount_ = std::min(count, kGifMaxLoopCount); }

// In 64 bits: a side and an origin near the int limit must reach the range
// check of the writer, not overflow on the way.
void TGIFImage::RecomputeCanvas() {
  // Starting from 0 keeps the canvas from going negative: a frame 10 wide at Left -20 adds
  // nothing.
  CanvasWidth_ = 0;
  CanvasHeight_ = 0;
  for (const auto& frame : FrameList_) {
    CanvasWidth_ = std::max(CanvasWidth_, std::int64_t{frame->FrameBitmap_.Width()} + frame->Origin_.Left);
    CanvasHeight_ = std::max(CanvasHeight_, std::int64_t{frame->FrameBitmap_.Height()} + frame->Origin_.Top);
  }
}

void TGIFImage::RaiseCanvas(const TGIFFrame& frame) {
  CanvasWidth_ = std::max(CanvasWidth_, std::int64_t{frame.Encoded_.Width} + frame.Origin_.Left);
  CanvasHeight_ = std::max(CanvasHeight_, std::int64_t{frame.Encoded_.Height} + frame.Origin_.Top);
}

void TGIFImage::PackFrame(TGIFFrame& frame) {
  frame.Encoded_ = PackGifItem(frame.FrameBitmap_, OnProgress_);
  const TGIFItem& item = frame.Encoded_;
  // An empty global table marks the first frame packed, which donates its table and needs no local
  // one. If the caller has filled the table beforehand, even the first frame carries its own.
  if (Globals_.GlobalColors.empty()) {
    Globals_.GlobalColors = item.ColorTable;
    Globals_.GlobalBits = item.TableBits;
    frame.OwnColors_ = false;
  } else {
    frame.OwnColors_ = true;
  }
  RaiseCanvas(frame);
}

void TGIFImage::UpdateControlBlock(TGIFFrame& frame) {
  auto& extensions = frame.Extensions_;
  // Searching from the back picks the last control block, the one nearest the image data.
  auto control = std::find_if(extensions.rbegin(), extensions.rend(),
                              [](const TExtension& e) { return e.Kind == ExtensionKind::GraphicControl; });
  TExtension* block = control == extensions.rend() ? nullptr : &*control;
  // A frame with default settings gets no block, so a single plain frame can stay 87a. A block
  // already there is updated even when the settings are back at 0.
  if (block == nullptr && (frame.DelayMs_ != 0 || frame.ClearColor_ || frame.Disposal_ != 0)) {
    extensions.push_back(GifGraphicControl());
    // Taken after push_back, which may move the elements.
    block = &extensions.back();
  }
  if (block != nullptr) {
    std::vector<std::uint8_t>& bytes = block->BlockBytes;
    if (bytes.size() < kGifGraphicControlBytes) {
      bytes.resize(kGifGraphicControlBytes, 0);
      bytes[0] = kGifGraphicControlSize;
    }
    SetGifDelay(bytes, frame.DelayMs_);
    const GifColorTable& colours = frame.Encoded_.ColorTable;
    // The first match counts: with black at 0 and white at 1, a white clear colour gives 1, and
    // one not in the table gives -1.
    const auto clear = frame.ClearColor_
                           ? std::find_if(colours.begin(), colours.end(),
                                          [&](const GifRgb& c) { return SameRgb(c, *frame.ClearColor_); })
                           : colours.end();
    SetGifTransparent(bytes, clear != colours.end() ? static_cast<int>(clear - colours.begin()) : -1);
    SetGifDisposal(bytes, frame.Disposal_);
  }
  // Runs after the last use of block, as erasing shifts the elements it points into.
  std::erase_if(extensions, [](const TExtension& e) { return e.Kind == ExtensionKind::Comment && e.Lines.empty(); });
  if (!extensions.empty()) FormatVersion_ = 2;
}

void TGIFImage::SaveToStream(std::vector<std::uint8_t>& stream) {
  if (FrameList_.empty()) throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
  for (const auto& frame : FrameList_) {
    // An empty code stream marks a frame not packed yet. Frames packed before a failure keep their
    // data, and a later save skips them.
    if (frame->Encoded_.CodeStream.empty()) PackFrame(*frame);
  }
  for (const auto& frame : FrameList_) UpdateControlBlock(*frame);
  if (!Globals_.CommentLines.empty()) FormatVersion_ = 2;

  // Built apart from stream, so that an exception halfway leaves the caller's bytes unchanged.
  std::vector<std::uint8_t> file;
  PutGifSignature(file, FormatVersion_);
  // Drops any widening left over from earlier origins before the screen size is written.
  RecomputeCanvas();
  const GifColorTable& global = Globals_.GlobalColors;
  std::uint8_t background = 0;
  if (BackColor_) {
    const auto match =
        std::find_if(global.begin(), global.end(), [&](const GifRgb& c) { return SameRgb(c, *BackColor_); });
    if (match != global.end()) background = static_cast<std::uint8_t>(match - global.begin());
  }
  PutGifScreen(file, CanvasWidth_, CanvasHeight_, global, Globals_.GlobalBits, background, Globals_.AspectByte);
  if (LoopAnimation_ && FrameCount() > 1) PutGifLoop(file, LoopCount_);

  for (const auto& frame : FrameList_) {
    // Extensions go ahead of the image because a graphic control block applies to the image that
    // follows it.
    for (const TExtension& extension : frame->Extensions_) PutGifExtension(file, extension);
    TGIFItem& item = frame->Encoded_;
    if (frame->OwnColors_) item.TableBits = GifTableBits(item.ColorTable.size());
    PutGifImageHead(file, frame->Origin_, item, frame->OwnColors_);
    file.insert(file.end(), item.CodeStream.begin(), item.CodeStream.end());
  }

  if (!Globals_.CommentLines.empty()) PutGifComment(file, Globals_.CommentLines);
  file.push_back(kGifTrailer);
  stream.insert(stream.end(), file.begin(), file.end());
}

FileResult TGIFImage::SaveToFile(const std::filesystem::path& fileName) {
  std::vector<std::uint8_t> bytes;
  SaveToStream(bytes);
  return WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

}  // namespace vantel
