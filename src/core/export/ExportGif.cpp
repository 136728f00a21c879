#include <cstdint>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "gif/GifImage.h"
#include "palette/ColorReduction.h"

namespace vantel {

namespace {

// Thrown from the compression's progress callback to leave it at once.
struct ExportStopped {};

}  // namespace

ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks) {
  // The palette reduction's and the writer's GIFException become the failure.
  return RunExport(file, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);
    // The file keeps the delay in 16 bits, as the interval's low 16 bits.
    const auto delayMs = static_cast<std::uint16_t>(options.IntervalMs & 0xFFFF);

    TGIFImage gif;
    // A large frame takes long to compress: a stop request is heeded between
    // its rows too.
    gif.SetOnProgress([&callbacks, &result](ProgressStage, int) {
      if (StopWasRequested(callbacks, result)) throw ExportStopped{};
    });
    try {
      if (!AdvanceExport(animation, callbacks, 1, result)) return;
      // The palette of the whole file is made from the first frame, picture
      // and reflection together; every later frame is mapped onto it.
      frame.DrawReflection(animation.Preview());
      const Palette shared =
          LimitBitmapColors(frame.Frame(), options.ColourCount, lfDither | lfApplyPalette | lfReturnPalette);
      gif.AppendFrame(frame.Frame());
      gif.FrameAt(gif.ActiveFrame()).SetDelayMs(delayMs);

      for (int k = 2; k <= animation.FrameCount(); ++k) {
        if (!AdvanceExport(animation, callbacks, k, result)) return;
        Bitmap reflection = animation.Preview().Clone();
        LimitBitmapColors(reflection, options.ColourCount, lfDither | lfApplyPalette | lfGivenPalette, shared);
        gif.AppendFrame(reflection);
        TGIFFrame& appended = gif.FrameAt(gif.ActiveFrame());
        appended.SetOrigin({0, frame.ReflectionTop()});
        appended.SetDelayMs(delayMs);
      }
      gif.SetLoopCount(0);
      gif.SetLoopAnimation(true);
      if (StopWasRequested(callbacks, result)) return;
      result.Failure = gif.SaveToFile(file);
      result.Completed = result.Failure.Ok();
    } catch (const ExportStopped&) {
      return;
    }
  });
}

}  // namespace vantel
