#include "cli/ExportRun.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "export/ExportPipelines.h"
#include "palette/GIFException.h"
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
  callbacks.FileFailed = [&](const std::filesystem::path& file, const std::string& reason) {
    progress.Finish();
    Report(SaveErrorText(std::filesystem::absolute(file)) + (reason.empty() ? "" : " (" + reason + ")"));
  };
  const ExportResult result =
      ExportSequence(animation, options.Output, PictureBaseName(options.Picture), exportOptions, callbacks);
  progress.Finish();
  if (result.FilesFailed > 0) return kExitFailure;
  return Finished(result);
}

int RunGif(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
           ProgressLine& progress) {
  ExportCallbacks callbacks = progress.Callbacks();
  ExportResult result;
  try {
    result = ExportGif(animation, options.Output, exportOptions, callbacks);
  } catch (const GIFException& failure) {
    progress.Finish();
    Report(options.Output.string() + ": " + failure.what());
    return kExitFailure;
  } catch (const std::runtime_error& failure) {
    // A file that cannot be written: the message already names it.
    progress.Finish();
    Report(failure.what());
    return kExitFailure;
  }
  progress.Finish();
  if (!result.Completed) return Finished(result);
  if (options.Html) {
    const TestPagePicture picture{std::filesystem::absolute(options.Picture), animation.Picture().Width(),
                                  animation.Picture().Height()};
    std::string reason;
    if (!WriteTestPage(std::filesystem::absolute(options.Output), result.Width, result.Height, options.WithPicture,
                       picture, reason)) {
      Report(reason);
      return kExitFailure;
    }
  }
  return 0;
}

int RunVideo(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
             VideoKind kind, ProgressLine& progress) {
  ExportCallbacks callbacks = progress.Callbacks();
  const ExportResult result = ExportVideo(animation, options.Output, kind, exportOptions, callbacks);
  progress.Finish();
  if (!result.Error.empty()) {
    Report(result.Error);
    return kExitFailure;
  }
  if (!result.Completed) return Finished(result);
  if (options.Html) {
    const TestPagePicture picture{std::filesystem::absolute(options.Picture), animation.Picture().Width(),
                                  animation.Picture().Height()};
    const TestPageMedia media = TraitsOf(kind).LoopsForever ? TestPageMedia::Image : TestPageMedia::Video;
    std::string reason;
    if (!WriteTestPage(std::filesystem::absolute(options.Output), result.Width, result.Height, options.WithPicture,
                       picture, reason, media)) {
      Report(reason);
      return kExitFailure;
    }
  }
  return 0;
}

int RunAvi(ReflectionAnimation& animation, const CliOptions& options, const ExportOptions& exportOptions,
           ProgressLine& progress) {
  ExportCallbacks callbacks = progress.Callbacks();
  const ExportResult result = ExportAvi(animation, options.Output, exportOptions, callbacks);
  progress.Finish();
  if (!result.Error.empty()) {
    Report(result.Error);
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
  std::string reason;
  if (!LoadGraphic(options.Picture, picture, &reason)) {
    Report(LoadErrorText(std::filesystem::absolute(options.Picture)) + (reason.empty() ? "" : " (" + reason + ")"));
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
  exportOptions.SequenceExtension = FormatName(options.Format);
  exportOptions.Quality = options.Quality;

  const std::optional<VideoKind> kind = VideoKindOf(options.Format);
  const bool repeated = options.Format == OutputFormat::Avi || (kind && !TraitsOf(*kind).LoopsForever);
  const int total = repeated ? options.Frames * options.Repeat : options.Frames;
  ProgressLine progress(showProgress, total);
  try {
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
  } catch (const std::exception& failure) {
    progress.Finish();
    Report(options.Output.string() + ": " + failure.what());
    return kExitFailure;
  }
  return kExitFailure;
}

}  // namespace vantel::cli
