// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"
#include "cli/ArgumentScan.h"
#include "cli/HelpText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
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
// The number beside each word is the enumerator's own value, so Declared::Mode can hold it as an
// int and ParseCommandLine casts it back to RippleMode.
constexpr NamedValue kModeWords[] = {{"perspective", static_cast<int>(RippleMode::Perspective)},
                                     {"regular", static_cast<int>(RippleMode::Regular)}};

// The --format words, one for each kind.
const std::vector<NamedValue>& FormatWords() {
  // Built on the first call and kept until the program ends. OneOf stores only a span into this
  // list, so a list local to the call would leave the validator reading freed memory.
  static const std::vector<NamedValue> words = [] {
    std::vector<NamedValue> list;
    for (const ExportKindTraits& kind : ExportKinds()) list.push_back({kind.Word, static_cast<int>(kind.Kind)});
    return list;
  }();
  return words;
}

// Joins the words with "|" in table order, as in "perspective|regular". The text serves both as
// the option's type in the help and as the list in OneOf's error message.
std::string Words(std::span<const NamedValue> values) {
  std::string words;
  for (const NamedValue& value : values) words += (words.empty() ? "" : "|") + std::string(value.Word);
  return words;
}

// These five functions are passed to ListOfKinds, which takes one to choose the kinds and one to
// give the text for each. That way the help and the error messages follow the table of kinds.
std::string NameOf(const ExportKindTraits& kind) { return kind.Name; }
std::string KindWord(const ExportKindTraits& kind) { return kind.Word; }
bool IsSequence(const ExportKindTraits& kind) { return kind.IsSequence(); }
bool IsFile(const ExportKindTraits& kind) { return !kind.IsSequence(); }
bool TakesQuality(const ExportKindTraits& kind) { return kind.TakesQuality(); }

// Searches by value, not by position. If two words share the default value the first is named, and
// if none has it the text is empty.
std::string WordOf(const ChoiceSetting& setting) {
  for (const NamedValue& value : setting.Values) {
    if (value.Value == setting.Default) return std::string(value.Word);
  }
  return {};
}

// Every number option takes plain decimal digits: CLI11 itself would read
// "010" as octal, "0x10" as hexadecimal, "+9" and " 9" as 9 and "" as 0.
bool IsPlainWholeNumber(std::string_view text) {
  // The one-character case lets "0" through while "010" fails on its leading zero. Signs, spaces
  // and an empty text fail too.
  return !text.empty() && (text.size() == 1 || text[0] != '0') &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a plain whole number; none when the text is not one or its
// value does not fit an int.
std::optional<int> PlainWholeNumber(std::string_view text) {
  int value = 0;
  // The digit test has to come first: from_chars alone would accept "-5" and would read "12x" as
  // 12. After it, the only failure left is a number too large for an int, such as "99999999999".
  if (!IsPlainWholeNumber(text) || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    return std::nullopt;
  }
  return value;
}

// The validators' texts follow CLI11's "--name: " in its error messages; an
// empty description keeps them out of the help, which shows the values as
// the option's type.
CLI::Validator WholeNumber(const NumberSetting& range) {
  // The lambda copies the range, since the validator outlives the call and one caller passes the
  // temporary that QualityRange returns.
  return CLI::Validator(
      [range](std::string& text) -> std::string {
        const std::string wanted =
            "takes a whole number from " + std::to_string(range.Min) + " to " + std::to_string(range.Max);
        // Spelling and range get different messages. With --jobs, "010" is told about plain
        // decimal digits and "300" about the range 1 to 256. A number too large for an int is
        // spelled correctly, so it has no value below and gets the range message.
        if (!IsPlainWholeNumber(text)) return wanted + " in plain decimal digits, not \"" + text + "\"";
        const std::optional<int> value = PlainWholeNumber(text);
        const bool inRange = value && *value >= range.Min && *value <= range.Max;
        return inRange ? std::string() : wanted + ", not \"" + text + "\"";
      },
      "");
}

// Replaces the word by its value, so that the option reads it as a number.
CLI::Validator OneOf(std::span<const NamedValue> values) {
  // Only the span is captured, not the words, so the table behind it must live until parsing is
  // over.
  return CLI::Validator(
      [values](std::string& text) -> std::string {
        for (const NamedValue& value : values) {
          if (text == value.Word) {
            // The parser converts the changed text afterwards, so the int target receives the
            // number. The match is exact: "regular" is replaced, "Regular" is refused.
            text = std::to_string(value.Value);
            return {};
          }
        }
        return "takes " + Words(values) + ", not \"" + text + "\"";
      },
      "");
}

// "N%", a share of the picture's height, or a whole number of rows from 1
// (held to the picture's height once it is read).
std::optional<WaterLine> ReadWaterLine(std::string_view text) {
  // The sign is cut off before the number is read, so "50%" becomes "50" with percent set. A lone
  // "%" leaves an empty text, which PlainWholeNumber refuses.
  const bool percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  const std::optional<int> value = PlainWholeNumber(text);
  if (!value || *value < 1) return std::nullopt;
  // Only a percentage has an upper bound here. "150%" is refused, but "150" passes as rows, and
  // WaterLineError in the export run compares it with the picture.
  if (percent && *value > kWaterLinePercentSetting.Max) return std::nullopt;
  return WaterLine{percent ? WaterLineUnit::Percent : WaterLineUnit::Rows, *value};
}

// "#RRGGBB" in either case.
std::optional<Color> ReadColor(std::string_view text) {
  // The length has to be tested separately, because from_chars would be content with fewer digits:
  // "#123" would otherwise be read as a very dark blue.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + 1, end, value, 16);
  // from_chars stops without an error at the first character that is no hexadecimal digit, so
  // "#12G456" is caught only by comparing where it stopped with the end.
  if (error != std::errc() || stop != end) return std::nullopt;
  // For "#3366CC" the value is 0x3366CC. Shifting by 16 leaves 0x33 for red, shifting by 8 leaves
  // 0x3366, which the cast cuts to 0x66 for green, and the plain cast keeps 0xCC for blue.
  return MakeColor(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value));
}

