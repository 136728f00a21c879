// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "export/ExportKind.h"
#include "support/ProductVersion.h"
#include "support/WrapText.h"

namespace vantel {

namespace {

// Turns the program's arguments into a CommandLine value and makes the help and version texts.
// Both ParseCommandLine and HelpText set up a fresh parser through SetUp, so a new option is added
// there and then read in ParseCommandLine. Nothing here prints or exits: problems are returned in
// Error and requests as flags, for the caller to act on. The option names used in both places are
// shared constants, which keeps declaration and lookup the same.
const QString kThemedName = QStringLiteral("themed");
const QString kResetSettingsName = QStringLiteral("reset-settings");
const QString kLanguageName = QStringLiteral("lang");

// The parser is set up the same way for parsing and for the help text, so
// that the help lists exactly what is accepted.
void SetUp(QCommandLineParser& parser) {
  // Qt's own options are single-dash words ("-reverse", "-style"); read as
  // compacted letters they would turn into -v or -h.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const std::string description = "Shows a picture with an animated water reflection under it and exports the "
                                  "animation as " + KindsSummary() + ".";
  // Only the description is wrapped; the sentence about vantel-export is added afterwards and
  // starts its own line.
  parser.setApplicationDescription(QString::fromStdString(WrapText(description, 90)) +
                                   QStringLiteral("\nvantel-export makes the same exports from the command line, "
                                                  "without a window."));
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help and exit.")));
  parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Show the version and exit.")));
  parser.addOption(QCommandLineOption(
      kThemedName, QStringLiteral("Use the program's own themed look instead of the desktop's style; also VANTEL_THEMED=1.")));
  parser.addOption(QCommandLineOption(
      kResetSettingsName, QStringLiteral("Forget the settings kept from earlier runs (the animation's settings, the water's "
                                         "look, the view scale, the export dialog's choices and the last folders) and start with the "
                                         "designed ones.")));
  // The value name at the end is what makes the option take a value; without it "--lang fr" would
  // leave "fr" as a picture to open.
  parser.addOption(QCommandLineOption(
      kLanguageName,
      QStringLiteral("The interface's language: zh (Chinese), en (English), fr (French) or design (the designed "
                     "texts, as in the C locale). Without it the locale chooses: LANGUAGE, LC_ALL, LC_MESSAGES "
                     "or LANG naming Chinese or French gives that language, any other language English."),
      QStringLiteral("language")));
  parser.addPositionalArgument(QStringLiteral("picture"),
                               QStringLiteral("A picture file to open at start-up, in any format the open dialog lists."),
                               QStringLiteral("[picture]"));
}

}  // namespace

// The first problem found is the one reported, since each later check runs only while Error is
// empty. The other fields are filled in even after an error: "--themed --bogus" gives both Themed
// and an Error, so the caller has to look at Error too.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& themedVariable) {
  QCommandLineParser parser;
  SetUp(parser);
  CommandLine result;
  // parse() only records what it finds, whereas process() would print the message and end the
  // program itself.
  if (!parser.parse(arguments)) {
    result.Error = parser.errorText();
  }
  result.ShowHelp = parser.isSet(QStringLiteral("help"));
  result.ShowVersion = parser.isSet(QStringLiteral("version"));
  // The variable counts only when it is exactly "1"; "true" or "yes" leaves the look unchanged.
  result.Themed = parser.isSet(kThemedName) || themedVariable == QStringLiteral("1");
  result.ResetSettings = parser.isSet(kResetSettingsName);
  if (result.Error.isEmpty() && parser.isSet(kLanguageName)) {
    // When the option is repeated the last value counts: "--lang en --lang fr" gives French.
    const QString name = parser.value(kLanguageName);
    result.Language = TextLanguageNamed(name.toStdString());
    if (!result.Language) {
      result.Error = QStringLiteral("unknown language '%1' for --lang (zh, en, fr or design)").arg(name);
    }
  }
  const QStringList pictures = parser.positionalArguments();
  // With two pictures the first is still stored, next to the error set below.
  if (!pictures.isEmpty()) result.PictureFile = pictures.front();
  if (result.Error.isEmpty() && pictures.size() > 1) {
    result.Error = QStringLiteral("only one picture can be opened at a time");
  }
  return result;
}

QString HelpText() {
  QCommandLineParser parser;
  SetUp(parser);
  // The usage line names the program as it is installed, however it was
  // started.
  QString text = parser.helpText();
  const qsizetype usageEnd = text.indexOf(u'\n');
  // Replaces the text up to, but not including, the first line break, so the option list below
  // stays as Qt made it.
  text.replace(0, usageEnd, QStringLiteral("Usage: vantel [options] [picture]"));
  return text;
}

QString VersionText() { return QStringLiteral("vantel %1\n").arg(QString::fromLatin1(kProductVersion)); }

// The program's name stays in front at index 0, because QCommandLineParser::parse() skips the
// first entry; without it the first real argument would be lost.
QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace vantel
