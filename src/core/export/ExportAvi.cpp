#include <vector>

#include "avi/UAvi.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"

namespace vantel {

namespace {

FileResult AviFailure(const TCreateAvi& avi, int code) {
  const std::string codeText = " (AVI writer code " + std::to_string(code) + ")";
  if (avi.LastError().empty()) return FileResult::Failed(avi.FileName(), "cannot write the file" + codeText);
  // The writer's own text already names the file.
  return FailedWithText(avi.FileName(), avi.LastError() + codeText);
}

}  // namespace

ExportResult ExportAvi(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks) {
  return RunExport(file, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);

    // An unclosed writer abandons its file: a stopped or failed export leaves
    // nothing at the target.
    TCreateAvi avi(file);
    avi.SetRate(1, options.IntervalMs > 0 ? 1000 / options.IntervalMs : 0);
    // Workers render the reflections; the calling thread puts each into the
    // one frame bitmap and hands it to the writer, in order.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    const int frameCount = animation.FrameCount();
    const auto indexOf = [frameCount](int number) { return (number - 1) % frameCount; };

    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), frameCount * options.RepeatCount,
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
          if (const int code = avi.AddFrame(frame.Frame()); code != 0) {
            result.Failure = AviFailure(avi, code);
            return false;
          }
          return true;
        });
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, indexOf(run.Emitted));
    if (run.Stopped || StopWasRequested(callbacks, result)) return;
    if (const int code = avi.Close(); code != 0) {
      result.Failure = AviFailure(avi, code);
      return;
    }
    result.Completed = true;
  });
}

}  // namespace vantel