// The buffer holds exactly the "#", six digits and the closing zero. ReadColor can read the result
// back.
std::string ColorText(Color color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", ColorRed(color), ColorGreen(color), ColorBlue(color));
  return text;
}

// Takes the texts that read gives a value for.
template <class Read>
CLI::Validator Readable(Read read, std::string what) {
  // The value that read returns is used only as a yes or no, and the text is left unchanged.
  // TakeWater therefore calls the same reader again to get the value.
  return CLI::Validator(
      [read, what](std::string& text) -> std::string {
        if (read(text)) return {};
        return "takes " + what + ", not \"" + text + "\"";
      },
      "");
}

void AddNumber(CLI::App& app, const std::string& name, int& target, const NumberSetting& setting,
               const std::string& what) {
  // The parser writes to the target only when the option is given, so the default must be in place
  // beforehand. The parser keeps a reference to the target, which must stay alive and in place
  // until parsing ends.
  target = setting.Default;
  app.add_option(name, target,
                 what + ", default " + std::to_string(setting.Default))
      ->type_name("N (" + std::to_string(setting.Min) + "-" + std::to_string(setting.Max) + ")")
      ->check(WholeNumber(setting));
}

// This overload sets no default: the target must already hold one, as Kind, Mode and Language do
// in Declared, and the description has to name it.
CLI::Option* AddChoice(CLI::App& app, const std::string& name, int& target, std::span<const NamedValue> values,
                       const std::string& what) {
  return app.add_option(name, target, what)->type_name(Words(values))->transform(OneOf(values));
}

// Both the target's starting value and the word shown in the help come from the setting, so the
// two cannot drift apart.
CLI::Option* AddChoice(CLI::App& app, const std::string& name, int& target, const ChoiceSetting& setting,
                       const std::string& what) {
  target = setting.Default;
  return AddChoice(app, name, target, setting.Values, what + ", default " + WordOf(setting));
}

// A flag given twice is refused like any repeated option.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, bool& target, const std::string& what) {
  // Without disable_flag_override the parser would accept "--quiet=false" as a way to set the
  // flag.
  return app.add_flag(name, target, what)->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

// The --lang words, one for each language of the text table.
const std::vector<NamedValue>& LanguageWords() {
  // Taken from kTextLanguages, so a language added there gets its --lang word without a change
  // here. The list is static for the same reason as the one in FormatWords.
  static const std::vector<NamedValue> words = [] {
    std::vector<NamedValue> list;
    for (const TextLanguage language : kTextLanguages) list.push_back({NameOf(language), static_cast<int>(language)});
    return list;
  }();
  return words;
}

