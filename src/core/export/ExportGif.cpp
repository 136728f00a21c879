// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"
#include "gif/GifBlocks.h"
#include "gif/GifStreamWriter.h"
#include "palette/ColorReduction.h"

namespace vantel {

ExportResult ExportGifFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks) {
  const ExportOptions& options = request.Options;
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
    // The palette of the whole file is made from the first frame, picture
    // and reflection together, before anything else; every later frame is
    // mapped onto it. Mapping and packing the first frame then run beside
    // the others.
    frame.DrawReflection(animation.Preview());
    const ReductionSettings reduction = ReductionFor(options.ColorCount);
    const Palette made = MakeReductionPalette(frame.Frame(), reduction);
    const Palette shared = ReturnedPalette(made);
    const int reflectionTop = frame.ReflectionTop();

    // Frames 2 to n carry only the reflection rows. Workers render, reduce
    // and pack them; the calling thread shows and writes them in order.
    // Unless a frame is shown, it is mapped onto the palette straight from
    // the mirror rows it shows, without a 24-bit copy of its own.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      std::vector<int> Rows;
      TGIFItem Item;
    };
    const Bitmap& mirror = animation.MirrorBmp();
    const int width = animation.Preview().Width();
    const int height = animation.Preview().Height();
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    const LimitFlags mapOnto = lfDither | lfApplyPalette | lfGivenPalette;
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount,
        // The first frame was asked about and shown above.
        [&](int number) { return number == 1 || StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (number == 1) {
            LimitBitmapColors(frame.Frame(), reduction, mapOnto, made);
            slot.Item = PackGifItem(frame.Frame());
            frame.Frame().Clear();
            return;
          }
          if (showEach) {
            animation.RenderFrame(number - 1, slot.Reflection, slot.Row);
            Bitmap reduced = slot.Reflection.Clone();
            LimitBitmapColors(reduced, reduction, mapOnto, shared);
            slot.Item = PackGifItem(reduced);
            return;
          }
          animation.FrameRows(number - 1, slot.Rows);
          FillBackgroundRow(slot.Row, animation.BackgroundColor(), width);
          const Bitmap reduced = MapRowsOntoPalette(
              width, height,
              [&](int y) {
                const int shown = slot.Rows[static_cast<std::size_t>(y)];
                return shown >= 0 ? mirror.Row(shown) : slot.Row.Bytes.data();
              },
              reduction, true, shared);
          slot.Item = PackGifItem(reduced);
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach && number > 1) {
            animation.ShowFrame(number - 1, slot.Reflection);
            callbacks.FrameRendered();
          }
          result.Failure = gif.AddFrame(slot.Item, {0, number == 1 ? 0 : reflectionTop}, delayMs);
          slot.Item = TGIFItem();
          return result.Failure.Ok();
        });
    if (!showEach && run.Emitted > 1) SettleOnFrame(animation, run.Emitted - 1);
    // A stop request after the last frame began is still heeded here, up to
    // the moment the flushed file takes its name.
    const auto stopNow = [&] { return StopWasRequested(callbacks, result); };
    if (run.Stopped || stopNow()) return;
    result.Failure = gif.Finish(stopNow);
    if (result.Stopped) result.Failure = {};
    result.Completed = result.Failure.Ok() && !result.Stopped;
  });
}

}  // namespace vantel
