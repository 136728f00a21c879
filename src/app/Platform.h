// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QFileDialog;
class QWidget;

// Stand-ins for the few platform services that the widgets and windows take
// from the desktop rather than from Qt's own classes.
namespace vantel {

// True in the program's own themed look: owner-drawn menus, the spin edits'
// arrows over their border, resizable file dialogs with their places bar.
// False in the desktop's look, the default. Set once by the main window at
// start-up from ThemedLookRequested (tests may set it directly).
extern bool XPThemed;

// Whether the program runs on Windows XP (version 5.1). Qt 6 does not run
// there, so this is always false.
bool IsWindowsXP();

// Asks for the themed look, as the command line does for --themed or
// VANTEL_THEMED=1; the main window reads it when it is created.
void RequestThemedLook(bool themed);
bool ThemedLookRequested();

// Gives a file or folder dialog the look of XPThemed: in the themed look
// Qt's own dialog, resizable, with its places bar; otherwise, where Qt's own
// dialog is used, without the places bar and at the size it opens with. A
// desktop's native dialog keeps its own look. Call before showing it.
void SetUpDialogLook(QFileDialog& dialog);

// The desktop's default alert sound. Every call is counted, so tests can
// tell whether a refused action beeped.
void MessageBeep();
std::uint64_t MessageBeepCount();

// The program's main window: the first visible top-level QMainWindow, or
// null when there is none (as in tests and before start-up has finished).
QWidget* FindMainWindow();

}  // namespace vantel
