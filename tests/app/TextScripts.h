// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// Which scripts an interface text is written in, for the checks that each
// language shows only its own.
namespace vantel::test {

// Chinese characters and the full-width punctuation written with them.
inline bool HasCjk(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
  });
}

// Latin words that a Chinese text may hold: the program's name, key names,
// units and the names of file formats and picture families.
inline const QStringList& LatinWordsAllowedInChinese() {
  static const QStringList words = {
      "Vantel", "vantel", "Ctrl", "Shift", "Alt", "Tab", "Esc", "PgUp", "PgDown", "End", "Home", "Ins", "Del",
      "Pause", "Caps", "Num", "Scroll", "Lock", "Windows", "F1", "KB", "MB", "GB", "GiB", "HTML", "BMP", "JPG",
      "JPEG", "GIF", "AVI", "MP4", "WebM", "WebP", "APNG", "PNG", "TIFF", "Targa", "EPS", "SGI", "Photoshop",
      "Paintbrush", "Photo", "CD", "Dr", "Halo"};
  return words;
}

// The Latin words of a Chinese text that are not allowed there. File name
// patterns ("*.gif"), the mnemonic letters of captions ("(&F)") and the key
// of a menu item's shortcut ("\tCtrl+O") are not words.
inline QStringList ForeignWordsInChinese(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\+[A-Z0-9]$")));
  text.remove(QRegularExpression(QStringLiteral("\\*\\.[A-Za-z0-9]+")));
  text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z0-9]\\)")));
  QStringList foreign;
  const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
  for (auto match = word.globalMatch(text); match.hasNext();) {
    const QString found = match.next().captured();
    if (!LatinWordsAllowedInChinese().contains(found)) foreign << found;
  }
  return foreign;
}

// English texts are plain ASCII, but for the ellipsis and the copyright sign.
inline bool IsEnglishScript(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() < 0x80 || c == u'…' || c == u'©'; });
}

}  // namespace vantel::test
