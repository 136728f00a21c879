#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "avi/UAvi.h"

namespace vantel {

namespace {

// The writer's own reason already names the file.
std::string AviError(const TCreateAvi& avi, int code) {
  const std::string reason = avi.LastError().empty() ? avi.FileName().string() + ": cannot write the file" : avi.LastError();
  return reason + " (AVI writer code " + std::to_string(code) + ")";
}

}  // namespace

ExportResult ExportAvi(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks) {
  ExportResult result;
  ExportFrame frame(animation, options.WithPicture);
  BeginExport(animation, frame, result);

  // An unclosed writer abandons its file: a stopped or failed export leaves
  // nothing at the target.
  TCreateAvi avi(file);
  avi.SetRate(1, options.IntervalMs > 0 ? 1000 / options.IntervalMs : 0);
  const int total = animation.FrameCount() * options.RepeatCount;
  for (int i = 1; i <= total; ++i) {
    if (!AdvanceExport(animation, callbacks, i, result)) return result;
    frame.DrawReflection(animation.Preview());
    if (const int code = avi.AddFrame(frame.Frame()); code != 0) {
      result.Error = AviError(avi, code);
      return result;
    }
  }
  if (StopWasRequested(callbacks, result)) return result;
  if (const int code = avi.Close(); code != 0) {
    result.Error = AviError(avi, code);
    return result;
  }
  result.Completed = true;
  return result;
}

}  // namespace vantel
