// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FoncUtils.h"

#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "support/LibLang.h"

namespace vantel {

std::string CaptionToHint(const std::string& caption) {
  if (caption.empty()) return {};
  std::string text = caption;
  if (const std::size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0) text.resize(text.size() - 3);
  if (!text.empty() && text.back() == ':') text.pop_back();
  // Bytes of UTF-8 sequences are all 0x80 or above, so a byte test is safe.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::int64_t FileSizeOf(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || error) return -1;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return -1;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const bool closed = std::fclose(file) == 0;
  if (error || !closed) return -1;
  return static_cast<std::int64_t>(size);
}

std::string SizeToText(std::int64_t size, const std::locale& locale) {
  constexpr std::int64_t kKiB = 1024;
  constexpr std::int64_t kMiB = kKiB * 1024;
  constexpr std::int64_t kGiB = kMiB * 1024;
  if (size < 2) return std::to_string(size) + " " + LangByte;
  if (size < kKiB) return std::to_string(size) + " " + LangBytes;

  const std::int64_t unit = size < kMiB ? kKiB : size < kGiB ? kMiB : kGiB;
  const std::string& word = size < kMiB ? LangKB : size < kGiB ? LangMB : LangGB;
  // snprintf follows the C locale, which the caller does not control here:
  // format with a point and put the wanted separator in its place.
  char number[64];
  std::snprintf(number, sizeof number, "%.2f", static_cast<double>(size) / static_cast<double>(unit));
  std::string text = number;
  const char separator = std::use_facet<std::numpunct<char>>(locale).decimal_point();
  if (const std::size_t point = text.find_first_of(".,"); point != std::string::npos) text[point] = separator;
  return text + " " + word;
}

void UseUserNumberFormat() {
  // std::locale::global also switches the C library's locale when the new
  // one has a name; the libraries we call (ImageMagick among them) keep the
  // C locale they had.
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string cLocale = current != nullptr ? current : "C";
  try {
    std::locale::global(std::locale(std::locale(), std::locale(""), std::locale::numeric));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment: keep the current conventions.
  }
  std::setlocale(LC_ALL, cLocale.c_str());
}

namespace {

class DecimalPoint : public std::numpunct<char> {
 public:
  explicit DecimalPoint(char point) : Point(point) {}

 protected:
  char do_decimal_point() const override { return Point; }

 private:
  char Point;
};

}  // namespace

void UseNumberFormatOf(TextLanguage language) {
  const char point = DecimalPointOf(language);
  if (point == 0) {
    UseUserNumberFormat();
    return;
  }
  // A locale made of a facet has no name, so the C library's locale stays.
  std::locale::global(std::locale(std::locale(), new DecimalPoint(point)));
}

}  // namespace vantel
