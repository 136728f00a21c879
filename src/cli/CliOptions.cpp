// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"
#include "cli/HelpText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "support/LowerCase.h"
#include "support/ProductVersion.h"
#include "support/WrapText.h"

namespace vantel::cli {

namespace {

// More threads than this would only wait for one another.
constexpr NumberSetting kJobsRange{1, 256, 1, 0};
constexpr NamedValue kModeWords[] = {{"perspective", static_cast<int>(RippleMode::Perspective)},
                                     {"regular", static_cast<int>(RippleMode::Regular)}};

// The --format words, one for each kind.
const std::vector<NamedValue>& FormatWords() {
  static const std::vector<NamedValue> words = [] {
    std::vector<NamedValue> list;
    for (const ExportKindTraits& kind : ExportKinds()) list.push_back({kind.Word, static_cast<int>(kind.Kind)});
    return list;
  }();
  return words;
}

std::string Words(std::span<const NamedValue> values) {
  std::string words;
  for (const NamedValue& value : values) words += (words.empty() ? "" : "|") + std::string(value.Word);
  return words;
}

std::string NameOf(const ExportKindTraits& kind) { return kind.Name; }
std::string KindWord(const ExportKindTraits& kind) { return kind.Word; }
bool IsSequence(const ExportKindTraits& kind) { return kind.IsSequence(); }
bool IsFile(const ExportKindTraits& kind) { return !kind.IsSequence(); }
bool HasQuality(const ExportKindTraits& kind) { return kind.Video && TraitsOf(*kind.Video).HasQuality; }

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

CLI::Option* AddChoice(CLI::App& app, const std::string& name, int& target, const ChoiceSetting& setting,
                       const std::string& what) {
  target = setting.Default;
  return AddChoice(app, name, target, setting.Values, what + ", default " + WordOf(setting));
}

// A flag given twice is refused like any repeated option.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, bool& target, const std::string& what) {
  return app.add_flag(name, target, what)->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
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

// What CLI11 reads into other shapes than the request's.
struct Declared {
  CLI::App App{"", "vantel-export"};
  std::string Picture;
  std::string Output;
  int Kind = static_cast<int>(ExportKind::Gif);
  int Mode = static_cast<int>(RippleMode::Perspective);
  int Palette = kGifPaletteSetting.Default;
  int Dither = kGifDitherSetting.Default;
  bool ReflectionOnly = false;
  bool Html = false;
  CLI::Option* FormatOption = nullptr;
  CLI::Option* QualityOption = nullptr;
  // The options that only the GIF takes.
  std::vector<CLI::Option*> GifOptions;
};

// "mp4 CRF 0-51 (default 23, lower is better), ...": the quality of each
// kind that has one.
std::string QualityHelp() {
  std::string help;
  for (const ExportKindTraits& kind : ExportKinds()) {
    if (!kind.Video) continue;
    const VideoKindTraits& traits = TraitsOf(*kind.Video);
    help += help.empty() ? "" : ",\n";
    if (!traits.HasQuality) {
      help += std::string(kind.Word) + " always lossless";
      continue;
    }
    help += std::string(kind.Word) + (traits.LowerIsBetter ? " CRF " : " quality ") +
            std::to_string(traits.MinQuality) + "-" + std::to_string(traits.MaxQuality) + " (default " +
            std::to_string(traits.DefaultQuality) + (traits.LowerIsBetter ? ", lower is better" : ", higher is better");
    if (traits.LosslessQuality >= 0) help += ", " + std::to_string(traits.LosslessQuality) + " lossless";
    help += ")";
  }
  return help;
}

void Declare(Declared& d, ExportRequest& request, bool& quiet, bool& estimate) {
  CLI::App& app = d.App;
  app.footer(HelpFooter());
  app.set_version_flag("--version", std::string("vantel-export ") + kProductVersion, "show the version");
  app.set_help_flag("-h,--help", "show this help");
  app.add_option("PICTURE", d.Picture, "the picture to animate")->required();
  app.add_option("OUTPUT", d.Output,
                 "the file to write, or the folder of " + ListOfKinds(IsSequence, KindWord, "or") + " files")
      ->required();
  const auto extension = [](const ExportKindTraits& kind) { return "." + std::string(kind.Extension); };
  d.FormatOption = AddChoice(app, "--format", d.Kind, FormatWords(),
                             "default: from OUTPUT's extension (" + ListOfKinds(IsFile, extension, "or") + "); " +
                                 ListOfKinds(IsSequence, KindWord, "and") + " make the folder OUTPUT if missing");
  AnimationSettings& animation = request.Animation;
  ExportOptions& options = request.Options;
  AddNumber(app, "--frames", animation.FrameCount, kFrameCountSetting, "frames of the animation");
  AddNumber(app, "--height", animation.HeightPercent, kHeightPercentSetting, "reflection height in % of the picture");
  AddChoice(app, "--mode", d.Mode, kModeWords, "ripple mode, default perspective");
  AddChoice(app, "--ripple", animation.WaveLength, kRippleLengthSetting, "ripple length (regular mode only)");
  std::string speeds;
  for (const NamedValue& speed : kSpeedSetting.Values) {
    speeds += (speeds.empty() ? "" : ", ") + std::string(speed.Word) + " " + std::to_string(speed.Value);
  }
  AddChoice(app, "--speed", animation.IntervalMs, kSpeedSetting, "milliseconds a frame: " + speeds);
  AddChoice(app, "--colors", options.ColorCount, kColorCountSetting,
            "colours of the " + ListOfKinds([](const ExportKindTraits& kind) { return kind.TakesColorCount; }, NameOf,
                                           "and"));
  d.GifOptions.push_back(AddChoice(app, "--palette", d.Palette, kGifPaletteSetting,
                                   "the GIF's palette: design (from the first frame) or best (from every frame, "
                                   "by libimagequant)"));
  d.GifOptions.push_back(AddChoice(app, "--dither", d.Dither, kGifDitherSetting,
                                   "the GIF's dither: fs (error diffusion), none (the nearest colour) or ordered "
                                   "(an 8 x 8 pattern)"));
  d.GifOptions.push_back(AddFlag(app, "--optimize", options.Gif.Optimize,
                                 "the GIF's later frames hold only what changes (a smaller file, the same frames)"));
  AddFlag(app, "--reflection-only", d.ReflectionOnly, "write the reflection alone (default: picture and reflection)");
  AddNumber(app, "--repeat", options.RepeatCount, kRepeatCountSetting,
            "times the animation is repeated in the " +
                ListOfKinds([](const ExportKindTraits& kind) { return kind.Repeats; }, NameOf, "or"));
  // The range depends on the format, so it is checked once that is known.
  d.QualityOption = app.add_option("--quality", options.Quality, QualityHelp())->type_name("N");
  AddFlag(app, "--html", d.Html,
          "also write the HTML test page beside the " +
              ListOfKinds([](const ExportKindTraits& kind) { return kind.TestPage.has_value(); }, NameOf, "or"));
  AddFlag(app, "--quiet", quiet, "no progress line");
  AddFlag(app, "--estimate", estimate, "print the expected size of OUTPUT and write nothing");
  app.add_option("--jobs", options.Jobs,
                 "threads to work on, default every core; the files are the same for any number")
      ->type_name("N")
      ->check(WholeNumberIn(kJobsRange));
}

std::string QualityError(ExportKind kind, int quality) {
  const ExportKindTraits& traits = TraitsOf(kind);
  if (!HasQuality(traits)) {
    return "--quality applies to " + ListOfKinds(HasQuality, KindWord, "and") + ", not " + traits.Word;
  }
  const VideoKindTraits& video = TraitsOf(*traits.Video);
  if (quality >= video.MinQuality && quality <= video.MaxQuality) return {};
  return "--quality: takes a whole number from " + std::to_string(video.MinQuality) + " to " +
         std::to_string(video.MaxQuality) + " for " + traits.Word + ", not " + std::to_string(quality);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Declared declared;
  ExportRequest& request = result.Options.Request;
  Declare(declared, request, result.Options.Quiet, result.Options.Estimate);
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

  request.Picture = declared.Picture;
  request.Target = declared.Output;
  request.Animation.Mode = static_cast<RippleMode>(declared.Mode);
  request.Options.Gif.Palette = static_cast<GifPaletteKind>(declared.Palette);
  request.Options.Gif.Dither = static_cast<DitherKind>(declared.Dither);
  request.Options.WithPicture = !declared.ReflectionOnly;
  request.TestPage = declared.Html ? TestPageWish::Yes : TestPageWish::No;
  if (declared.Picture.empty() || declared.Output.empty()) {
    result.Text = std::string(declared.Picture.empty() ? "PICTURE" : "OUTPUT") + " is an empty name";
    return result;
  }
  // A file says its kind by its extension; a folder of numbered files may
  // be named anything else.
  const std::string extension = LowerCaseExtension(request.Target);
  const std::optional<ExportKind> named =
      extension.size() > 1 ? ExportKindFor(std::string_view(extension).substr(1), false) : std::nullopt;
  if (declared.FormatOption->count() > 0) {
    request.Kind = static_cast<ExportKind>(declared.Kind);
    if (named && *named != request.Kind) {
      result.Text =
          std::string("--format ") + TraitsOf(request.Kind).Word + " contradicts OUTPUT's extension " + extension;
      return result;
    }
  } else if (named) {
    request.Kind = *named;
  } else {
    result.Text = "cannot tell the format from " + declared.Output + ": give --format " + Words(FormatWords()) + " (" +
                  ListOfKinds(IsSequence, KindWord, "and") + " write into a folder)";
    return result;
  }
  if (declared.QualityOption->count() > 0) {
    result.Text = QualityError(request.Kind, request.Options.Quality);
    if (!result.Text.empty()) return result;
  }
  for (const CLI::Option* option : declared.GifOptions) {
    if (option->count() > 0 && request.Kind != ExportKind::Gif) {
      result.Text = option->get_name() + " applies to gif, not " + TraitsOf(request.Kind).Word;
      return result;
    }
  }
  if (declared.Html && !TraitsOf(request.Kind).TestPage) {
    result.Text = std::string("--html: there is no test page for --format ") + TraitsOf(request.Kind).Word;
    return result;
  }
  result.What = ParseResult::Outcome::Run;
  return result;
}

}  // namespace vantel::cli
