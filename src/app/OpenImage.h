// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "support/Bitmap.h"

class QFileDialog;

// Choosing a picture file with the open dialog and reading it.
namespace vantel {

// What the open dialog is set up with: Qt name filters built from the pairs
// of ImageOpenFilterPairs, in their order, and the folder it starts in
// (empty: the dialog's own default).
struct OpenDialogSetup {
  QStringList NameFilters;
  QString InitialFolder;
};

// Sets the dialog up for choosing one existing file with these filters, the
// first one selected.
void SetUpOpenDialog(QFileDialog& dialog, const OpenDialogSetup& setup);

// Runs the open dialog and returns the chosen file's full path, or an empty
// text when the user cancels. The default shows a QFileDialog that accepts
// only an existing file, with the first filter selected; tests replace it.
extern std::function<QString(const OpenDialogSetup& setup)> ChooseOpenFile;

// The Qt name filters of the open dialog: each pair becomes its display text
// followed by its patterns in brackets, separated by blanks. The dialog hides
// that last bracket, so it shows the display texts as they stand.
QStringList OpenDialogNameFilters();

// With an empty fileName, shows the open dialog first. Afterwards the
// process's current folder is the file's folder (also when reading fails).
// Reads the file into destination and returns true with fileName the full
// path; while it reads, Esc stops the read. Returns false when the user
// cancels or stops the read (no message) or when reading fails: the
// standard error box with LoadErrorText and, on its next line, the reason
// has been shown, and destination is unchanged.
bool OpenImage(std::string& fileName, Bitmap& destination, const std::string& initialFolder);

}  // namespace vantel
