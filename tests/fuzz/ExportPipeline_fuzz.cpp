// SPDX-License-Identifier: GPL-3.0-or-later
// The export pipelines with a small fuzzed picture and fuzzed settings.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FuzzInputs.h"
#include "export/ExportRequest.h"
#include "imagefiles/BmpConvert.h"
#include "render/WaterFrame.h"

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
  vantel::fuzz::WaterBytes waterBytes;
  if (settings.Water) {
    if (size < vantel::fuzz::kWaterBytes) return 0;
    waterBytes = vantel::fuzz::ReadWaterBytes(data);
    data += vantel::fuzz::kWaterBytes;
    size -= vantel::fuzz::kWaterBytes;
  }

  vantel::Bitmap picture(settings.Width, settings.Height, vantel::PixelFormat::Bits24);
  std::size_t next = 0;
  for (int y = 0; y < settings.Height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::size_t i = 0; i < picture.RowBytes() && next < size; ++i) row[i] = data[next++];
  }
  vantel::ReflectionAnimation animation;
  if (!animation.SetPicture(std::move(picture))) std::abort();

  // The kinds in the corpus's order: settings.Kind picks one of the four of
  // the design, or with settings.Video one of the compressed kinds.
  static constexpr vantel::ExportKind kKinds[] = {vantel::ExportKind::Gif, vantel::ExportKind::Avi,
                                                  vantel::ExportKind::Bmp, vantel::ExportKind::Jpg};
  static constexpr vantel::ExportKind kVideoKinds[] = {vantel::ExportKind::Mp4, vantel::ExportKind::WebM,
                                                       vantel::ExportKind::WebP, vantel::ExportKind::Apng};
  vantel::ExportRequest request;
  request.Kind = settings.Video ? kVideoKinds[settings.Kind] : kKinds[settings.Kind];
  request.Animation.FrameCount = settings.Frames;
  request.Animation.HeightPercent = settings.HeightPercent;
  request.Animation.Mode = settings.Regular ? vantel::RippleMode::Regular : vantel::RippleMode::Perspective;
  request.Animation.Water.WavelengthRows = vantel::RipplePeriodRows(settings.WaveLength);
  if (settings.Water) {
    vantel::WaterSettings& water = request.Animation.Water;
    water.Line = {waterBytes.LineInPercent ? vantel::WaterLineUnit::Percent : vantel::WaterLineUnit::Rows,
                  waterBytes.Line};
    water.Kind = waterBytes.Existing ? vantel::WaterKind::Existing : vantel::WaterKind::Mirror;
    water.StrengthPercent = waterBytes.StrengthPercent;
    water.WavelengthRows = waterBytes.WavelengthRows;
    water.FadePercent = waterBytes.FadePercent;
    water.Tint = vantel::MakeColor(static_cast<std::uint8_t>(waterBytes.Line), static_cast<std::uint8_t>(size),
                                   static_cast<std::uint8_t>(waterBytes.FadePercent * 2));
    if (waterBytes.Overlay) {
      auto overlay = std::make_shared<vantel::OverlayPicture>();
      if (!overlay->Allocate(waterBytes.OverlayWidth, waterBytes.OverlayHeight)) std::abort();
      std::size_t taken = 0;
      for (int y = 0; y < overlay->Height(); ++y) {
        std::uint8_t* row = overlay->Row(y);
        for (std::size_t i = 0; i < overlay->RowBytes() && taken < size; ++i) row[i] = data[taken++];
      }
      water.Overlay = std::move(overlay);
    }
  }
  request.Animation.IntervalMs = settings.IntervalMs;
  request.Options.WithPicture = settings.WithPicture;
  request.Options.ColorCount = settings.Colors;
  request.Options.RepeatCount = settings.Repeat;
  request.Options.Gif = {static_cast<vantel::GifPaletteKind>(settings.GifPalette),
                         static_cast<vantel::DitherKind>(settings.GifDither), settings.GifOptimize};
  // A fixed number of threads, whatever the machine: the same input takes
  // the same path, and the workers of scripts/fuzz do not crowd each other.
  request.Options.Jobs = settings.Jobs;

  const fs::path folder = vantel::fuzz::ScratchFolder() / "export";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  const vantel::ExportKindTraits& kind = vantel::TraitsOf(request.Kind);
  const fs::path file = folder / (std::string("out.") + kind.Extension);
  request.Picture = folder / "frame.png";
  request.Target = kind.IsSequence() ? folder : file;
  const vantel::ExportResult result = vantel::RunExportRequest(animation, request);
  // Existing water under no row of the picture is refused before anything
  // is written, and only then.
  const bool noExistingWater =
      request.Animation.Water.Kind == vantel::WaterKind::Existing &&
      vantel::WaterRowsFor(animation.Picture().Height(), request.Animation.HeightPercent, request.Animation.Water) == 0;
  if (noExistingWater != (result.Refusal == vantel::ExportRefusal::NoExistingWater)) std::abort();
  if (noExistingWater) {
    if (!fs::is_empty(folder, error)) std::abort();
    return 0;
  }
  const bool noRows = animation.Preview().Height() == 0;
  // The designed failure of a reflection without rows: "No GIF Data to
  // write", and nothing left behind.
  if (request.Kind == vantel::ExportKind::Gif && noRows) {
    if (result.Failure || fs::exists(file)) std::abort();
    return 0;
  }
  // The reflection alone with no rows is an empty frame, which no writer
  // takes: every file fails, and an AVI or a video leaves nothing behind.
  if (noRows && !settings.WithPicture) {
    if (kind.IsSequence()) {
      if (result.FilesFailed != settings.Frames) std::abort();
    } else if (result.Failure || fs::exists(file)) {
      std::abort();
    }
    return 0;
  }
  if (!result.Completed || !result.Failure || result.FilesFailed != 0) std::abort();
  return 0;
}
