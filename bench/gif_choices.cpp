// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the GIF export of a picture with the palette, dither and
// optimisation choices that the tool does not offer yet, for measuring them
// beside the designed file and other programs (bench/compare-outputs):
//   gif_choices [--palette design|best] [--dither fs|none|ordered] [--optimize]
//               [--colors N] [--frames N] [--jobs N] PICTURE OUTPUT.gif
// The other settings are the tool's defaults, so the frames are those of
// vantel-export --format bmp with the same --frames.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/ExportGifChoices.h"
#include "imagefiles/BmpConvert.h"
#include "support/Settings.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: gif_choices [--palette design|best] [--dither fs|none|ordered] [--optimize]\n"
               "                   [--colors N] [--frames N] [--jobs N] PICTURE OUTPUT.gif\n");
  return 2;
}

bool Choose(std::span<const vantel::NamedValue> values, std::string_view word, int& value) {
  for (const vantel::NamedValue& named : values) {
    if (named.Word == word) {
      value = named.Value;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vantel::GifChoices choices;
  vantel::ExportOptions options;
  int frames = vantel::kFrameCountSetting.Default;
  std::string files[2];
  int fileCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    int value = 0;
    if (arg == "--optimize") {
      choices.Optimize = true;
    } else if (arg == "--palette" && hasValue && Choose(vantel::kGifPalettes, argv[i + 1], value)) {
      choices.Palette = static_cast<vantel::GifPaletteKind>(value);
      ++i;
    } else if (arg == "--dither" && hasValue && Choose(vantel::kGifDithers, argv[i + 1], value)) {
      choices.Dither = static_cast<vantel::DitherKind>(value);
      ++i;
    } else if (arg == "--colors" && hasValue) {
      options.ColorCount = std::atoi(argv[++i]);
    } else if (arg == "--frames" && hasValue) {
      frames = std::atoi(argv[++i]);
    } else if (arg == "--jobs" && hasValue) {
      options.Jobs = std::atoi(argv[++i]);
    } else if (!arg.starts_with("--") && fileCount < 2) {
      files[fileCount++] = std::string(arg);
    } else {
      return Usage();
    }
  }
  if (fileCount != 2) return Usage();

  vantel::RegisterImageFormats();
  vantel::Bitmap picture;
  if (const vantel::FileResult loaded = vantel::LoadGraphic(files[0], picture); !loaded) {
    std::fprintf(stderr, "gif_choices: %s\n", loaded.Cause().c_str());
    return 1;
  }
  vantel::ReflectionAnimation animation;
  if (!animation.SetPicture(std::move(picture))) return 1;
  animation.SetFrameCount(frames);
  animation.SizePreview(vantel::kHeightPercentSetting.Default);
  vantel::ExportRequest request;
  request.Options = options;
  request.Target = files[1];
  const vantel::ExportResult result = vantel::ExportGifFile(animation, request, choices);
  if (!result.Completed) {
    std::fprintf(stderr, "gif_choices: %s\n", result.Failure.Cause().c_str());
    return 1;
  }
  return 0;
}
