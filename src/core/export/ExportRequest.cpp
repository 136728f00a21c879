// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportRequest.h"

#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "support/AtomicFile.h"
#include "support/FilePaths.h"

namespace vantel {

namespace {

// Whether the page at path would replace the picture or the exported file.
ExportRefusal PageRefusal(const ExportRequest& request, const std::filesystem::path& page) {
  if (IsSameFile(page, request.Picture)) return ExportRefusal::PageIsPicture;
  if (IsSameFile(page, request.Target)) return ExportRefusal::PageIsTarget;
  return ExportRefusal::None;
}

FileResult Refused(ExportRefusal refusal, const std::filesystem::path& file) {
  switch (refusal) {
    case ExportRefusal::TargetIsPicture: return FileResult::Failed(file, "this is the picture itself");
    case ExportRefusal::PageIsPicture: return FileResult::Failed(file, "the test page would replace the picture");
    case ExportRefusal::PageIsTarget: return FileResult::Failed(file, "the test page would replace the exported file");
    case ExportRefusal::None: break;
  }
  return {};
}

ExportResult RunPipeline(ReflectionAnimation& animation, const ExportRequest& request,
                         const ExportCallbacks& callbacks) {
  switch (TraitsOf(request.Kind).Writer) {
    case ExportWriter::Sequence: return ExportSequenceFiles(animation, request, callbacks);
    case ExportWriter::Gif: return ExportGifFile(animation, request, callbacks);
    case ExportWriter::Avi: return ExportAviFile(animation, request, callbacks);
    case ExportWriter::Video: return ExportVideoFile(animation, request, callbacks);
  }
  return {};
}

bool TestPageWanted(const ExportRequest& request, const ExportCallbacks& callbacks) {
  switch (request.TestPage) {
    case TestPageWish::No: return false;
    case TestPageWish::Yes: return true;
    case TestPageWish::Ask: return callbacks.TestPageWanted && callbacks.TestPageWanted();
  }
  return false;
}

void WriteTestPageOf(const ReflectionAnimation& animation, const ExportRequest& request, TestPageMedia media,
                     ExportResult& result) {
  const std::filesystem::path page = TestPageOf(request);
  if (const ExportRefusal refusal = PageRefusal(request, page); refusal != ExportRefusal::None) {
    result.TestPageFailure = Refused(refusal, page);
    return;
  }
  // The picture's own size, whatever a window shows it at.
  const TestPagePicture picture{AbsolutePath(request.Picture), animation.Picture().Width(), animation.Picture().Height()};
  result.TestPageFailure =
      WriteTestPageFile(AbsolutePath(request.Target), result.Width, result.Height, request.Options.WithPicture, picture, media);
  if (result.TestPageFailure) result.TestPage = page;
}

}  // namespace

ExportOptions OptionsItsKindTakes(const ExportRequest& request) {
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  const ExportOptions defaults;
  ExportOptions options = request.Options;
  if (!kind.TakesColorCount) options.ColorCount = defaults.ColorCount;
  if (kind.Writer != ExportWriter::Gif) options.Gif = defaults.Gif;
  if (!kind.Repeats) options.RepeatCount = defaults.RepeatCount;
  if (!kind.Video || !TraitsOf(*kind.Video).HasQuality) options.Quality = defaults.Quality;
  return options;
}

int RepeatsOf(const ExportRequest& request) {
  return TraitsOf(request.Kind).Repeats ? request.Options.RepeatCount : 1;
}

int ExportFrameTotal(const ExportRequest& request) { return request.Animation.FrameCount * RepeatsOf(request); }

std::filesystem::path TestPageOf(const ExportRequest& request) { return TestPagePath(AbsolutePath(request.Target)); }

void ApplyAnimationSettings(ReflectionAnimation& animation, const AnimationSettings& settings) {
  if (animation.FrameCount() != settings.FrameCount) animation.SetFrameCount(settings.FrameCount);
  animation.SetMode(settings.Mode);
  animation.SetWaveLength(settings.WaveLength);
  const int height = ReflectionAnimation::PreviewHeightFor(animation.Picture().Height(), settings.HeightPercent);
  if (animation.Preview().Height() != height || animation.Preview().Width() != animation.Picture().Width()) {
    animation.SizePreview(settings.HeightPercent);
  }
}

ExportResult CheckExportRequest(const ExportRequest& request) {
  ExportResult result;
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  // A sequence goes into a folder, under names of its own.
  if (kind.IsSequence()) return result;
  if (IsSameFile(request.Target, request.Picture)) {
    result.Refusal = ExportRefusal::TargetIsPicture;
    result.Failure = Refused(result.Refusal, request.Target);
    return result;
  }
  std::vector<std::filesystem::path> written = {request.Target};
  if (request.TestPage == TestPageWish::Yes && kind.TestPage) {
    const std::filesystem::path page = TestPageOf(request);
    result.Refusal = PageRefusal(request, page);
    if (result.Refused()) {
      result.Failure = Refused(result.Refusal, page);
      return result;
    }
    written.push_back(page);
  }
  for (const std::filesystem::path& file : written) {
    result.Failure = AtomicFile::CanReplace(file);
    if (!result.Failure) return result;
  }
  return result;
}

ExportResult RunExportRequest(ReflectionAnimation& animation, const ExportRequest& request,
                              const ExportCallbacks& callbacks) {
  if (ExportResult checked = CheckExportRequest(request); checked.Refused() || !checked.Failure) return checked;
  ApplyAnimationSettings(animation, request.Animation);
  ExportResult result = RunPipeline(animation, request, callbacks);
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  if (!result.Completed || !kind.TestPage || request.TestPage == TestPageWish::No) return result;
  // A stop that came once the file was complete keeps the file and skips
  // its page.
  if (StopWasRequested(callbacks, result)) return result;
  if (TestPageWanted(request, callbacks)) WriteTestPageOf(animation, request, *kind.TestPage, result);
  return result;
}

}  // namespace vantel
