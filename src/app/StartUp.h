#pragma once

#include <QString>

// The program's start-up around its main window.
namespace vantel {

struct CommandLine;
class TFrmVantel;

inline constexpr int kExitUsage = 2;

// Prints the help or the version (stdout, status 0) or the command line's
// error (stderr, status kExitUsage). Call only when one of them is asked for.
int AnswerOnTerminal(const CommandLine& commandLine);

// Opens pictureFile through the window's open path once the event loop
// runs, so that a load error shows over the window; nothing when empty.
void OpenStartPicture(TFrmVantel& window, const QString& pictureFile);

}  // namespace vantel
