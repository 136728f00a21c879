// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "Platform.h"

namespace vantel {

namespace {

QString ShowFolderDialog(const FolderDialogSetup& setup) {
  QFileDialog dialog(setup.Owner);
  SetUpFolderDialog(dialog, setup);
  SetUpDialogLook(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

void SetUpFolderDialog(QFileDialog& dialog, const FolderDialogSetup& setup) {
  dialog.setWindowTitle(setup.Title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog refuses a typed name that is not an existing folder.
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!setup.StartFolder.isEmpty() && QFileInfo(setup.StartFolder).isDir()) dialog.setDirectory(setup.StartFolder);
}

std::function<QString(const FolderDialogSetup& setup)> ChooseFolder = ShowFolderDialog;

QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder) {
  const QString chosen = ChooseFolder({title, startFolder, owner});
  if (chosen.isEmpty()) return {};
  // A desktop's own dialog may hand back something that is not a folder
  // of the file system; that counts as a cancel.
  const QFileInfo folder(chosen);
  if (!folder.isDir()) return {};
  return QDir::cleanPath(folder.absoluteFilePath());
}

QString SelectFolder(const QString& title, const QString& startFolder) {
  return BrowseFolder(QApplication::activeWindow(), title, startFolder);
}

}  // namespace vantel
