// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <exception>

#include "Platform.h"

namespace vantel {

std::function<void(const QString& title, const QString& text)> ErrorBoxHook;

void ShowErrorBox(const QString& title, const QString& text) {
  if (ErrorBoxHook) {
    ErrorBoxHook(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, FindMainWindow());
  box.exec();
}

FailedFileAnswer AskAboutFailedFile(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, FindMainWindow());
  QPushButton* goOn = box.addButton(QCoreApplication::translate("ErrorBox", "继续"), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(QCoreApplication::translate("ErrorBox", "全部跳过"), QMessageBox::AcceptRole);
  QPushButton* stop = box.addButton(QCoreApplication::translate("ErrorBox", "停止"), QMessageBox::RejectRole);
  box.setDefaultButton(goOn);
  box.setEscapeButton(stop);
  box.exec();
  if (box.clickedButton() == goOn) return FailedFileAnswer::GoOn;
  if (box.clickedButton() == skip) return FailedFileAnswer::SkipMessages;
  return FailedFileAnswer::Stop;
}

void ReportError(const QString& text) { ShowErrorBox(QCoreApplication::applicationName(), text); }

bool DeliverReportingErrors(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(QStringLiteral("Unknown error"));
  }
  return false;
}

}  // namespace vantel
