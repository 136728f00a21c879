// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

#include "Platform.h"

namespace vantel {

std::function<void(const QString& title, const QString& text)> ErrorBoxHook;

QString CauseText(const std::string& cause) { return QCoreApplication::translate("Failures", cause.c_str()); }

QString FailureText(const FileResult& failure) {
  return QString::fromStdString(failure.File().string()) + QStringLiteral(": ") + CauseText(failure.Cause());
}

void ShowErrorBox(const QString& title, const QString& text) {
  if (ErrorBoxHook) {
    ErrorBoxHook(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, FindMainWindow());
  box.exec();
}

void ReportError(const QString& text) { ShowErrorBox(QCoreApplication::applicationName(), text); }

bool DeliverReportingErrors(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(QCoreApplication::translate("ErrorBox", "Unknown error"));
  }
  return false;
}

}  // namespace vantel