// What CLI11 reads into other shapes than the request's.
struct Declared {
  // Declare gives this parser references to the members below, so the object must not be moved or
  // copied between Declare and the end of the parse.
  CLI::App App{"", "vantel-export"};
  std::string Picture;
  std::string Output;
  // Only a starting value: ParseCommandLine reads it when --format was given and otherwise goes by
  // OUTPUT's extension.
  int Kind = static_cast<int>(ExportKind::Gif);
  int Mode = static_cast<int>(RippleMode::Perspective);
  int Palette = kGifPaletteSetting.Default;
  int Dither = kGifDitherSetting.Default;
  bool ReflectionOnly = false;
  bool Html = false;
  int Language = static_cast<int>(TextLanguage::Design);
  // Kept to ask count() whether the option was given, which the target cannot tell when the user
  // types the default. The parser owns the option, so the pointer is valid as long as App is.
  CLI::Option* FormatOption = nullptr;
  CLI::Option* QualityOption = nullptr;
  int Ripple = kRippleLengthSetting.Default;
  // Empty means the option was not given, because the validator refuses an empty text. The
  // request's own water line then stays. Tint works the same way.
  std::string WaterLine;
  int WaterKind = kWaterKindSetting.Default;
  std::string Tint;
  std::string Overlay;
  // The options that only the GIF takes.
  std::vector<CLI::Option*> GifOptions;
};

// The plain numbers are read straight into the request's water settings. The line, the kind, the
// tint and the overlay need converting or checking against other options, so they wait in Declared
// for TakeWater.
void DeclareWater(Declared& d, WaterSettings& water) {
  CLI::App& app = d.App;
  app.add_option("--water-line", d.WaterLine,
                 "rows of the picture above the water, or N % of its height; default: all of it (100%)")
      ->type_name("ROWS|N%")
      ->check(Readable(ReadWaterLine, "ROWS (a whole number from 1) or N% (N from 1 to 100)"));
  AddChoice(app, "--water", d.WaterKind, kWaterKindSetting,
            "mirror: the rows above the water line, mirrored under it; existing: the picture stays whole and its "
            "own rows under the line ripple in place (--height does not apply)");
  AddNumber(app, "--strength", water.StrengthPercent, kStrengthSetting,
            "the ripple's shift in % of the designed one, 0 for still water");
  // The default written here lasts only until TakeWater, which replaces it with the period of
  // --ripple unless --wavelength was given.
  AddNumber(app, "--wavelength", water.WavelengthRows, kWavelengthSetting,
            "the ripple's period in rows with --mode regular, in place of --ripple (whose short, medium and "
            "long are " +
                std::to_string(RipplePeriodRows(1)) + ", " + std::to_string(RipplePeriodRows(2)) + " and " +
                std::to_string(RipplePeriodRows(3)) + " rows)");
  AddNumber(app, "--fade", water.FadePercent, kFadeSetting,
            "% by which the water's last row is blended toward --tint, the rows nearer the line less");
  app.add_option("--tint", d.Tint, "the colour of the fade, default " + ColorText(kDefaultTint))
      ->type_name("#RRGGBB")
      ->check(Readable(ReadColor, "a colour #RRGGBB"));
  app.add_option("--overlay", d.Overlay,
                 "a PNG picture with transparency, drawn unrippled over every frame from its top-left corner (a "
                 "boat, a pier); what lies outside the frame is cut off. Default: none")
      ->type_name("FILE");
}

