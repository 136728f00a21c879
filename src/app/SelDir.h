// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Choosing a folder: a directory dialog that offers only existing folders.
namespace vantel {

// What the folder dialog is set up with: its title, the folder it opens at
// and the window it belongs to (may be null).
struct FolderDialogSetup {
  QString Title;
  QString StartFolder;
  QWidget* Owner = nullptr;
};

// Sets the dialog up for choosing one existing folder, opened at the start
// folder (a start folder that does not exist leaves the dialog's own
// default).
void SetUpFolderDialog(QFileDialog& dialog, const FolderDialogSetup& setup);

// Runs the folder dialog and returns the chosen folder's absolute path, or
// an empty text when the user cancels. The default shows a QFileDialog set
// up by SetUpFolderDialog; tests replace it.
extern std::function<QString(const FolderDialogSetup& setup)> ChooseFolder;

// The chosen folder's full path, or an empty text on cancel. The dialog
// belongs to owner.
QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder);

// BrowseFolder owned by the window that is active at the moment of the call.
QString SelectFolder(const QString& title, const QString& startFolder);

}  // namespace vantel
