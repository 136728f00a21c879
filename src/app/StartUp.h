// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The program's start-up around its main window.
namespace vantel {

struct CommandLine;
class TFrmVantel;

inline constexpr int kExitUsage = 2;

// Prints the help or the version (stdout, status 0) or the command line's
// error (stderr, status kExitUsage). Call only when one of them is asked for.
int AnswerOnTerminal(const CommandLine& commandLine);

// The whole run of the program: the command line, start-up, the main window
// and the event loop; returns the exit status. beforeShow, when given, gets
// the window just before it is shown (the measuring build's probes).
int RunProgram(int argc, char** argv, const std::function<void(TFrmVantel&)>& beforeShow = {});

// Opens pictureFile through the window's open path once the window is on
// the screen and the event loop runs, so that a load error shows centred
// over the window; nothing when empty.
void OpenStartPicture(TFrmVantel& window, const QString& pictureFile);

}  // namespace vantel
