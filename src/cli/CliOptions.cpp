#include "cli/CliOptions.h"

#include <charconv>
#include <optional>
#include <utility>

#include "support/LowerCase.h"

namespace vantel::cli {

namespace {

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

struct Choice {
  const char* Word;
  int Value;
};

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : Arguments_(arguments) {}

  ParseResult Run() {
    std::vector<std::string> positional;
    bool formatGiven = false;
    for (Next_ = 0; Next_ < Arguments_.size() && Result_.Error.empty();) {
      const std::string argument = Arguments_[Next_++];
      if (argument == "--") {
        while (Next_ < Arguments_.size()) positional.push_back(Arguments_[Next_++]);
        break;
      }
      if (argument.size() < 2 || argument[0] != '-') {
        positional.push_back(argument);
        continue;
      }
      std::string name = argument;
      Inline_.reset();
      if (const std::size_t equals = argument.find('='); equals != std::string::npos && argument.rfind("--", 0) == 0) {
        name = argument.substr(0, equals);
        Inline_ = argument.substr(equals + 1);
      }
      CliOptions& o = Result_.Options;
      if (name == "-h" || name == "--help") {
        o.ShowHelp = true;
      } else if (name == "--version") {
        o.ShowVersion = true;
      } else if (name == "--reflection-only") {
        o.WithPicture = false;
      } else if (name == "--html") {
        o.Html = true;
      } else if (name == "--quiet") {
        o.Quiet = true;
      } else if (name == "--format") {
        int format = 0;
        if (ReadChoice(name, {{"bmp", 0}, {"jpg", 1}, {"gif", 2}, {"avi", 3}}, format)) {
          o.Format = static_cast<OutputFormat>(format);
          formatGiven = true;
        }
      } else if (name == "--frames") {
        ReadNumber(name, 2, 30, o.Frames);
      } else if (name == "--height") {
        ReadNumber(name, 30, 100, o.HeightPercent);
      } else if (name == "--repeat") {
        ReadNumber(name, 1, 100, o.Repeat);
      } else if (name == "--colors") {
        ReadChoice(name, {{"16", 16}, {"32", 32}, {"64", 64}, {"256", 256}}, o.Colours);
      } else if (name == "--mode") {
        int mode = 0;
        if (ReadChoice(name, {{"perspective", 0}, {"regular", 1}}, mode)) {
          o.Mode = mode == 0 ? RippleMode::Perspective : RippleMode::Regular;
        }
      } else if (name == "--ripple") {
        ReadChoice(name, {{"short", 1}, {"medium", 2}, {"long", 3}}, o.WaveLength);
      } else if (name == "--speed") {
        ReadChoice(name, {{"slow", 200}, {"medium", 120}, {"fast", 50}}, o.IntervalMs);
      } else {
        Result_.Error = "unknown option " + name;
      }
      if (Result_.Error.empty() && Inline_ && !Consumed_) Result_.Error = "option " + name + " takes no value";
      Consumed_ = false;
    }
    if (!Result_.Error.empty()) return std::move(Result_);
    if (Result_.Options.ShowHelp || Result_.Options.ShowVersion) {
      Result_.Ok = true;
      return std::move(Result_);
    }
    if (positional.size() != 2) {
      Result_.Error = positional.size() < 2 ? "expected PICTURE and OUTPUT" : "too many arguments: expected PICTURE and OUTPUT";
      return std::move(Result_);
    }
    Result_.Options.Picture = positional[0];
    Result_.Options.Output = positional[1];
    if (!formatGiven) {
      const std::string extension = LowerCaseExtension(Result_.Options.Output);
      if (extension == ".gif") {
        Result_.Options.Format = OutputFormat::Gif;
      } else if (extension == ".avi") {
        Result_.Options.Format = OutputFormat::Avi;
      } else {
        Result_.Error = "cannot tell the format from " + Result_.Options.Output.string() +
                        ": give --format bmp|jpg|gif|avi (bmp and jpg write into a folder)";
        return std::move(Result_);
      }
    }
    Result_.Ok = true;
    return std::move(Result_);
  }

 private:
  std::optional<std::string> Value(const std::string& name) {
    Consumed_ = true;
    if (Inline_) return Inline_;
    if (Next_ < Arguments_.size()) return Arguments_[Next_++];
    Result_.Error = "option " + name + " needs a value";
    return std::nullopt;
  }

  bool ReadNumber(const std::string& name, int low, int high, int& target) {
    const std::optional<std::string> text = Value(name);
    if (!text) return false;
    const std::optional<int> number = ParseInt(*text);
    if (!number || *number < low || *number > high) {
      Result_.Error = "option " + name + " takes a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + *text + "\"";
      return false;
    }
    target = *number;
    return true;
  }

  bool ReadChoice(const std::string& name, std::initializer_list<Choice> choices, int& target) {
    const std::optional<std::string> text = Value(name);
    if (!text) return false;
    std::string valid;
    for (const Choice& choice : choices) {
      if (*text == choice.Word) {
        target = choice.Value;
        return true;
      }
      valid += (valid.empty() ? "" : "|") + std::string(choice.Word);
    }
    Result_.Error = "option " + name + " takes " + valid + ", not \"" + *text + "\"";
    return false;
  }

  const std::vector<std::string>& Arguments_;
  std::size_t Next_ = 0;
  std::optional<std::string> Inline_;
  bool Consumed_ = false;
  ParseResult Result_;
};

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) { return Parser(arguments).Run(); }

std::string FormatName(OutputFormat format) {
  switch (format) {
    case OutputFormat::Bmp: return "bmp";
    case OutputFormat::Jpg: return "jpg";
    case OutputFormat::Gif: return "gif";
    case OutputFormat::Avi: return "avi";
  }
  return "gif";
}

std::string UsageText() {
  return "Usage: vantel-export [options] PICTURE OUTPUT\n"
         "Writes the animated water reflection of PICTURE as numbered BMP or JPEG files,\n"
         "one animated GIF or one uncompressed AVI video.\n"
         "\n"
         "  --format bmp|jpg|gif|avi    default: from OUTPUT's extension (.gif, .avi); required\n"
         "                              for bmp and jpg, where OUTPUT is a folder (made if missing)\n"
         "  --frames N                  frames of the animation, 2-30, default 5\n"
         "  --height PCT                reflection height in % of the picture, 30-100, default 90\n"
         "  --mode perspective|regular  ripple mode, default perspective\n"
         "  --ripple short|medium|long  ripple length (regular mode only), default medium\n"
         "  --speed slow|medium|fast    200, 120 or 50 ms a frame, default medium\n"
         "  --colors 16|32|64|256       colours of the GIF, default 256\n"
         "  --reflection-only           write the reflection alone (default: picture and reflection)\n"
         "  --repeat N                  times the animation is repeated in the AVI, 1-100, default 1\n"
         "  --html                      also write the HTML test page beside the GIF\n"
         "  --quiet                     no progress line\n"
         "  -h, --help                  show this help\n"
         "  --version                   show the version\n";
}

}  // namespace vantel::cli
