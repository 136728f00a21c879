// SPDX-License-Identifier: GPL-3.0-or-later
#include <stdexcept>
#include <string>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "video/VideoWriter.h"

namespace vantel {

// Encodes the animation into one video file. The request becomes encoder settings, a writer opens
// on the target, and WriteFramesToFile drives it through two callbacks, one adding a frame and one
// closing the file. A kind without a video encoder throws std::logic_error before the writer is
// constructed.
VideoSettings VideoSettingsOf(const ExportRequest& request) {
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  if (!kind.Video) throw std::logic_error(std::string("no video encoder writes ") + kind.Name);
  VideoSettings settings;
  settings.Kind = *kind.Video;
  settings.IntervalMs = request.Animation.IntervalMs;
  settings.Quality = request.Options.Quality;
  return settings;
}

ExportResult ExportVideoFile(ReflectionAnimation& animation, const ExportRequest& request,
                             const ExportCallbacks& callbacks) {
  return RunExport(request.Target, [&](ExportResult& result) {
    // A writer dropped before Close leaves nothing at the target.
    VideoWriter writer(request.Target, VideoSettingsOf(request));
    writer.SetStopCheck([&] { return StopWasRequested(callbacks, result); });
    WriteFramesToFile(
        animation, request, callbacks, result, [&](const Bitmap& image) { return writer.AddFrame(image); },
        [&](const std::function<bool()>& stopBeforeNaming) { return writer.Close(stopBeforeNaming); });
    // The size is read from the writer, and only for a completed export; otherwise Width and
    // Height stay as they were.
    if (!result.Completed) return;
    result.Width = writer.EncodedWidth();
    result.Height = writer.EncodedHeight();
  });
}

}  // namespace vantel
