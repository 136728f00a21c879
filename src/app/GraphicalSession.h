// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the program does without a display: one plain line and status 1,
// rather than Qt's plugin list and an abort.
namespace vantel {

inline constexpr int kExitNoDisplay = 1;

// The line printed when there is no graphical session (no newline).
QString NoDisplayText();

// Whether a display can be tried at all: Qt was told which platform to use
// (QT_QPA_PLATFORM), or DISPLAY or WAYLAND_DISPLAY names a display. Reads
// the environment.
bool DisplayNamed();

// Prints NoDisplayText on stderr and returns kExitNoDisplay.
int ExitWithoutDisplay();

// Around the application object's construction: while held, Qt's messages
// are kept back, and a fatal one (the platform plugin could not connect)
// prints NoDisplayText and ends the process with kExitNoDisplay. Released,
// the kept messages go out as usual and Qt's handler is back.
void HoldPlatformMessages();
void ReleasePlatformMessages();

}  // namespace vantel
