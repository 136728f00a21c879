// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportFrame.h"
#include "support/Translatable.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace vantel {

// The steps that exports share for turning an animation into frames of a file. A body run by
// RunExport builds one frame bitmap, calls BeginExport, then takes its frames either one at a time
// through AdvanceExport or from worker threads through WriteFramesInOrder. Progress, stops and
// failures meet in the one ExportResult passed through these calls. Frame numbers count from 1
// across repeats, while animation indices count from 0.
ExportFrame::ExportFrame(const ReflectionAnimation& animation, bool withPicture) {
  const Bitmap& picture = animation.Picture();
  const int reflectionRows = animation.Preview().Height();
  ReflectionTop_ = withPicture ? animation.WaterLine() : 0;
  Frame_ = Bitmap(picture.Width(), ReflectionTop_ + reflectionRows, PixelFormat::Bits24);
  // Drawn just once: DrawReflection starts at ReflectionTop_, so it leaves these rows alone. The
  // copy needs DryRow to supply a full picture row in the frame's 24-bit layout.
  for (int y = 0; y < ReflectionTop_; ++y) std::memcpy(Frame_.Row(y), animation.DryRow(y), picture.RowBytes());
}

// Both sizes are clamped to the smaller bitmap, so a preview of another size cannot run past the
// frame; rows it does not cover keep their earlier content.
void ExportFrame::DrawReflection(const Bitmap& preview) {
  const int rows = std::min(preview.Height(), Frame_.Height() - ReflectionTop_);
  const std::size_t bytes = std::min(preview.RowBytes(), Frame_.RowBytes());
  for (int y = 0; y < rows; ++y) std::memcpy(Frame_.Row(ReflectionTop_ + y), preview.Row(y), bytes);
}

ExportResult RunExport(const std::filesystem::path& target, const std::function<void(ExportResult&)>& body) {
  ExportResult result;
  std::string cause;
  try {
    body(result);
    return result;
  } catch (const std::bad_alloc&) {
    cause = VANTEL_TRANSLATABLE("Failures", "not enough memory for the frames");
  } catch (const std::exception& error) {
    cause = error.what();
  }
  // The body may have set fields before it threw, so Completed is taken back here; the frame size
  // and Stopped stay as they were.
  result.Completed = false;
  result.Failure = FileResult::Failed(target, cause);
  return result;
}

void BeginExport(ReflectionAnimation& animation, const ExportFrame& frame, ExportResult& result) {
  animation.SetFrameIndex(-1);
  result.Width = frame.Frame().Width();
  result.Height = frame.Frame().Height();
}

void SettleOnFrame(ReflectionAnimation& animation, int frameIndex) {
  // One step back, because NextFrame moves on before it renders: for frame 0 the index becomes -1,
  // as in BeginExport.
  animation.SetFrameIndex(frameIndex - 1);
  animation.NextFrame();
}

bool StartExportFrame(const ExportCallbacks& callbacks, int frameNumber, ExportResult& result) {
  // Without a Progress callback the answer is always yes.
  if (callbacks.Progress && !callbacks.Progress(frameNumber)) {
    result.Stopped = true;
    return false;
  }
  return true;
}

OrderedFramesResult WriteFramesInOrder(ReflectionAnimation& animation, ExportFrame& frame, int jobs, int count,
                                       const ExportCallbacks& callbacks, ExportResult& result,
                                       const std::function<bool(const Bitmap& frame)>& write) {
  struct Slot {
    Bitmap Reflection;
    BackgroundRow Row;
  };
  const bool showEach = ShowsEachFrame(callbacks);
  const int threads = ExportThreads(jobs);
  std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
  const int frameCount = animation.FrameCount();
  // With 10 frames, number 10 gives index 9, number 11 wraps to 0 and number 25 gives 4.
  const auto indexOf = [frameCount](int number) { return (number - 1) % frameCount; };

  const OrderedFramesResult run = RunFramesInOrder(
      threads, static_cast<int>(slots.size()), count,
      [&](int number) { return StartExportFrame(callbacks, number, result); },
      [&](int index, int number) {
        Slot& slot = slots[static_cast<std::size_t>(index)];
        animation.RenderFrame(indexOf(number), slot.Reflection, slot.Row);
      },
      [&](int index, int number) {
        // A rendered frame may have waited for its turn, so the stop is asked about again before
        // it is written.
        if (StopWasRequested(callbacks, result)) return false;
        Slot& slot = slots[static_cast<std::size_t>(index)];
        if (showEach) {
          animation.ShowFrame(indexOf(number), slot.Reflection);
          callbacks.FrameRendered(indexOf(number), slot.Reflection);
        }
        // The single frame bitmap is touched only in this ordered step; workers write to their own
        // slot, so no lock is needed.
        frame.DrawReflection(slot.Reflection);
        if (!write(frame.Frame())) return false;
        if (callbacks.FrameWritten) callbacks.FrameWritten(number);
        return true;
      });
  // The check for zero matters: indexOf(0) would be -1 with 10 frames, which is no frame to settle
  // on.
  if (!showEach && run.Emitted > 0) SettleOnFrame(animation, indexOf(run.Emitted));
  return run;
}

void WriteFramesToFile(ReflectionAnimation& animation, const ExportRequest& request,
                       const ExportCallbacks& callbacks, ExportResult& result,
                       const std::function<FileResult(const Bitmap& frame)>& add,
                       const std::function<FileResult(const std::function<bool()>& stopBeforeNaming)>& close) {
  ExportFrame frame(animation, request.Options.WithPicture);
  BeginExport(animation, frame, result);
  const OrderedFramesResult run = WriteFramesInOrder(
      animation, frame, request.Options.Jobs, animation.FrameCount() * RepeatsOf(request), callbacks, result,
      [&](const Bitmap& image) {
        result.Failure = add(image);
        return result.Failure.Ok();
      });
  ForgetFailureOfStop(result);
  // The writer may still hold frames that close writes out.
  if (run.Stopped || StopWasRequested(callbacks, result)) return;
  // The question passed to close marks the result as stopped when the answer is yes, so a failure
  // that close returns because of it is cleared below and only Stopped remains.
  if (const FileResult closed = close([&] { return StopBeforeNaming(callbacks, result); }); !closed) {
    result.Failure = closed;
    ForgetFailureOfStop(result);
    return;
  }
  result.Completed = true;
}

bool AdvanceExport(ReflectionAnimation& animation, const ExportCallbacks& callbacks, int frameNumber,
                   ExportResult& result) {
  // Asked before rendering, so a stop leaves the animation on the frame before.
  if (!StartExportFrame(callbacks, frameNumber, result)) return false;
  animation.NextFrame();
  if (callbacks.FrameRendered) callbacks.FrameRendered(animation.FrameIndex(), animation.Preview());
  return true;
}

bool StopWasRequested(const ExportCallbacks& callbacks, ExportResult& result) {
  // A stop is final: once marked, the callback is not asked again.
  if (result.Stopped) return true;
  if (!callbacks.StopRequested || !callbacks.StopRequested()) return false;
  result.Stopped = true;
  return true;
}

bool StopBeforeNaming(const ExportCallbacks& callbacks, ExportResult& result) {
  // When this callback is set it replaces StopRequested for the last step; otherwise the ordinary
  // question is asked.
  if (!callbacks.StopBeforeNaming) return StopWasRequested(callbacks, result);
  if (result.Stopped) return true;
  if (!callbacks.StopBeforeNaming()) return false;
  result.Stopped = true;
  return true;
}

void ForgetFailureOfStop(ExportResult& result) {
  if (result.Stopped) result.Failure = {};
}

}  // namespace vantel
