// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "export/OrderedFrames.h"
#include "support/LowerCase.h"
#include "support/ProductVersion.h"

namespace vantel::cli {

namespace {

constexpr NamedValue kFormatWords[] = {{"bmp", static_cast<int>(OutputFormat::Bmp)},
                                       {"jpg", static_cast<int>(OutputFormat::Jpg)},
                                       {"gif", static_cast<int>(OutputFormat::Gif)},
                                       {"avi", static_cast<int>(OutputFormat::Avi)},
                                       {"mp4", static_cast<int>(OutputFormat::Mp4)},
                                       {"webm", static_cast<int>(OutputFormat::WebM)},
                                       {"webp", static_cast<int>(OutputFormat::WebP)},
                                       {"apng", static_cast<int>(OutputFormat::Apng)}};
// The formats that OUTPUT's extension chooses when --format is absent.
constexpr NamedValue kFileFormats[] = {{".gif", static_cast<int>(OutputFormat::Gif)},
                                       {".avi", static_cast<int>(OutputFormat::Avi)},
                                       {".mp4", static_cast<int>(OutputFormat::Mp4)},
                                       {".webm", static_cast<int>(OutputFormat::WebM)},
                                       {".webp", static_cast<int>(OutputFormat::WebP)},
                                       {".apng", static_cast<int>(OutputFormat::Apng)}};
// More threads than this would only wait for one another.
constexpr NumberSetting kJobsRange{1, 256, 1, 0};
constexpr NamedValue kModeWords[] = {{"perspective", static_cast<int>(RippleMode::Perspective)},
                                     {"regular", static_cast<int>(RippleMode::Regular)}};

std::string Words(std::span<const NamedValue> values) {
  std::string words;
  for (const NamedValue& value : values) words += (words.empty() ? "" : "|") + std::string(value.Word);
  return words;
}

std::string WordOf(const ChoiceSetting& setting) {
  for (const NamedValue& value : setting.Values) {
    if (value.Value == setting.Default) return std::string(value.Word);
  }
  return {};
}

// The validators' texts follow CLI11's "--name: " in its error messages; an
// empty description keeps them out of the help, which shows the values as
// the option's type.
CLI::Validator WholeNumberIn(const NumberSetting& setting) {
  return CLI::Validator(
      [setting](std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (!text.empty() && error == std::errc() && stop == end && value >= setting.Min && value <= setting.Max) {
          return {};
        }
        return "takes a whole number from " + std::to_string(setting.Min) + " to " + std::to_string(setting.Max) +
               ", not \"" + text + "\"";
      },
      "");
}

// Replaces the word by its value, so that the option reads it as a number.
CLI::Validator OneOf(std::span<const NamedValue> values) {
  return CLI::Validator(
      [values](std::string& text) -> std::string {
        for (const NamedValue& value : values) {
          if (text == value.Word) {
            text = std::to_string(value.Value);
            return {};
          }
        }
        return "takes " + Words(values) + ", not \"" + text + "\"";
      },
      "");
}

void AddNumber(CLI::App& app, const std::string& name, int& target, const NumberSetting& setting,
               const std::string& what) {
  target = setting.Default;
  app.add_option(name, target,
                 what + ", default " + std::to_string(setting.Default))
      ->type_name("N (" + std::to_string(setting.Min) + "-" + std::to_string(setting.Max) + ")")
      ->check(WholeNumberIn(setting));
}

CLI::Option* AddChoice(CLI::App& app, const std::string& name, int& target, std::span<const NamedValue> values,
                       const std::string& what) {
  return app.add_option(name, target, what)->type_name(Words(values))->transform(OneOf(values));
}

void AddChoice(CLI::App& app, const std::string& name, int& target, const ChoiceSetting& setting,
               const std::string& what) {
  target = setting.Default;
  AddChoice(app, name, target, setting.Values, what + ", default " + WordOf(setting));
}

// A flag given twice is refused like any repeated option.
void AddFlag(CLI::App& app, const std::string& name, bool& target, const std::string& what) {
  app.add_flag(name, target, what)->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

// CLI11 reads "--flag=yes" as a request to set the flag to "yes"; the tool's
// flags take no value at all.
std::string GivenAValue(const CLI::App& app, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) continue;
    const std::string name = argument.substr(0, equals);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option != nullptr && option->get_expected_max() == 0) {
      return name + " takes no value, not \"" + argument.substr(equals + 1) + "\"";
    }
  }
  return {};
}

