// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportGifChoices.h"

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "export/ExportFrame.h"
#include "export/OrderedFrames.h"
#include "gif/GifBlocks.h"
#include "gif/GifOptimize.h"
#include "gif/GifStreamWriter.h"
#include "palette/BestPalette.h"
#include "palette/ColorReduction.h"
#include "palette/GIFException.h"
#include "palette/NearestColor.h"
#include "palette/PaletteMapping.h"

namespace vantel {

namespace {

using RowAt = std::function<const std::uint8_t*(int y)>;

// libimagequant's palette for everything the animation shows: the picture
// rows once a frame when they are shown, each mirror row as often as the
// frames show it, and the background colour for the rows past the mirror.
Palette BestAnimationPalette(const ReflectionAnimation& animation, bool withPicture, int colorCount) {
  const Bitmap& picture = animation.Picture();
  const int frameCount = animation.FrameCount();
  // Row y of the mirror is row H - 1 - y of the picture, so every count
  // goes to a picture row.
  std::vector<std::uint32_t> weight(static_cast<std::size_t>(picture.Height()), withPicture ? static_cast<std::uint32_t>(frameCount) : 0);
  std::uint32_t background = 0;
  std::vector<int> rows;
  for (int index = 0; index < frameCount; ++index) {
    animation.FrameRows(index, rows);
    for (const int shown : rows) {
      if (shown < 0) {
        ++background;
      } else {
        ++weight[static_cast<std::size_t>(picture.Height() - 1 - shown)];
      }
    }
  }
  BestPaletteHistogram histogram;
  for (int y = 0; y < picture.Height(); ++y) histogram.AddRow(picture.Row(y), picture.Width(), weight[static_cast<std::size_t>(y)]);
  if (background > 0) {
    BackgroundRow row;
    FillBackgroundRow(row, animation.BackgroundColor(), picture.Width());
    histogram.AddRow(row.Bytes.data(), picture.Width(), background);
  }
  return histogram.MakePalette(colorCount);
}

// Turns the frames of one export into palette bitmaps of one shared palette.
class FrameReduction {
 public:
  // Makes the palette: the octree's of the first frame (24-bit, picture and
  // reflection) or libimagequant's of the whole animation.
  FrameReduction(const ReflectionAnimation& animation, Bitmap& firstFrame, bool withPicture, int colorCount,
                 const GifChoices& choices)
      : ColorCount_(colorCount), Reduction_(ReductionFor(colorCount)), Designed_(choices.Palette == GifPaletteKind::Design &&
                                           choices.Dither == DitherKind::FloydSteinberg),
        Dither_(choices.Dither) {
    Made_ = choices.Palette == GifPaletteKind::Design ? MakeReductionPalette(firstFrame, Reduction_)
                                                       : BestAnimationPalette(animation, withPicture, colorCount);
    Shared_ = ReturnedPalette(Made_);
    if (!Designed_ && !Made_.empty()) Nearest_ = std::make_unique<NearestColor>(Made_);
  }

  // The first frame, turned into its palette bitmap in place.
  void ReduceFirst(Bitmap& frame) const {
    if (Designed_) {
      LimitBitmapColors(frame, Reduction_, lfDither | lfApplyPalette | lfGivenPalette, Made_);
      return;
    }
    if (!Nearest_) return;
    frame = Reduce(frame.Width(), frame.Height(), [&](int y) { return frame.Row(y); }, 0);
  }

  // A later frame of width x height given by its rows, placed at patternTop.
  Bitmap Reduce(int width, int height, const RowAt& rowAt, int patternTop) const {
    if (Designed_) return MapRowsOntoPalette(width, height, rowAt, Reduction_, true, Shared_);
    if (!Nearest_) return Bitmap();
    return NarrowIndices(MapRowsToNearest(width, height, rowAt, *Nearest_, Dither_, patternTop), ColorCount_);
  }

