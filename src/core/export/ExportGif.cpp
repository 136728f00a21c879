// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/GifFrameReduction.h"
#include "export/OrderedFrames.h"
#include "export/PackedInOrder.h"
#include "gif/GifBlocks.h"
#include "gif/GifOptimize.h"
#include "gif/GifStreamWriter.h"
#include "palette/GIFException.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// What the frames in flight may hold at once. Each holds its code stream,
// about a byte a reflection pixel at most, and, when it is shown or cut
// down against the one before, its pixels too; 16 MiB hold some 20 frames
// of 1280 x 648 rows, which keeps 15 cores busy, and the memory stays the
// same on more cores.
constexpr std::uint64_t kFramesInFlightBytes = std::uint64_t{16} << 20;

// How many frames of width x height that hold perPixel bytes a pixel the
// budget holds.
std::uint64_t FramesInBudget(std::uint64_t perPixel, int width, int height) {
  const std::uint64_t frameBytes =
      std::max<std::uint64_t>(1, perPixel * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));
  return kFramesInFlightBytes / frameBytes;
}

// The frames in flight: enough that no thread waits while the calling
// thread writes (ExportSlots), as many as the budget holds, and at least
// three, so that the writing overlaps the work.
int GifSlots(int threads, int width, int height, bool shown, bool optimized) {
  const std::uint64_t perPixel = std::uint64_t{1} + (shown ? 3u : 0u) + (optimized ? 1u : 0u);
  return static_cast<int>(std::clamp<std::uint64_t>(FramesInBudget(perPixel, width, height), 3,
                                                    static_cast<std::uint64_t>(ExportSlots(threads))));
}

// The optimised frames that wait to be cut down, packed and written, at
// most: each holds its palette bitmap, and while it is cut down and packed
// the pixels of the frame before and its own unpacked, its rectangle, which
// of it may show through and two code streams.
int CutsWaiting(int threads, int width, int height) {
  return static_cast<int>(
      std::clamp<std::uint64_t>(FramesInBudget(4, width, height), 1, static_cast<std::uint64_t>(std::max(threads, 1))));
}

}  // namespace

