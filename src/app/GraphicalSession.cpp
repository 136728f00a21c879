// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphicalSession.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vantel {

namespace {

// The context's texts are the string literals of Qt's logging macros, so
// keeping the pointers is safe.
struct KeptMessage {
  QtMsgType Type;
  const char* File;
  int Line;
  const char* Function;
  const char* Category;
  QString Text;
};

QtMessageHandler previousHandler = nullptr;
QList<KeptMessage> keptMessages;

void PrintNoDisplay() {
  std::fprintf(stderr, "%s\n", NoDisplayText().toLocal8Bit().constData());
  // The fatal path leaves through std::_Exit, which is not bound to flush the C streams, so the
  // line is pushed out here.
  std::fflush(stderr);
}

void PrintNoDisplayAndExit() {
  PrintNoDisplay();
  // Qt is half set up: none of its destructors may run now.
  std::_Exit(kExitNoDisplay);
}

void HoldingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt aborts the process once a handler returns from a fatal message, so this has to exit first.
  // Messages kept until then are dropped.
  if (type == QtFatalMsg) PrintNoDisplayAndExit();
  keptMessages.append({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

QString NoDisplayText() {
  return QStringLiteral(
      "vantel: no graphical session (X11 or Wayland) to show the window in; "
      "vantel-export makes the same exports without one (see vantel-export --help).");
}

bool DisplayNamed() {
  // A variable that is set but empty counts as not set.
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int ExitWithoutDisplay() {
  PrintNoDisplay();
  return kExitNoDisplay;
}

void HoldPlatformMessages() {
  previousHandler = qInstallMessageHandler(HoldingHandler);
}

void ReleasePlatformMessages() {
  // Goes back before the loop: with HoldingHandler still installed, each message sent out below
  // would be appended again to the list being walked.
  qInstallMessageHandler(previousHandler);
  // The const view keeps the loop from detaching, and so copying, the shared list.
  for (const KeptMessage& message : std::as_const(keptMessages)) {
    const QMessageLogContext context(message.File, message.Line, message.Function, message.Category);
    qt_message_output(message.Type, context, message.Text);
  }
  // Emptied so that another hold and release does not print these messages twice.
  keptMessages.clear();
}

}  // namespace vantel
