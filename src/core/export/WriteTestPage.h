// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "support/FileResult.h"

namespace vantel {

// The opened picture, shown above a GIF that holds the reflection only.
struct TestPagePicture {
  std::filesystem::path FileName;
  int Width = 0;
  int Height = 0;
};

// How the page shows the exported file: as an image (GIF, WebP, APNG), or as
// a video that starts by itself, muted, and loops (MP4, WebM).
enum class TestPageMedia { Image, Video };

// Where the test page of a file goes: the file's path with ".htm" as
// extension.
std::filesystem::path TestPagePath(const std::filesystem::path& file);

// Writes the HTML test page of the exported file (a GIF, width × height
// pixels) beside it, replacing an older page only once the new one is
// complete. withPicture: the file holds the picture with its reflection and
// is shown alone; otherwise picture is shown above it. The page is plain
// ASCII with CR LF line ends: names are HTML-escaped, non-ASCII characters
// written as numeric references, and the sources are percent-encoded file
// URLs of the absolute paths. A failure names the page; an older page then
// stays as it was. The page of another kind of file has the same lines, the
// file in a <video> element when it is a video.
FileResult WriteTestPageFile(const std::filesystem::path& file, int width, int height, bool withPicture,
                             const TestPagePicture& picture, TestPageMedia media = TestPageMedia::Image);

}  // namespace vantel