ExportResult ExportGifFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks) {
  const ExportOptions& options = request.Options;
  const GifChoices& choices = options.Gif;
  // The palette reduction's and the writer's GIFException become the failure.
  return RunExport(request.Target, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);
    // The file keeps the delay in 16 bits, as the interval's low 16 bits.
    const auto delayMs = static_cast<std::uint16_t>(request.Animation.IntervalMs & 0xFFFF);
    const int frameCount = animation.FrameCount();

    // Each frame goes to the file as soon as it is packed; an unfinished
    // writer leaves nothing at the target.
    GifStreamWriter gif(request.Target, frameCount, true, 0);
    if (!AdvanceExport(animation, callbacks, 1, result)) return;
    // The palette of the whole file is made before anything else: the
    // designed one from the first frame, picture and reflection together.
    // Mapping and packing the first frame then run beside the others.
    frame.DrawReflection(animation.Preview());
    const GifFrameReduction reduction(animation, frame.Frame(), options.WithPicture, options.ColorCount, choices);
    const GifPoint reflectionAt{0, frame.ReflectionTop()};

    // Frames 2 to n carry only the reflection rows. Workers render, reduce
    // and pack them; the calling thread shows and writes them in order.
    // Unless a frame is shown, it is mapped onto the palette straight from
    // the rows it shows, without a 24-bit copy of its own.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      FrameRowScratch Rows;
      Bitmap Reduced;
      TGIFItem Item;
    };
    const int waterLine = animation.WaterLine();
    const int width = animation.Preview().Width();
    const int height = animation.Preview().Height();
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(GifSlots(threads, width, height, showEach, choices.Optimize)));
    // With Optimize, frames 2 to n are cut down against what the
    // reflection rows show after the frame before and packed on the
    // export's threads.
    std::shared_ptr<const Bitmap> shown;
    PackedInOrder packing(threads, CutsWaiting(threads, width, height));
    // Frames reach the file in order, so the frames written are counted as
    // they go.
    int framesWritten = 0;
    const auto countWritten = [&] {
      if (!result.Failure) return false;
      ++framesWritten;
      if (callbacks.FrameWritten) callbacks.FrameWritten(framesWritten);
      return true;
    };
    // An optimised frame may wait to be written after the run handed it
    // over: the stop is asked about again before each one.
    const auto writeCut = [&](const OptimizedGifFrame& cut) {
      if (StopWasRequested(callbacks, result)) return false;
      result.Failure = gif.AddFrame(cut.Item, cut.Origin, delayMs, {cut.Transparent, 1, false});
      return countWritten();
    };
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount,
        // The first frame was asked about and shown above.
        [&](int number) { return number == 1 || StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (number == 1) {
            if (choices.Optimize) {
              reduction.ReduceFirst(frame.Frame());
              slot.Item = PackGifItem(frame.Frame());
              slot.Reduced = RowsFrom(frame.Frame(), reflectionAt.Top);
            } else {
              // The first frame is the largest, and the others wait for
              // it: with cores to spare its rows are mapped beside the
              // packing.
              slot.Item = reduction.PackFirst(
                  frame.Frame(), threads > 1 ? RowsMapped::BesideThePacking : RowsMapped::BeforeEachRowIsPacked);
            }
            frame.Frame().Clear();
            return;
          }
          GifFrameReduction::RowAt rowAt;
          if (showEach) {
            animation.RenderFrame(number - 1, slot.Reflection, slot.Row);
            rowAt = [&](int y) { return slot.Reflection.Row(y); };
          } else {
            animation.BeginFrameRows(number - 1, slot.Rows);
            rowAt = [&](int y) { return animation.FrameRow(waterLine + y, slot.Rows); };
          }
          // Without Optimize each row is packed as it is mapped; with it the
          // frame is cut down against the one before in order, later.
          if (!choices.Optimize) {
            slot.Item = reduction.Pack(width, height, rowAt, reflectionAt.Top);
            return;
          }
          slot.Reduced = reduction.Reduce(width, height, rowAt, reflectionAt.Top);
          // An empty frame fails as the writer would fail it.
          if (slot.Reduced.Empty()) throw GIFException(VANTEL_TRANSLATABLE("Failures", "No GIF Data to write"));
        },
        [&](int index, int number) {
          if (StopWasRequested(callbacks, result)) return false;
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach && number > 1) {
            animation.ShowFrame(number - 1, slot.Reflection);
            callbacks.FrameRendered(number - 1, slot.Reflection);
          }
          bool written = true;
          if (number == 1 || !choices.Optimize) {
            result.Failure = gif.AddFrame(slot.Item, number == 1 ? GifPoint{} : reflectionAt, delayMs);
            written = countWritten();
          } else {
            auto reduced = std::make_shared<const Bitmap>(std::move(slot.Reduced));
            written = packing.Add(shown, reduced, reflectionAt, writeCut);
            shown = std::move(reduced);
          }
          if (choices.Optimize && number == 1) shown = std::make_shared<const Bitmap>(std::move(slot.Reduced));
          slot.Item = TGIFItem();
          slot.Reduced = Bitmap();
          return written;
        });
    if (!showEach && run.Emitted > 1) SettleOnFrame(animation, run.Emitted - 1);
    if (!run.Stopped && !packing.Finish(writeCut)) return;
    // A stop request after the last frame began is still heeded here, up to
    // the moment the flushed file takes its name.
    if (run.Stopped || StopWasRequested(callbacks, result)) return;
    result.Failure = gif.Finish([&] { return StopBeforeNaming(callbacks, result); });
    ForgetFailureOfStop(result);
    result.Completed = result.Failure.Ok() && !result.Stopped;
  });
}

}  // namespace vantel
