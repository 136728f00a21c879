// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/ExportRequest.h"
#include "render/ReflectionAnimation.h"
#include "video/VideoWriter.h"

// The pipelines behind RunExportRequest, one for each ExportWriter: a
// numbered BMP or JPEG sequence, one animated GIF, one uncompressed AVI, one
// MP4, WebM, WebP or APNG. Each writes the request's kind from the
// animation as it stands (RunExportRequest brings it to the request's
// settings first), with the request's options and interval, to its target.
// Each renders the frames from frame 0 on, whatever frame was shown before,
// and leaves FrameIndex on the last frame it rendered. Every failure comes
// back in the result, as a FileResult that names the file as given and the
// cause; only running out of memory while one is reported can still throw
// std::bad_alloc.
namespace vantel {

// "%s%.2d.%s": the sequence file name of a frame.
std::string SequenceFileName(const std::string& baseName, int frameNumber, const std::string& extension);
// The picture's file name without folder and last extension.
std::string PictureBaseName(const std::filesystem::path& pictureFile);
// The file of the frame (0-based) of a sequence request: named after the
// picture, in the target folder.
std::filesystem::path SequenceFile(const ExportRequest& request, int frameIndex);

// The files of the request's sequence that already exist in its folder,
// in frame order: the files the export would replace.
std::vector<std::filesystem::path> ExistingSequenceFiles(const ExportRequest& request);

// Writes FrameCount numbered files, named after the request's picture, into
// the target folder. Files already written stay when the export is stopped;
// a file that fails goes to FileFailed and counts in FilesFailed, and the
// first that fails for want of space ends the export (OutOfSpace).
ExportResult ExportSequenceFiles(ReflectionAnimation& animation, const ExportRequest& request,
                                 const ExportCallbacks& callbacks = {});

// Writes one animated GIF. A failed or stopped export leaves nothing at the
// target, and an older file of that name as it was.
ExportResult ExportGifFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks = {});

// Writes one uncompressed AVI of FrameCount x RepeatCount frames. Stops at
// the first failed frame. A failed or stopped export leaves nothing at the
// target.
ExportResult ExportAviFile(ReflectionAnimation& animation, const ExportRequest& request,
                           const ExportCallbacks& callbacks = {});

// Writes one MP4, WebM, animated WebP or APNG file: FrameCount x RepeatCount
// frames for the kinds that repeat, FrameCount frames for those that loop by
// themselves. Stops at the first failure, whose cause is the library's
// reason. A failed or stopped export leaves nothing at the target and an
// older file untouched.
ExportResult ExportVideoFile(ReflectionAnimation& animation, const ExportRequest& request,
                             const ExportCallbacks& callbacks = {});
// The encoder's settings for the request's file: its video kind
// (ExportKindTraits::Video), interval and quality. Throws std::logic_error
// for a kind that no encoder writes.
VideoSettings VideoSettingsOf(const ExportRequest& request);

}  // namespace vantel
