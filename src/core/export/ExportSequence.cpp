// SPDX-License-Identifier: GPL-3.0-or-later
#include <oneapi/tbb/enumerable_thread_specific.h>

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

ExportResult ExportSequenceFiles(ReflectionAnimation& animation, const ExportRequest& request,
                                 const ExportCallbacks& callbacks) {
  const std::filesystem::path& folder = request.Target;
  const ExportOptions& options = request.Options;
  const std::string baseName = PictureBaseName(request.Picture);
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
      std::vector<int> Rows;
      FileResult Saved;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    // SaveImageRows writes BMP and JPEG files straight from rows.
    const bool byRows = !showEach && (extension == "bmp" || extension == "jpg");
    const Bitmap& picture = animation.Picture();
    const Bitmap& mirror = animation.MirrorBmp();
    const int reflectionTop = options.WithPicture ? picture.Height() : 0;
    const int frameHeight = reflectionTop + animation.Preview().Height();
    const int threads = ExportThreads(options.Jobs);
    std::vector<Slot> slots(static_cast<std::size_t>(ExportSlots(threads)));
    tbb::enumerable_thread_specific<ExportFrame> frames([&] { return ExportFrame(animation, options.WithPicture); });
    tbb::enumerable_thread_specific<Bitmap> reflections;

    // Each file is on the disk before it takes its name; the folder's
    // entries are flushed once for all of them, however the export ends,
    // before it reports them written.
    struct FlushAtEnd {
      const std::filesystem::path& Folder;
      ~FlushAtEnd() { FlushFolder(Folder); }
    } flushAtEnd{folder};
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), animation.FrameCount(),
        [&](int number) { return StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          const std::filesystem::path file =
              folder / SequenceFileName(baseName, number - 1, extension);
          const DeferFolderFlush deferred;
          if (byRows) {
            animation.FrameRows(number - 1, slot.Rows);
            FillBackgroundRow(slot.Row, animation.BackgroundColor(), picture.Width());
            const PictureRows rows{picture.Width(), frameHeight, [&](int y) {
                                     if (y < reflectionTop) return picture.Row(y);
                                     const int shown = slot.Rows[static_cast<std::size_t>(y - reflectionTop)];
                                     return shown >= 0 ? mirror.Row(shown) : slot.Row.Bytes.data();
                                   }};
            slot.Saved = SaveImageRows(file, rows);
            return;
          }
          Bitmap& reflection = showEach ? slot.Reflection : reflections.local();
          animation.RenderFrame(number - 1, reflection, slot.Row);
          ExportFrame& frame = frames.local();
          frame.DrawReflection(reflection);
          slot.Saved = SaveImage(file, frame.Frame());
        },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          if (showEach) {
            animation.ShowFrame(number - 1, slot.Reflection);
            callbacks.FrameRendered();
          }
          if (slot.Saved) {
            ++result.FilesWritten;
          } else {
            ++result.FilesFailed;
            if (callbacks.FileFailed) callbacks.FileFailed(slot.Saved);
          }
          return true;
        });
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, run.Emitted - 1);
    result.Completed = !run.Stopped;
  });
}

}  // namespace vantel
