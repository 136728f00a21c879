#include <cstdint>
#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"
#include "gif/GifBlocks.h"
#include "gif/GifStreamWriter.h"
#include "palette/ColorReduction.h"

namespace vantel {

namespace {

// Thrown from the compression's progress callback to leave it at once.
struct ExportStopped {};

}  // namespace

ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks) {
  // The palette reduction's and the writer's GIFException become the failure.
  return RunExport(file, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);
    // The file keeps the delay in 16 bits, as the interval's low 16 bits.
    const auto delayMs = static_cast<std::uint16_t>(options.IntervalMs & 0xFFFF);
    const int frameCount = animation.FrameCount();

    // Each frame goes to the file as soon as it is packed; an unfinished
    // writer leaves nothing at the target.
    GifStreamWriter gif(file, frameCount, true, 0);
    if (!AdvanceExport(animation, callbacks, 1, result)) return;
    // The palette of the whole file is made from the first frame, picture
    // and reflection together; every later frame is mapped onto it, so the
    // first frame is done before the others start.
    frame.DrawReflection(animation.Preview());
    const Palette shared =
        LimitBitmapColors(frame.Frame(), options.ColourCount, lfDither | lfApplyPalette | lfReturnPalette);
    // The first frame holds the whole picture and takes longest to pack: a
    // stop request is heeded between its rows too.
    TGIFItem first;
    try {
      first = PackGifItem(frame.Frame(), [&callbacks, &result](ProgressStage, int) {
        if (StopWasRequested(callbacks, result)) throw ExportStopped{};
      });
    } catch (const ExportStopped&) {
      return;
    }
    result.Failure = gif.AddFrame(first, {0, 0}, delayMs);
    first = TGIFItem();
    if (!result.Failure) return;
    const int reflectionTop = frame.ReflectionTop();
    frame.Frame().Clear();

    // Frames 2 to n carry only the reflection rows. Workers render, reduce
    // and pack them; the calling thread shows and writes them in order.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      TGIFItem Item;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount - 1,
        [&](int number) { return StartExportFrame(callbacks, number + 1, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          Bitmap reduced;
          if (showEach) {
            animation.RenderFrame(number, slot.Reflection, slot.Row);
            reduced = slot.Reflection.Clone();
          } else {
            animation.RenderFrame(number, reduced, slot.Row);
          }
          LimitBitmapColors(reduced, options.ColourCount, lfDither | lfApplyPalette | lfGivenPalette, shared);
          slot.Item = PackGifItem(reduced);
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach) {
            animation.ShowFrame(number, slot.Reflection);
            callbacks.FrameRendered();
          }
          result.Failure = gif.AddFrame(slot.Item, {0, reflectionTop}, delayMs);
          slot.Item = TGIFItem();
          return result.Failure.Ok();
        });
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, run.Emitted);
    if (run.Stopped || StopWasRequested(callbacks, result)) return;
    result.Failure = gif.Finish();
    result.Completed = result.Failure.Ok();
  });
}

}  // namespace vantel
