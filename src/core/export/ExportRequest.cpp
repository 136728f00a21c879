// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportRequest.h"

#include <utility>
#include <vector>

#include "export/ExportFrame.h"
#include "export/ExportPipelines.h"
#include "render/WaterFrame.h"
#include "support/AtomicFile.h"
#include "support/FilePaths.h"
#include "support/Translatable.h"

namespace vantel {

namespace {

// Whether writing file would replace one of the files the export reads:
// TargetIsPicture or TargetIsOverlay, or None.
ExportRefusal InputAt(const ExportRequest& request, const std::filesystem::path& file) {
  // The picture is compared first, so a file that is both the picture and the overlay is reported
  // as the picture.
  if (IsSameFile(file, request.Picture)) return ExportRefusal::TargetIsPicture;
  const std::shared_ptr<const OverlayPicture>& overlay = request.Animation.Water.Overlay;
  // Water without an overlay has a null pointer here, and an overlay whose File() is empty names
  // no file to protect, so neither can cause a refusal.
  if (overlay && !overlay->File().empty() && IsSameFile(file, overlay->File())) return ExportRefusal::TargetIsOverlay;
  return ExportRefusal::None;
}

// Whether the page at path would replace the picture, the overlay or the
// exported file.
ExportRefusal PageRefusal(const ExportRequest& request, const std::filesystem::path& page) {
  // InputAt speaks of targets; its two refusals are translated to the page's own, so that the
  // message says it is the test page that is in the way.
  switch (InputAt(request, page)) {
    case ExportRefusal::TargetIsPicture: return ExportRefusal::PageIsPicture;
    case ExportRefusal::TargetIsOverlay: return ExportRefusal::PageIsOverlay;
    default: break;
  }
  if (IsSameFile(page, request.Target)) return ExportRefusal::PageIsTarget;
  return ExportRefusal::None;
}

// Turns a refusal into the failure to show, naming file. None and FrameTooLarge give a default
// FileResult, which counts as success here, so a caller with FrameTooLarge has to set its own
// failure, as CheckFrameSize does.
FileResult Refused(ExportRefusal refusal, const std::filesystem::path& file) {
  switch (refusal) {
    case ExportRefusal::TargetIsPicture:
      return FileResult::Failed(file, VANTEL_TRANSLATABLE("Failures", "this is the picture itself"));
    case ExportRefusal::PageIsPicture:
      return FileResult::Failed(file, VANTEL_TRANSLATABLE("Failures", "the test page would replace the picture"));
    case ExportRefusal::PageIsTarget:
      return FileResult::Failed(file, VANTEL_TRANSLATABLE("Failures", "the test page would replace the exported file"));
    case ExportRefusal::TargetIsOverlay:
      return FileResult::Failed(file, VANTEL_TRANSLATABLE("Failures", "this is the overlay picture itself"));
    case ExportRefusal::PageIsOverlay:
      return FileResult::Failed(file, VANTEL_TRANSLATABLE("Failures", "the test page would replace the overlay picture"));
    case ExportRefusal::NoExistingWater:
      return FileResult::Failed(
          file, VANTEL_TRANSLATABLE("Failures", "no row of the picture lies under the water line, so no water of its "
                                                "own can ripple; move the water line up"));
    // Its text names the sizes (CheckFrameSize).
    case ExportRefusal::FrameTooLarge:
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
  // Reached only by a value outside ExportWriter; the default result has Completed false, so no
  // test page follows.
  return {};
}

bool TestPageWanted(const ExportRequest& request, const ExportCallbacks& callbacks) {
  switch (request.TestPage) {
    case TestPageWish::No: return false;
    case TestPageWish::Yes: return true;
    // An empty callback is tested before the call and answers no.
    case TestPageWish::Ask: return callbacks.TestPageWanted && callbacks.TestPageWanted();
  }
  return false;
}

void WriteTestPageOf(const ReflectionAnimation& animation, const ExportRequest& request, TestPageMedia media,
                     ExportResult& result) {
  const std::filesystem::path page = TestPageOf(request);
  // Checked here as well as in CheckExportRequest, which looks at the page only for
  // TestPageWish::Yes. With Ask, this is the first check that keeps the page from replacing the
  // picture, the overlay or the exported file.
  if (const ExportRefusal refusal = PageRefusal(request, page); refusal != ExportRefusal::None) {
    result.TestPageFailure = Refused(refusal, page);
    return;
  }
  // The picture's own size, whatever a window shows it at.
  const TestPagePicture picture{AbsolutePath(request.Picture), animation.Picture().Width(), animation.Picture().Height()};
  // Width and Height are those the pipeline stored in result, so this must run after the pipeline.
  // The outcome is kept apart from result.Failure: a page that fails leaves the export itself
  // completed.
  result.TestPageFailure =
      WriteTestPageFile(AbsolutePath(request.Target), result.Width, result.Height, request.Options.WithPicture, picture, media);
  if (result.TestPageFailure) result.TestPage = page;
}

}  // namespace

// Starts from the request's options and resets only what the kind ignores. For an MP4 the colour
// count and the GIF choices go back to their defaults, while the picture choice and the thread
// count are kept for every kind.
ExportOptions OptionsItsKindTakes(const ExportRequest& request) {
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  const ExportOptions defaults;
  ExportOptions options = request.Options;
  if (!kind.TakesColorCount) options.ColorCount = defaults.ColorCount;
  if (kind.Writer != ExportWriter::Gif) options.Gif = defaults.Gif;
  if (!kind.Repeats) options.RepeatCount = defaults.RepeatCount;
  if (!kind.TakesQuality()) options.Quality = defaults.Quality;
  return options;
}

int RepeatsOf(const ExportRequest& request) {
  return TraitsOf(request.Kind).Repeats ? request.Options.RepeatCount : 1;
}

// For 12 frames and a repeat count of 3, an AVI writes 36 frames and a GIF 12, because RepeatsOf
// gives 1 for a kind that does not repeat.
int ExportFrameTotal(const ExportRequest& request) { return request.Animation.FrameCount * RepeatsOf(request); }

std::filesystem::path TestPageOf(const ExportRequest& request) { return TestPagePath(AbsolutePath(request.Target)); }

bool ApplyAnimationSettings(ReflectionAnimation& animation, const AnimationSettings& settings) {
  if (animation.FrameCount() != settings.FrameCount) animation.SetFrameCount(settings.FrameCount);
  animation.SetMode(settings.Mode);
  // SetWater is called only when the water differs, and a false from it ends the function before
  // the preview is sized.
  if (animation.Water() != settings.Water && !animation.SetWater(settings.Water)) return false;
  // The preview is sized anew for another height, and also when its width is not the picture's, so
  // that the export renders at the picture's full width even if the height already matches.
  if (animation.HeightPercent() != settings.HeightPercent ||
      animation.Preview().Width() != animation.Picture().Width()) {
    animation.SizePreview(settings.HeightPercent);
  }
  // Compared once more at the end, so water that still differs from the settings after the steps
  // above is reported as a failure even though SetWater did not return false.
  return animation.Water() == settings.Water;
}

FileResult ApplyRequestAnimation(ReflectionAnimation& animation, const ExportRequest& request) {
  if (ApplyAnimationSettings(animation, request.Animation)) return {};
  return FileResult::Failed(request.Target,
                            VANTEL_TRANSLATABLE("Failures", "not enough memory for the water's fade or overlay"));
}

namespace {

// The frame the request makes of the picture, against the kind's limit;
// and existing water that has no rows.
ExportResult CheckFrameSize(const ExportRequest& request, const PictureSize& picture) {
  ExportResult result;
  const WaterSettings& water = request.Animation.Water;
  const int reflectionRows = WaterRowsFor(picture.Height, request.Animation.HeightPercent, water);
  // Tested before the size limit, and for existing water only; a mirror of no rows goes on to the
  // check below. The failure names the picture, not the target, since the water line within the
  // picture is the cause.
  if (water.Kind == WaterKind::Existing && reflectionRows == 0) {
    result.Refusal = ExportRefusal::NoExistingWater;
    result.Failure = Refused(result.Refusal, request.Picture);
    return result;
  }
  // Without the picture the frame is the reflection alone, so the picture's rows count as 0
  // against the limit.
  const int pictureRows = request.Options.WithPicture ? WaterLineRows(water.Line, picture.Height) : 0;
  const std::string tooLarge = FrameTooLargeText(TraitsOf(request.Kind), picture.Width, pictureRows, reflectionRows);
  if (tooLarge.empty()) return result;
  result.Refusal = ExportRefusal::FrameTooLarge;
  result.Failure = FileResult::Failed(request.Target, tooLarge);
  return result;
}

}  // namespace

// A result passes only when Refused() is false and Failure holds a success; a file that cannot be
// replaced sets Failure but leaves Refusal at None, so callers must test both. Without a picture
// size, the frame and water checks are skipped.
ExportResult CheckExportRequest(const ExportRequest& request, std::optional<PictureSize> picture) {
  ExportResult result;
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  // A sequence goes into a folder, under names of its own, none of which
  // may lead to the picture or the overlay.
  if (kind.IsSequence()) {
    // Tries the name of each frame in order and stops at the first that leads to an input, with
    // that file in the failure.
    for (int frame = 0; frame < request.Animation.FrameCount; ++frame) {
      const std::filesystem::path file = SequenceFile(request, frame);
      result.Refusal = InputAt(request, file);
      if (!result.Refused()) continue;
      result.Failure = Refused(result.Refusal, file);
      return result;
    }
    // A sequence returns here, so its files are not put to AtomicFile::CanReplace; one that cannot
    // be written shows up during the export.
    return picture ? CheckFrameSize(request, *picture) : result;
  }
  result.Refusal = InputAt(request, request.Target);
  if (result.Refused()) {
    result.Failure = Refused(result.Refusal, request.Target);
    return result;
  }
  // Gathers the files that the last loop tests for replacement: the target, and the page when it
  // is certain to be wanted.
  std::vector<std::filesystem::path> written = {request.Target};
  // With Ask the answer is not known yet, so the page is left to WriteTestPageOf.
  if (request.TestPage == TestPageWish::Yes && kind.TestPage) {
    const std::filesystem::path page = TestPageOf(request);
    result.Refusal = PageRefusal(request, page);
    if (result.Refused()) {
      result.Failure = Refused(result.Refusal, page);
      return result;
    }
    written.push_back(page);
  }
  // Comes before the replacement test, so a frame that is too large is reported even if the target
  // could not be replaced either.
  if (picture) {
    if (ExportResult sized = CheckFrameSize(request, *picture); sized.Refused()) return sized;
  }
  for (const std::filesystem::path& file : written) {
    // Each turn overwrites Failure, which is a success when the loop runs through; the first file
    // that cannot be replaced is the one reported.
    result.Failure = AtomicFile::CanReplace(file);
    if (!result.Failure) return result;
  }
  return result;
}

ExportResult RunExportRequest(ReflectionAnimation& animation, const ExportRequest& request,
                              const ExportCallbacks& callbacks) {
  const PictureSize picture{animation.Picture().Width(), animation.Picture().Height()};
  // Nothing in the animation has been changed when this returns, so a refused request leaves it at
  // its earlier settings.
  if (ExportResult checked = CheckExportRequest(request, picture); checked.Refused() || !checked.Failure) {
    return checked;
  }
  // Must come before the pipeline, which renders the animation as it stands.
  if (FileResult applied = ApplyRequestAnimation(animation, request); !applied) {
    ExportResult result;
    result.Failure = std::move(applied);
    return result;
  }
  ExportResult result = RunPipeline(animation, request, callbacks);
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  // Numbered files and the AVI have no TestPage in their traits, so they end here whatever the
  // request wishes; this also makes the dereference of kind.TestPage below valid.
  if (!result.Completed || !kind.TestPage || request.TestPage == TestPageWish::No) return result;
  // A stop that came once the file was complete keeps the file and skips
  // its page.
  if (StopWasRequested(callbacks, result)) return result;
  // Asked only after the stop check, so nobody is asked about a page for an export that was
  // stopped.
  if (TestPageWanted(request, callbacks)) WriteTestPageOf(animation, request, *kind.TestPage, result);
  return result;
}

}  // namespace vantel
