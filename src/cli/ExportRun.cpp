// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportRun.h"

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "export/ExportPipelines.h"
#include "export/WriteTestPage.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"
#include "support/AtomicFile.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel::cli {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal that asked the export to stop, 0 while none did.
volatile std::sig_atomic_t StopSignal = 0;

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
    return StopSignal == 0;
  }
  void Finish() {
    if (Started_) std::fputc('\n', stderr);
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

int Stopped() {
  const int signalNumber = StopSignal;
  Report(std::string("stopped by ") + SignalName(signalNumber) + "; the unfinished output was removed");
  return kExitSignalBase + signalNumber;
}

int Finished(const ExportResult& result) { return result.Stopped ? Stopped() : 0; }

// A stop request that came while the complete file took its name: the file
// stays, and nothing more is written.
int StoppedAfterWriting(const CliOptions& options) {
  const int signalNumber = StopSignal;
  Report(std::string("stopped by ") + SignalName(signalNumber) + " once " + options.Output.string() +
         " was complete; it stays" + (options.Html ? ", without its test page" : ""));
  return kExitSignalBase + signalNumber;
}

int RunSequence(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
                ProgressLine& progress) {
  std::error_code error;
  std::filesystem::create_directories(options.Output, error);
  if (error || !std::filesystem::is_directory(options.Output)) {
    Report("cannot make the folder " + options.Output.string() + ": " +
           (error ? error.message() : std::string("a file of that name is in the way")));
    return kExitFailure;
  }
  ExportCallbacks callbacks = progress.Callbacks();
  callbacks.FileFailed = [&](const FileResult& failure) {
    progress.Finish();
    Report(SaveErrorText(failure.File()) + " (" + failure.Cause() + ")");
  };
  const ExportResult result =
      ExportSequence(animation, options.Output, PictureBaseName(options.Picture), exportOptions, callbacks);
  progress.Finish();
  if (!result.Failure) {
    Report(result.Failure.Reason());
    return kExitFailure;
  }
  if (result.FilesFailed > 0) return kExitFailure;
  if (result.Stopped) {
    // Each frame file was complete when written, so they stay.
    Report(std::string("stopped by ") + SignalName(StopSignal) + "; " + std::to_string(result.FilesWritten) + " of " +
           std::to_string(options.Frames) + " frame files were written to " + options.Output.string() +
           " and stay there");
    return kExitSignalBase + StopSignal;
  }
  return 0;
}

// Reports a failed export; otherwise writes the test page when asked.
int Finish(const ReflectionAnimation& animation, const CliOptions& options, const ExportResult& result,
           TestPageMedia media) {
  if (!result.Failure) {
    Report(result.Failure.Reason());
    return kExitFailure;
  }
  if (!result.Completed) return Finished(result);
  if (StopSignal != 0) return StoppedAfterWriting(options);
  if (options.Html) {
    const TestPagePicture picture{std::filesystem::absolute(options.Picture), animation.Picture().Width(),
                                  animation.Picture().Height()};
    if (const FileResult page = WriteTestPage(std::filesystem::absolute(options.Output), result.Width,
                                              result.Height, options.WithPicture, picture, media);
        !page) {
      Report(page.Reason());
      return kExitFailure;
    }
  }
  return 0;
}

int RunGif(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
           ProgressLine& progress) {
  const ExportResult result = ExportGif(animation, options.Output, exportOptions, progress.Callbacks());
  progress.Finish();
  return Finish(animation, options, result, TestPageMedia::Image);
}

int RunVideo(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
             VideoKind kind, ProgressLine& progress) {
  const ExportResult result = ExportVideo(animation, options.Output, kind, exportOptions, progress.Callbacks());
  progress.Finish();
  return Finish(animation, options, result,
                TraitsOf(kind).LoopsForever ? TestPageMedia::Image : TestPageMedia::Video);
}

int RunAvi(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
           ProgressLine& progress) {
  const ExportResult result = ExportAvi(animation, options.Output, exportOptions, progress.Callbacks());
  progress.Finish();
  if (!result.Failure) {
    Report(result.Failure.Reason());
    return kExitFailure;
  }
  if (result.Completed && StopSignal != 0) return StoppedAfterWriting(options);
  return Finished(result);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct ::stat first {};
  struct ::stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// What must hold before the picture is even read: the files written are
// neither the picture nor each other (compared as files, so hard and
// symbolic links count; status 2), and each may be replaced (status 1).
int CheckFiles(const CliOptions& options) {
  // A sequence goes into a folder, under names of its own.
  if (options.Format == OutputFormat::Bmp || options.Format == OutputFormat::Jpg) return 0;
  if (SameFile(options.Picture, options.Output)) {
    Report("PICTURE and OUTPUT are the same file: " + options.Output.string());
    return kExitUsage;
  }
  std::vector<std::filesystem::path> written = {options.Output};
  if (options.Html) {
    const std::filesystem::path gif = std::filesystem::absolute(options.Output).lexically_normal();
    const std::filesystem::path page = TestPagePath(gif);
    if (page == gif || SameFile(page, gif) || SameFile(page, options.Picture)) {
      Report("--html would write the test page " + page.string() + " over " +
             (SameFile(page, options.Picture) ? "PICTURE" : "OUTPUT"));
      return kExitUsage;
    }
    written.push_back(page);
  }
  for (const std::filesystem::path& file : written) {
    std::string error;
    if (!AtomicFile::CanReplace(file, error)) {
      Report(error);
      return kExitFailure;
    }
  }
  return 0;
}

// A picture so low that the reflection at this height has no rows, and the
// lowest height that gives it one.
std::string NoReflectionText(const CliOptions& options, int pictureHeight) {
  std::string text = options.Picture.string() + ": the reflection has no rows at " +
                     std::to_string(options.HeightPercent) + " % of a picture " + std::to_string(pictureHeight) +
                     (pictureHeight == 1 ? " pixel" : " pixels") + " high";
  for (int percent = options.HeightPercent; percent <= kHeightPercentSetting.Max; ++percent) {
    if (ReflectionAnimation::PreviewHeightFor(pictureHeight, percent) > 0) {
      return text + "; --height " + std::to_string(percent) + " gives one";
    }
  }
  return text;
}

}  // namespace

void InstallInterruptHandlers() {
  for (const int signalNumber : kStopSignals) std::signal(signalNumber, OnStopSignal);
}

int RunExport(const CliOptions& options, bool showProgress) {
  SetEnglishTexts();
  UseUserNumberFormat();
  RegisterImageFormats();
  SetDurability(options.Durable ? Durability::Durable : Durability::Consistent);
  if (const int refused = CheckFiles(options); refused != 0) return refused;

  Bitmap picture;
  if (const FileResult loaded = LoadGraphic(options.Picture, picture, [] { return StopSignal != 0; }); !loaded) {
    if (StopSignal != 0) {
      Report(std::string("stopped by ") + SignalName(StopSignal) + " while reading " + options.Picture.string() +
             "; nothing was written");
      return kExitSignalBase + StopSignal;
    }
    Report(LoadErrorText(options.Picture) + " (" + loaded.Cause() + ")");
    return kExitFailure;
  }
  ReflectionAnimation animation;
  if (!animation.SetPicture(std::move(picture))) {
    Report(options.Picture.string() + ": the picture is too large to animate");
    return kExitFailure;
  }
  animation.SetFrameCount(options.Frames);
  animation.SetMode(options.Mode);
  animation.SetWaveLength(options.WaveLength);
  animation.SizePreview(options.HeightPercent);
  if (animation.Preview().Height() == 0) {
    Report(NoReflectionText(options, animation.Picture().Height()));
    return kExitFailure;
  }

  ExportOptions exportOptions;
  exportOptions.WithPicture = options.WithPicture;
  exportOptions.ColorCount = options.Colors;
  exportOptions.RepeatCount = options.Repeat;
  exportOptions.IntervalMs = options.IntervalMs;
  exportOptions.Jobs = options.Jobs;
  exportOptions.SequenceExtension = FormatName(options.Format);
  exportOptions.Quality = options.Quality;

  const std::optional<VideoKind> kind = VideoKindOf(options.Format);
  const bool repeated = options.Format == OutputFormat::Avi || (kind && !TraitsOf(*kind).LoopsForever);
  const int total = repeated ? options.Frames * options.Repeat : options.Frames;
  ProgressLine progress(showProgress, total);
  switch (options.Format) {
    case OutputFormat::Bmp:
    case OutputFormat::Jpg: return RunSequence(animation, options, exportOptions, progress);
    case OutputFormat::Gif: return RunGif(animation, options, exportOptions, progress);
    case OutputFormat::Avi: return RunAvi(animation, options, exportOptions, progress);
    case OutputFormat::Mp4:
    case OutputFormat::WebM:
    case OutputFormat::WebP:
    case OutputFormat::Apng: return RunVideo(animation, options, exportOptions, *kind, progress);
  }
  return kExitFailure;
}

}  // namespace vantel::cli
