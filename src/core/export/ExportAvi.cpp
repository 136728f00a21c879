// SPDX-License-Identifier: GPL-3.0-or-later
#include "avi/UAvi.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"

namespace vantel {

ExportResult ExportAviFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks) {
  return RunExport(request.Target, [&](ExportResult& result) {
    // An unclosed writer abandons its file: a stopped or failed export leaves
    // nothing at the target.
    TCreateAvi avi(request.Target);
    avi.SetRate(1, FramesPerSecond(request.Animation.IntervalMs));
    WriteFramesToFile(
        animation, request, callbacks, result,
        [&](const Bitmap& image) { return avi.AddFrame(image) == AviResult::Ok ? FileResult() : avi.Failure(); },
        [&](const std::function<bool()>& stopRequested) {
          return avi.Close(stopRequested) == AviResult::Ok ? FileResult() : avi.Failure();
        });
  });
}

}  // namespace vantel