struct Declared {
  CLI::App App{"", "vantel-export"};
  std::string Picture;
  std::string Output;
  int Format = static_cast<int>(OutputFormat::Gif);
  int Mode = static_cast<int>(RippleMode::Perspective);
  bool ReflectionOnly = false;
  CLI::Option* FormatOption = nullptr;
  CLI::Option* QualityOption = nullptr;
};

// "mp4 CRF 0-51 (default 23, lower is better), ...": the quality of each
// kind that has one.
std::string QualityHelp() {
  std::string help;
  for (const VideoKind kind : {VideoKind::Mp4, VideoKind::WebM, VideoKind::WebP}) {
    const VideoKindTraits& traits = TraitsOf(kind);
    help += std::string(help.empty() ? "" : ",\n") + traits.Extension + (traits.LowerIsBetter ? " CRF " : " quality ") +
            std::to_string(traits.MinQuality) + "-" + std::to_string(traits.MaxQuality) + " (default " +
            std::to_string(traits.DefaultQuality) + (traits.LowerIsBetter ? ", lower is better" : ", higher is better");
    if (traits.LosslessQuality >= 0) help += ", " + std::to_string(traits.LosslessQuality) + " lossless";
    help += ")";
  }
  return help + ",\napng always lossless";
}

void Declare(Declared& d, CliOptions& o) {
  CLI::App& app = d.App;
  app.footer(
      "Writes the animated water reflection of PICTURE as numbered BMP or JPEG files into the\n"
      "folder OUTPUT, one animated GIF, one uncompressed AVI video, one MP4 (H.264) or WebM (VP9)\n"
      "video, or one animated WebP or APNG picture. GIF, WebP and APNG loop forever; AVI, MP4 and\n"
      "WebM play the animation --repeat times. MP4 and WebM store only even sizes: an odd width\n"
      "or height is padded by repeating the last column or row.\n");
  app.set_version_flag("--version", std::string("vantel-export ") + kProductVersion, "show the version");
  app.set_help_flag("-h,--help", "show this help");
  app.add_option("PICTURE", d.Picture, "the picture to animate")->required();
  app.add_option("OUTPUT", d.Output, "the file to write, or the folder of a BMP or JPEG sequence")
      ->required();
  d.FormatOption = AddChoice(app, "--format", d.Format, kFormatWords,
                             "default: from OUTPUT's extension (.gif, .avi, .mp4, .webm, .webp, .apng); "
                             "bmp and jpg make the folder OUTPUT if missing");
  AddNumber(app, "--frames", o.Frames, kFrameCountSetting, "frames of the animation");
  AddNumber(app, "--height", o.HeightPercent, kHeightPercentSetting, "reflection height in % of the picture");
  AddChoice(app, "--mode", d.Mode, kModeWords, "ripple mode, default perspective");
  AddChoice(app, "--ripple", o.WaveLength, kRippleLengthSetting, "ripple length (regular mode only)");
  std::string speeds;
  for (const NamedValue& speed : kSpeedSetting.Values) {
    speeds += (speeds.empty() ? "" : ", ") + std::string(speed.Word) + " " + std::to_string(speed.Value);
  }
  AddChoice(app, "--speed", o.IntervalMs, kSpeedSetting, "milliseconds a frame: " + speeds);
  AddChoice(app, "--colors", o.Colors, kColorCountSetting, "colours of the GIF");
  AddFlag(app, "--reflection-only", d.ReflectionOnly, "write the reflection alone (default: picture and reflection)");
  AddNumber(app, "--repeat", o.Repeat, kRepeatCountSetting, "times the animation is repeated in the AVI, MP4 or WebM");
  // The range depends on the format, so it is checked once that is known.
  d.QualityOption = app.add_option("--quality", o.Quality, QualityHelp())->type_name("N");
  AddFlag(app, "--html", o.Html, "also write the HTML test page beside the GIF, MP4, WebM, WebP or APNG");
  AddFlag(app, "--quiet", o.Quiet, "no progress line");
  AddFlag(app, "--durable", o.Durable,
          "each file and its folder on the disk before the tool ends (default: only a replaced file is flushed)");
  app.add_option("--jobs", o.Jobs,
                 "threads to work on, default every core (" + std::to_string(ExportThreads(0)) +
                     " here); the files are the same for any number")
      ->type_name("N")
      ->check(WholeNumberIn(kJobsRange));
}

