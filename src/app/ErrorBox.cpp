#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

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

bool DeliverReportingErrors(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    ShowErrorBox(QCoreApplication::applicationName(), QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QCoreApplication::applicationName(), QStringLiteral("Unknown error"));
  }
  return false;
}

}  // namespace vantel
