#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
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
    const int repeats = TraitsOf(kind).LoopsForever ? 1 : options.RepeatCount;
    const int total = animation.FrameCount() * repeats;
    for (int i = 1; i <= total; ++i) {
      if (!AdvanceExport(animation, callbacks, i, result)) return;
      frame.DrawReflection(animation.Preview());
      if (!writer.AddFrame(frame.Frame())) {
        result.Failure = FailedWithText(file, writer.Error());
        return;
      }
    }
    // The encoder still holds frames that Close writes out.
    if (StopWasRequested(callbacks, result)) return;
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
