#include <cstdint>

#include "palette/ColorReduction.h"
#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "gif/GifImage.h"

namespace vantel {

namespace {

// Thrown from the compression's progress callback to leave it at once.
struct ExportStopped {};

}  // namespace

ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks) {
  ExportResult result;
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
    if (!AdvanceExport(animation, callbacks, 1, result)) return result;
    // The palette of the whole file is made from the first frame, picture
    // and reflection together; every later frame is mapped onto it.
    frame.DrawReflection(animation.Preview());
    const Palette shared =
        LimitBitmapColors(frame.Frame(), options.ColourCount, lfDither | lfApplyPalette | lfReturnPalette);
    gif.AppendFrame(frame.Frame());
    gif.FrameAt(gif.ActiveFrame()).SetDelayMs(delayMs);

    for (int k = 2; k <= animation.FrameCount(); ++k) {
      if (!AdvanceExport(animation, callbacks, k, result)) return result;
      Bitmap reflection = animation.Preview().Clone();
      LimitBitmapColors(reflection, options.ColourCount, lfDither | lfApplyPalette | lfGivenPalette, shared);
      gif.AppendFrame(reflection);
      TGIFFrame& appended = gif.FrameAt(gif.ActiveFrame());
      appended.SetOrigin({0, frame.ReflectionTop()});
      appended.SetDelayMs(delayMs);
    }
    gif.SetLoopCount(0);
    gif.SetLoopAnimation(true);
    if (StopWasRequested(callbacks, result)) return result;
    gif.SaveToFile(file);
  } catch (const ExportStopped&) {
    return result;
  }
  result.Completed = true;
  return result;
}

}  // namespace vantel
