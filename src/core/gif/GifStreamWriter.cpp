// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif/GifStreamWriter.h"

#include <sys/uio.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "gif/GifBlocks.h"
#include "palette/GIFException.h"
#include "support/ByteOrder.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// The graphic control block of a frame with its delay, transparent index
// and disposal.
TExtension ControlBlock(std::uint16_t delayMs, const GifFrameLayer& layer) {
  TExtension block = GifGraphicControl();
  SetGifDelay(block.BlockBytes, delayMs);
  SetGifTransparent(block.BlockBytes, layer.Transparent);
  SetGifDisposal(block.BlockBytes, layer.Disposal);
  return block;
}

// Both FrameHead and AddFrame ask this, so the version Finish writes agrees with the blocks really
// in the file. Just the low three bits of the disposal count: 8 & 7 is 0, so a disposal of 8 alone
// asks for no block.
bool NeedsControlBlock(std::uint16_t delayMs, const GifFrameLayer& layer) {
  return delayMs != 0 || layer.Transparent >= 0 || (layer.Disposal & 7) != 0;
}

// What goes before a frame's code stream: before the first, the header, the
// logical screen with the global table and the looping extension.
std::vector<std::uint8_t> FrameHead(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs,
                                    const GifFrameLayer& layer, bool first, int frameCount, bool loop,
                                    std::uint16_t loopCount) {
  std::vector<std::uint8_t> head;
  const bool control = NeedsControlBlock(delayMs, layer);
  if (first) {
    // Provisional for a stream: a lone frame without a control block gets 1, anything else 2, and
    // Finish writes the signature again once all frames are known.
    PutGifSignature(head, frameCount > 1 || control ? 2 : 1);
    // The screen just covers this frame, offset included: Left 10 and Width 100 give 110. The sum
    // is widened first so that it cannot overflow an int.
    PutGifScreen(head, std::int64_t{origin.Left} + item.Width, std::int64_t{origin.Top} + item.Height, item.ColorTable,
                 item.TableBits, 0, 0);
    if (loop && frameCount > 1) PutGifLoop(head, loopCount);
  }
  if (control) PutGifExtension(head, ControlBlock(delayMs, layer));
  // The first frame's table already went out as the global one, so LocalTable has no say there.
  PutGifImageHead(head, origin, item, !first && layer.LocalTable);
  return head;
}

}  // namespace

GifStreamWriter::GifStreamWriter(std::filesystem::path target, int frameCount, bool loop, std::uint16_t loopCount)
    : File_(std::move(target)), FrameCount_(frameCount), Loop_(loop), LoopCount_(std::min(loopCount, kGifMaxLoopCount)) {}

// The first call opens the file, so a writer that never gets this far has not opened its target.
// The code stream is passed by pointer beside the head, which saves joining them in a new buffer.
bool GifStreamWriter::WriteAll(std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& data) {
  if (!File_.IsOpen() && !File_.Open()) return false;
  // writev only reads the parts; its interface is not const.
  iovec parts[2] = {{head.data(), head.size()},
                    {const_cast<std::uint8_t*>(data.data()), data.size()}};
  return File_.Write(parts, 2);
}

FileResult GifStreamWriter::AddFrame(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs) {
  return AddFrame(item, origin, delayMs, GifFrameLayer{});
}

FileResult GifStreamWriter::AddFrame(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs,
                                     const GifFrameLayer& layer) {
  const bool first = FramesAdded_ == 0;
  // Built before anything is written: if it throws, the file and the counters are as they were.
  std::vector<std::uint8_t> head = FrameHead(item, origin, delayMs, layer, first, FrameCount_, Loop_, LoopCount_);
  if (!WriteAll(head, item.CodeStream)) return File_.Failure();
  if (first) {
    CanvasWidth_ = std::int64_t{origin.Left} + item.Width;
    CanvasHeight_ = std::int64_t{origin.Top} + item.Height;
  }
  ++FramesAdded_;
  AnyControl_ = AnyControl_ || NeedsControlBlock(delayMs, layer);
  // In 64 bits, as in TGIFImage: the range check comes in Finish.
  CanvasWidth_ = std::max(CanvasWidth_, std::int64_t{origin.Left} + item.Width);
  // The canvas is the union of the frames from the top left corner: a frame 100 wide at 0 and one
  // 50 wide at 80 make it 130 wide.
  CanvasHeight_ = std::max(CanvasHeight_, std::int64_t{origin.Top} + item.Height);
  return {};
}

std::uint64_t GifStreamWriter::FrameBytes(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs,
                                          const GifFrameLayer& layer, bool first, int frameCount, bool loop) {
  // Measures a head built by the same function AddFrame uses, so the two cannot drift apart. The
  // loop count can be 0 here because it fills a fixed 16-bit field.
  return FrameHead(item, origin, delayMs, layer, first, frameCount, loop, 0).size() + item.CodeStream.size();
}

FileResult GifStreamWriter::Finish(const std::function<bool()>& stopRequested) {
  if (FramesAdded_ == 0) throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
  if (FramesAdded_ != FrameCount_) throw std::logic_error("a GIF stream got another number of frames than announced");
  // Must come before the casts to 16 bits below, which would silently cut a larger side.
  if (CanvasWidth_ > kGifMaxSide || CanvasHeight_ > kGifMaxSide)
    throw GIFException(VANTEL_TRANSLATABLE("Failures", "GIF image encoding error"));
  std::vector<std::uint8_t> trailer{kGifTrailer};
  if (!WriteAll(trailer, {})) return File_.Failure();

  // A later frame may have widened the screen, and only the frame count
  // and the delays decide the version.
  std::vector<std::uint8_t> header;
  // These 10 bytes, six of signature and two for each side, replace those at the file's start; the
  // table flags behind them stay.
  PutGifSignature(header, FramesAdded_ > 1 || AnyControl_ ? 2 : 1);
  AppendLe16(header, static_cast<std::uint16_t>(CanvasWidth_));
  AppendLe16(header, static_cast<std::uint16_t>(CanvasHeight_));
  // Commit runs only after the header is corrected, so a failed rewrite never reaches the target's
  // name.
  if (!File_.WriteAt(0, header.data(), header.size()) || !File_.Commit(stopRequested)) return File_.Failure();
  return {};
}

}  // namespace vantel
