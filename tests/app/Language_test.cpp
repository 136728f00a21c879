// SPDX-License-Identifier: GPL-3.0-or-later
#include "Language.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace vantel {
namespace {

// The language the program chooses when started with these locale
// variables (all others unset) and arguments.
QString LanguageChosenWith(const QStringList& variables, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : environment.keys()) {
    if (name == "LANGUAGE" || name == "LANG" || name.startsWith("LC_")) environment.remove(name);
  }
  for (const QString& variable : variables) environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VANTEL_PRINT_LANGUAGE_PATH), arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("(failed)");
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST(Language, TheLocaleChoosesAndTheCommandLineOverridesIt) {
  const struct {
    QStringList Variables;
    QStringList Arguments;
    const char* Language;
  } cases[] = {
      {{"LANG=zh_CN.UTF-8"}, {}, "zh"},
      {{"LANG=zh_TW.UTF-8"}, {}, "zh"},
      {{"LANG=fr_FR.UTF-8"}, {}, "fr"},
      {{"LANG=fr_CA.UTF-8"}, {}, "fr"},
      {{"LANG=en_GB.UTF-8"}, {}, "en"},
      {{"LANG=de_DE.UTF-8"}, {}, "en"},
      {{"LANG=C"}, {}, "design"},
      {{"LANG=C.UTF-8"}, {}, "design"},
      {{"LANG=POSIX"}, {}, "design"},
      {{}, {}, "design"},
      // LANGUAGE lists the languages in the user's order of preference.
      {{"LANGUAGE=fr:en", "LANG=en_US.UTF-8"}, {}, "fr"},
      {{"LANGUAGE=de:zh", "LANG=de_DE.UTF-8"}, {}, "zh"},
      {{"LC_ALL=zh_CN.UTF-8", "LANG=fr_FR.UTF-8"}, {}, "zh"},
      {{"LC_MESSAGES=fr_FR.UTF-8", "LANG=en_US.UTF-8"}, {}, "fr"},
      // In the C locale LANGUAGE is not read, as gettext does.
      {{"LC_ALL=C", "LANG=fr_FR.UTF-8"}, {}, "design"},
      {{"LANGUAGE=fr", "LANG=C.UTF-8"}, {}, "design"},
      {{"LANGUAGE=fr", "LANG=fr_FR.UTF-8"}, {"--lang", "zh"}, "zh"},
      {{"LANG=zh_CN.UTF-8"}, {"--lang=design"}, "design"},
      {{"LANG=C"}, {"--lang", "en"}, "en"},
      {{"LANG=C"}, {"--lang", "fr"}, "fr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageChosenWith(c.Variables, c.Arguments), c.Language)
        << c.Variables.join(' ').toStdString() << " " << c.Arguments.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace vantel
