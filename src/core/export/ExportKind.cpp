// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportKind.h"

#include <string_view>
#include <vector>

#include "support/Translatable.h"
#include "avi/UAvi.h"
#include "gif/GifBlocks.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {

namespace {

// A compressed kind takes its word, extension and name from its encoders'
// table; it repeats the animation unless the file loops by itself, and its
// test page shows a looping file as an image, the others as a video.
ExportKindTraits CompressedKind(ExportKind kind, VideoKind video, const char* label, const char* summary) {
  const VideoKindTraits& traits = TraitsOf(video);
  const FrameLimit frames{traits.MaxSide, traits.MaxSide, traits.ThroughFFmpeg ? FFmpegMaxRows : nullptr};
  return {.Kind = kind,
          .Word = traits.Extension,
          .Extension = traits.Extension,
          .Name = traits.Name,
          .Label = label,
          .Summary = summary,
          .Writer = ExportWriter::Video,
          .Repeats = !traits.LoopsForever,
          .TestPage = traits.LoopsForever ? TestPageMedia::Image : TestPageMedia::Video,
          .Video = video,
          .Frames = frames};
}

const std::vector<ExportKindTraits>& Table() {
  static const std::vector<ExportKindTraits> table = {
      {.Kind = ExportKind::Bmp,
       .Word = "bmp",
       .Extension = "bmp",
       .Name = "BMP",
       .Label = VANTEL_TRANSLATABLE("ExportKinds", "BMP 连续"),
       .Summary = "numbered BMP files",
       .Writer = ExportWriter::Sequence,
       .Frames = {.MaxRowsFor = BmpMaxRows}},
      {.Kind = ExportKind::Jpg,
       .Word = "jpg",
       .Extension = "jpg",
       .Name = "JPEG",
       .Label = VANTEL_TRANSLATABLE("ExportKinds", "JPG 连续"),
       .Summary = "numbered JPEG files",
       .Writer = ExportWriter::Sequence,
       .Frames = {.MaxWidth = kJpegMaxSide, .MaxHeight = kJpegMaxSide}},
      {.Kind = ExportKind::Gif,
       .Word = "gif",
       .Extension = "gif",
       .Name = "GIF",
       .Label = VANTEL_TRANSLATABLE("ExportKinds", "GIF 动画"),
       .Summary = "one animated GIF",
       .Writer = ExportWriter::Gif,
       .TakesColorCount = true,
       .RaisesErrors = true,
       .TestPage = TestPageMedia::Image,
       .Frames = {.MaxWidth = kGifMaxSide, .MaxHeight = kGifMaxSide}},
      {.Kind = ExportKind::Avi,
       .Word = "avi",
       .Extension = "avi",
       .Name = "AVI",
       .Label = VANTEL_TRANSLATABLE("ExportKinds", "AVI 剪辑"),
       .Summary = "one uncompressed AVI video",
       .Writer = ExportWriter::Avi,
       .Repeats = true,
       .Frames = {.MaxRowsFor = TCreateAvi::MaxRowsFor}},
      CompressedKind(ExportKind::Mp4, VideoKind::Mp4, VANTEL_TRANSLATABLE("ExportKinds", "MP4 视频"),
                     "one MP4 (H.264) video"),
      CompressedKind(ExportKind::WebM, VideoKind::WebM, VANTEL_TRANSLATABLE("ExportKinds", "WebM 视频"),
                     "one WebM (VP9) video"),
      CompressedKind(ExportKind::WebP, VideoKind::WebP, VANTEL_TRANSLATABLE("ExportKinds", "WebP 动画"),
                     "one animated WebP picture"),
      CompressedKind(ExportKind::Apng, VideoKind::Apng, VANTEL_TRANSLATABLE("ExportKinds", "APNG 动画"),
                     "one animated PNG (APNG) picture"),
  };
  return table;
}

}  // namespace

std::span<const ExportKindTraits> ExportKinds() { return Table(); }

const ExportKindTraits& TraitsOf(ExportKind kind) { return Table()[static_cast<std::size_t>(kind)]; }

std::optional<ExportKind> ExportKindAt(int item) {
  if (item < 0 || static_cast<std::size_t>(item) >= Table().size()) return std::nullopt;
  return Table()[static_cast<std::size_t>(item)].Kind;
}

std::optional<ExportKind> ExportKindOfWord(std::string_view word) {
  for (const ExportKindTraits& traits : Table()) {
    if (word == traits.Word) return traits.Kind;
  }
  return std::nullopt;
}

std::optional<ExportKind> ExportKindFor(std::string_view extension, bool sequence) {
  for (const ExportKindTraits& traits : Table()) {
    if (extension == traits.Extension && traits.IsSequence() == sequence) return traits.Kind;
  }
  return std::nullopt;
}

namespace {

// "an MP4", "a WebM": a name in capitals is read letter by letter.
std::string WithArticle(std::string_view name) {
  const bool spelt = name.size() > 1 && !(name[1] >= 'a' && name[1] <= 'z');
  const std::string_view vowelSounds = spelt ? "AEFHILMNORSX" : "AEIOU";
  return (vowelSounds.find(name.front()) != std::string_view::npos ? "an " : "a ") + std::string(name);
}

}  // namespace

std::string FrameTooLargeText(const ExportKindTraits& kind, int width, int pictureRows, int reflectionRows) {
  const FrameLimit& limit = kind.Frames;
  // An odd side is stored one larger: the largest frame is the largest even
  // size within the limit.
  const bool even = kind.Video && TraitsOf(*kind.Video).EvenSize;
  const auto largest = [even](int size) { return even ? size & ~1 : size; };
  const int height = pictureRows + reflectionRows;
  const std::string frame = WithArticle(kind.Name) + " frame";
  const std::string thisOne = "; this one is " + std::to_string(height) +
                              (pictureRows > 0 ? " (" + std::to_string(pictureRows) + " of picture and " +
                                                     std::to_string(reflectionRows) + " of reflection)"
                                               : std::string());
  if (width > largest(limit.MaxWidth)) {
    return frame + " is at most " + std::to_string(largest(limit.MaxWidth)) + " pixels wide; this one is " +
           std::to_string(width);
  }
  if (height > largest(limit.MaxHeight)) {
    return frame + " is at most " + std::to_string(largest(limit.MaxHeight)) + " pixels high" + thisOne;
  }
  if (limit.MaxRowsFor != nullptr) {
    const int rows = largest(limit.MaxRowsFor(even ? width + (width & 1) : width));
    if (height > rows) {
      return frame + " " + std::to_string(width) + " pixels wide is at most " + std::to_string(rows) +
             " pixels high" + thisOne;
    }
  }
  return {};
}

std::string ListOfKinds(const std::function<bool(const ExportKindTraits&)>& keep,
                        const std::function<std::string(const ExportKindTraits&)>& text, std::string_view last) {
  std::vector<std::string> items;
  for (const ExportKindTraits& kind : Table()) {
    if (keep(kind)) items.push_back(text(kind));
  }
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Appended piece by piece: a temporary of "literal" + string leads
    // GCC 12's -O3 to a false -Wstringop-overflow.
    if (i > 0 && i + 1 == items.size()) {
      list.append(" ").append(last).append(" ");
    } else if (i > 0) {
      list.append(", ");
    }
    list += items[i];
  }
  return list;
}

std::string KindsSummary() {
  return ListOfKinds([](const ExportKindTraits&) { return true; },
                     [](const ExportKindTraits& kind) { return std::string(kind.Summary); }, "or");
}

}  // namespace vantel
