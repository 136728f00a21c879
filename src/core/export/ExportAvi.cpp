// SPDX-License-Identifier: GPL-3.0-or-later
#include "avi/UAvi.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"

namespace vantel {

ExportResult ExportAviFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks) {
  return RunExport(request.Target, [&](ExportResult& result) {
    ExportFrame frame(animation, request.Options.WithPicture);
    BeginExport(animation, frame, result);

    // An unclosed writer abandons its file: a stopped or failed export leaves
    // nothing at the target.
    TCreateAvi avi(request.Target);
    avi.SetRate(1, FramesPerSecond(request.Animation.IntervalMs));
    const OrderedFramesResult run = WriteFramesInOrder(
        animation, frame, request.Options.Jobs, animation.FrameCount() * RepeatsOf(request), callbacks, result,
        [&](const Bitmap& image) {
          if (avi.AddFrame(image) == AviResult::Ok) return true;
          result.Failure = avi.Failure();
          return false;
        });
    const auto stopNow = [&] { return StopWasRequested(callbacks, result); };
    if (run.Stopped || stopNow()) return;
    if (avi.Close(stopNow) != AviResult::Ok) {
      if (!result.Stopped) result.Failure = avi.Failure();
      return;
    }
    result.Completed = true;
  });
}

}  // namespace vantel
