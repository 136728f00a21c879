// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HelpText.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/ExportRun.h"
#include "export/ExportKind.h"
#include "export/ExportPipelines.h"
#include "export/WriteTestPage.h"
#include "imagefiles/BmpConvert.h"
#include "support/WrapText.h"

namespace vantel::cli {

namespace {

// The columns a UTF-8 text takes: its bytes that do not continue a
// character (the families' names have no wide characters).
std::size_t Columns(const std::string& text) {
  // The top two bits of a UTF-8 continuation byte are 10, so masking with 0xC0 leaves 0x80 for
  // those alone. "é" is C3 A9: C3 gives C0 and is counted, A9 gives 80 and is not, so two bytes
  // make one column.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "  Family    a, b, c": each reader of the format registry with its
// extensions, in columns.
std::string PictureFormats() {
  // The registry has to be filled before FilterPairs() is read below, since the list comes from
  // nothing else.
  RegisterImageFormats();
  std::vector<std::pair<std::string, std::string>> families;
  // The widest name is known only after the whole first loop, so the rows are collected there and
  // laid out in a second one.
  std::size_t nameWidth = 0;
  for (const auto& [display, patterns] : ImageFormats().FilterPairs()) {
    std::string extensions;
    for (std::size_t start = 0; start < patterns.size();) {
      // The last pattern has no ';' after it, so find() gives npos. Clamping that to the size lets
      // start move past the end and stop the loop; npos + 1 would wrap to 0 and begin again.
      const std::size_t end = std::min(patterns.find(';', start), patterns.size());
      // For "*.bmp;*.dib" the first round has start 0 and end 5 and takes the 3 characters from 2,
      // "bmp"; the second has start 6 and end 11 and takes "dib". This relies on every pattern
      // beginning with the two characters "*.".
      extensions += (extensions.empty() ? "" : ", ") + patterns.substr(start + 2, end - start - 2);  // no "*."
      start = end + 1;
    }
    // Cuts at the last " (", so a name with parentheses of its own keeps them; a name without any
    // is kept whole.
    families.emplace_back(display.substr(0, display.rfind(" (")), extensions);
    nameWidth = std::max(nameWidth, Columns(families.back().first));
  }
  std::string text;
  for (const auto& [name, extensions] : families) {
    // nameWidth is the maximum, so the subtraction cannot go below 2. With a widest name of 5
    // columns, one of 3 gets 4 spaces, and both lists start after 9 columns.
    text += "  " + name + std::string(nameWidth + 2 - Columns(name), ' ') + extensions + "\n";
  }
  return text;
}

// What the tool writes, from the kinds' table.
std::string WhatItWrites() {
  const auto name = [](const ExportKindTraits& kind) { return std::string(kind.Name); };
  const auto isFile = [](const ExportKindTraits& kind) { return !kind.IsSequence(); };
  // With loops below, this splits the single-file kinds in two by Repeats; a sequence falls in
  // neither list.
  const auto repeats = [&](const ExportKindTraits& kind) { return isFile(kind) && kind.Repeats; };
  const auto loops = [&](const ExportKindTraits& kind) { return isFile(kind) && !kind.Repeats; };
  // Video is tested before it is dereferenced, as a kind may have none.
  const auto evenSize = [](const ExportKindTraits& kind) { return kind.Video && TraitsOf(*kind.Video).EvenSize; };
  const std::string text =
      "Writes the animated water reflection of PICTURE as " + KindsSummary() +
      "; numbered files go into the folder OUTPUT. " + ListOfKinds(loops, name, "and") + " loop forever; " +
      ListOfKinds(repeats, name, "and") + " play the animation --repeat times. " + ListOfKinds(evenSize, name, "and") +
      " store only even sizes: an odd width or height is padded by repeating the last column or row.";
  // 90 is the line length HelpText.h promises; the rest of the footer is broken by hand.
  return WrapText(text, 90) + "\n";
}

std::string Status(int status, const std::string& meaning) {
  const std::string number = std::to_string(status);
  // The two spaces and the field of 5 put the meaning after 7 columns, matching the hand-indented
  // continuation lines in HelpFooter(). 0 gets 4 spaces and 130 gets 2. A number of more than 5
  // digits would wrap the unsigned subtraction.
  return "  " + number + std::string(5 - number.size(), ' ') + meaning + "\n";
}

}  // namespace

std::string HelpFooter() {
  // Frame numbers count from 0, which is why the example with --frames 30 further down ends at 29.
  const std::string firstFrame = SequenceFileName(PictureBaseName("photo.jpg"), 0, "bmp");
  const std::string secondFrame = SequenceFileName(PictureBaseName("photo.jpg"), 1, "bmp");
  const std::string page = TestPagePath("web.gif").string();
  // Each helper's text ends with its own newline, so the "\n" that opens the next literal makes
  // the blank line between sections.
  return WhatItWrites() +
         "\n"
         "Pictures read (by their extension, in any case):\n" +
         PictureFormats() +
         "\n"
         "Stopping:\n"
         "  Ctrl+C (SIGINT), SIGTERM or SIGHUP stops the export and removes the unfinished file:\n"
         "  an older file of that name stays as it was. A sequence keeps the frame files already\n"
         "  written, and says how many. A signal that comes once the file is complete leaves it in\n"
         "  place, without its test page. A second signal ends the tool at once.\n"
         "\n"
         "Files:\n"
         "  A sequence's files are named after PICTURE, without its folder and extension, and the\n"
         "  frame number from 00: photo.jpg gives " + firstFrame + ", " + secondFrame + ", ... (or .jpg) in the\n"
         "  folder OUTPUT. Every other kind is the one file OUTPUT. --html writes the test page\n"
         "  beside it, named after OUTPUT with the extension .htm: web.gif gives " + page + ".\n"
         "  A file takes its name only once it is complete; until then an older file of that name\n"
         "  stays as it was. A device or FIFO as OUTPUT is refused, never written to.\n"
         "\n"
         "Exit status:\n" +
         Status(0, "the output was written (with --estimate: its size was printed)") +
         Status(kExitFailure, "the picture or the overlay could not be read, an output could not be") +
         "       written, or the picture and the options make no frame the kind holds\n"
         "       (no water rows, or a frame too large)\n" +
         Status(kExitUsage, "a usage error: an unknown, repeated, contradicting or out-of-range") +
         "       option, a missing argument, or OUTPUT naming PICTURE itself\n" +
         Status(kExitSignalBase + SIGHUP, "stopped by SIGHUP") +
         Status(kExitSignalBase + SIGINT, "stopped by Ctrl+C (SIGINT)") +
         Status(kExitSignalBase + SIGTERM, "stopped by SIGTERM") +
         "\n"
         "Examples:\n"
         "  $ vantel-export --colors 64 --html photo.jpg web.gif\n"
         "  An animated GIF of 64 colours, and its test page " + page + " beside it.\n"
         "\n"
         "  $ vantel-export --format jpg --reflection-only --frames 30 photo.jpg frames\n"
         "  The reflection alone as 30 JPEG files, " + SequenceFileName("photo", 0, "jpg") + " to " +
         SequenceFileName("photo", 29, "jpg") + ", in the folder frames.\n"
         "\n"
         "  $ vantel-export --repeat 10 --speed fast --quality 28 photo.jpg clip.mp4\n"
         "  An H.264 video of the animation played 10 times at the fast speed, at CRF 28.\n"
         "\n"
         "  $ vantel-export --water-line 60% --water existing --fade 40 --overlay boat.png lake.jpg lake.gif\n"
         "  The lake already in the lower 40 % of the photo ripples and darkens toward the deep\n"
         "  water's colour; the boat of boat.png stays still in front of it.\n"
         "\n"
         "  $ vantel-export --palette best --optimize --estimate photo.jpg web.gif\n"
         "  Prints the size the GIF with the best palette, optimised, would have, and writes\n"
         "  nothing.\n";
}

}  // namespace vantel::cli
