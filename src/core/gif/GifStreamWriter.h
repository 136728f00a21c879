// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "gif/GifImage.h"
#include "support/AtomicFile.h"
#include "support/FileResult.h"

namespace vantel {

// How a frame is laid over the frames before it.
struct GifFrameLayer {
  // The index that lets the pixel under the frame show, or -1 for none.
  int Transparent = -1;
  // GIF disposal method, 0 to 7: what happens to the frame's area before
  // the next frame is drawn (0 and 1 leave the frame in place).
  int Disposal = 0;
  // A later frame writes its table as a local one; without, it uses the
  // global table, which its indices must then fit.
  bool LocalTable = true;
};

// An animated GIF written frame by frame: each frame goes to the file, in
// one write, as soon as it is added, so no more than the frame at hand is
// held in memory. For the same frames, delays and looping the bytes are
// those TGIFImage::SaveToFile writes. The file goes through an AtomicFile:
// it takes the target's place only when Finish() succeeds, and a writer
// destroyed before that leaves nothing behind.
class GifStreamWriter {
 public:
  // frameCount is the number of frames that will be added; with more than
  // one and loop set, the looping extension (loopCount 0 loops forever,
  // larger values than 30,000 are stored as 30,000) precedes the first frame.
  GifStreamWriter(std::filesystem::path target, int frameCount, bool loop, std::uint16_t loopCount);

  // Writes the frame: a packed item (PackGifItem) placed at origin, shown
  // for delayMs (0: no graphic control block). The first frame's table
  // becomes the global colour table and the file's header goes out before
  // it; later frames carry theirs as a local table. Throws GIFException as
  // TGIFImage does for sizes the file cannot hold; returns the failure to
  // write the file.
  FileResult AddFrame(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs);
  // The same with a transparent index, a disposal or no local table: a
  // graphic control block is written when there is a delay, a transparent
  // index or a disposal.
  FileResult AddFrame(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs, const GifFrameLayer& layer);

  // Ends the file, brings the header's screen size and version up to date
  // with every frame and puts the file in place. Throws GIFException "No
  // GIF Data to write" when no frame was added, std::logic_error when
  // another number of frames than announced was; returns the failure to
  // write the file. stopRequested is asked between the file's flush and
  // its naming, as AtomicFile::Commit does.
  FileResult Finish(const std::function<bool()>& stopRequested = {});

  int FramesAdded() const { return FramesAdded_; }

  // The bytes AddFrame writes for the frame as the first one or a later
  // one of a file of frameCount frames, looping or not; Finish adds
  // kGifTrailer's byte.
  static std::uint64_t FrameBytes(const TGIFItem& item, GifPoint origin, std::uint16_t delayMs,
                                  const GifFrameLayer& layer, bool first, int frameCount, bool loop);

 private:
  bool WriteAll(std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& data);

  AtomicFile File_;
  int FrameCount_;
  bool Loop_;
  std::uint16_t LoopCount_;
  int FramesAdded_ = 0;
  std::int64_t CanvasWidth_ = 0;
  std::int64_t CanvasHeight_ = 0;
  bool AnyControl_ = false;
};

}  // namespace vantel
