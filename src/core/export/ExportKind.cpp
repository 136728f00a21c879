// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportKind.h"

#include <vector>

namespace vantel {

namespace {

// A compressed kind takes its word, extension and name from its encoders'
// table; it repeats the animation unless the file loops by itself, and its
// test page shows a looping file as an image, the others as a video.
ExportKindTraits CompressedKind(ExportKind kind, VideoKind video, const char* label, const char* summary) {
  const VideoKindTraits& traits = TraitsOf(video);
  return {.Kind = kind,
          .Word = traits.Extension,
          .Extension = traits.Extension,
          .Name = traits.Name,
          .Label = label,
          .Summary = summary,
          .Writer = ExportWriter::Video,
          .Repeats = !traits.LoopsForever,
          .TestPage = traits.LoopsForever ? TestPageMedia::Image : TestPageMedia::Video,
          .Video = video};
}

// The rows must stand in the order of ExportKind, because TraitsOf uses a kind's value as the
// index: Bmp is 0 and Apng is 7. A new kind needs its row at the same position as its enumerator.
const std::vector<ExportKindTraits>& Table() {
  // Built on the first call and kept until the program ends, so the references and spans handed
  // out below stay valid. Building it inside the function also means TraitsOf(VideoKind) is not
  // called during this file's static initialisation.
  static const std::vector<ExportKindTraits> table = {
      {.Kind = ExportKind::Bmp,
       .Word = "bmp",
       .Extension = "bmp",
       .Name = "BMP",
       .Label = "BMP 连续",
       .Summary = "numbered BMP files",
       .Writer = ExportWriter::Sequence},
      {.Kind = ExportKind::Jpg,
       .Word = "jpg",
       .Extension = "jpg",
       .Name = "JPEG",
       .Label = "JPG 连续",
       .Summary = "numbered JPEG files",
       .Writer = ExportWriter::Sequence},
      {.Kind = ExportKind::Gif,
       .Word = "gif",
       .Extension = "gif",
       .Name = "GIF",
       .Label = "GIF 动画",
       .Summary = "one animated GIF",
       .Writer = ExportWriter::Gif,
       .TakesColorCount = true,
       .RaisesErrors = true,
       .TestPage = TestPageMedia::Image},
      {.Kind = ExportKind::Avi,
       .Word = "avi",
       .Extension = "avi",
       .Name = "AVI",
       .Label = "AVI 剪辑",
       .Summary = "one uncompressed AVI video",
       .Writer = ExportWriter::Avi,
       .Repeats = true},
      CompressedKind(ExportKind::Mp4, VideoKind::Mp4, "MP4 视频", "one MP4 (H.264) video"),
      CompressedKind(ExportKind::WebM, VideoKind::WebM, "WebM 视频", "one WebM (VP9) video"),
      CompressedKind(ExportKind::WebP, VideoKind::WebP, "WebP 动画", "one animated WebP picture"),
      CompressedKind(ExportKind::Apng, VideoKind::Apng, "APNG 动画", "one animated PNG (APNG) picture"),
  };
  return table;
}

}  // namespace

std::span<const ExportKindTraits> ExportKinds() { return Table(); }

// The index is not checked, so kind must be one of the enumerators; a plain number goes through
// ExportKindAt first.
const ExportKindTraits& TraitsOf(ExportKind kind) { return Table()[static_cast<std::size_t>(kind)]; }

std::optional<ExportKind> ExportKindAt(int item) {
  // With eight rows, items 0 to 7 give a kind, while -1 and 8 give none.
  if (item < 0 || static_cast<std::size_t>(item) >= Table().size()) return std::nullopt;
  return Table()[static_cast<std::size_t>(item)].Kind;
}

std::optional<ExportKind> ExportKindOfWord(std::string_view word) {
  for (const ExportKindTraits& traits : Table()) {
    // The match is exact and case-sensitive: "gif" finds the GIF, "GIF" finds nothing.
    if (word == traits.Word) return traits.Kind;
  }
  return std::nullopt;
}

std::optional<ExportKind> ExportKindFor(std::string_view extension, bool sequence) {
  for (const ExportKindTraits& traits : Table()) {
    // Both conditions must hold: "bmp" with sequence set gives Bmp, but "bmp" as a single file
    // gives nothing, since the BMP row is a sequence.
    if (extension == traits.Extension && traits.IsSequence() == sequence) return traits.Kind;
  }
  return std::nullopt;
}

std::string ListOfKinds(const std::function<bool(const ExportKindTraits&)>& keep,
                        const std::function<std::string(const ExportKindTraits&)>& text, std::string_view last) {
  std::vector<std::string> items;
  for (const ExportKindTraits& kind : Table()) {
    if (keep(kind)) items.push_back(text(kind));
  }
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last word replaces the comma before the final item only. For three items and "or", i = 1
    // adds ", " and i = 2 adds " or ", which makes "a, b or c". Two items give "a or b", one
    // stands alone, and none gives an empty string.
    if (i > 0) list += i + 1 == items.size() ? " " + std::string(last) + " " : std::string(", ");
    list += items[i];
  }
  return list;
}

std::string KindsSummary() {
  return ListOfKinds([](const ExportKindTraits&) { return true; },
                     [](const ExportKindTraits& kind) { return std::string(kind.Summary); }, "or");
}

}  // namespace vantel