// The water options once they are read: into the request, or why they
// cannot be.
std::string TakeWater(const Declared& d, CliOptions& options) {
  const CLI::App& app = d.App;
  WaterSettings& water = options.Request.Animation.Water;
  // The validators have already refused unreadable texts, so no value here means that the option
  // was absent and the request keeps its default.
  if (const std::optional<WaterLine> line = ReadWaterLine(d.WaterLine)) water.Line = *line;
  water.Kind = static_cast<WaterKind>(d.WaterKind);
  if (const std::optional<Color> tint = ReadColor(d.Tint)) water.Tint = *tint;
  // The test is whether the options were given, not what they hold, so "--wavelength" conflicts
  // with "--ripple" even when both name the same period. The mode must already be in the request,
  // otherwise the second test would look at the default mode.
  if (app.count("--wavelength") > 0) {
    if (app.count("--ripple") > 0) return "--wavelength and --ripple both set the ripple's period: give one of them";
    if (options.Request.Animation.Mode != RippleMode::Regular) return "--wavelength applies to --mode regular only";
  } else {
    water.WavelengthRows = RipplePeriodRows(d.Ripple);
  }
  // An empty OverlayFile means no overlay to the export run, so an empty name typed by the user
  // has to be refused here or it would be ignored without a word.
  if (app.count("--overlay") > 0 && d.Overlay.empty()) return "--overlay is an empty name";
  options.OverlayFile = d.Overlay;
  return {};
}

// "mp4 CRF 0-51 (default 23, lower is better), ...": the quality of each
// kind that has one.
std::string QualityHelp() {
  std::string help;
  for (const ExportKindTraits& kind : ExportKinds()) {
    // Kinds that are not video have no quality traits to describe, and Video is empty for them.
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
    // A negative LosslessQuality means that the kind has no such setting. 0 is a real quality and
    // is named.
    if (traits.LosslessQuality >= 0) help += ", " + std::to_string(traits.LosslessQuality) + " lossless";
    help += ")";
  }
  return help;
}

// Every quality any kind takes; the kind's own range is checked once the
// kind is known.
NumberSetting QualityRange() {
  NumberSetting range{0, 0, 0, 0};
  bool first = true;
  for (const ExportKindTraits& kind : ExportKinds()) {
    if (!kind.TakesQuality()) continue;
    const VideoKindTraits& traits = TraitsOf(*kind.Video);
    // The first kind sets both ends and the later ones only widen them. Without that case the
    // minimum would stay at the starting 0 even if no kind went that low. Kinds taking 0-51 and
    // 10-100 would together give 0-100.
    range.Min = first ? traits.MinQuality : std::min(range.Min, traits.MinQuality);
    range.Max = first ? traits.MaxQuality : std::max(range.Max, traits.MaxQuality);
    first = false;
  }
  return range;
}

// Binds each option to a field of the request, of the CliOptions or of Declared, and sets the
// defaults on the way. Both objects must outlive the parse. Rules that involve more than one
// option are not checked here, since the options may come in any order.
void Declare(Declared& d, CliOptions& cli) {
  CLI::App& app = d.App;
  ExportRequest& request = cli.Request;
  app.footer(HelpFooter());
  // Asking for the version or the help makes the parser throw, and ParseCommandLine turns that
  // into a text to show.
  app.set_version_flag("--version", std::string("vantel-export ") + kProductVersion, "show the version");
  app.set_help_flag("-h,--help", "show this help");
  // required() asks only that the argument is present. An empty name is refused later in
  // ParseCommandLine.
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
  AddChoice(app, "--ripple", d.Ripple, kRippleLengthSetting, "ripple length (regular mode only)");
  std::string speeds;
  for (const NamedValue& speed : kSpeedSetting.Values) {
    speeds += (speeds.empty() ? "" : ", ") + std::string(speed.Word) + " " + std::to_string(speed.Value);
  }
  // The value behind each speed word is the interval itself, so it can be read directly into
  // IntervalMs.
  AddChoice(app, "--speed", animation.IntervalMs, kSpeedSetting, "milliseconds a frame: " + speeds);
  DeclareWater(d, animation.Water);
  AddChoice(app, "--colors", options.ColorCount, kColorCountSetting,
            "colours of the " + ListOfKinds([](const ExportKindTraits& kind) { return kind.TakesColorCount; }, NameOf,
                                           "and"));
  // The parser accepts the options in this list with any format, since --format may follow them.
  // ParseCommandLine refuses them once the kind is known.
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
  d.QualityOption =
      app.add_option("--quality", options.Quality, QualityHelp())->type_name("N")->check(WholeNumber(QualityRange()));
  AddFlag(app, "--html", d.Html,
          "also write the HTML test page beside the " +
              ListOfKinds([](const ExportKindTraits& kind) { return kind.TestPage.has_value(); }, NameOf, "or"));
  AddChoice(app, "--lang", d.Language, LanguageWords(),
            "the test page's language: zh (Chinese), en (English), fr (French) or design (the designed page, the "
            "default); the tool's own messages stay English");
  AddFlag(app, "--quiet", cli.Quiet, "no progress line");
  AddFlag(app, "--durable", cli.Durable,
          "each file and its folder on the disk before the tool ends (default: only a replaced file is flushed)");
  AddFlag(app, "--estimate", cli.Estimate, "print the expected size of OUTPUT and write nothing");
  // Not declared through AddNumber: no default is written, so without the option Jobs keeps the
  // value it had in the request.
  app.add_option("--jobs", options.Jobs,
                 "threads to work on, " + std::to_string(kJobsRange.Min) + " to " + std::to_string(kJobsRange.Max) +
                     ", default every core; the files are the same for any number")
      ->type_name("N")
      ->check(WholeNumber(kJobsRange));
}

