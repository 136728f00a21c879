// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The settings that the program keeps between runs, in the desktop's usual
// place for them ($XDG_CONFIG_HOME/vantel/vantel.conf, ~/.config unless
// set): the animation's settings, the view scale, the export dialog's
// choices and the last folders. The first run, and every run after
// ForgetPreferences, has the designed values.
namespace vantel {

class TFrmExport;
class TFrmVantel;

// Gives the windows what an earlier run kept. A setting that was not kept,
// or whose kept value the window cannot take (a count out of its range, a
// kind or scale the program no longer has), keeps the window's value.
void RestorePreferences(TFrmVantel& window, TFrmExport& exportDialog);

// Keeps the windows' settings for the next run. Failures (a folder that
// cannot be written) are not reported: the next run has the designed values.
void KeepPreferences(TFrmVantel& window, TFrmExport& exportDialog);

// Forgets every kept setting (vantel --reset-settings).
void ForgetPreferences();

// The file the settings are kept in.
QString PreferencesFile();

}  // namespace vantel
