// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "export/ExportEstimate.h"
#include "export/ExportRequest.h"
#include "imagefiles/BmpConvert.h"
#include "support/AtomicFile.h"
#include "imagefiles/PngReader.h"
#include "render/WaterFrame.h"
#include "support/FoncUtils.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel::cli {

namespace {

// Carries out one parsed command line, from setting up texts and durability to the exit status.
// RunExport reads the overlay and the picture, checks the request before and after the picture's
// size is known, and then prints an estimate or writes the output. Messages and progress go to
// stderr, the estimate to stdout. The signal handler only records the signal in StopSignal;
// loading, estimating and exporting poll it through callbacks, and the exit status is built from
// it. InstallInterruptHandlers has to run first for that to work.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal that asked the export to stop, 0 while none did.
volatile std::sig_atomic_t StopSignal = 0;

// Does no more than store a sig_atomic_t and reset the signal, because very little may be called
// inside a signal handler. Messages and cleaning up are left to the code that polls StopSignal.
extern "C" void OnStopSignal(int signalNumber) {
  StopSignal = signalNumber;
  // A second request ends the tool at once.
  std::signal(signalNumber, SIG_DFL);
}

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void Report(const std::string& text) { std::fprintf(stderr, "vantel-export: %s\n", text.c_str()); }

// Redraws one line on stderr and remembers whether it is still open. Finish must be called before
// another message is printed, or that message would continue the progress line. The callbacks hold
// a pointer to this object, so it cannot be copied and must outlive them.
class ProgressLine {
 public:
  ProgressLine(bool shown, int total) : Shown_(shown), Total_(total) {}
  ~ProgressLine() { Finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Update(int frame) {
    if (Shown_) {
      std::fprintf(stderr, "\rframe %d/%d", frame, Total_);
      std::fflush(stderr);
      Started_ = true;
    }
    // The answer does not depend on Shown_, so a signal also stops a run without a progress line.
    return StopSignal == 0;
  }
  void Finish() {
    if (Started_) std::fputc('\n', stderr);
    // Cleared so that a second call, such as the destructor's after an explicit Finish, adds no
    // empty line.
    Started_ = false;
  }
  // Callbacks that show each frame on this line and stop on an interrupt.
  ExportCallbacks Callbacks() {
    ExportCallbacks callbacks;
    callbacks.Progress = [this](int frame) { return Update(frame); };
    callbacks.StopRequested = [] { return StopSignal != 0; };
    return callbacks;
  }

 private:
  bool Shown_;
  int Total_;
  bool Started_ = false;
};

std::string SignalText() { return std::string("stopped by ") + SignalName(StopSignal); }

int StopStatus() { return kExitSignalBase + StopSignal; }

// The refusals of CheckExportRequest, in the tool's words: exit status 2.
int Refused(const ExportResult& result) {
  // The cases that break end in kExitUsage, because the names on the command line clash. Those
  // about the picture's content or size return their own status.
  switch (result.Refusal) {
    case ExportRefusal::TargetIsPicture:
      Report("PICTURE and OUTPUT are the same file: " + result.Failure.File().string());
      break;
    case ExportRefusal::TargetIsOverlay:
      Report("--overlay and OUTPUT are the same file: " + result.Failure.File().string());
      break;
    case ExportRefusal::PageIsTarget:
    case ExportRefusal::PageIsPicture:
    case ExportRefusal::PageIsOverlay:
      Report("--html would write the test page " + result.Failure.File().string() + " over " +
             (result.Refusal == ExportRefusal::PageIsPicture   ? "PICTURE"
              : result.Refusal == ExportRefusal::PageIsOverlay ? "the --overlay picture"
                                                               : "OUTPUT"));
      break;
    case ExportRefusal::FrameTooLarge:
    case ExportRefusal::NoExistingWater:
      // The picture and the options together: the output cannot be written.
      Report(result.Failure.Reason());
      return kExitFailure;
    case ExportRefusal::None: return 0;
  }
  return kExitUsage;
}

// Rows above the water so few that the reflection at this height has no
// rows, and the lowest height that gives it one; or a water line with no
// existing water under it.
std::string NoReflectionText(const ExportRequest& request, int pictureHeight) {
  const WaterSettings& water = request.Animation.Water;
  const int line = WaterLineRows(water.Line, pictureHeight);
  if (water.Kind == WaterKind::Existing) {
    return request.Picture.string() + ": --water existing needs rows under the water line, and the line lies at " +
           "the bottom of the picture, " + std::to_string(pictureHeight) + " rows high; give a --water-line above it";
  }
  const int percent = request.Animation.HeightPercent;
  // A line at the picture's height means that the whole picture lies above the water, so the text
  // speaks of the picture and not of a water line the user may never have set.
  const std::string rows =
      line == pictureHeight
          ? "a picture " + std::to_string(pictureHeight) + (pictureHeight == 1 ? " pixel" : " pixels") + " high"
          : "the " + std::to_string(line) + (line == 1 ? " row" : " rows") + " above the water line";
  std::string text = request.Picture.string() + ": the reflection has no rows at " + std::to_string(percent) +
                     " % of " + rows;
  // Tries each height with PercentOfRows itself, so the suggestion follows the same rounding as
  // that function. When not even the highest setting gives a row, the text ends without a
  // suggestion.
  for (int higher = percent; higher <= kHeightPercentSetting.Max; ++higher) {
    if (PercentOfRows(line, higher) > 0) return text + "; --height " + std::to_string(higher) + " gives one";
  }
  return text;
}

// A water line given in rows must lie in the picture.
std::string WaterLineError(const WaterLine& line, int pictureHeight) {
  // A percentage cannot lie outside the picture, so only rows are compared. In a picture 480 rows
  // high, 480 passes, as the line is then at the bottom edge, and 481 is refused.
  if (line.Unit != WaterLineUnit::Rows || line.Value <= pictureHeight) return {};
  return "--water-line " + std::to_string(line.Value) + ": the picture is only " + std::to_string(pictureHeight) +
         (pictureHeight == 1 ? " row" : " rows") + " high";
}

// Reads the overlay into the water settings.
FileResult ReadOverlay(const std::filesystem::path& file, WaterSettings& water) {
  auto overlay = std::make_shared<OverlayPicture>();
  if (FileResult read = ReadPngOverlay(file, *overlay); !read) return read;
  // Set only after the read succeeded, so a failed read leaves the water settings as they were.
  water.Overlay = std::move(overlay);
  return {};
}

// What the result of a finished run says on stderr, and the exit status.
int Present(const ExportRequest& request, const ExportResult& result) {
  // Also used for the results of CheckExportRequest, before anything was written. Refusals and
  // failures come first, since the fields read below describe a run that took place.
  if (result.Refused()) return Refused(result);
  if (!result.Failure) {
    Report(result.Failure.Reason());
    return kExitFailure;
  }
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  if (kind.IsSequence()) {
    // Says nothing more, because the FileFailed callback in RunExport has already reported the
    // files.
    if (result.FilesFailed > 0) return kExitFailure;
    if (!result.Stopped) return 0;
    // Each frame file was complete when written, so they stay.
    Report(SignalText() + "; " + std::to_string(result.FilesWritten) + " of " +
           std::to_string(request.Animation.FrameCount) + " frame files were written to " + request.Target.string() +
           " and stay there");
    return StopStatus();
  }
  if (!result.Completed) {
    if (!result.Stopped) return 0;
    Report(SignalText() + "; the unfinished output was removed");
    return StopStatus();
  }
  // A stop request that came while the complete file took its name: the
  // file stays, and nothing more is written.
  if (result.Stopped || StopSignal != 0) {
    // The page is mentioned only if it was asked for, the kind has one and the run did not get as
    // far as writing it.
    const bool pageMissing = request.TestPage == TestPageWish::Yes && kind.TestPage && result.TestPage.empty();
    Report(SignalText() + " once " + request.Target.string() + " was complete; it stays" +
           (pageMissing ? ", without its test page" : ""));
    return StopStatus();
  }
  // The export itself is complete at this point, but a test page that was asked for and could not
  // be written still makes the run a failure.
  if (!result.TestPageFailure) {
    Report(result.TestPageFailure.Reason());
    return kExitFailure;
  }
  return 0;
}

// The expected size on stdout: "about 14.2 MB (14213456 bytes)", with
// "exactly" for the kinds whose layout gives it, and the number of files of
// a sequence.
int PrintEstimate(const ExportRequest& request, ReflectionAnimation& animation) {
  const SizeEstimate estimate = EstimateExportSize(animation, request, [] { return StopSignal != 0; });
  if (estimate.Stopped) return StopStatus();
  if (!estimate.Failure) {
    Report(estimate.Failure.Reason());
    return kExitFailure;
  }
  std::string text = std::string(estimate.Exact ? "exactly " : "about ") + ShortSizeText(estimate.Bytes) + " (" +
                     std::to_string(estimate.Bytes) + " bytes)";
  if (TraitsOf(request.Kind).IsSequence()) text += " in " + std::to_string(request.Animation.FrameCount) + " files";
  text += "\n";
  // The output is buffered, so a full disk or a closed pipe may only show when it is flushed.
  // Without the second test the tool could report success for a size nobody received.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Report("cannot write to the standard output");
    return kExitFailure;
  }
  return 0;
}

}  // namespace

