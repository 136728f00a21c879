// SPDX-License-Identifier: GPL-3.0-or-later
#include <oneapi/tbb/enumerable_thread_specific.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "export/OrderedFrames.h"
#include "imagefiles/BmpConvert.h"
#include "support/AtomicFile.h"

namespace vantel {

std::string SequenceFileName(const std::string& baseName, int frameNumber, const std::string& extension) {
  char number[16];
  std::snprintf(number, sizeof number, "%.2d", frameNumber);
  return baseName + number + "." + extension;
}

std::string PictureBaseName(const std::filesystem::path& pictureFile) {
  return pictureFile.filename().replace_extension().string();
}

std::filesystem::path SequenceFile(const ExportRequest& request, int frameIndex) {
  const std::string extension = TraitsOf(request.Kind).Extension;
  return request.Target / SequenceFileName(PictureBaseName(request.Picture), frameIndex, extension);
}

std::vector<std::filesystem::path> ExistingSequenceFiles(const ExportRequest& request) {
  std::vector<std::filesystem::path> existing;
  for (int frame = 0; frame < request.Animation.FrameCount; ++frame) {
    std::filesystem::path file = SequenceFile(request, frame);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) existing.push_back(std::move(file));
  }
  return existing;
}

ExportResult ExportSequenceFiles(ReflectionAnimation& animation, const ExportRequest& request,
                                 const ExportCallbacks& callbacks) {
  const std::filesystem::path& folder = request.Target;
  const ExportOptions& options = request.Options;
  const std::string extension = TraitsOf(request.Kind).Extension;
  return RunExport(folder, [&](ExportResult& result) {
    BeginExport(animation, ExportFrame(animation, options.WithPicture), result);

    // Each frame is made and written by a worker into an unnamed file, and
    // flushed where it will be (AtomicFile::Flush, or Commit below); the
    // calling thread then
    // shows the frames, gives the files their names and counts them, in
    // order. A stop or a full disk therefore leaves the files of the frames
    // before it, and none of those in flight. A frame that is not shown
    // goes to its file straight from the rows of the animation's frame;
    // one that is shown is rendered and composed into a frame bitmap of the
    // worker's thread.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      FrameRowScratch Rows;
      std::unique_ptr<AtomicFile> File;
      FileResult Written;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    // WriteImageRows writes BMP and JPEG files straight from rows. The BMP
    // writer hands all the rows to the system at once, so they must stay
    // where they lie: faded or overlaid water, composed one row at a time,
    // goes through a frame bitmap.
    const bool byRows = !showEach && (extension == "jpg" || (extension == "bmp" && animation.PlainWater()));
    const Bitmap& picture = animation.Picture();
    // Frame row y of the file is row y + firstRow of the animation's frame.
    const int firstRow = options.WithPicture ? 0 : animation.WaterLine();
    const int frameHeight = animation.FrameHeight() - firstRow;
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    tbb::enumerable_thread_specific<ExportFrame> frames([&] { return ExportFrame(animation, options.WithPicture); });
    tbb::enumerable_thread_specific<Bitmap> reflections;

    // Where the writes are durable, the folder's entries are flushed once
    // for all the files, however the export ends, before it reports them
    // written.
    struct FlushAtEnd {
      const std::filesystem::path& Folder;
      ~FlushAtEnd() { FlushFolder(Folder); }
    } flushAtEnd{folder};
    const DeferFolderFlush deferred;
    const auto failed = [&](const FileResult& failure) {
      ++result.FilesFailed;
      if (callbacks.FileFailed) callbacks.FileFailed(failure);
      // Every frame after it would fail the same way: the sequence ends.
      if (failure.IsOutOfSpace()) result.OutOfSpace = true;
    };
    const auto work = [&](int index, int number) {
      Slot& slot = slots[static_cast<std::size_t>(index)];
      slot.File = std::make_unique<AtomicFile>(SequenceFile(request, number - 1));
      if (byRows) {
        animation.BeginFrameRows(number - 1, slot.Rows);
        const PictureRows rows{picture.Width(), frameHeight,
                               [&](int y) { return animation.FrameRow(y + firstRow, slot.Rows); }};
        slot.Written = WriteImageRows(*slot.File, rows);
      } else {
        Bitmap& reflection = showEach ? slot.Reflection : reflections.local();
        animation.RenderFrame(number - 1, reflection, slot.Row);
        ExportFrame& frame = frames.local();
        frame.DrawReflection(reflection);
        slot.Written = WriteImage(*slot.File, frame.Frame());
      }
      // On many threads the workers flush their files side by side; one
      // thread leaves the flush to Commit on the calling thread, which waits
      // for the disk while the worker makes the next frame.
      if (threads > 1 && slot.Written && !slot.File->Flush()) slot.Written = slot.File->Failure();
    };
    // The files of the frames in flight take room on the disk before the
    // frames before them have theirs: a frame that finds no room while
    // others were in flight is tried again alone (retryAlone), once they
    // are dropped, so that the sequence ends only at the first frame that
    // the disk has no room for, as it would one frame at a time.
    int retryAlone = 0;
    int lastEmitted = 0;
    const auto emit = [&](int index, int number, bool othersInFlight) {
      lastEmitted = number;
      if (StopWasRequested(callbacks, result)) return false;
      Slot& slot = slots[static_cast<std::size_t>(index)];
      std::unique_ptr<AtomicFile> file = std::move(slot.File);
      if (othersInFlight && !slot.Written && slot.Written.IsOutOfSpace()) {
        retryAlone = number;
        return false;
      }
      if (showEach) {
        animation.ShowFrame(number - 1, slot.Reflection);
        callbacks.FrameRendered(number - 1, slot.Reflection);
      }
      if (!slot.Written) {
        failed(slot.Written);
        return !result.OutOfSpace;
      }
      if (!file->Commit([&] { return StopBeforeNaming(callbacks, result); })) {
        if (result.Stopped) return false;
        const FileResult failure = file->Failure();
        if (othersInFlight && failure.IsOutOfSpace()) {
          retryAlone = number;
          return false;
        }
        failed(failure);
        return !result.OutOfSpace;
      }
      ++result.FilesWritten;
      if (callbacks.FrameWritten) callbacks.FrameWritten(result.FilesWritten);
      return true;
    };
    // Frames first to FrameCount, on every thread, or the frame first alone.
    bool stopped = false;
    for (int first = 1; first <= animation.FrameCount() && !stopped;) {
      const bool alone = retryAlone == first;
      const int before = first - 1;
      const int runThreads = alone ? 1 : threads;
      retryAlone = 0;
      const OrderedFramesResult run = RunFramesInOrder(
          runThreads, static_cast<int>(slots.size()), alone ? 1 : animation.FrameCount() - before,
          [&](int number) { return StartExportFrame(callbacks, before + number, result); },
          [&](int index, int number) { work(index, before + number); },
          [&](int index, int number) { return emit(index, before + number, runThreads > 1); },
          OneThread::BesideTheCaller);
      // The files of the frames in flight when the run ended never take
      // their names; they go now, and with them the room they took.
      for (Slot& slot : slots) slot.File.reset();
      if (retryAlone > 0) {
        first = retryAlone;
      } else {
        stopped = run.Stopped;
        first = before + run.Emitted + 1;
      }
    }
    if (!showEach && lastEmitted > 0) SettleOnFrame(animation, lastEmitted - 1);
    result.Completed = !stopped;
  });
}

}  // namespace vantel
