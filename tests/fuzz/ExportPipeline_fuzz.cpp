// SPDX-License-Identifier: GPL-3.0-or-later
// The export pipelines with a small fuzzed picture and fuzzed settings.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzInputs.h"
#include "export/ExportGifChoices.h"
#include "export/ExportPipelines.h"
#include "imagefiles/BmpConvert.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vantel::RegisterImageFormats();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < vantel::fuzz::kExportSettingsBytes) return 0;
  const vantel::fuzz::ExportSettings settings = vantel::fuzz::ReadExportSettings(data);
  data += vantel::fuzz::kExportSettingsBytes;
  size -= vantel::fuzz::kExportSettingsBytes;

  vantel::Bitmap picture(settings.Width, settings.Height, vantel::PixelFormat::Bits24);
  std::size_t next = 0;
  for (int y = 0; y < settings.Height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::size_t i = 0; i < picture.RowBytes() && next < size; ++i) row[i] = data[next++];
  }
  vantel::ReflectionAnimation animation;
  if (!animation.SetPicture(std::move(picture))) std::abort();
  animation.SetFrameCount(settings.Frames);
  animation.SetMode(settings.Regular ? vantel::RippleMode::Regular : vantel::RippleMode::Perspective);
  animation.SetWaveLength(settings.WaveLength);
  animation.SizePreview(settings.HeightPercent);

  vantel::ExportOptions options;
  options.WithPicture = settings.WithPicture;
  options.ColorCount = settings.Colors;
  options.RepeatCount = settings.Repeat;
  options.IntervalMs = settings.IntervalMs;
  options.SequenceExtension = settings.Kind == 3 ? "jpg" : "bmp";
  // A fixed number of threads, whatever the machine: the same input takes
  // the same path, and the workers of scripts/fuzz do not crowd each other.
  options.Jobs = settings.Jobs;

  const fs::path folder = vantel::fuzz::ScratchFolder() / "export";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  static constexpr vantel::VideoKind kVideoKinds[] = {vantel::VideoKind::Mp4, vantel::VideoKind::WebM,
                                                      vantel::VideoKind::WebP, vantel::VideoKind::Apng};
  const vantel::VideoKind videoKind = kVideoKinds[settings.Kind];
  const fs::path video = folder / (std::string("out.") + vantel::TraitsOf(videoKind).Extension);
  vantel::ExportResult result;
  if (settings.Video) {
    result = vantel::ExportVideo(animation, video, videoKind, options);
  } else {
    switch (settings.Kind) {
      case 0: {
        const vantel::GifChoices choices{static_cast<vantel::GifPaletteKind>(settings.GifPalette),
                                         static_cast<vantel::DitherKind>(settings.GifDither), settings.GifOptimize};
        result = vantel::ExportGif(animation, folder / "out.gif", options, choices);
        break;
      }
      case 1: result = vantel::ExportAvi(animation, folder / "out.avi", options); break;
      default: result = vantel::ExportSequence(animation, folder, "frame", options); break;
    }
  }
  const bool noRows = animation.Preview().Height() == 0;
  // The designed failure of a reflection without rows: "No GIF Data to
  // write", and nothing left behind.
  if (!settings.Video && settings.Kind == 0 && noRows) {
    if (result.Failure || fs::exists(folder / "out.gif")) std::abort();
    return 0;
  }
  // The reflection alone with no rows is an empty frame, which no writer
  // takes: every file fails, and an AVI or a video leaves nothing behind.
  if (noRows && !settings.WithPicture) {
    if (settings.Video && (result.Failure || fs::exists(video))) std::abort();
    if (!settings.Video && settings.Kind == 1 && (result.Failure || fs::exists(folder / "out.avi"))) std::abort();
    if (!settings.Video && settings.Kind >= 2 && result.FilesFailed != settings.Frames) std::abort();
    return 0;
  }
  if (!result.Completed || !result.Failure || result.FilesFailed != 0) std::abort();
  return 0;
}