// To be called before RunExport. Until then these signals keep their previous action, which by
// default ends the process with no chance to remove unfinished output.
void InstallInterruptHandlers() {
  for (const int signalNumber : kStopSignals) std::signal(signalNumber, OnStopSignal);
}

int RunExport(const CliOptions& options, bool showProgress) {
  SetEnglishTexts();
  SetTestPageTexts(options.PageLanguage);
  UseNumberFormatOf(options.PageLanguage);
  RegisterImageFormats();
  SetDurability(options.Durable ? Durability::Durable : Durability::Consistent);
  // A copy, because the overlay is read into the request while the caller's options stay
  // unchanged.
  ExportRequest request = options.Request;
  if (!options.OverlayFile.empty()) {
    if (const FileResult read = ReadOverlay(options.OverlayFile, request.Animation.Water); !read) {
      Report("--overlay " + read.Reason());
      return kExitFailure;
    }
  }
  // What must hold before the picture is even read; an estimate writes
  // nothing.
  if (const ExportResult checked = options.Estimate ? ExportResult{} : CheckExportRequest(request);
      checked.Refused() || !checked.Failure) {
    return Present(request, checked);
  }

  Bitmap picture;
  if (const FileResult loaded = LoadGraphic(request.Picture, picture, [] { return StopSignal != 0; }); !loaded) {
    // Asked before the load error is reported: a read that was cut short by the signal also comes
    // back as a failure, and blaming the file would be misleading.
    if (StopSignal != 0) {
      Report(std::string("stopped by ") + SignalName(StopSignal) + " while reading " + request.Picture.string() +
             "; nothing was written");
      return kExitSignalBase + StopSignal;
    }
    Report(LoadErrorText(request.Picture) + " (" + loaded.Cause() + ")");
    return kExitFailure;
  }
  ReflectionAnimation animation;
  // The bitmap is moved from here, so the code below takes the size from animation.Picture().
  if (!animation.SetPicture(std::move(picture))) {
    Report(request.Picture.string() + ": the picture is too large to animate");
    return kExitFailure;
  }
  const int pictureHeight = animation.Picture().Height();
  // Comes before the test for zero rows, so a water line beyond the picture is reported as a usage
  // error and not as a missing reflection.
  if (const std::string wrong = WaterLineError(request.Animation.Water.Line, pictureHeight); !wrong.empty()) {
    Report(wrong);
    return kExitUsage;
  }
  if (WaterRowsFor(pictureHeight, request.Animation.HeightPercent, request.Animation.Water) == 0) {
    Report(NoReflectionText(request, pictureHeight));
    return kExitFailure;
  }
  // Returns before the folder is made and the export starts, so an estimate leaves nothing behind
  // on the disk.
  if (options.Estimate) return PrintEstimate(request, animation);

  const PictureSize size{animation.Picture().Width(), pictureHeight};
  // The second check passes the picture's size, which was not known at the first one. It still
  // comes before the first change on the disk.
  if (const ExportResult checked = CheckExportRequest(request, size); checked.Refused() || !checked.Failure) {
    return Present(request, checked);
  }

  ProgressLine progress(showProgress, ExportFrameTotal(request));
  ExportCallbacks callbacks = progress.Callbacks();
  FileResult fullDisk;
  if (TraitsOf(request.Kind).IsSequence()) {
    std::error_code error;
    std::filesystem::create_directories(request.Target, error);
    // A folder that already exists sets no error and is used as it is. The second test catches a
    // path that exists as something else without an error having been set.
    if (error || !std::filesystem::is_directory(request.Target)) {
      Report("cannot make the folder " + request.Target.string() + ": " +
             (error ? error.message() : std::string("a file of that name is in the way")));
      return kExitFailure;
    }
    callbacks.FileFailed = [&](const FileResult& failure) {
      // Ends the progress line first, so that the message starts on a line of its own. The next
      // frame opens a new one.
      progress.Finish();
      // A full disk ends the sequence; it is said once, below.
      if (failure.IsOutOfSpace()) {
        fullDisk = failure;
        return;
      }
      Report(SaveErrorText(failure.File()) + " (" + failure.Cause() + ")");
    };
  }
  const ExportResult result = RunExportRequest(animation, request, callbacks);
  progress.Finish();
  // Handled before Present, which returns a failure status for failed frame files without a
  // message. The callback kept the disk's error in fullDisk, so it is told here together with the
  // number of files that were written.
  if (result.OutOfSpace) {
    Report(SaveErrorText(fullDisk.File()) + " (" + fullDisk.Cause() + "); the sequence ends there: " +
           std::to_string(result.FilesWritten) + " of " + std::to_string(request.Animation.FrameCount) +
           " frame files were written to " + request.Target.string());
    return kExitFailure;
  }
  return Present(request, result);
}

}  // namespace vantel::cli
