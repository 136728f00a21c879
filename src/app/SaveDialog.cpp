// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "Platform.h"
#include "export/ExportPipelines.h"
#include "imagefiles/BmpConvert.h"
#include "support/LowerCase.h"

namespace vantel {

namespace {

QString ShowSaveDialog(const SaveDialogSetup& setup) {
  QFileDialog dialog(setup.Owner);
  SetUpSaveDialog(dialog, setup);
  SetUpDialogLook(dialog);
  // Qt's own dialog accepts a typed name in a folder that does not exist.
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QFileInfo chosen(dialog.selectedFiles().front());
    if (chosen.absoluteDir().exists()) return chosen.absoluteFilePath();
    QMessageBox::warning(&dialog, dialog.windowTitle(),
                         QStringLiteral("%1\nThe folder does not exist.").arg(QDir::toNativeSeparators(chosen.absolutePath())));
    dialog.selectFile(chosen.absoluteFilePath());
  }
  return {};
}

}  // namespace

void SetUpSaveDialog(QFileDialog& dialog, const SaveDialogSetup& setup) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setNameFilters({setup.NameFilter});
  dialog.selectNameFilter(setup.NameFilter);
  dialog.setDefaultSuffix(setup.DefaultSuffix);
  const QFileInfo proposed(setup.ProposedFile);
  dialog.setDirectory(proposed.absolutePath());
  dialog.selectFile(proposed.fileName());
}

std::function<QString(const SaveDialogSetup& setup)> ChooseSaveFile = ShowSaveDialog;

QString RegisteredNameFilter(const std::string& extension, const std::string& fallbackDescription) {
  // The literals are lower-cased with the names (which leaves them as they
  // are) instead of being put before a returned string: GCC 12's -O3 sees a
  // length past the largest object in the insert of "..." + string&& (a
  // false -Wstringop-overflow).
  const std::string wanted = ToLowerAscii("*." + extension);
  std::string description = fallbackDescription;
  std::string patterns = wanted;
  for (const auto& [display, familyPatterns] : ImageFormats().FilterPairs()) {
    const std::string lowered = ToLowerAscii(";" + familyPatterns + ";");
    if (lowered.find(";" + wanted + ";") == std::string::npos) continue;
    // The display text is the family's description followed by its patterns.
    const std::string tail = " (" + familyPatterns + ")";
    const bool hasTail = display.size() > tail.size() && display.compare(display.size() - tail.size(), tail.size(), tail) == 0;
    description = hasTail ? display.substr(0, display.size() - tail.size()) : display;
    patterns = familyPatterns;
    break;
  }
  QString qtPatterns = QString::fromStdString(patterns);
  qtPatterns.replace(u';', u' ');
  return QString::fromStdString(description) + QStringLiteral(" (") + qtPatterns + u')';
}

SaveDialogSetup ExportSaveSetup(const QString& nameFilter, const QString& suffix, const std::string& pictureFile) {
  const QString name = QString::fromStdString(PictureBaseName(pictureFile)) + u'.' + suffix;
  return {nameFilter, suffix, QDir::current().absoluteFilePath(name), FindMainWindow()};
}

}  // namespace vantel
