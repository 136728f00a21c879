// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "export/ExportKind.h"
#include "gif/GifChoices.h"
#include "render/ReflectionAnimation.h"
#include "support/Bitmap.h"
#include "support/FileResult.h"
#include "support/Settings.h"

// One export as the window and the tool ask for it: they gather an
// ExportRequest from their own input, RunExportRequest does the work, and
// they present its ExportResult. An option that both front ends offer goes
// into the request once.
namespace vantel {

// The animation an export renders, as the window's settings and the tool's
// options give it.
struct AnimationSettings {
  int FrameCount = kFrameCountSetting.Default;
  // The reflection's height in % of the picture's.
  int HeightPercent = kHeightPercentSetting.Default;
  RippleMode Mode = RippleMode::Perspective;
  // Milliseconds a frame, one of kSpeedSetting's: the GIF's delay, the
  // frame rate of the AVI and the videos.
  int IntervalMs = kSpeedSetting.Default;
  // The water line, the water's kind, the ripple's strength and its period
  // in the regular mode (the ripple lengths short, medium and long are the
  // periods RipplePeriodRows gives), the fade, the tint and the overlay.
  WaterSettings Water = {};

  friend bool operator==(const AnimationSettings&, const AnimationSettings&) = default;
};

// The choices of the export itself.
struct ExportOptions {
  // The picture with its reflection under it, or the reflection alone.
  bool WithPicture = true;
  // Colours of the GIF: one of kColorCountSetting's.
  int ColorCount = kColorCountSetting.Default;
  // The GIF's palette, dither and optimisation; the defaults write the
  // designed file.
  GifChoices Gif = {};
  // How many times the kinds that repeat (ExportKindTraits::Repeats) hold
  // the animation: kRepeatCountSetting.
  int RepeatCount = kRepeatCountSetting.Default;
  // MP4, WebM and WebP: the quality in the kind's range (VideoKindTraits),
  // or -1 for the kind's default.
  int Quality = -1;
  // Threads the frames are worked on: 0 for every core, 1 for the calling
  // thread alone. The files are the same for any number.
  int Jobs = 0;

  friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// Whether the HTML test page follows an export of a kind that has one.
enum class TestPageWish { No, Yes, Ask };

struct ExportRequest {
  AnimationSettings Animation;
  ExportOptions Options;
  ExportKind Kind = ExportKind::Gif;
  // The opened picture's file: never written; it names the sequence's files
  // and shows on the test page.
  std::filesystem::path Picture;
  // The file to write, or the folder of a sequence (which must exist).
  std::filesystem::path Target;
  // Yes: refused at once when the page would replace the picture or the
  // target. Ask: ExportCallbacks::TestPageWanted decides once the file is
  // complete.
  TestPageWish TestPage = TestPageWish::No;
};

// Every callback runs on the thread that called the export, one at a time.
// Progress comes for each frame before any work on it starts; with more
// than one thread it runs a few frames ahead of FrameRendered and
// FrameWritten, which come as the frames are written, in order.
struct ExportCallbacks {
  // Called before each frame with its 1-based number; returning false stops
  // the export: the frames not yet written are dropped (a sequence keeps
  // the files written before). May be empty.
  std::function<bool(int frameNumber)> Progress;
  // Called for each frame right before it is written, with its frame index
  // (0 to FrameCount - 1) and its reflection as it goes into the file,
  // valid during the call; the animation is left on that frame too. The
  // program shows it. May be empty: the frames are then not shown, and the
  // pipelines may make them without a reflection of their own.
  std::function<void(int frameIndex, const Bitmap& reflection)> FrameRendered;
  // Called after each frame reached its file or the encoder, in order, with
  // the number of frames written so far (for a sequence, of files that took
  // their names). May be empty.
  std::function<void(int framesWritten)> FrameWritten;
  // Asked before each frame is written, once all frames were started, before
  // the file is finished, between the encoders' own steps while they work
  // (libwebp's work on a frame, the videos' last frames), and once before
  // the test page; true stops the export as a false from Progress does.
  // May be empty.
  std::function<bool()> StopRequested;
  // The last stop check of a file: asked right before the complete and
  // flushed file takes its name (each file of a sequence, the one file of
  // the other kinds); true abandons it as a stop does, and the target stays
  // as it was. A front end that asks for the stop from another thread
  // answers this one under the lock of its stop request: once it said no,
  // the file takes its name, and a stop asked for after that comes once the
  // file is complete. Empty: StopRequested answers it.
  std::function<bool()> StopBeforeNaming;
  // Sequence export only: a frame file that could not be written (the
  // failure names it); the export goes on with the next frame, unless the
  // disk, or the user's quota, had no room for it
  // (FileResult::IsOutOfSpace), which ends it (ExportResult::OutOfSpace).
  // May be empty.
  std::function<void(const FileResult& failure)> FileFailed;
  // With TestPageWish::Ask, once the file is complete: whether to write its
  // test page. Empty answers no.
  std::function<bool()> TestPageWanted;
};

// Why a request was refused before anything was written; the failure then
// names the refused file. FrameTooLarge: the picture's frame is larger than
// the kind holds (FrameTooLargeText). NoExistingWater: the picture's own
// water is to ripple, but the water line lies at its bottom, so no row of
// it is water (a mirror of no rows is not refused: the GIF then fails with
// the designed "No GIF Data to write").
// The files an export reads (the picture, the water's overlay) are never
// written over, nor is the exported file by its test page.
enum class ExportRefusal {
  None,
  TargetIsPicture,
  TargetIsOverlay,
  PageIsTarget,
  PageIsPicture,
  PageIsOverlay,
  FrameTooLarge,
  NoExistingWater
};

struct ExportResult {
  // True when the export ran to its end (for sequences: every frame was
  // tried; see FilesFailed).
  bool Completed = false;
  // A callback asked to stop. With Completed, the stop came once the file
  // was complete: the file stays, without its test page.
  bool Stopped = false;
  ExportRefusal Refusal = ExportRefusal::None;
  // Why the export failed or was refused, when it was: the file, or for a
  // sequence the folder when no frame could be made at all. The cause of a
  // GIF export's failure in the palette reduction or the GIF writer is the
  // exact message of their GIFException ("No GIF Data to write"); that of
  // an AVI export names the writer's code.
  FileResult Failure;
  // Sequence export: the files written and the files that failed.
  int FilesWritten = 0;
  int FilesFailed = 0;
  // Sequence export: it ended at the first frame file that the disk, or the
  // user's quota, had no room for (FileResult::IsOutOfSpace), the last one
  // that went to FileFailed; the frames after it were not tried, and no
  // file after the ones written took its name.
  bool OutOfSpace = false;
  // Size of the first frame (the GIF's logical screen); for MP4 and WebM
  // the stored size, rounded up to even.
  int Width = 0;
  int Height = 0;
  // The test page written beside the file; empty when none was.
  std::filesystem::path TestPage;
  // Why the wanted test page was not written; the exported file stays.
  FileResult TestPageFailure;