 private:
  int ColorCount_;
  ReductionSettings Reduction_;
  bool Designed_;
  DitherKind Dither_;
  Palette Made_;
  Palette Shared_;
  std::unique_ptr<NearestColor> Nearest_;
};

// Frames cut down on the writing thread, in order, are packed on the
// export's threads and written in order as they are done; at most as many
// wait as there are threads. A frame whose turn to be written comes before
// a thread took it up is packed by the writing thread itself, so the writer
// never waits for work that has not started. With one thread every frame is
// packed at once.
class PackedInOrder {
 public:
  explicit PackedInOrder(int threads) : Threads_(static_cast<std::size_t>(std::max(threads, 1))) {}
  PackedInOrder(const PackedInOrder&) = delete;
  PackedInOrder& operator=(const PackedInOrder&) = delete;
  // Every frame handed over is let go of before the writer goes.
  ~PackedInOrder() { Group_.wait(); }

  // Hands the frame over to be packed, then writes the frames at the front
  // that are done, and the oldest while more than the threads wait. False
  // when write returned false.
  template <class Write>
  bool Add(GifFrameCut cut, const Write& write) {
    auto job = std::make_shared<Job>();
    job->Cut = std::move(cut);
    Jobs_.push_back(job);
    if (Threads_ > 1) Group_.run([job] { job->TakeUp(); });
    while (!Jobs_.empty() && (Threads_ == 1 || Jobs_.size() > Threads_ || Jobs_.front()->Done())) {
      if (!WriteFront(write)) return false;
    }
    return true;
  }

  // Writes every frame left.
  template <class Write>
  bool Finish(const Write& write) {
    while (!Jobs_.empty()) {
      if (!WriteFront(write)) return false;
    }
    return true;
  }

 private:
  class Job {
   public:
    GifFrameCut Cut;

    // Packs the frame unless another thread has taken it up.
    void TakeUp() {
      {
        std::lock_guard lock(Mutex_);
        if (Taken_) return;
        Taken_ = true;
      }
      OptimizedGifFrame packed;
      std::exception_ptr error;
      try {
        packed = PackGifFrameCut(Cut);
      } catch (...) {
        error = std::current_exception();
      }
      Cut = GifFrameCut();
      std::lock_guard lock(Mutex_);
      Packed_ = std::move(packed);
      Error_ = std::move(error);
      Done_ = true;
      Finished_.notify_all();
    }

    bool Done() {
      std::lock_guard lock(Mutex_);
      return Done_;
    }

    // The packed frame, once done; rethrows what packing it threw.
    OptimizedGifFrame Take() {
      TakeUp();
      std::unique_lock lock(Mutex_);
      Finished_.wait(lock, [&] { return Done_; });
      if (Error_) std::rethrow_exception(Error_);
      return std::move(Packed_);
    }

   private:
    std::mutex Mutex_;
    std::condition_variable Finished_;
    bool Taken_ = false;
    bool Done_ = false;
    OptimizedGifFrame Packed_;
    std::exception_ptr Error_;
  };

  template <class Write>
  bool WriteFront(const Write& write) {
    const std::shared_ptr<Job> job = Jobs_.front();
    Jobs_.pop_front();
    return write(job->Take());
  }

