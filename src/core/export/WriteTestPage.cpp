// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WriteTestPage.h"

#include <string_view>
#include <vector>

#include "support/AtomicFile.h"
#include "support/FilePaths.h"
#include "support/FoncUtils.h"

namespace vantel {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one UTF-8 character at text[at] and moves at past it. A byte that
// does not start a valid sequence (file names need not be UTF-8) reads as
// the replacement character and is skipped alone.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  }
  if (length == 0 || at + length > text.size()) {
    ++at;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return value;
}

// Text for the page: markup characters escaped, and everything outside
// printable ASCII as a numeric character reference, so the page reads the
// same in whatever encoding the browser assumes.
std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, at);
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&#39;"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        }
    }
  }
  return out;
}

// "file://" and the absolute path, every byte that is not unreserved in a
// URL percent-encoded (a UTF-8 name thus byte by byte), with any backslash
// turned into a slash.
std::string FileUrl(const std::filesystem::path& path) {
  const std::filesystem::path absolute = AbsolutePath(path);
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : absolute.string()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '/') {
      url += '/';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0x0F];
    }
  }
  return url;
}

std::string ImageLine(const std::filesystem::path& path, int width, int height) {
  return "<img src=\"" + HtmlText(FileUrl(path)) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\">";
}

std::string VideoLine(const std::filesystem::path& path, int width, int height) {
  return "<video src=\"" + HtmlText(FileUrl(path)) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" autoplay loop muted playsinline></video>";
}

std::string Caption(const std::filesystem::path& path, int width, int height) {
  return HtmlText(path.string()) + " (" + std::to_string(width) + " x " + std::to_string(height) +
         " pixels / " + HtmlText(SizeToText(FileSizeOf(path))) + ")";
}

}  // namespace

std::filesystem::path TestPagePath(const std::filesystem::path& file) {
  std::filesystem::path page = file;
  return page.replace_extension(".htm");
}

FileResult WriteTestPageFile(const std::filesystem::path& file, int width, int height, bool withPicture,
                             const TestPagePicture& picture, TestPageMedia media) {
  const std::string mediaLine =
      media == TestPageMedia::Video ? VideoLine(file, width, height) : ImageLine(file, width, height);
  std::vector<std::string> lines = {
      "<html>",
      "<head>",
      "<title>Test de " + HtmlText(file.filename().string()) + "</title>",
      "</head>",
      "<body>",
      "<table border=\"0\">",
      "<tr><td align=\"center\">",
  };
  // The fixed lines are made in place (emplace_back): moving a short
  // temporary string into the vector leads GCC 12's -O3 to a false
  // -Warray-bounds on the moved characters.
  if (withPicture) {
    lines.push_back(mediaLine);
    lines.emplace_back("</td></tr>");
    lines.emplace_back("<tr><td align=\"center\">");
    lines.push_back(Caption(file, width, height));
  } else {
    lines.push_back(ImageLine(picture.FileName, picture.Width, picture.Height) + "<br>");
    lines.push_back(mediaLine);
    lines.emplace_back("</td></tr>");
    lines.emplace_back("<tr><td align=\"center\">");
    lines.push_back(Caption(picture.FileName, picture.Width, picture.Height) + "<br>" +
                    Caption(file, width, height));
  }
  for (const char* end : {"</td></tr>", "</table>", "</body>", "</html>"}) lines.emplace_back(end);

  std::string page;
  for (const std::string& line : lines) page += line + "\r\n";

  return WriteFileAtomically(TestPagePath(file), page.data(), page.size());
}

}  // namespace vantel
