// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "Application.h"
#include "Apropos.h"
#include "CommandLine.h"
#include "ExportThread.h"
#include "Exporter.h"
#include "GraphicalSession.h"
#include "Language.h"
#include "Main.h"
#include "Platform.h"
#include "Preferences.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {

int AnswerOnTerminal(const CommandLine& commandLine) {
  if (commandLine.ShowHelp || commandLine.ShowVersion) {
    std::fputs((commandLine.ShowHelp ? HelpText() : VersionText()).toLocal8Bit().constData(), stdout);
    return 0;
  }
  std::fprintf(stderr, "vantel: %s\nTry 'vantel --help'.\n", commandLine.Error.toLocal8Bit().constData());
  return kExitUsage;
}

namespace {

// Runs a task once the window is on the screen: a window manager places a
// window only when it maps it, and a box opened before then centres itself
// on a place where the window is not.
class WhenExposed : public QObject {
 public:
  WhenExposed(QWidget& window, std::function<void()> task) : QObject(&window), Task(std::move(task)) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) {
      Run();
    } else {
      handle->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      Run();
    }
    return false;
  }

 private:
  // From the event loop, after the window's first paint.
  void Run() {
    QTimer::singleShot(0, parent(), Task);
    deleteLater();
  }

  std::function<void()> Task;
};

}  // namespace

void OpenStartPicture(TFrmVantel& window, const QString& pictureFile) {
  if (pictureFile.isEmpty()) return;
  new WhenExposed(window, [&window, pictureFile] { window.OpenPicture(pictureFile.toStdString()); });
}

int RunProgram(int argc, char** argv, const std::function<void(TFrmVantel&)>& beforeShow) {
  // --help and --version answer without a display. Qt's own options are
  // still among the arguments here, so other errors wait until Qt has
  // taken its own out.
  const CommandLine early = ParseCommandLine(ArgumentsOf(argc, argv), {});
  if (early.ShowHelp || early.ShowVersion) return AnswerOnTerminal(early);
  // The settings are forgotten also where no window can be shown.
  if (early.ResetSettings) ForgetPreferences();
  if (!DisplayNamed()) return ExitWithoutDisplay();

  RegisterImageFormats();
  HoldPlatformMessages();
  VantelApplication application(argc, argv);
  ReleasePlatformMessages();
  const CommandLine commandLine =
      ParseCommandLine(QApplication::arguments(), qEnvironmentVariable("VANTEL_THEMED"));
  if (!commandLine.Error.isEmpty()) return AnswerOnTerminal(commandLine);

  UseLanguage(ChosenLanguage(commandLine.Language));
  RequestThemedLook(commandLine.Themed);
  TFrmVantel window;
  FrmVantel = &window;
  TAProposForm about(&window);
  AProposForm = &about;
  TFrmExport exportDialog(&window);
  FrmExport = &exportDialog;
  RestorePreferences(window, exportDialog);
  if (beforeShow) beforeShow(window);
  window.show();
  OpenStartPicture(window, commandLine.PictureFile);
  const int status = VantelApplication::exec();
  KeepPreferences(window, exportDialog);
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
