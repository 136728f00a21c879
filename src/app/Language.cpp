// SPDX-License-Identifier: GPL-3.0-or-later
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>

#include "support/FoncUtils.h"

// The translations are compiled into the widgets' static library, where
// nothing else refers to them: without this the linker leaves them out.
// Qt's macro works only outside a namespace.
static void LoadTranslationResources() { Q_INIT_RESOURCE(vantel_translations); }

namespace vantel {

namespace {

TextLanguage Current = TextLanguage::Design;
// The translators UseLanguage installed, taken away again by the next call.
std::unique_ptr<QTranslator> ProgramTexts;
std::unique_ptr<QTranslator> QtTexts;

// The locale whose translations a language loads: the program's own are
// embedded as vantel_<name>.qm, Qt's are qtbase_<locale>.qm.
QLocale LocaleOf(TextLanguage language) {
  switch (language) {
    case TextLanguage::Chinese: return QLocale(QLocale::Chinese, QLocale::China);
    case TextLanguage::French: return QLocale(QLocale::French, QLocale::France);
    case TextLanguage::English:
    case TextLanguage::Design: break;
  }
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

void RemoveTranslators() {
  for (std::unique_ptr<QTranslator>* translator : {&ProgramTexts, &QtTexts}) {
    if (*translator) QCoreApplication::removeTranslator(translator->get());
    translator->reset();
  }
}

}  // namespace

TextLanguage LanguageOfLocale(const QStringList& uiLanguages, const QString& messagesLocale) {
  if (messagesLocale.isEmpty() || messagesLocale == QStringLiteral("C") || messagesLocale == QStringLiteral("POSIX") ||
      messagesLocale.startsWith(QStringLiteral("C."))) {
    return TextLanguage::Design;
  }
  for (const QString& name : uiLanguages) {
    // "zh-CN", "fr", "en-Latn-US": the language is the part before the first dash.
    const QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    if (language == QStringLiteral("zh")) return TextLanguage::Chinese;
    if (language == QStringLiteral("fr")) return TextLanguage::French;
    if (language == QStringLiteral("en")) return TextLanguage::English;
  }
  return TextLanguage::English;
}

TextLanguage ChosenLanguage(const std::optional<TextLanguage>& named) {
  if (named) return *named;
  QString messagesLocale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    messagesLocale = qEnvironmentVariable(variable);
    if (!messagesLocale.isEmpty()) break;
  }
  return LanguageOfLocale(QLocale::system().uiLanguages(), messagesLocale);
}

void UseLanguage(TextLanguage language) {
  LoadTranslationResources();
  RemoveTranslators();
  Current = language;
  if (language == TextLanguage::Design) {
    RestoreDefaultTexts();
  } else {
    ProgramTexts = std::make_unique<QTranslator>();
    const QString programFile = QStringLiteral(":/i18n/vantel_%1.qm").arg(QString::fromStdString(std::string(NameOf(language))));
    if (ProgramTexts->load(programFile)) {
      QCoreApplication::installTranslator(ProgramTexts.get());
    } else {
      ProgramTexts.reset();
    }
    // Without Qt's translations installed its dialogs stay English.
    QtTexts = std::make_unique<QTranslator>();
    if (language != TextLanguage::English &&
        QtTexts->load(LocaleOf(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(QtTexts.get());
    } else {
      QtTexts.reset();
    }
    SetLanguageTexts(language);
  }
  UseNumberFormatOf(language);
}

TextLanguage CurrentLanguage() { return Current; }

}  // namespace vantel
