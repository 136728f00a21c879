#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "render/ReflectionAnimation.h"

namespace vantel {

// The choices of one export, as the export dialog or the tool's options
// give them.
struct ExportOptions {
  // The picture with its reflection under it, or the reflection alone.
  bool WithPicture = true;
  // Extension of the sequence files without the dot: "bmp" or "jpg".
  std::string SequenceExtension = "bmp";
  // Colours of the GIF: 16, 32, 64 or 256.
  int ColourCount = 256;
  // How many times the animation is written into the AVI: 1 to 100.
  int RepeatCount = 1;
  // Milliseconds a frame: 200, 120 or 50. Gives the GIF delay and AVI rate.
  int IntervalMs = 120;
};

struct ExportCallbacks {
  // Called before each frame with its 1-based number; returning false stops
  // the export. May be empty.
  std::function<bool(int frameNumber)> Progress;
  // Called right after each frame was rendered into the animation's preview
  // (the program repaints it). May be empty.
  std::function<void()> FrameRendered;
  // Asked during the long steps inside a frame (the GIF's compression) and
  // once more before the finished file takes its name; true stops the export
  // as a false from Progress does. May be empty.
  std::function<bool()> StopRequested;
  // Sequence export only: a frame file that could not be written, with the
  // reason; the export goes on with the next frame. May be empty.
  std::function<void(const std::filesystem::path& file, const std::string& reason)> FileFailed;
};

struct ExportResult {
  // True when the export ran to its end (for sequences: every frame was
  // tried; see FilesFailed).
  bool Completed = false;
  // The progress callback asked to stop.
  bool Stopped = false;
  // Why a GIF or AVI export failed, naming the file.
  std::string Error;
  // Sequence export: the files written and the files that failed.
  int FilesWritten = 0;
  int FilesFailed = 0;
  // Size of the first frame (the GIF's logical screen).
  int Width = 0;
  int Height = 0;
};

// "%s%.2d.%s": the sequence file name of a frame.
std::string SequenceFileName(const std::string& baseName, int frameNumber, const std::string& extension);
// The picture's file name without folder and last extension.
std::string PictureBaseName(const std::filesystem::path& pictureFile);

// Writes FrameCount numbered files into the folder. Files already written
// stay when the export is stopped.
ExportResult ExportSequence(ReflectionAnimation& animation, const std::filesystem::path& folder,
                            const std::string& baseName, const ExportOptions& options,
                            const ExportCallbacks& callbacks = {});

// Writes one animated GIF. The reduction's and the writer's errors are thrown
// to the caller (GifError), with nothing left behind at the target; a stopped
// export also leaves nothing.
ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks = {});

// Writes one uncompressed AVI of FrameCount x RepeatCount frames. Stops at
// the first failed frame; Error then names the writer's code and the file.
// A failed or stopped export leaves nothing at the target.
ExportResult ExportAvi(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks = {});

}  // namespace vantel