std::string QualityError(OutputFormat format, int quality) {
  const std::optional<VideoKind> kind = VideoKindOf(format);
  if (!kind || !TraitsOf(*kind).HasQuality) return "--quality applies to mp4, webm and webp, not " + FormatName(format);
  const VideoKindTraits& traits = TraitsOf(*kind);
  if (quality >= traits.MinQuality && quality <= traits.MaxQuality) return {};
  return "--quality: takes a whole number from " + std::to_string(traits.MinQuality) + " to " +
         std::to_string(traits.MaxQuality) + " for " + traits.Extension + ", not " + std::to_string(quality);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Declared declared;
  Declare(declared, result.Options);
  result.Text = GivenAValue(declared.App, arguments);
  if (!result.Text.empty()) return result;
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    declared.App.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.What = ParseResult::Outcome::ShowText;
    result.Text = declared.App.help();
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.What = ParseResult::Outcome::ShowText;
    result.Text = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    result.Text = error.what();
    return result;
  }

  CliOptions& o = result.Options;
  o.Picture = declared.Picture;
  o.Output = declared.Output;
  o.Mode = static_cast<RippleMode>(declared.Mode);
  o.WithPicture = !declared.ReflectionOnly;
  if (o.Picture.empty() || o.Output.empty()) {
    result.Text = std::string(o.Picture.empty() ? "PICTURE" : "OUTPUT") + " is an empty name";
    return result;
  }
  // A file says its kind by its extension; a folder of numbered files may
  // be named anything else.
  const std::string extension = LowerCaseExtension(o.Output);
  const auto known = std::find_if(std::begin(kFileFormats), std::end(kFileFormats),
                                  [&](const NamedValue& format) { return format.Word == extension; });
  std::optional<OutputFormat> named;
  if (known != std::end(kFileFormats)) named = static_cast<OutputFormat>(known->Value);
  if (declared.FormatOption->count() > 0) {
    o.Format = static_cast<OutputFormat>(declared.Format);
    if (named && *named != o.Format) {
      result.Text = "--format " + FormatName(o.Format) + " contradicts OUTPUT's extension " + extension;
      return result;
    }
  } else if (named) {
    o.Format = *named;
  } else {
    result.Text = "cannot tell the format from " + o.Output.string() + ": give --format " + Words(kFormatWords) +
                  " (bmp and jpg write into a folder)";
    return result;
  }
  if (declared.QualityOption->count() > 0) {
    result.Text = QualityError(o.Format, o.Quality);
    if (!result.Text.empty()) return result;
  }
  // The test page shows a GIF or a video in the browser; it has none for an
  // AVI or for numbered files.
  if (o.Html && (o.Format == OutputFormat::Avi || o.Format == OutputFormat::Bmp || o.Format == OutputFormat::Jpg)) {
    result.Text = "--html: there is no test page for --format " + FormatName(o.Format);
    return result;
  }
  result.What = ParseResult::Outcome::Run;
  return result;
}

std::string FormatName(OutputFormat format) {
  for (const NamedValue& word : kFormatWords) {
    if (word.Value == static_cast<int>(format)) return std::string(word.Word);
  }
  return "gif";
}

std::optional<VideoKind> VideoKindOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::Mp4: return VideoKind::Mp4;
    case OutputFormat::WebM: return VideoKind::WebM;
    case OutputFormat::WebP: return VideoKind::WebP;
    case OutputFormat::Apng: return VideoKind::Apng;
    default: return std::nullopt;
  }
}

}  // namespace vantel::cli
