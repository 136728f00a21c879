// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

#include <exception>

#include "Platform.h"

namespace vantel {

namespace {

// Qt places a message box over its parent before the box has sized itself
// to its text, so a box of several lines stands off the middle; this one
// moves there once its size is known, before it is on the screen.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QWidget* owner = parentWidget();
    if (owner == nullptr || event->spontaneous()) return;
    const QRect place = owner->window()->geometry();
    move(place.center() - QPoint(width() / 2, height() / 2));
  }
};

}  // namespace

std::function<void(const QString& title, const QString& text)> ErrorBoxHook;

QString CauseText(const std::string& cause) {
  const QString whole = QCoreApplication::translate("Failures", cause.c_str());
  if (whole != QString::fromStdString(cause)) return whole;
  const QString separator = QStringLiteral(": ");
  QStringList pieces = whole.split(separator);
  if (pieces.size() == 1) return whole;
  for (QString& piece : pieces) piece = QCoreApplication::translate("Failures", piece.toUtf8().constData());
  return pieces.join(separator);
}

QString FailureText(const FileResult& failure) {
  return QString::fromStdString(failure.File().string()) + QStringLiteral(": ") + CauseText(failure.Cause());
}

void ShowErrorBox(const QString& title, const QString& text) {
  if (ErrorBoxHook) {
    ErrorBoxHook(title, text);
    return;
  }
  CentredMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, FindMainWindow());
  box.exec();
}

FailedFileAnswer AskAboutFailedFile(const QString& title, const QString& text) {
  CentredMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, FindMainWindow());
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
    ReportError(QCoreApplication::translate("ErrorBox", "Unknown error"));
  }
  return false;
}

}  // namespace vantel
