// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "Apropos.h"
#include "CommandLine.h"
#include "ExportThread.h"
#include "Exporter.h"
#include "GraphicalSession.h"
#include "Main.h"
#include "Platform.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"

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

int RunProgram(int argc, char** argv, const std::function<void(TFrmVantel&)>& beforeShow) {
  // --help and --version answer without a display. Qt's own options are
  // still among the arguments here, so other errors wait until Qt has
  // taken its own out.
  const CommandLine early = ParseCommandLine(ArgumentsOf(argc, argv), {});
  if (early.ShowHelp || early.ShowVersion) return AnswerOnTerminal(early);
  if (!DisplayNamed()) return ExitWithoutDisplay();

  RegisterImageFormats();
  HoldPlatformMessages();
  VantelApplication application(argc, argv);
  ReleasePlatformMessages();
  const CommandLine commandLine =
      ParseCommandLine(QApplication::arguments(), qEnvironmentVariable("VANTEL_THEMED"));
  if (!commandLine.Error.isEmpty()) return AnswerOnTerminal(commandLine);

  UseUserNumberFormat();
  RequestThemedLook(commandLine.Themed);
  TFrmVantel window;
  FrmVantel = &window;
  TAProposForm about(&window);
  AProposForm = &about;
  TFrmExport exportDialog(&window);
  FrmExport = &exportDialog;
  if (beforeShow) beforeShow(window);
  window.show();
  OpenStartPicture(window, commandLine.PictureFile);
  const int status = VantelApplication::exec();
  // A stopped export may still be ending its current step on its own
  // thread; it has nothing to leave behind that quitting would lose (its
  // file has no name), so the program quits without waiting for it.
  if (!ExportThread::JoinEnded()) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace vantel