  std::size_t Threads_;
  std::deque<std::shared_ptr<Job>> Jobs_;
  tbb::task_group Group_;
};

// The rows of a palette bitmap from top on, as a bitmap of their own.
Bitmap RowsFrom(const Bitmap& bitmap, int top) {
  Bitmap rows(bitmap.Width(), bitmap.Height() - top, bitmap.Format());
  rows.SetColorTable(bitmap.ColorTable());
  for (int y = 0; y < rows.Height(); ++y) std::copy_n(bitmap.Row(top + y), bitmap.RowBytes(), rows.Row(y));
  return rows;
}

}  // namespace

ExportResult ExportGifFile(ReflectionAnimation& animation, const ExportRequest& request, const GifChoices& choices,
                           const ExportCallbacks& callbacks) {
  if (choices.Designed()) return ExportGifFile(animation, request, callbacks);
  const ExportOptions& options = request.Options;
  const std::filesystem::path& file = request.Target;
  return RunExport(file, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);
    // The file keeps the delay in 16 bits, as the interval's low 16 bits.
    const auto delayMs = static_cast<std::uint16_t>(request.Animation.IntervalMs & 0xFFFF);
    const int frameCount = animation.FrameCount();

    GifStreamWriter gif(file, frameCount, true, 0);
    if (!AdvanceExport(animation, callbacks, 1, result)) return;
    frame.DrawReflection(animation.Preview());
    const FrameReduction reduction(animation, frame.Frame(), options.WithPicture, options.ColorCount, choices);
    const int reflectionTop = frame.ReflectionTop();
    const GifPoint reflectionAt{0, reflectionTop};

    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      std::vector<int> Rows;
      Bitmap Reduced;
      TGIFItem Item;
    };
    const Bitmap& mirror = animation.MirrorBmp();
    const int width = animation.Preview().Width();
    const int height = animation.Preview().Height();
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    // With Optimize, what the reflection rows show after the frame last
    // cut down; each later frame is cut down against it in order.
    Bitmap shown;
    PackedInOrder packing(threads);
    const auto writeCut = [&](const OptimizedGifFrame& cut) {
      result.Failure = gif.AddFrame(cut.Item, cut.Origin, delayMs, {cut.Transparent, 1, false});
      return result.Failure.Ok();
    };
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount,
        [&](int number) { return number == 1 || StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (number == 1) {
            reduction.ReduceFirst(frame.Frame());
            slot.Item = PackGifItem(frame.Frame());
            if (choices.Optimize) slot.Reduced = RowsFrom(frame.Frame(), reflectionTop);
            frame.Frame().Clear();
            return;
          }
          if (showEach) {
            animation.RenderFrame(number - 1, slot.Reflection, slot.Row);
            slot.Reduced = reduction.Reduce(
                width, height, [&](int y) { return slot.Reflection.Row(y); }, reflectionTop);
          } else {
            animation.FrameRows(number - 1, slot.Rows);
            FillBackgroundRow(slot.Row, animation.BackgroundColor(), width);
            slot.Reduced = reduction.Reduce(
                width, height,
                [&](int y) {
                  const int row = slot.Rows[static_cast<std::size_t>(y)];
                  return row >= 0 ? mirror.Row(row) : slot.Row.Bytes.data();
                },
                reflectionTop);
          }
          // An empty frame fails as the writer would fail it.
          if (slot.Reduced.Empty()) throw GIFException("No GIF Data to write");
          if (!choices.Optimize) slot.Item = PackGifItem(slot.Reduced);
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach && number > 1) {
            animation.ShowFrame(number - 1, slot.Reflection);
            callbacks.FrameRendered();
          }
          bool written = true;
          if (number == 1 || !choices.Optimize) {
            result.Failure = gif.AddFrame(slot.Item, number == 1 ? GifPoint{} : reflectionAt, delayMs);
            written = result.Failure.Ok();
          } else {
            written = packing.Add(CutGifFrame(shown, slot.Reduced, reflectionAt), writeCut);
          }
          if (choices.Optimize) shown = std::move(slot.Reduced);
          slot.Item = TGIFItem();
          slot.Reduced = Bitmap();
          return written;
        });
    if (!showEach && run.Emitted > 1) SettleOnFrame(animation, run.Emitted - 1);
    if (!run.Stopped && !packing.Finish(writeCut)) return;
    const auto stopNow = [&] { return StopWasRequested(callbacks, result); };
    if (run.Stopped || stopNow()) return;
    result.Failure = gif.Finish(stopNow);
    if (result.Stopped) result.Failure = {};
    result.Completed = result.Failure.Ok() && !result.Stopped;
  });
}

}  // namespace vantel