// The second half of the quality check. The parser has let through whatever some kind takes, so 80
// may pass there and still be refused here for a kind that takes 0-51. An empty text means that
// the quality fits.
std::string QualityError(ExportKind kind, int quality) {
  const ExportKindTraits& traits = TraitsOf(kind);
  if (!traits.TakesQuality()) {
    return "--quality applies to " + ListOfKinds(TakesQuality, KindWord, "and") + ", not " + traits.Word;
  }
  // Relies on TakesQuality being true only for kinds whose Video is set, as QualityRange does.
  const VideoKindTraits& video = TraitsOf(*traits.Video);
  if (quality >= video.MinQuality && quality <= video.MaxQuality) return {};
  return "--quality: takes a whole number from " + std::to_string(video.MinQuality) + " to " +
         std::to_string(video.MaxQuality) + " for " + traits.Word + ", not " + std::to_string(quality);
}

}  // namespace

// The outcome starts as UsageError, so an early return only has to fill in Text to refuse the
// command line. The single options are checked during the parse, and the rules between them
// afterwards, when the request is filled in.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Declared declared;
  ExportRequest& request = result.Options.Request;
  Declare(declared, result.Options);
  result.Text = ArgumentAtFault(declared.App, arguments);
  if (!result.Text.empty()) return result;
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // The order of the handlers matters: the help and version exceptions also derive from
  // ParseError, so catching that first would turn both into usage errors.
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
  // Must come before TakeWater, which compares this mode when --wavelength was given.
  request.Animation.Mode = static_cast<RippleMode>(declared.Mode);
  request.Options.Gif.Palette = static_cast<GifPaletteKind>(declared.Palette);
  request.Options.Gif.Dither = static_cast<DitherKind>(declared.Dither);
  // The option asks for the reflection alone while the request says whether the picture is
  // included, hence the negation.
  request.Options.WithPicture = !declared.ReflectionOnly;
  request.TestPage = declared.Html ? TestPageWish::Yes : TestPageWish::No;
  result.Options.PageLanguage = static_cast<TextLanguage>(declared.Language);
  result.Text = TakeWater(declared, result.Options);
  if (!result.Text.empty()) return result;
  if (declared.Picture.empty() || declared.Output.empty()) {
    result.Text = std::string(declared.Picture.empty() ? "PICTURE" : "OUTPUT") + " is an empty name";
    return result;
  }
  // A file says its kind by its extension; a folder of numbered files may
  // be named anything else.
  const std::string extension = LowerCaseExtension(request.Target);
  // The extension comes with its dot, which substr removes: ".gif" is looked up as "gif". The size
  // test leaves out both a name without an extension and one that ends in a bare dot.
  const std::optional<ExportKind> named =
      extension.size() > 1 ? ExportKindFor(std::string_view(extension).substr(1), false) : std::nullopt;
  // An extension that names no kind does not conflict with --format, so any file name can be used
  // with it. One that does name a kind must agree: "--format gif" with an OUTPUT that names
  // another kind is refused instead of one silently winning.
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
  // Being given is enough for a refusal, even with the default value: "--palette design" is an
  // error for a video just as "best" is.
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
  // The only place where the outcome becomes Run, so a caller that sees it has a request that
  // passed the checks above.
  result.What = ParseResult::Outcome::Run;
  return result;
}

}  // namespace vantel::cli
