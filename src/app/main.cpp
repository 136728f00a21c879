#include <QApplication>

#include "Application.h"
#include "CommandLine.h"
#include "GraphicalSession.h"
#include "Main.h"
#include "Platform.h"
#include "Probes.h"
#include "StartUp.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"

// The text table holds its built-in texts before main runs.
int main(int argc, char** argv) {
  // --help and --version answer without a display. Qt's own options are
  // still among the arguments here, so other errors wait until Qt has
  // taken its own out.
  const vantel::CommandLine early = vantel::ParseCommandLine(vantel::ArgumentsOf(argc, argv), {});
  if (early.ShowHelp || early.ShowVersion) return vantel::AnswerOnTerminal(early);
  if (!vantel::DisplayNamed()) return vantel::ExitWithoutDisplay();

  vantel::RegisterImageFormats();
  vantel::HoldPlatformMessages();
  vantel::VantelApplication application(argc, argv);
  vantel::ReleasePlatformMessages();
  const vantel::CommandLine commandLine =
      vantel::ParseCommandLine(QApplication::arguments(), qEnvironmentVariable("VANTEL_THEMED"));
  if (!commandLine.Error.isEmpty()) return vantel::AnswerOnTerminal(commandLine);

  vantel::UseUserNumberFormat();
  vantel::RequestThemedLook(commandLine.Themed);
  vantel::TFrmVantel window;
  vantel::FrmVantel = &window;
  vantel::InstallProbes(window);
  window.show();
  vantel::OpenStartPicture(window, commandLine.PictureFile);
  return vantel::VantelApplication::exec();
}
