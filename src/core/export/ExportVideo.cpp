#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"
#include "video/VideoWriter.h"

namespace vantel {

ExportResult ExportVideo(ReflectionAnimation& animation, const std::filesystem::path& file, VideoKind kind,
                         const ExportOptions& options, const ExportCallbacks& callbacks) {
  return RunExport(file, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);

    VideoSettings settings;
    settings.Kind = kind;
    settings.IntervalMs = options.IntervalMs;
    settings.Quality = options.Quality;
    // A writer dropped before Close leaves nothing at the target.
    VideoWriter writer(file, settings);
    // Workers render the reflections; the calling thread puts each into the
    // one frame bitmap and hands it to the encoder, in order.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    const int frameCount = animation.FrameCount();
    const auto indexOf = [frameCount](int number) { return (number - 1) % frameCount; };
    const int repeats = TraitsOf(kind).LoopsForever ? 1 : options.RepeatCount;

    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount * repeats,
        [&](int number) { return StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          animation.RenderFrame(indexOf(number), slot.Reflection, slot.Row);
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach) {
            animation.ShowFrame(indexOf(number), slot.Reflection);
            callbacks.FrameRendered();
          }
          frame.DrawReflection(slot.Reflection);
          if (!writer.AddFrame(frame.Frame())) {
            result.Failure = FailedWithText(file, writer.Error());
            return false;
          }
          return true;
        });
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, indexOf(run.Emitted));
    // The encoder still holds frames that Close writes out.
    if (run.Stopped || StopWasRequested(callbacks, result)) return;
    if (!writer.Close()) {
      result.Failure = FailedWithText(file, writer.Error());
      return;
    }
    result.Width = writer.EncodedWidth();
    result.Height = writer.EncodedHeight();
    result.Completed = true;
  });
}

}  // namespace vantel
