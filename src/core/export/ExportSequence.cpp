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

std::vector<std::filesystem::path> ExistingSequenceFiles(const ExportRequest& request) {
  const std::string baseName = PictureBaseName(request.Picture);
  const std::string extension = TraitsOf(request.Kind).Extension;
  std::vector<std::filesystem::path> existing;
  for (int frame = 0; frame < request.Animation.FrameCount; ++frame) {
    std::filesystem::path file = request.Target / SequenceFileName(baseName, frame, extension);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) existing.push_back(std::move(file));
  }
  return existing;
}

ExportResult ExportSequenceFiles(ReflectionAnimation& animation, const ExportRequest& request,
                                 const ExportCallbacks& callbacks) {
  const std::filesystem::path& folder = request.Target;
  const ExportOptions& options = request.Options;
  const std::string baseName = PictureBaseName(request.Picture);
  const std::string extension = TraitsOf(request.Kind).Extension;
  return RunExport(folder, [&](ExportResult& result) {
    BeginExport(animation, ExportFrame(animation, options.WithPicture), result);

    // Each frame is made and written by a worker into an unnamed file, and
    // flushed; the calling thread then shows the frames, gives the files
    // their names and counts them, in order. A stop therefore leaves the
    // files of the frames before it, and none of those in flight. A frame
    // that is not shown goes to its file straight from the rows of the
    // picture and the mirror that it shows; one that is shown is rendered
    // and composed into a frame bitmap of the worker's thread.
    struct Slot {
      Bitmap Reflection;
      BackgroundRow Row;
      std::vector<int> Rows;
      std::unique_ptr<AtomicFile> File;
      FileResult Written;
    };
    const bool showEach = ShowsEachFrame(callbacks);
    // WriteImageRows writes BMP and JPEG files straight from rows.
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
    const DeferFolderFlush deferred;
    const auto failed = [&](const FileResult& failure) {
      ++result.FilesFailed;
      if (callbacks.FileFailed) callbacks.FileFailed(failure);
      if (failure.NoSpace()) result.OutOfSpace = true;
    };
    const OrderedFramesResult run = RunFramesInOrder(
        threads, static_cast<int>(slots.size()), animation.FrameCount(),
        [&](int number) { return StartExportFrame(callbacks, number, result); },
        [&](int index, int number) {
          Slot& slot = slots[static_cast<std::size_t>(index)];
          slot.File = std::make_unique<AtomicFile>(folder / SequenceFileName(baseName, number - 1, extension));
          if (byRows) {
            animation.FrameRows(number - 1, slot.Rows);
            FillBackgroundRow(slot.Row, animation.BackgroundColor(), picture.Width());
            const PictureRows rows{picture.Width(), frameHeight, [&](int y) {
                                     if (y < reflectionTop) return picture.Row(y);
                                     const int shown = slot.Rows[static_cast<std::size_t>(y - reflectionTop)];
                                     return shown >= 0 ? mirror.Row(shown) : slot.Row.Bytes.data();
                                   }};
            slot.Written = WriteImageRows(*slot.File, rows);
          } else {
            Bitmap& reflection = showEach ? slot.Reflection : reflections.local();
            animation.RenderFrame(number - 1, reflection, slot.Row);
            ExportFrame& frame = frames.local();
            frame.DrawReflection(reflection);
            slot.Written = WriteImage(*slot.File, frame.Frame());
          }
          if (slot.Written && !slot.File->Flush()) slot.Written = slot.File->Failure();
        },
        [&](int index, int number) {
          if (StopWasRequested(callbacks, result)) return false;
          Slot& slot = slots[static_cast<std::size_t>(index)];
          const std::unique_ptr<AtomicFile> file = std::move(slot.File);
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
            failed(file->Failure());
            return !result.OutOfSpace;
          }
          ++result.FilesWritten;
          if (callbacks.FrameWritten) callbacks.FrameWritten(result.FilesWritten);
          return true;
        });
    if (!showEach && run.Emitted > 0) SettleOnFrame(animation, run.Emitted - 1);
    result.Completed = !run.Stopped;
  });
}

}  // namespace vantel
