#include "cli/ExportRun.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "export/ExportPipelines.h"
#include "export/WriteTestPage.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"
#include "support/LibLang.h"

namespace vantel::cli {

namespace {

volatile std::sig_atomic_t InterruptRequested = 0;

extern "C" void OnInterrupt(int signalNumber) {
  InterruptRequested = 1;
  // A second request ends the tool at once.
  std::signal(signalNumber, SIG_DFL);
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
    return InterruptRequested == 0;
  }
  void Finish() {
    if (Started_) std::fputc('\n', stderr);
    Started_ = false;
  }
  // Callbacks that show each frame on this line and stop on an interrupt.
  ExportCallbacks Callbacks() {
    ExportCallbacks callbacks;
    callbacks.Progress = [this](int frame) { return Update(frame); };
    return callbacks;
  }

 private:
  bool Shown_;
  int Total_;
  bool Started_ = false;
};

int Finished(const ExportResult& result) {
  if (result.Stopped) {
    Report("interrupted; the unfinished output was removed");
    return kExitInterrupted;
  }
  return 0;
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
    Report("interrupted; " + std::to_string(result.FilesWritten) + " of " + std::to_string(options.Frames) +
           " frame files were written to " + options.Output.string() + " and stay there");
    return kExitInterrupted;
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
  return Finished(result);
}

}  // namespace

void InstallInterruptHandlers() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
}

int RunExport(const CliOptions& options, bool showProgress) {
  SetEnglishTexts();
  UseUserNumberFormat();
  RegisterImageFormats();

  Bitmap picture;
  if (const FileResult loaded = LoadGraphic(options.Picture, picture); !loaded) {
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

  ExportOptions exportOptions;
  exportOptions.WithPicture = options.WithPicture;
  exportOptions.ColourCount = options.Colours;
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
