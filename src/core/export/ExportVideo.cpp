// SPDX-License-Identifier: GPL-3.0-or-later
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
    const OrderedFramesResult run = WriteFramesInOrder(
        animation, frame, options.Jobs, animation.FrameCount() * repeats, callbacks, result,
        [&](const Bitmap& image) {
          result.Failure = writer.AddFrame(image);
          return result.Failure.Ok();
        });
    // The encoder still holds frames that Close writes out.
    const auto stopNow = [&] { return StopWasRequested(callbacks, result); };
    if (run.Stopped || stopNow()) return;
    if (const FileResult closed = writer.Close(stopNow); !closed) {
      if (!result.Stopped) result.Failure = closed;
      return;
    }
    result.Width = writer.EncodedWidth();
    result.Height = writer.EncodedHeight();
    result.Completed = true;
  });
}

}  // namespace vantel
