#include <cstdio>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {

std::string SequenceFileName(const std::string& baseName, int frameNumber, const std::string& extension) {
  char number[16];
  std::snprintf(number, sizeof number, "%.2d", frameNumber);
  return baseName + number + "." + extension;
}

std::string PictureBaseName(const std::filesystem::path& pictureFile) {
  return pictureFile.filename().replace_extension().string();
}

ExportResult ExportSequence(ReflectionAnimation& animation, const std::filesystem::path& folder,
                            const std::string& baseName, const ExportOptions& options,
                            const ExportCallbacks& callbacks) {
  return RunExport(folder, [&](ExportResult& result) {
    ExportFrame frame(animation, options.WithPicture);
    BeginExport(animation, frame, result);
    for (int i = 1; i <= animation.FrameCount(); ++i) {
      if (!AdvanceExport(animation, callbacks, i, result)) return;
      frame.DrawReflection(animation.Preview());
      const std::filesystem::path file = folder / SequenceFileName(baseName, i - 1, options.SequenceExtension);
      if (const FileResult saved = SaveImage(file, frame.Frame())) {
        ++result.FilesWritten;
      } else {
        ++result.FilesFailed;
        if (callbacks.FileFailed) callbacks.FileFailed(saved);
      }
    }
    result.Completed = true;
  });
}

}  // namespace vantel
