// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/ReflectionAnimation.h"
#include "support/Settings.h"
#include "video/VideoKind.h"

namespace vantel::cli {

enum class OutputFormat { Bmp, Jpg, Gif, Avi, Mp4, WebM, WebP, Apng };

// What one run of vantel-export is asked to do. The defaults are those of
// the settings table.
struct CliOptions {
  std::filesystem::path Picture;
  std::filesystem::path Output;
  OutputFormat Format = OutputFormat::Gif;
  int Frames = kFrameCountSetting.Default;
  int HeightPercent = kHeightPercentSetting.Default;
  RippleMode Mode = RippleMode::Perspective;
  int WaveLength = kRippleLengthSetting.Default;
  int IntervalMs = kSpeedSetting.Default;
  int Colors = kColorCountSetting.Default;
  bool WithPicture = true;
  int Repeat = kRepeatCountSetting.Default;
  // MP4, WebM and WebP: the quality in the kind's range, or -1 for its
  // default.
  int Quality = -1;
  bool Html = false;
  bool Quiet = false;
  // Every file written is on the disk under its name when the tool ends.
  bool Durable = false;
  // Threads the frames are worked on; 0 for every core.
  int Jobs = 0;
};

struct ParseResult {
  enum class Outcome { Run, ShowText, UsageError };
  Outcome What = Outcome::UsageError;
  CliOptions Options;
  // The help or version text to print when What is ShowText; why the command
  // line was refused, in one line naming the option, when it is UsageError.
  std::string Text;
};

// Parses the arguments after the program name. "--name value" and
// "--name=value" are both accepted; an option that takes a value may be
// given once.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

std::string FormatName(OutputFormat format);

// The compressed kind written for the format, if it is one.
std::optional<VideoKind> VideoKindOf(OutputFormat format);

}  // namespace vantel::cli
