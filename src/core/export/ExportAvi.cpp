// SPDX-License-Identifier: GPL-3.0-or-later
#include "avi/UAvi.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"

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
    const OrderedFramesResult run = WriteFramesInOrder(
        animation, frame, options.Jobs, animation.FrameCount() * options.RepeatCount, callbacks, result,
        [&](const Bitmap& image) {
          if (const int code = avi.AddFrame(image); code != 0) {
            result.Failure = AviFailure(avi, code);
            return false;
          }
          return true;
        });
    const auto stopNow = [&] { return StopWasRequested(callbacks, result); };
    if (run.Stopped || stopNow()) return;
    if (const int code = avi.Close(stopNow); code != 0) {
      if (!result.Stopped) result.Failure = AviFailure(avi, code);
      return;
    }
    result.Completed = true;
  });
}

}  // namespace vantel
