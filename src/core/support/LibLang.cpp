// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LibLang.h"

#include <array>

namespace vantel {

// Holds the library's texts as global strings and switches them between languages. kTable ties
// each string to its wording per language, and the functions that set texts mostly walk that table
// and assign through its pointers, so code that reads a string sees the latest choice. The French
// defaults are loaded during static initialisation, which works because the strings are defined
// above the table and the loading below it; keep that order. Nothing is locked, so a switch must
// not overlap with reads on another thread.
std::string LangAllImages;
std::string LangCommonImages;
std::string LangYes;
std::string LangNo;
std::string LangOk;
std::string LangCancel;
std::string LangWarning;
std::string LangError;
std::string LangInformation;
std::string LangConfirm;
std::string LangBackspace;
std::string LangTab;
std::string LangEscape;
std::string LangEnter;
std::string LangSpace;
std::string LangPageUp;
std::string LangPageDown;
std::string LangEnd;
std::string LangHome;
std::string LangLeft;
std::string LangUp;
std::string LangRight;
std::string LangDown;
std::string LangInsert;
std::string LangDelete;
std::string LangShift;
std::string LangCtrl;
std::string LangAlt;
std::string LangByte;
std::string LangBytes;
std::string LangKB;
std::string LangMB;
std::string LangGB;
std::string LangLoadError;
std::string LangSaveError;
std::string LangTestPageTitle;
std::string LangPixels;

namespace {

// One entry in every language: the French default, which is also the
// French text, then the Chinese and the English text. The key names follow
// those of Qt's own translations, so that a shortcut reads the same in the
// program's menus and in Qt's dialogs.
struct EntryTexts {
  std::string* Entry;
  const char* Default;
  const char* Chinese;
  const char* English;
  // Read by the HTML test page.
  bool TestPage = false;
};

// The array size must match the number of rows: a spare element would be zero-filled, and
// RestoreDefaultTexts would write through its null Entry. A new string needs its definition above
// and a row here.
const std::array<EntryTexts, 37> kTable = {{
    {&LangAllImages, "Toutes les images", "所有图像", "All images"},
    {&LangCommonImages, "Images les plus courantes", "常用图像", "Common images"},
    {&LangYes, "&Oui", "是(&Y)", "&Yes"},
    {&LangNo, "&Non", "否(&N)", "&No"},
    {&LangOk, "Ok", "确定", "OK"},
    {&LangCancel, "Annuler", "取消", "Cancel"},
    {&LangWarning, "Avertissement", "警告", "Warning"},
    {&LangError, "Erreur", "错误", "Error"},
    {&LangInformation, "Information", "信息", "Information"},
    {&LangConfirm, "Confirmation", "确认", "Confirm"},
    {&LangBackspace, "RetArr", "退格", "Backspace"},
    {&LangTab, "Tab", "Tab", "Tab"},
    {&LangEscape, "Echap", "Esc", "Esc"},
    {&LangEnter, "Entrée", "回车", "Enter"},
    {&LangSpace, "Espace", "空格", "Space"},
    {&LangPageUp, "PagePréc", "PgUp", "PgUp"},
    {&LangPageDown, "PageSuiv", "PgDown", "PgDown"},
    {&LangEnd, "Fin", "End", "End"},
    {&LangHome, "Origine", "Home", "Home"},
    {&LangLeft, "Gauche", "左方向", "Left"},
    {&LangUp, "Haut", "上方向", "Up"},
    {&LangRight, "Droite", "右方向", "Right"},
    {&LangDown, "Bas", "下方向", "Down"},
    {&LangInsert, "Ins", "Ins", "Ins"},
    {&LangDelete, "Suppr", "Del", "Del"},
    {&LangShift, "Maj+", "Shift+", "Shift+"},
    {&LangCtrl, "Ctrl+", "Ctrl+", "Ctrl+"},
    {&LangAlt, "Alt+", "Alt+", "Alt+"},
    {&LangByte, "octet", "字节", "byte", true},
    {&LangBytes, "octets", "字节", "bytes", true},
    {&LangKB, "Ko", "KB", "KB", true},
    {&LangMB, "Mo", "MB", "MB", true},
    {&LangGB, "Go", "GB", "GB", true},
    {&LangLoadError, "Impossible d'ouvrir l'image dans le fichier \"%s\"", "无法打开文件“%s”中的图像！",
     "Unable to load the image from the file \"%s\"."},
    {&LangSaveError, "Impossible d'enregistrer l'image dans le fichier \"%s\"", "无法将图像保存到文件“%s”中！",
     "Unable to save the image to the file \"%s\"."},
    {&LangTestPageTitle, "Test de %s", "测试 %s", "Test of %s", true},
    {&LangPixels, "pixels", "像素", "pixels", true},
}};

// Design and French share the Default column, which also serves any value outside the enumeration.
const char* TextIn(const EntryTexts& texts, TextLanguage language) {
  switch (language) {
    case TextLanguage::Chinese: return texts.Chinese;
    case TextLanguage::English: return texts.English;
    case TextLanguage::Design:
    case TextLanguage::French: break;
  }
  return texts.Default;
}

}  // namespace

void RestoreDefaultTexts() {
  for (const EntryTexts& texts : kTable) *texts.Entry = texts.Default;
}

namespace {

// The defaults are in place before any code of the program reads the table,
// like every other static initialisation of this library.
const bool kDefaultsLoaded = (RestoreDefaultTexts(), true);

}  // namespace

// Sets nine entries only; the others keep the text they had. Straight after start-up, LangCancel
// still reads "Annuler". The two error messages are worded differently from the table's English
// column, so a change to one does not reach the other.
void SetEnglishTexts() {
  LangYes = "&Yes";
  LangNo = "&No";
  LangConfirm = "Confirm";
  LangInformation = "Information";
  LangEnter = "Enter";
  LangAllImages = "All images";
  LangCommonImages = "Common images";
  LangLoadError = "Unable to load image in file \"%s\" !";
  LangSaveError = "Unable to save image in file \"%s\" !";
}

// Design takes the short list of SetEnglishTexts; the other languages overwrite the whole table,
// so nothing of an earlier choice remains.
void SetLanguageTexts(TextLanguage language) {
  if (language == TextLanguage::Design) {
    SetEnglishTexts();
    return;
  }
  for (const EntryTexts& texts : kTable) *texts.Entry = TextIn(texts, language);
}

// Touches only the rows marked TestPage. The unit names are among them, so text from SizeToText
// changes language as well. Design gives the French wording here, not that of SetEnglishTexts.
void SetTestPageTexts(TextLanguage language) {
  for (const EntryTexts& texts : kTable) {
    if (texts.TestPage) *texts.Entry = TextIn(texts, language);
  }
}

// 0 means that the language sets no separator of its own; UseNumberFormatOf then turns to the
// user's environment.
char DecimalPointOf(TextLanguage language) {
  switch (language) {
    case TextLanguage::Chinese:
    case TextLanguage::English: return '.';
    case TextLanguage::French: return ',';
    case TextLanguage::Design: break;
  }
  return 0;
}

namespace {

// Serves both directions, so a name from NameOf always leads back to the same language. The views
// point at string literals and stay valid for the whole run.
constexpr std::array<std::pair<TextLanguage, std::string_view>, 4> kLanguageNames = {{
    {TextLanguage::Design, "design"},
    {TextLanguage::Chinese, "zh"},
    {TextLanguage::English, "en"},
    {TextLanguage::French, "fr"},
}};

}  // namespace

// The match is exact and case-sensitive: "en" is found, "EN" gives nullopt.
std::optional<TextLanguage> TextLanguageNamed(std::string_view name) {
  for (const auto& [language, languageName] : kLanguageNames) {
    if (name == languageName) return language;
  }
  return std::nullopt;
}

std::string_view NameOf(TextLanguage language) {
  for (const auto& [entry, name] : kLanguageNames) {
    if (entry == language) return name;
  }
  return {};
}

// Replaces the first "%s" only and never scans the argument, so a file name that contains "%s" or
// other percent signs comes through unchanged. A format without the placeholder is returned as it
// is, and the argument is dropped.
std::string FormatWithText(const std::string& format, const std::string& argument) {
  const std::size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  std::string result = format;
  result.replace(at, 2, argument);
  return result;
}

}  // namespace vantel
