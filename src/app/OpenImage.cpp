// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>

#include <string>

#include "ErrorBox.h"
#include "ExportSession.h"
#include "Platform.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {

namespace {

// A filter pair's display text in the interface's language: the family's
// description is translated (the registry marks those that are words), the
// patterns after it stay.
QString TranslatedDisplay(const std::string& display, const std::string& patterns) {
  const std::string tail = " (" + patterns + ")";
  if (display.size() <= tail.size() || display.compare(display.size() - tail.size(), tail.size(), tail) != 0) {
    return QString::fromStdString(display);
  }
  const std::string description = display.substr(0, display.size() - tail.size());
  return QCoreApplication::translate("ImageFormats", description.c_str()) + QString::fromStdString(tail);
}

constexpr qint64 kPollIntervalMs = 30;

QString ShowOpenDialog(const OpenDialogSetup& setup) {
  QFileDialog dialog(FindMainWindow());
  SetUpOpenDialog(dialog, setup);
  SetUpDialogLook(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
}

}  // namespace

void SetUpOpenDialog(QFileDialog& dialog, const OpenDialogSetup& setup) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(setup.NameFilters);
  if (!setup.NameFilters.isEmpty()) dialog.selectNameFilter(setup.NameFilters.front());
  if (!setup.InitialFolder.isEmpty()) dialog.setDirectory(setup.InitialFolder);
}

std::function<QString(const OpenDialogSetup& setup)> ChooseOpenFile = ShowOpenDialog;

QStringList OpenDialogNameFilters() {
  QStringList filters;
  for (const auto& [display, patterns] : ImageOpenFilterPairs()) {
    QStringList qtPatterns;
    for (const QString& pattern : QString::fromStdString(patterns).split(u';', Qt::SkipEmptyParts)) {
      // "*.*" means every file on Windows; Qt's "*.*" wants a dot in the name.
      qtPatterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    filters << TranslatedDisplay(display, patterns) + QStringLiteral(" (") + qtPatterns.join(u' ') + u')';
  }
  return filters;
}

bool OpenImage(std::string& fileName, Bitmap& destination, const std::string& initialFolder) {
  const bool asked = fileName.empty();
  if (asked) {
    const QString chosen = ChooseOpenFile({OpenDialogNameFilters(), QString::fromStdString(initialFolder)});
    if (!chosen.isEmpty()) fileName = chosen.toStdString();
  }
  if (fileName.empty()) {
    QCoreApplication::processEvents();
    return false;
  }
  const QFileInfo file(QString::fromStdString(fileName));
  fileName = file.absoluteFilePath().toStdString();
  // The folder picker of the sequence export starts where the picture was.
  QDir::setCurrent(file.absolutePath());
  // A large picture takes seconds: the read is a session like an export's,
  // in which the window goes on painting, takes no other input, and Esc
  // stops the read between its stages (asked at the first of them, then at
  // most every few hundredths of a second).
  ExportSession session(FindMainWindow());
  // Let the windows under the closed dialog repaint before a long read.
  if (asked) session.Poll();
  QElapsedTimer sincePoll;
  const auto stopRequested = [&] {
    if (sincePoll.isValid() && sincePoll.elapsed() < kPollIntervalMs) return session.StopRequested();
    sincePoll.start();
    return !session.Poll();
  };
  const FileResult loaded = LoadGraphic(fileName, destination, stopRequested);
  if (loaded) return true;
  // A read the user stopped is no failure to report.
  if (session.StopRequested()) return false;
  ShowErrorBox(QString::fromStdString(LangError),
               QString::fromStdString(LoadErrorText(fileName) + "\n") + CauseText(loaded.Cause()));
  return false;
}

}  // namespace vantel
