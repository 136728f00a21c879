#pragma once

#include <cstdint>

class QWidget;

// Stand-ins for the few platform services that the widgets and windows take
// from the desktop rather than from Qt's own classes.
namespace vantel {

// True only where the arrows of the spin edit and the file dialogs must fit
// Windows XP's visual styles. Set once by the main window at start-up; never
// true under Qt 6, but kept so that both geometries stay reachable (tests set
// it directly).
extern bool XPThemed;

// Whether the program runs on Windows XP (version 5.1). Qt 6 does not run
// there, so this is always false.
bool IsWindowsXP();

// The desktop's default alert sound. Every call is counted, so tests can
// tell whether a refused action beeped.
void MessageBeep();
std::uint64_t MessageBeepCount();

// The program's main window: the first visible top-level QMainWindow, or
// null when there is none (as in tests and before start-up has finished).
QWidget* FindMainWindow();

}  // namespace vantel
