// SPDX-License-Identifier: GPL-3.0-or-later
#include <stdexcept>
#include <string>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "video/VideoWriter.h"

namespace vantel {

ExportResult ExportVideoFile(ReflectionAnimation& animation, const ExportRequest& request,
                             const ExportCallbacks& callbacks) {
  return RunExport(request.Target, [&](ExportResult& result) {
    ExportFrame frame(animation, request.Options.WithPicture);
    BeginExport(animation, frame, result);

    const ExportKindTraits& kind = TraitsOf(request.Kind);
    if (!kind.Video) throw std::logic_error(std::string("no video encoder writes ") + kind.Name);
    VideoSettings settings;
    settings.Kind = *kind.Video;
    settings.IntervalMs = request.Animation.IntervalMs;
    settings.Quality = request.Options.Quality;
    // A writer dropped before Close leaves nothing at the target.
    VideoWriter writer(request.Target, settings);
    const OrderedFramesResult run = WriteFramesInOrder(
        animation, frame, request.Options.Jobs, animation.FrameCount() * RepeatsOf(request), callbacks, result,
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
