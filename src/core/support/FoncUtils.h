// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <locale>
#include <string>

#include "support/LibLang.h"

namespace vantel {

// The hint text of a menu caption: without its first "&", a trailing "..."
// and then a trailing ":", and without blanks and control characters at
// either end. Works on UTF-8 text.
std::string CaptionToHint(const std::string& caption);

// The size of the file in bytes, or -1 when it cannot be opened or measured
// (missing, no access, not a regular file).
std::int64_t FileSizeOf(const std::filesystem::path& path);

// A size in bytes as short text with a unit from the text table: "1 octet",
// "1023 octets", "1.50 Ko", "1.00 Mo", "2.00 Go". Units are powers of 1024;
// the decimal separator is the given locale's (the global C++ locale unless
// the caller passes the user's).
std::string SizeToText(std::int64_t size, const std::locale& locale = std::locale());

// Makes the number conventions of the user's environment (LANG, LC_ALL,
// LC_NUMERIC) those of the global C++ locale, so that SizeToText shows the
// user's decimal separator by default. Every other category stays as it
// was. Does nothing when the environment names no locale this system has.
void UseUserNumberFormat();

// The number conventions for sizes in the language: Design those of the
// user's environment (UseUserNumberFormat), the others the language's own
// decimal separator, whatever locales the system has.
void UseNumberFormatOf(TextLanguage language);

}  // namespace vantel
