// SPDX-License-Identifier: GPL-3.0-or-later
// The translation files themselves: every text translated, its
// placeholders, line breaks and mnemonic kept, in the script of its
// language.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TextScripts.h"

namespace vantel {
namespace {

// Flattens each translation file into a list of messages and holds every translation against its
// source. ReadMessages walks the XML once with a single reader and hands the inside of each source
// and translation element to ReadText, which leaves that reader at the element's end. The test
// then runs the same checks on each file, with a script check chosen per language, and takes the
// first file's list of contexts and sources as the one the later files must match.
struct Message {
  QString Context;
  QString Source;
  QString Translation;
  QString Type;  // "unfinished", "vanished", "obsolete" or empty
};

// A text of the file: lupdate writes a carriage return as <byte value="xd"/>.
QString ReadText(QXmlStreamReader& xml) {
  QString text;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isCharacters()) text += xml.text();
    if (xml.isStartElement() && xml.name() == u"byte") {
      // Dropping the leading "x" of "xd" leaves "d", which read in base 16 is 13, the carriage
      // return.
      text += QChar(xml.attributes().value("value").toString().mid(1).toUShort(nullptr, 16));
    }
    // The end of a byte element is passed over so that the text after it still joins; any other
    // end tag closes the element being read.
    if (xml.isEndElement() && xml.name() != u"byte") break;
  }
  return text;
}

std::vector<Message> ReadMessages(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<Message> messages;
  QString context;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"message") messages.push_back({context, {}, {}, {}});
    if (xml.name() == u"source") messages.back().Source = ReadText(xml);
    if (xml.name() == u"translation") {
      // The type is read first, because ReadText moves the reader off the start tag that holds the
      // attributes.
      messages.back().Type = xml.attributes().value("type").toString();
      messages.back().Translation = ReadText(xml);
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

std::multiset<QString> Placeholders(const QString& text) {
  // A multiset ignores order but keeps counts: a translation may swap "%1" and "%2", but not drop
  // or double one.
  std::multiset<QString> found;
  const QRegularExpression placeholder(QStringLiteral("%[1-9s]"));
  for (auto match = placeholder.globalMatch(text); match.hasNext();) found.insert(match.next().captured());
  return found;
}

// The mnemonic markers: "&" before a character other than "&".
int Mnemonics(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      // Steps over the second "&" of a pair. Without it, "&&F" would count one marker instead of
      // none.
      ++i;
    } else {
      ++count;
    }
  }
  return count;
}

TEST(Translations, EveryTextIsTranslatedWholeInItsLanguagesScript) {
  const struct {
    const char* File;
    bool (*ScriptIsRight)(const QString&);
  } languages[] = {
      {"vantel_zh.ts", [](const QString& text) { return test::ForeignWordsInChinese(text).isEmpty(); }},
      {"vantel_en.ts", [](const QString& text) { return test::IsEnglishScript(text); }},
      {"vantel_fr.ts", [](const QString& text) { return !test::HasCjk(text); }},
  };
  std::vector<QString> sources;
  for (const auto& language : languages) {
    const std::vector<Message> messages = ReadMessages(QStringLiteral(VANTEL_TRANSLATIONS_DIR "/") + language.File);
    // A file that could not be read gives an empty list, and the loop below would then check
    // nothing.
    EXPECT_GT(messages.size(), 50u) << language.File;
    std::vector<QString> ownSources;
    for (const Message& m : messages) {
      const std::string what = std::string(language.File) + " " + m.Context.toStdString() + " \"" +
                               m.Source.toStdString() + "\" -> \"" + m.Translation.toStdString() + "\"";
      ownSources.push_back(m.Context + u'\n' + m.Source);
      EXPECT_TRUE(m.Type.isEmpty()) << what << " is " << m.Type.toStdString();
      EXPECT_FALSE(m.Translation.isEmpty()) << what;
      EXPECT_EQ(Placeholders(m.Translation), Placeholders(m.Source)) << what;
      EXPECT_EQ(m.Translation.count(u'\r'), m.Source.count(u'\r')) << what;
      EXPECT_EQ(m.Translation.count(u'\n'), m.Source.count(u'\n')) << what;
      EXPECT_EQ(Mnemonics(m.Translation), Mnemonics(m.Source)) << what;
      EXPECT_TRUE(language.ScriptIsRight(m.Translation)) << what;
    }
    // The three files translate the same texts.
    if (sources.empty()) sources = ownSources;
    // Vectors compare in order, so the same texts in a different order fail as well.
    EXPECT_EQ(ownSources, sources) << language.File;
  }
}

}  // namespace
}  // namespace vantel
