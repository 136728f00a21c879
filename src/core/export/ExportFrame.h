// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>

#include "export/ExportRequest.h"
#include "export/OrderedFrames.h"
#include "render/ReflectionAnimation.h"
#include "support/Bitmap.h"

namespace vantel {

// The one 24-bit frame bitmap of an export. With the picture, it is the
// picture's width by the picture's height plus the reflection's, the
// picture drawn once at the top and each reflection below it; without, it
// is the reflection alone.
class ExportFrame {
 public:
  // Throws std::length_error or std::bad_alloc when the frame cannot be had.
  ExportFrame(const ReflectionAnimation& animation, bool withPicture);

  // Copies the animation's current preview into the reflection rows.
  void DrawReflection(const Bitmap& preview);

  Bitmap& Frame() { return Frame_; }
  const Bitmap& Frame() const { return Frame_; }
  int ReflectionTop() const { return ReflectionTop_; }

 private:
  Bitmap Frame_;
  int ReflectionTop_ = 0;
};

// Runs one export's body and turns what it throws (the frame that cannot be
// had, a GIFException, a writer's logic error) into the result's failure,
// naming the target.
ExportResult RunExport(const std::filesystem::path& target, const std::function<void(ExportResult&)>& body);

// The steps every export shares. BeginExport sets FrameIndex to -1, so the
// first frame written is frame 0, and notes the frame size in the result.
void BeginExport(ReflectionAnimation& animation, const ExportFrame& frame, ExportResult& result);
// The frames an export keeps in flight on its threads: enough that none of
// them waits while the calling thread writes.
inline int ExportSlots(int threads) { return threads + 2; }

// True when each frame is shown as it is written: the workers then render
// into storage of the frame's own, which is copied into the preview.
// Otherwise they may render into buffers of their threads, and
// SettleOnFrame brings the animation to the last frame at the end.
inline bool ShowsEachFrame(const ExportCallbacks& callbacks) { return static_cast<bool>(callbacks.FrameRendered); }
// Leaves the animation at frameIndex with that frame in the preview, as
// NextFrame would have.
void SettleOnFrame(ReflectionAnimation& animation, int frameIndex);

// Writes count frames, cycling through the animation from frame 0: workers
// render the reflections on the export's threads, and the calling thread
// draws each into frame and hands it to write, in order (write returns
// false to end the run). Shows each frame when the callbacks ask for it,
// otherwise leaves the animation on the last frame written.
OrderedFramesResult WriteFramesInOrder(ReflectionAnimation& animation, ExportFrame& frame, int jobs, int count,
                                       const ExportCallbacks& callbacks, ExportResult& result,
                                       const std::function<bool(const Bitmap& frame)>& write);

// The export of a file that holds every frame whole (the AVI, the videos):
// BeginExport, then RepeatsOf(request) times the animation through
// WriteFramesInOrder to add, which stops the run at the first failure; close
// then completes the file, asked to heed a stop request as
// AtomicFile::Commit does. A stop or failure comes back in the result;
// Completed when the file is complete.
void WriteFramesToFile(ReflectionAnimation& animation, const ExportRequest& request,
                       const ExportCallbacks& callbacks, ExportResult& result,
                       const std::function<FileResult(const Bitmap& frame)>& add,
                       const std::function<FileResult(const std::function<bool()>& stopRequested)>& close);

// For the frames after the first: asks the progress callback about frame
// frameNumber and marks the result as stopped when it says no.
bool StartExportFrame(const ExportCallbacks& callbacks, int frameNumber, ExportResult& result);

// Reports the frame's 1-based number, then renders it. Returns false, and
// marks the result as stopped, when the progress callback asked to stop.
bool AdvanceExport(ReflectionAnimation& animation, const ExportCallbacks& callbacks, int frameNumber,
                   ExportResult& result);
// Whether the caller asked to stop (see ExportCallbacks::StopRequested);
// marks the result as stopped when it did.
bool StopWasRequested(const ExportCallbacks& callbacks, ExportResult& result);

}  // namespace vantel
