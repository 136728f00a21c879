// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The interface text table: the words that the reusable pieces show and that
// live in no window layout. Every entry is a writable UTF-8 text with a
// French default; readers read the entry at the moment of use and never keep
// a copy, so a text changed at start-up is seen everywhere afterwards.
namespace vantel {

// The languages the interface speaks. Design is the designed mix: the
// window's captions as they were drawn, and this table's French defaults with
// the nine English texts of start-up (SetEnglishTexts).
enum class TextLanguage { Design, Chinese, English, French };
inline constexpr TextLanguage kTextLanguages[] = {TextLanguage::Design, TextLanguage::Chinese, TextLanguage::English,
                                                  TextLanguage::French};

// "design", "zh", "en" or "fr"; nothing for any other name.
std::optional<TextLanguage> TextLanguageNamed(std::string_view name);
// The name TextLanguageNamed takes for the language.
std::string_view NameOf(TextLanguage language);

extern std::string LangAllImages;
extern std::string LangCommonImages;
extern std::string LangYes;
extern std::string LangNo;
extern std::string LangOk;
extern std::string LangCancel;
extern std::string LangWarning;
extern std::string LangError;
extern std::string LangInformation;
extern std::string LangConfirm;
extern std::string LangBackspace;
extern std::string LangTab;
extern std::string LangEscape;
extern std::string LangEnter;
extern std::string LangSpace;
extern std::string LangPageUp;
extern std::string LangPageDown;
extern std::string LangEnd;
extern std::string LangHome;
extern std::string LangLeft;
extern std::string LangUp;
extern std::string LangRight;
extern std::string LangDown;
extern std::string LangInsert;
extern std::string LangDelete;
extern std::string LangShift;
extern std::string LangCtrl;
extern std::string LangAlt;
extern std::string LangByte;
extern std::string LangBytes;
extern std::string LangKB;
extern std::string LangMB;
extern std::string LangGB;

// Failure formats of the image-file module; "%s" takes the file's full path.
extern std::string LangLoadError;
extern std::string LangSaveError;

// The HTML test page's title, "%s" taking the file's name, and the word after
// the sizes in pixels.
extern std::string LangTestPageTitle;
extern std::string LangPixels;

// Writes the nine English texts that the main window puts in place at
// start-up, in this order: LangYes, LangNo, LangConfirm, LangInformation,
// LangEnter, LangAllImages, LangCommonImages, LangLoadError, LangSaveError.
void SetEnglishTexts();

// Puts every entry back to its built-in default (for tests and tools that
// want a known table).
void RestoreDefaultTexts();

// Fills the table in the language: Design writes the nine texts of
// SetEnglishTexts and leaves the other entries as they are, as start-up does;
// every other language writes every entry (French: the defaults).
void SetLanguageTexts(TextLanguage language);

// Writes only the entries that the HTML test page reads (its title, the word
// "pixels" and the size units), so that a tool can write its page in a
// language while its own messages stay as they are. Design writes their
// defaults.
void SetTestPageTexts(TextLanguage language);

// The decimal separator of sizes in the language; 0 for Design, whose sizes
// follow the user's locale.
char DecimalPointOf(TextLanguage language);

// Replaces the first "%s" of a format text with the argument; the rest of
// the text is kept as it stands, other "%" signs included.
std::string FormatWithText(const std::string& format, const std::string& argument);

}  // namespace vantel
