#include "StartUp.h"

#include <QTimer>

#include <cstdio>

#include "CommandLine.h"
#include "Main.h"

namespace vantel {

int AnswerOnTerminal(const CommandLine& commandLine) {
  if (commandLine.ShowHelp || commandLine.ShowVersion) {
    std::fputs((commandLine.ShowHelp ? HelpText() : VersionText()).toLocal8Bit().constData(), stdout);
    return 0;
  }
  std::fprintf(stderr, "vantel: %s\nTry 'vantel --help'.\n", commandLine.Error.toLocal8Bit().constData());
  return kExitUsage;
}

void OpenStartPicture(TFrmVantel& window, const QString& pictureFile) {
  if (pictureFile.isEmpty()) return;
  QTimer::singleShot(0, &window, [&window, pictureFile] { window.OpenPicture(pictureFile.toStdString()); });
}

}  // namespace vantel
