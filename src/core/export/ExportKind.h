// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/WriteTestPage.h"
#include "video/VideoKind.h"

namespace vantel {

// The kinds of export, in the order of the export dialog's items: the four
// of the design first, then the compressed kinds. A kind's value is its item.
enum class ExportKind { Bmp, Jpg, Gif, Avi, Mp4, WebM, WebP, Apng };

// The pipeline that writes a kind.
enum class ExportWriter { Sequence, Gif, Avi, Video };

// The largest frame a kind's format or writer takes.
struct FrameLimit {
  int MaxWidth = std::numeric_limits<int>::max();
  int MaxHeight = std::numeric_limits<int>::max();
  // Where the writer also limits a frame's area: the most rows a frame of
  // the width may have.
  int (*MaxRowsFor)(int width) = nullptr;
};

// Everything the window and the tool know of a kind comes from here.
struct ExportKindTraits {
  ExportKind Kind = ExportKind::Gif;
  const char* Word = "";       // the tool's --format word
  const char* Extension = "";  // of the file, or of every file of a sequence; no dot
  const char* Name = "";       // "GIF": the save dialog's filter, messages
  const char* Label = "";      // the export dialog's item, UTF-8
  const char* Summary = "";    // what the tool's help says it writes
  ExportWriter Writer = ExportWriter::Gif;
  // The file holds the animation the repeat count's times and plays once.
  bool Repeats = false;
  // The GIF's colour count applies.
  bool TakesColorCount = false;
  // The kind's designed failures are raised errors with fixed messages (the
  // palette reduction's and the GIF writer's); the program shows its
  // failures as the application's errors.
  bool RaisesErrors = false;
  // A test page may follow, showing the file in this element; none for
  // numbered files and the AVI.
  std::optional<TestPageMedia> TestPage = std::nullopt;
  // The encoders' kind, for the Video writer.
  std::optional<VideoKind> Video = std::nullopt;
  // For the kinds that store even sizes (VideoKindTraits::EvenSize), the
  // limit of the frame as stored.
  FrameLimit Frames;

  // Numbered files, one per frame, into a folder.
  bool IsSequence() const { return Writer == ExportWriter::Sequence; }
  // The encoder takes a quality (VideoKindTraits::HasQuality).
  bool TakesQuality() const { return Video && TraitsOf(*Video).HasQuality; }
};

// Every kind, in the order of ExportKind.
std::span<const ExportKindTraits> ExportKinds();
const ExportKindTraits& TraitsOf(ExportKind kind);

// The kind of an item of the export dialog; none outside the list.
std::optional<ExportKind> ExportKindAt(int item);
// The kind of a --format word.
std::optional<ExportKind> ExportKindOfWord(std::string_view word);
// The kind that writes files of the extension (no dot, lower case): one
// file, or numbered files into a folder when sequence is set.
std::optional<ExportKind> ExportKindFor(std::string_view extension, bool sequence);

// Why a frame of width by pictureRows + reflectionRows pixels does not fit
// the kind, naming its limit: "a GIF frame is at most 65535 pixels high;
// this one is 76000 (40000 of picture and 36000 of reflection)". Empty when
// it fits.
std::string FrameTooLargeText(const ExportKindTraits& kind, int width, int pictureRows, int reflectionRows);

// For help texts: "a, b and c" (last is "and" or "or") of what text gives
// for each kind that keep takes, in the kinds' order.
std::string ListOfKinds(const std::function<bool(const ExportKindTraits&)>& keep,
                        const std::function<std::string(const ExportKindTraits&)>& text, std::string_view last);
// What the kinds write: "numbered BMP files, ... or one animated PNG (APNG)
// picture".
std::string KindsSummary();

}  // namespace vantel
