// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the name of the language that the program chooses with the
// environment and the arguments it is started with, so that a test can set
// the locale variables as a user does, for a fresh process each time.
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Language.h"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const vantel::CommandLine commandLine = vantel::ParseCommandLine(QCoreApplication::arguments(), {});
  if (!commandLine.Error.isEmpty()) return 2;
  std::printf("%s\n", std::string(vantel::NameOf(vantel::ChosenLanguage(commandLine.Language))).c_str());
  return 0;
}
