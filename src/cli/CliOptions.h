#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render/ReflectionAnimation.h"

namespace vantel::cli {

enum class OutputFormat { Bmp, Jpg, Gif, Avi };

// What one run of vantel-export is asked to do. The defaults are the
// program's designed settings.
struct CliOptions {
  std::filesystem::path Picture;
  std::filesystem::path Output;
  OutputFormat Format = OutputFormat::Gif;
  int Frames = 5;
  int HeightPercent = 90;
  RippleMode Mode = RippleMode::Perspective;
  int WaveLength = 2;
  int IntervalMs = 120;
  int Colours = 256;
  bool WithPicture = true;
  int Repeat = 1;
  bool Html = false;
  bool Quiet = false;
  bool ShowHelp = false;
  bool ShowVersion = false;
};

struct ParseResult {
  bool Ok = false;
  CliOptions Options;
  // Why the command line was refused, in one line, when Ok is false.
  std::string Error;
};

// Parses the arguments after the program name. "--name value" and
// "--name=value" are both accepted.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
std::string FormatName(OutputFormat format);

}  // namespace vantel::cli
