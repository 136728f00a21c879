// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "render/ReflectionAnimation.h"
#include "support/FileResult.h"
#include "support/Settings.h"
#include "video/VideoKind.h"

// The exports of the animation: a numbered BMP or JPEG sequence, one
// animated GIF, one uncompressed AVI, one MP4, WebM, WebP or APNG. Each renders the frames from frame 0
// on, whatever frame was shown before, and leaves FrameIndex on the last
// frame it rendered. None of them throws: every failure comes back in the
// result, as a FileResult that names the file as given and the cause.
namespace vantel {

// The choices of one export, as the export dialog or the tool's options
// give them.
struct ExportOptions {
  // The picture with its reflection under it, or the reflection alone.
  bool WithPicture = true;
  // Extension of the sequence files without the dot: "bmp" or "jpg".
  std::string SequenceExtension = "bmp";
  // Colors of the GIF: one of kColorCountSetting's.
  int ColorCount = kColorCountSetting.Default;
  // How many times the animation is written into the AVI: kRepeatCountSetting.
  int RepeatCount = kRepeatCountSetting.Default;
  // Milliseconds a frame, one of kSpeedSetting's. Gives the GIF delay and
  // the AVI rate.
  int IntervalMs = kSpeedSetting.Default;
  // MP4, WebM and WebP: the quality in the kind's range (VideoKindTraits),
  // or -1 for the kind's default.
  int Quality = -1;
  // Threads the frames are worked on: 0 for every core, 1 for the calling
  // thread alone. The files are the same for any number.
  int Jobs = 0;
};

// Every callback runs on the thread that called the export, one at a time.
// Progress comes for each frame before any work on it starts; with more
// than one thread it runs a few frames ahead of FrameRendered, which comes
// as the frames are written, in order.
struct ExportCallbacks {
  // Called before each frame with its 1-based number; returning false stops
  // the export: the frames before it are still written. May be empty.
  std::function<bool(int frameNumber)> Progress;
  // Called right after each frame was rendered into the animation's preview
  // (the program repaints it). May be empty.
  std::function<void()> FrameRendered;
  // Asked once all frames were started, before the file is finished, and
  // once more between its flush to the disk and its naming (a stop that
  // comes after the last Progress call); true stops the export as a false
  // from Progress does. May be empty.
  std::function<bool()> StopRequested;
  // Sequence export only: a frame file that could not be written (the
  // failure names it); the export goes on with the next frame. May be empty.
  std::function<void(const FileResult& failure)> FileFailed;
};

struct ExportResult {
  // True when the export ran to its end (for sequences: every frame was
  // tried; see FilesFailed).
  bool Completed = false;
  // The progress callback asked to stop.
  bool Stopped = false;
  // Why the export failed, when it did: the GIF or AVI file, or for a
  // sequence the folder when no frame could be made at all. The cause of a
  // GIF export's failure in the palette reduction or the GIF writer is the
  // exact message of their GIFException ("No GIF Data to write"); that of
  // an AVI export names the writer's code.
  FileResult Failure;
  // Sequence export: the files written and the files that failed.
  int FilesWritten = 0;
  int FilesFailed = 0;
  // Size of the first frame (the GIF's logical screen); for MP4 and WebM
  // the stored size, rounded up to even.
  int Width = 0;
  int Height = 0;
};

// "%s%.2d.%s": the sequence file name of a frame.
std::string SequenceFileName(const std::string& baseName, int frameNumber, const std::string& extension);
// The picture's file name without folder and last extension.
std::string PictureBaseName(const std::filesystem::path& pictureFile);

// Writes FrameCount numbered files into the folder. Files already written
// stay when the export is stopped; a file that fails goes to FileFailed and
// counts in FilesFailed.
ExportResult ExportSequence(ReflectionAnimation& animation, const std::filesystem::path& folder,
                            const std::string& baseName, const ExportOptions& options,
                            const ExportCallbacks& callbacks = {});

// Writes one animated GIF. A failed or stopped export leaves nothing at the
// target, and an older file of that name as it was.
ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks = {});

// Writes one uncompressed AVI of FrameCount x RepeatCount frames. Stops at
// the first failed frame. A failed or stopped export leaves nothing at the
// target.
ExportResult ExportAvi(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const ExportCallbacks& callbacks = {});

// Writes one MP4, WebM, animated WebP or APNG file: FrameCount x RepeatCount
// frames for the videos, which play once; FrameCount frames for WebP and
// APNG, which loop forever. Stops at the first failure, whose cause is the
// library's reason. A failed or stopped export leaves nothing
// at the target and an older file untouched.
ExportResult ExportVideo(ReflectionAnimation& animation, const std::filesystem::path& file, VideoKind kind,
                         const ExportOptions& options, const ExportCallbacks& callbacks = {});

}  // namespace vantel