  bool Refused() const { return Refusal != ExportRefusal::None; }
};

// The request's options with those that its kind does not take (the
// colours and GIF choices of other kinds than the GIF, the repeat count of
// the kinds that do not repeat, the quality of those without one) at their
// defaults: two requests of a kind whose options compare equal write the
// same file.
ExportOptions OptionsItsKindTakes(const ExportRequest& request);

// How many times the request's file holds the animation: its repeat count
// for the kinds that repeat, otherwise once.
int RepeatsOf(const ExportRequest& request);
// The frames the request writes.
int ExportFrameTotal(const ExportRequest& request);
// Where the request's test page goes: beside the target's absolute path,
// with ".htm".
std::filesystem::path TestPageOf(const ExportRequest& request);

// Brings the animation to the settings. What already matches is left as it
// is, so that the window's own animation, kept at its settings, is not
// touched. Returns false when the memory for the water's fade or overlay
// could not be had; the animation then has the water without them.
bool ApplyAnimationSettings(ReflectionAnimation& animation, const AnimationSettings& settings);
// ApplyAnimationSettings with the request's settings, as its export does:
// the failure names the request's target.
FileResult ApplyRequestAnimation(ReflectionAnimation& animation, const ExportRequest& request);

// The size of the request's picture, once it is read.
struct PictureSize {
  int Width = 0;
  int Height = 0;
};

// What RunExportRequest checks before it does any work, for a front end
// that wants to know before it even reads the picture: the target (for a
// sequence each frame's file) is not the picture, the test page asked for
// is neither of them, and with the picture's size, the frame fits the kind
// (Refusal set, the failure naming the refused file, or the target for a
// frame too large); both files may be replaced (Failure set). A sequence's
// folder itself is not checked.
ExportResult CheckExportRequest(const ExportRequest& request, std::optional<PictureSize> picture = std::nullopt);

// Runs the request: the checks above, the animation brought to the
// settings, the kind's pipeline (which renders the frames from frame 0 on
// and leaves FrameIndex on the last frame it rendered), then the test page
// when it is wanted and the file is complete. animation holds the picture of
// request.Picture. Reports every failure in the result; only running out of
// memory while one is reported can still throw std::bad_alloc.
ExportResult RunExportRequest(ReflectionAnimation& animation, const ExportRequest& request,
                              const ExportCallbacks& callbacks = {});

}  // namespace vantel
