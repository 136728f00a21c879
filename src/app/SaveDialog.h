// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <string>

class QFileDialog;
class QWidget;

// Choosing the file that an export writes.
namespace vantel {

// What the save dialog is set up with: one Qt name filter, the suffix added
// to a name typed without one, the proposed file (full path: its folder is
// where the dialog opens) and the window it belongs to (may be null).
struct SaveDialogSetup {
  QString NameFilter;
  QString DefaultSuffix;
  QString ProposedFile;
  QWidget* Owner = nullptr;
};

// Sets the dialog up for saving: it asks before replacing an existing file,
// offers the one filter and proposes the file.
void SetUpSaveDialog(QFileDialog& dialog, const SaveDialogSetup& setup);

// Runs the save dialog and returns the chosen file's absolute path, or an
// empty text when the user cancels. A name in a folder that does not exist
// is refused with a warning and the dialog asks again. Tests replace it.
extern std::function<QString(const SaveDialogSetup& setup)> ChooseSaveFile;

// The Qt name filter of the registered picture format with this extension
// (no dot): its family's description and patterns, "GIF (*.gif)";
// "<fallback> (*.<extension>)" when no format has it.
QString RegisteredNameFilter(const std::string& extension, const std::string& fallbackDescription);

// The save dialog of an export: the filter, the default suffix, and the
// picture's name with the suffix as extension in the current folder.
SaveDialogSetup ExportSaveSetup(const QString& nameFilter, const QString& suffix, const std::string& pictureFile);

}  // namespace vantel
