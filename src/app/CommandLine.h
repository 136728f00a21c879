// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "support/LibLang.h"

// The program's command line: `vantel [--themed] [--lang L]
// [--reset-settings] [picture]`, plus --help and --version, which answer on
// the terminal without a window.
namespace vantel {

struct CommandLine {
  bool ShowHelp = false;
  bool ShowVersion = false;
  // The program's own themed look instead of the desktop's Qt style: the
  // option --themed, or VANTEL_THEMED=1 in the environment.
  bool Themed = false;
  // Forget the settings kept between runs before starting (--reset-settings).
  bool ResetSettings = false;
  // The interface's language named by --lang (zh, en, fr or design); none
  // when the locale chooses.
  std::optional<TextLanguage> Language;
  // The picture to open at start-up as given (it may be relative to the
  // current folder); empty for none.
  QString PictureFile;
  // Why the command line cannot be used (no "vantel:" prefix); empty when
  // it can.
  QString Error;
};

// arguments: the program's name first, then its arguments, as
// QCoreApplication::arguments() gives them. themedVariable: the value of
// VANTEL_THEMED ("1" turns the themed look on; anything else leaves it off).
// Needs no application object, so it can run before a display is reached.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& themedVariable);

// The texts of --help and --version, each ending in a newline. The manual
// page is made from them.
QString HelpText();
QString VersionText();

// The arguments of main() as texts in the locale's encoding.
QStringList ArgumentsOf(int argc, char** argv);

}  // namespace vantel
