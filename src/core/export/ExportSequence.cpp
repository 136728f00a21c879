// SPDX-License-Identifier: GPL-3.0-or-later
#include <oneapi/tbb/enumerable_thread_specific.h>

#include <atomic>
#include <cstdio>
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

ExportResult ExportSequenceFiles(ReflectionAnimation& animation, const ExportRequest& request,
                                 const ExportCallbacks& callbacks) {
  const std::filesystem::path& folder = request.Target;
  const ExportOptions& options = request.Options;
  const std::string extension = TraitsOf(request.Kind).Extension;
  return RunExport(folder, [&](ExportResult& result) {
    BeginExport(animation, ExportFrame(animation, options.WithPicture), result);

    // Each frame is made and written by a worker; the files are told apart
    // by name, so they may be written in any order. The calling thread then
    // shows the frames and counts the files in order. A frame that is not
    // shown goes to its file straight from the rows of the picture and the
    // mirror that it shows; one that is shown is rendered and composed into
    // a frame bitmap of the worker's thread.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      FrameRowScratch Rows;
      FileResult Saved;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    // SaveImageRows writes BMP and JPEG files straight from rows. The BMP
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
    // Counted as they are written: frames still in flight when the export
    // ends may be written after the last one handed back.
    std::atomic<int> written{0};

    // Where the writes are durable, the folder's entries are flushed once
    // for all the files, however the export ends, before it reports them
    // written.
    struct FlushAtEnd {
      const std::filesystem::path& Folder;
      ~FlushAtEnd() { FlushFolder(Folder); }
    } flushAtEnd{folder};
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), animation.FrameCount(),
        [&](int number) { return StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          const std::filesystem::path file = SequenceFile(request, number - 1);
          const DeferFolderFlush deferred;
          if (byRows) {
            animation.BeginFrameRows(number - 1, slot.Rows);
            const PictureRows rows{picture.Width(), frameHeight,
                                   [&](int y) { return animation.FrameRow(y + firstRow, slot.Rows); }};
            slot.Saved = SaveImageRows(file, rows);
            if (slot.Saved) ++written;
            return;
          }
          Bitmap& reflection = showEach ? slot.Reflection : reflections.local();
          animation.RenderFrame(number - 1, reflection, slot.Row);
          ExportFrame& frame = frames.local();
          frame.DrawReflection(reflection);
          slot.Saved = SaveImage(file, frame.Frame());
          if (slot.Saved) ++written;
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach) {
            animation.ShowFrame(number - 1, slot.Reflection);
            callbacks.FrameRendered();
          }
          if (slot.Saved) return true;
          ++result.FilesFailed;
          if (callbacks.FileFailed) callbacks.FileFailed(slot.Saved);
          // Every frame after it would fail the same way.
          result.OutOfSpace = slot.Saved.IsOutOfSpace();
          return !result.OutOfSpace;
        });
    result.FilesWritten = written;
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, run.Emitted - 1);
    result.Completed = !run.Stopped;
  });
}

}  // namespace vantel
